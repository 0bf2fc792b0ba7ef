/*
 * Stateless helpers with which panels wire, fill and animate their layouts.
 * foreachAddTouchEventListener walks a loaded tree, applies the marks found in node names and
 * hooks one callback on the touchable widgets; the item functions load a cell and fill its icon
 * and count; the effect, delay and flight helpers build actions. Parts are found by name and cast
 * to the widget type needed, so the text, image and touch helpers skip a null or differently typed
 * node without a report.
 */
#include "scene/UITool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/actions/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "scene/Mgr_Sound.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kUseMl = "USEML";
constexpr const char* kMl = "ML";
constexpr const char* kUse = "USE";
constexpr const char* kHeart = "Heart";
// Hearts from this amount on are endless play time, counted in seconds.
constexpr int kEndlessHearts = 60;
constexpr float kPressTime = 0.05f;
constexpr float kPressScale = 0.95f;
constexpr float kFlySpeed = 1000.0f;
constexpr float kFlyHeight = -500.0f;

std::string format(const char* pattern, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A text shown by either kind of text widget.
void showText(Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
    else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(node)) b->setString(text);
}

// A cell's part: its own child first, else the first descendant so named.
Node* cellPart(Node* cell, const char* name) {
    if (Node* n = cell->getChildByName(name)) return n;
    return cell->seekByName(name);
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Rest between laps; a negative or undefined pause is none.
float restOf(float pause) { return std::isfinite(pause) ? std::max(0.0f, pause) : 0.0f; }

} // namespace

// ---------------------------------------------------------------- text

namespace {

// Fills the first `count` integer placeholders of `format` in order; see formatInt.
std::string formatInts(const std::string& format, const int* values, std::size_t count) {
    // `i` is the read position and `used` the number of values placed: "%d/%d" with 3 and 10 gives
    // "3/10", and "%03d" with 7 gives "007".
    std::string out;
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Reads "%[flags][width][.precision](d|i)"; anything that is not
        // that goes out literally.
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ 0#", format[j]) && format[j] != '\0') ++j;
        // At most two digits are taken, so in "%123d" the 3 stands where the conversion letter is
        // expected and the text stays as it is.
        auto digits = [&format, &j] {
            const std::size_t from = j;
            while (j < format.size() && j - from < 2 && format[j] >= '0' && format[j] <= '9') ++j;
        };
        digits();
        if (j < format.size() && format[j] == '.') {
            ++j;
            digits();
        }
        const bool isInt = j < format.size() && (format[j] == 'd' || format[j] == 'i');
        // Just the percent sign is copied and reading resumes right behind it, so a "%s", or a
        // third "%d" when two values were given, comes out unchanged.
        if (used == count || !isInt) {
            out += format[i++];
            continue;
        }
        // By now the piece holds nothing but the percent sign, flags, digits and a dot, so
        // snprintf sees exactly one int conversion whatever the text was; "%i" becomes "%d".
        const std::string conversion = format.substr(i, j - i) + 'd';
        // Width and precision stop at 99, so 128 bytes always hold it.
        char buffer[128];
        const int n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), values[used]);
        if (n > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
        ++used;
        i = j + 1;
    }
    return out;
}

} // namespace

std::string UITool::formatInt(const std::string& format, int value) { return formatInts(format, &value, 1); }

std::string UITool::formatInt(const std::string& format, int first, int second) {
    const int values[] = {first, second};
    return formatInts(format, values, 2);
}

std::string UITool::formatText(const std::string& key, int value) {
    const LocalData* texts = LocalData::getInstance();
    return formatInt(texts ? texts->getText(key) : key, value);
}

void UITool::setText(Node* node, const std::string& text) { showText(node, text); }


bool UITool::isContainsString(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

bool UITool::isEqualString(const std::string& a, const std::string& b) {
    // strcmp stops at the first NUL, so unlike == this ignores whatever follows one.
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

void UITool::adaptMultiLanguage(Node* node, const std::string& key) {
    auto* text = dynamic_cast<engine::ui::Text*>(node);
    if (!text) return;
    const LocalData* data = LocalData::getInstance();
    text->setString(data ? data->getText(key) : key);
}

void UITool::unifySizeEnabled(Node* node, const std::string&) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) w->ignoreContentAdaptWithSize(true);
}

int UITool::adaptTextFontSize(const engine::Size& size, int n) {
    if (n == 0) return 0;
    const float v = size.width / static_cast<float>(n);
    // Checked before the cast, since converting a float outside int's range is undefined. A width
    // of 300 with n = 7 gives about 42.86, cut to 42.
    if (!std::isfinite(v) || std::fabs(v) >= 2147483647.0f) return 0;
    return static_cast<int>(v);
}

// ---------------------------------------------------------------- layout nodes

void UITool::analysisNode(Node* node) {
    if (!node) return;
    const std::string& name = node->getName();
    // The text key is what stands before the first underscore, "Start" for "Start_USEML". A name
    // without one is its own key, because substr takes find's npos as "up to the end".
    const std::string key = name.substr(0, name.find('_'));
    // "USEML" contains both "ML" and "USE", so it is tested first and returns; otherwise the two
    // tests below would apply both changes a second time. The marks match anywhere in the name.
    if (isContainsString(name, kUseMl)) {
        adaptMultiLanguage(node, key);
        unifySizeEnabled(node, name);
        return;
    }
    if (isContainsString(name, kMl)) adaptMultiLanguage(node, key);
    if (isContainsString(name, kUse)) unifySizeEnabled(node, name);
}

void UITool::setGlobalZOrder(Node* node, float z, bool recursive) {
    if (!node) return;
    node->setGlobalZOrder(z);
    if (!recursive) return;
    for (Node* child : node->getChildren()) setGlobalZOrder(child, z, true);
}

Node* UITool::loadCsb(const std::string& file) { return engine::LayoutLoader::createNode(file); }

void UITool::playAnimation(const std::string& file, const std::string& clip, Node* node,
                           const std::function<void()>& callback, bool loop) {
    engine::ActionTimeline* timeline = node ? engine::ActionTimelineCache::createTimeline(file) : nullptr;
    // A missing node, timeline or clip counts as an animation already over: the callback runs at
    // once, inside this call, so a caller waiting for the end isn't left hanging.
    if (!timeline || !timeline->IsAnimationInfoExists(clip)) {
        if (callback) callback();
        return;
    }
    timeline->play(clip, loop);
    if (callback) timeline->setAnimationEndCallFunc(clip, callback);
    node->runAction(timeline);
}

void UITool::loadImageView(Node* node, const std::string& texture, bool unifySize, engine::ui::TextureResType type) {
    auto* image = dynamic_cast<engine::ui::ImageView*>(node);
    if (!image) return;
    image->ignoreContentAdaptWithSize(unifySize);
    image->loadTexture(texture, type);
}

void UITool::changeParent(Node* node, Node* newParent, int zOrder) {
    if (!node || !newParent) return;
    if (node->getParent() != newParent) {
        // A node cannot go under itself or its own subtree.
        if (isInside(newParent, node)) return;
        engine::RefGuard keep(node);
        Node* parent = node->getParent();
        // Goes through world space so that the node's position on screen doesn't change: with
        // unscaled parents whose origins lie at (100, 50) and (60, 0), a node at (10, 20) goes by
        // (110, 70) to (50, 70). Its own scale and rotation aren't converted. Without a parent its
        // position is taken as a world position.
        const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        node->setPosition(newParent->convertToNodeSpace(world));
        // No cleanup: the node's actions go on under the new parent.
        node->reparent(newParent);
    }
    // -1 means "keep the order", so a local z of -1 can't be set through here.
    if (zOrder != -1) node->setLocalZOrder(zOrder);
}

engine::ParticleSystemQuad* UITool::createPsq(const std::string& file, bool autoRemove) {
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(file);
    if (effect) effect->setAutoRemoveOnFinish(autoRemove);
    return effect;
}

// ---------------------------------------------------------------- touch

void UITool::addTouchListener(Node* node, const TouchCallback& callback) {
    if (!callback) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    // Touch must already be enabled when this runs; a widget enabled later gets no listener from
    // this call.
    if (!widget || !widget->isTouchEnabled()) return;
    if (dynamic_cast<engine::ui::Button*>(widget) || dynamic_cast<engine::ui::ImageView*>(widget) ||
        dynamic_cast<engine::ui::Layout*>(widget))
        widget->addTouchEventListener(callback);
}

void UITool::foreachAddTouchEventListener(Node* node, const TouchCallback& callback) {
    if (!node) return;
    // A copy: the walk must not depend on what a hooked node does to the list.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        // Names are analysed for the nodes below the start node; the start node itself can get the
        // listener, but its name isn't read.
        analysisNode(child);
        if (child->getChildrenCount() > 0) foreachAddTouchEventListener(child, callback);
        if (dynamic_cast<engine::ui::Widget*>(child)) addTouchListener(child, callback);
    }
    if (dynamic_cast<engine::ui::Widget*>(node)) addTouchListener(node, callback);
}

void UITool::onTouchDown(Node* node) {
    if (!node) return;
    // The first step brings the node back to full size in case an earlier press left it scaled,
    // the second shrinks it. The scales are absolute, so the node's resting scale has to be 1.
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(kPressTime, 1.0f),
                                             engine::ScaleTo::create(kPressTime, kPressScale)));
}

void UITool::onTouchUp(Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(kPressTime, kPressScale),
                                             engine::ScaleTo::create(kPressTime, 1.0f)));
}

void UITool::onMenuTouch(Node* node, engine::ui::Widget::TouchEventType event, const std::function<void()>& ended) {
    using Type = engine::ui::Widget::TouchEventType;
    switch (event) {
        case Type::BEGAN:
            onTouchDown(node);
            if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Click, 0.5f);
            break;
        case Type::ENDED:
            // Started before the callback, which may take the node away.
            onTouchUp(node);
            if (ended) ended();
            break;
        case Type::CANCELED: onTouchUp(node); break;
        case Type::MOVED: break;
    }
}

// ---------------------------------------------------------------- effects

void UITool::playJellyEffect(Node* node, float pause, float amplitude) {
    if (!node) return;
    // Without this a second call would leave two loops writing the scale at the same time.
    node->stopAllActionsByTag(kJellyTag);
    const float squeezed = 1.0f - amplitude;
    // With an amplitude of 0.1 the node is squeezed to 0.9 along x and y in turn. A lap takes 1.2
    // s plus the pause, and its last step lets the node rest at full size meanwhile.
    auto* lap = engine::Sequence::create(engine::ScaleTo::create(0.3f, squeezed, 1.0f),
                                         engine::ScaleTo::create(0.2f, 1.0f, squeezed),
                                         engine::ScaleTo::create(0.3f, squeezed, 1.0f),
                                         engine::ScaleTo::create(0.2f, 1.0f, squeezed),
                                         engine::ScaleTo::create(0.2f, 1.0f, 1.0f),
                                         engine::DelayTime::create(restOf(pause)));
    engine::Action* loop = engine::RepeatForever::create(lap);
    if (!loop) return;
    loop->setTag(kJellyTag);
    node->runAction(loop);
}

void UITool::playJellyEffectA(Node* node, float pause, float amplitude) {
    if (!node) return;
    node->stopAllActionsByTag(kJellyTagA);
    // Widens and flattens at once: an amplitude of 0.1 gives 1.1 by 0.9, twice per lap, in 0.6 s
    // plus the pause. The tag differs from playJellyEffect's, so neither effect stops the other,
    // though both write the scale.
    auto* lap = engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.0f + amplitude, 1.0f - amplitude),
                                         engine::ScaleTo::create(0.1f, 1.0f, 1.0f),
                                         engine::ScaleTo::create(0.2f, 1.0f + amplitude, 1.0f - amplitude),
                                         engine::ScaleTo::create(0.1f, 1.0f, 1.0f),
                                         engine::DelayTime::create(restOf(pause)));
    engine::Action* loop = engine::RepeatForever::create(lap);
    if (!loop) return;
    loop->setTag(kJellyTagA);
    node->runAction(loop);
}

// ---------------------------------------------------------------- item cells

void UITool::initItem(Node* node, const std::string& id, int amount) {
    if (!node) return;
    // "Heart" with 5 shows "Heart.png" and "5"; with 3660 it shows "HeartEndless.png" and "1h1m".
    // Other ids show the bare number whatever its size.
    const bool endless = id == kHeart && amount >= kEndlessHearts;
    const std::string frame = id + (endless ? "Endless.png" : ".png");
    loadImageView(cellPart(node, "Icon"), frame, true, engine::ui::TextureResType::PLIST);
    if (Node* num = cellPart(node, "Num")) showText(num, endless ? HeartToString(amount) : format("%d", amount));
}

void UITool::initItem(Node* node, const rapidjson::Value& json) {
    initItem(node, JsonTool::GetString(json, "id", ""), JsonTool::GetInt(json, "amount", 0));
}

void UITool::initPackage(Node* node, const std::vector<Item>& items) {
    if (!node) return;
    // Cells are matched by position, "Item_0" for the first item. An item without a cell is
    // skipped, since initItem ignores null, and cells beyond the list keep what the layout gave
    // them.
    for (std::size_t i = 0; i < items.size(); ++i)
        initItem(node->getChildByName(format("Item_%d", static_cast<int>(i))), items[i].id, items[i].amount);
}

Node* UITool::createItem(const Item& item, const std::string& file) { return createItem(item.id, item.amount, file); }

Node* UITool::createItem(const std::string& id, int amount, const std::string& file) {
    // If no node comes back, initItem accepts the null and the caller receives it. The node isn't
    // added to a parent here; that is left to the caller.
    Node* node = loadCsb(file);
    initItem(node, id, amount);
    return node;
}

Node* UITool::createItem(const std::string& file, const rapidjson::Value& json) {
    Node* node = loadCsb(file);
    initItem(node, json);
    return node;
}

std::string UITool::HeartToString(int n) {
    // Amounts up to 60 stay plain numbers; larger ones are seconds cut to whole minutes: 90 gives
    // "1m", 5400 gives "1h30m", and 7259 gives "2h" because less than a minute is left over.
    if (n < 61) return format("%d", n);
    if (n < 3600) return format("%dm", n / 60);
    if (n % 3600 < 60) return format("%dh", n / 3600);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%dh%dm", n / 3600, (n % 3600) / 60);
    return buffer;
}

// ---------------------------------------------------------------- delayed calls

void UITool::doCallFunc(Node* node, engine::CallFunc* callAction, float delay) {
    if (!node) return;
    // The waiting call lives as an action on the node, so stopping the node's actions cancels it.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(restOf(delay)), callAction));
}

void UITool::doCallFunc(Node* node, const std::function<void()>& callback, float delay) {
    if (!node) return;
    doCallFunc(node, engine::CallFunc::create(callback), delay);
}

void UITool::doCallFunc(Node* node, engine::FiniteTimeAction* action, const std::function<void()>& callback,
                        float delay) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(restOf(delay)), action,
                                             engine::CallFunc::create(callback)));
}

// ---------------------------------------------------------------- formatting

// ---------------------------------------------------------------- flight paths

engine::FiniteTimeAction* UITool::flyTo(const Vec2& point, float duration) {
    // The negative height turns the jump into a dip: halfway, the node is 500 units below the
    // straight line.
    return engine::JumpTo::create(duration, point, kFlyHeight, 1);
}

Vec2 UITool::flyBezierControl(const Vec2& from, const Vec2& to, float bend, float distance, bool flip) {
    Vec2 base = (from + to) * 0.5f;
    // -1 asks for the midpoint; otherwise the base lies `distance` units from `from` towards `to`.
    // When both points coincide there is no direction, and the base stays at `from` instead of
    // dividing by zero.
    if (distance != -1) {
        const Vec2 way = to - from;
        const float length = way.length();
        base = length > 0 ? from + way * (distance / length) : from;
    }
    float degrees = bend;
    // With `flip` the sign of `bend` is dropped and the side follows the direction, so for bends
    // under 180 degrees the arc hangs below a level line both ways: from (0, 0) with 90 degrees
    // and no set distance, flights to (200, 0) and to (-200, 0) both get the control point (0,
    // -100).
    if (flip) degrees = to.x > from.x ? -std::fabs(bend) : std::fabs(bend);
    // Counter-clockwise about `from`.
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 arm = base - from;
    return {from.x + arm.x * c - arm.y * s, from.y + arm.x * s + arm.y * c};
}

engine::BezierTo* UITool::createFlyBezier(const Vec2& from, const Vec2& to, float bend, float durationScale,
                                          float distance, bool flip) {
    const Vec2 control = flyBezierControl(from, to, bend, distance, flip);
    // The two legs over the control point stand in for the curve's length. From (0, 0) over (0,
    // 100) to (200, 0) they measure about 324 units, so 0.32 s at 1000 units per second.
    float duration = (from.distance(control) + control.distance(to)) / kFlySpeed;
    if (durationScale != -1) duration *= durationScale;
    // A negative scale other than -1, or an undefined input, ends as an immediate move.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    engine::BezierConfig config;
    config.endPosition = to;
    config.controlPoint1 = control;
    config.controlPoint2 = control;
    return engine::BezierTo::create(duration, config);
}
