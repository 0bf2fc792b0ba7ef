#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/RapidJsonFwd.h"

#include "platform/base/Geometry.h"
#include "platform/ui/Widget.h"

namespace engine {
class BezierTo;
class CallFunc;
class FiniteTimeAction;
class Node;
class ParticleSystemQuad;
} // namespace engine

class Item;

// Helpers every panel and effect shares: node-name markers, press feedback,
// jelly pulses, prefab layouts and their clips, item cells, delayed calls and
// flight paths. Stateless; nothing here owns a node.
class UITool {
public:
    using TouchCallback = engine::ui::Widget::ccWidgetTouchCallback;

    // Action tags of the two endless pulses, so a second call replaces the first.
    static constexpr int kJellyTag = 901;
    static constexpr int kJellyTagA = 902;

    UITool() = delete;

    // --- text
    // An empty fragment is always contained.
    static bool isContainsString(const std::string& text, const std::string& fragment);
    // Compared as C strings: up to the first NUL of each.
    static bool isEqualString(const std::string& a, const std::string& b);
    // A text widget shows the language text under `key` (the key itself when
    // there is none); any other node is left alone.
    static void adaptMultiLanguage(engine::Node* node, const std::string& key);
    // Unified sizing on for a widget; the name is not consulted.
    static void unifySizeEnabled(engine::Node* node, const std::string& name);
    // The whole part of size.width / n; 0 when n is 0.
    static int adaptTextFontSize(const engine::Size& size, int n);
    // A translated text with one integer placeholder: the first %d or %i
    // (flags, a width and a precision of up to two digits each allowed)
    // shows the value and "%%" a percent sign; every other character,
    // further placeholders included, is printed as it stands. Translations
    // come from files, so they are never handed to printf as formats.
    static std::string formatInt(const std::string& format, int value);
    // The same with two integers: the first placeholder shows `first`, the
    // next `second`.
    static std::string formatInt(const std::string& format, int first, int second);
    // The language text under `key` through formatInt.
    static std::string formatText(const std::string& key, int value);
    // For a text or bitmap-font text widget; any other node is left alone.
    static void setText(engine::Node* node, const std::string& text);

    // --- layout nodes
    // Name markers: "USEML" localised text keyed by the part of the name
    // before the first '_' plus unified sizing; else "ML" localised text,
    // then "USE" unified sizing. Case-sensitive, anywhere in the name.
    static void analysisNode(engine::Node* node);
    static void setGlobalZOrder(engine::Node* node, float z, bool recursive);
    // A new node of a prefab layout as authored (not fitted to the screen);
    // nullptr when the layout is missing.
    static engine::Node* loadCsb(const std::string& file);
    // Plays `clip` of a fresh timeline of `file` on the node, calling
    // `callback` when the clip ends (every lap when looping). A file or clip
    // that is not there calls the callback at once.
    static void playAnimation(const std::string& file, const std::string& clip, engine::Node* node,
                              const std::function<void()>& callback = nullptr, bool loop = false);
    // For an image widget only.
    static void loadImageView(engine::Node* node, const std::string& texture, bool unifySize = true,
                              engine::ui::TextureResType type = engine::ui::TextureResType::PLIST);
    // Moves the node under `newParent` keeping its place on the screen, its
    // actions and its name; then, unless zOrder is -1, sets its local z
    // (also when the parent stays the same).
    static void changeParent(engine::Node* node, engine::Node* newParent, int zOrder = -1);
    static engine::ParticleSystemQuad* createPsq(const std::string& file, bool autoRemove = true);

    // --- touch
    // Hooks the callback on a touch-enabled button, image or layout;
    // anything else, or no callback, is left alone.
    static void addTouchListener(engine::Node* widget, const TouchCallback& callback);
    // Children in order: markers, the child's own subtree, then its hook;
    // last the node itself.
    static void foreachAddTouchEventListener(engine::Node* node, const TouchCallback& callback);
    static void onTouchDown(engine::Node* node);
    static void onTouchUp(engine::Node* node);
    // A menu icon's touch: press feedback and the click on began, release
    // feedback on cancel, release then `ended` on end.
    static void onMenuTouch(engine::Node* node, engine::ui::Widget::TouchEventType event,
                            const std::function<void()>& ended);

    // --- effects
    // Endless squash loop (tag 901) with `pause` seconds of rest per lap.
    static void playJellyEffect(engine::Node* node, float pause, float amplitude);
    // Endless stretch loop (tag 902) with `pause` seconds of rest per lap.
    static void playJellyEffectA(engine::Node* node, float pause, float amplitude);

    // --- item cells: a node with an image "Icon" and a text "Num"
    static void initItem(engine::Node* node, const std::string& id, int amount);
    // From {"id": text, "amount": int}.
    static void initItem(engine::Node* node, const rapidjson::Value& json);
    // Cell "Item_%d" for each item by position.
    static void initPackage(engine::Node* node, const std::vector<Item>& items);
    static engine::Node* createItem(const Item& item, const std::string& file);
    static engine::Node* createItem(const std::string& id, int amount, const std::string& file);
    static engine::Node* createItem(const std::string& file, const rapidjson::Value& json);
    // Hearts are counted in seconds of endless play: "59", "1m", "1h", "1h1m".
    static std::string HeartToString(int n);

    // --- delayed calls, run as actions on the node (cancelled with them)
    static void doCallFunc(engine::Node* node, engine::CallFunc* callAction, float delay);
    static void doCallFunc(engine::Node* node, const std::function<void()>& callback, float delay);
    static void doCallFunc(engine::Node* node, engine::FiniteTimeAction* action, const std::function<void()>& callback,
                           float delay);

    // --- flight paths
    // One downward hop of height 500 to the point.
    static engine::FiniteTimeAction* flyTo(const engine::Vec2& point, float duration);
    // A curve to `to` through one control point: the midpoint of the way
    // (or the point `distance` along it) turned about `from` by `bend`
    // degrees. Flown at 1000 design pixels a second along both legs, times
    // `durationScale` unless that is -1. With `flip` the curve bends the
    // same way on screen whichever side `to` lies.
    static engine::BezierTo* createFlyBezier(const engine::Vec2& from, const engine::Vec2& to, float bend,
                                             float durationScale = -1, float distance = -1, bool flip = false);
    // The control point createFlyBezier uses.
    static engine::Vec2 flyBezierControl(const engine::Vec2& from, const engine::Vec2& to, float bend,
                                         float distance = -1, bool flip = false);
};
