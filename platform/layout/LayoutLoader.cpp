/*
 * Builds node trees from layout documents. Each public call gets a document, then runs a
 * short-lived builder over its JSON: every entry is created by kind, given its settings, attached
 * to its parent, placed relative to it, reported to the callback, and then its children follow the
 * same way. A "Prefab" entry loads another layout in place and lays its own settings over that
 * layout's root. The builder keeps a stack of the files being expanded, which stops layouts that
 * contain themselves, and node depth is counted across files to bound the recursion.
 */
#include "platform/layout/LayoutLoader.h"

#include <algorithm>
#include <vector>

#include "platform/base/RapidJson.h"

#include "platform/layout/ActionTimelineCache.h"
#include "platform/io/AssetNames.h"
#include "platform/ui/Button.h"
#include "platform/scene/Director.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutJson.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/ui/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/Widget.h"

namespace engine {

namespace {

using rapidjson::Value;
using J = LayoutJson;
using ui::TextureResType;

// Anything other than exactly "plist", including no "resType" at all, means a plain file.
ui::TextureResType resTypeOf(const Value& entry) {
    auto t = J::string(entry, "resType");
    return t && *t == "plist" ? TextureResType::PLIST : TextureResType::LOCAL;
}

// "texture" names a plain file, "frame" a sprite-sheet frame; "resType"
// may say otherwise for "texture".
bool pictureOf(const Value& entry, std::string& name, TextureResType& type) {
    // Tested first, so "frame" wins when an entry has both; name and type are left untouched when
    // it has neither.
    if (auto f = J::string(entry, "frame")) {
        name = *f;
        type = TextureResType::PLIST;
        return true;
    }
    if (auto t = J::string(entry, "texture")) {
        name = *t;
        type = resTypeOf(entry);
        return true;
    }
    return false;
}

// Drops alpha, as the setters used with it take three channels; opacity has its own key.
Color3B rgb(const Color4B& c) { return Color3B{c.r, c.g, c.b}; }

// Content of a scroll view is laid out in its inner container, which can be larger than the view,
// so margins and percentages refer to that. The parent must not be null.
Size placementSize(const Node* parent) {
    if (const auto* sv = dynamic_cast<const ui::ScrollView*>(parent)) return sv->getInnerContainerSize();
    return parent->getContentSize();
}

// State of one build run. The file stack must be balanced between entries, so a builder serves a
// single call and is then discarded.
class Builder {
public:
    Builder(const LayoutLoader::NodeCallback* callback, bool visibleSize) : _callback(callback), _visibleSize(visibleSize) {}

    Node* buildRoot(const LayoutDocument& doc) {
        const Value* root = doc.root();
        if (!root) return nullptr;
        return build(*root, nullptr, 0, true, true);
    }

    // To be called before buildRoot, so that a layout which nests its own file is recognised at
    // the first level.
    void enterFile(const std::string& local) { _files.push_back(local); }

private:
    // isRoot marks only the top document's root, the one node that may take the visible size.
    // notify is false for the root of a nested layout, which is reported later by the entry that
    // asked for it.
    Node* build(const Value& entry, Node* parent, int depth, bool isRoot, bool notify);
    Node* instantiate(const std::string& file, int depth);
    Node* make(const std::string& kind, const Value& entry);
    // overrideOnly: the settings a nested instance may change on the root
    // of the layout it loads (placement and look, not its content).
    void applyCommon(Node* node, const Value& entry, bool overrideOnly);
    void applyWidget(ui::Widget* w, const Value& entry);
    void applyRelative(Node* node, const Value& rel);
    void buildChildren(const Value& entry, Node* node, int depth);

    // Borrowed, so it must outlive the builder. It may point to an empty function, which is why
    // build tests both the pointer and its target.
    const LayoutLoader::NodeCallback* _callback;
    bool _visibleSize;
    std::vector<std::string> _files;  // the nested layout files being loaded
};

// Only sprites and particles read their content here; widgets are created bare and filled by
// applyWidget. A null result makes build drop the entry together with its children.
Node* Builder::make(const std::string& kind, const Value& entry) {
    if (kind == "Sprite") {
        std::string pic;
        TextureResType type = TextureResType::LOCAL;
        // An entry without a picture becomes an empty sprite; otherwise the resource type decides
        // between a sheet frame name and a file.
        Sprite* s = !pictureOf(entry, pic, type)               ? Sprite::create()
                    : type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(pic)
                                                    : Sprite::create(pic);
        if (s) {
            if (auto v = J::boolean(entry, "flipX")) s->setFlippedX(*v);
            if (auto v = J::boolean(entry, "flipY")) s->setFlippedY(*v);
        }
        return s;
    }
    if (kind == "Particle") {
        // A particle file that cannot be read leaves an empty node in its place.
        auto file = J::string(entry, "file");
        Node* p = file ? ParticleSystemQuad::create(*file) : nullptr;
        return p ? p : Node::create();
    }
    if (kind == "Layout") return ui::Layout::create();
    if (kind == "Button") return ui::Button::create();
    if (kind == "ImageView") return ui::ImageView::create();
    if (kind == "Text") return ui::Text::create();
    if (kind == "TextBMFont") return ui::TextBMFont::create();
    if (kind == "LoadingBar") return ui::LoadingBar::create();
    if (kind == "ListView") return ui::ListView::create();
    if (kind == "ScrollView") return ui::ScrollView::create();
    // "Node" and kinds this platform does not know.
    return Node::create();
}

void Builder::applyCommon(Node* node, const Value& entry, bool overrideOnly) {
    if (auto v = J::string(entry, "name")) node->setName(*v);
    if (auto v = J::integer(entry, "tag")) node->setTag(*v);
    if (auto v = J::pair(entry, "anchor")) node->setAnchorPoint(*v);
    auto* w = dynamic_cast<ui::Widget*>(node);
    // A widget's size is tied to whether it adapts to its content, so applyWidget sets both. Plain
    // nodes, and nested instances that override the loaded size, take the size directly.
    if (w && !overrideOnly) {
        applyWidget(w, entry);
    } else if (auto v = J::pair(entry, "size")) {
        // Negative sizes become 0; [-5, 20] gives 0 by 20.
        node->setContentSize(Size(std::max(0.0f, v->x), std::max(0.0f, v->y)));
    }
    if (auto v = J::pair(entry, "position")) node->setPosition(*v);
    if (auto v = J::pair(entry, "scale", true)) node->setScale(v->x, v->y);
    if (auto v = J::number(entry, "rotation")) node->setRotation(*v);
    if (auto v = J::boolean(entry, "visible")) node->setVisible(*v);
    if (auto v = J::number(entry, "opacity")) node->setOpacity(J::toByte(*v));
    if (auto v = J::color(entry, "color")) node->setColor(rgb(*v));
    // Touch is the one widget setting that an instance may override; on a full pass applyWidget
    // has already handled it.
    if (w && overrideOnly) {
        if (auto v = J::boolean(entry, "touchEnabled")) w->setTouchEnabled(*v);
    }
}

void Builder::applyWidget(ui::Widget* w, const Value& entry) {
    std::string pic;
    TextureResType type = TextureResType::LOCAL;
    const bool hasPicture = pictureOf(entry, pic, type);

    // The chain handles content that belongs to one widget type. Layout, scroll view and list
    // settings are tested separately further down, so a widget that is several of these gets each
    // set.
    if (auto* b = dynamic_cast<ui::Button*>(w)) {
        const TextureResType rt = resTypeOf(entry);
        // The three states load in a single call and share one resource type; a state that is not
        // named is passed as an empty string.
        b->loadTextures(J::string(entry, "normal").value_or(""), J::string(entry, "pressed").value_or(""),
                        J::string(entry, "disabled").value_or(""), rt);
        if (auto v = J::string(entry, "title")) b->setTitleText(*v);
        if (auto v = J::string(entry, "titleFont")) b->setTitleFontName(*v);
        if (auto v = J::number(entry, "titleFontSize")) b->setTitleFontSize(std::max(0.0f, *v));
        if (auto v = J::color(entry, "titleColor")) b->setTitleColor(rgb(*v));
    } else if (auto* iv = dynamic_cast<ui::ImageView*>(w)) {
        if (hasPicture) iv->loadTexture(pic, type);
        if (auto v = J::boolean(entry, "scale9")) iv->setScale9Enabled(*v);
    } else if (auto* t = dynamic_cast<ui::Text*>(w)) {
        if (auto v = J::string(entry, "text")) t->setString(*v);
        if (auto v = J::string(entry, "font")) t->setFontName(*v);
        if (auto v = J::number(entry, "fontSize")) t->setFontSize(std::max(0.0f, *v));
        if (auto v = J::color(entry, "textColor")) t->setTextColor(*v);
    } else if (auto* bm = dynamic_cast<ui::TextBMFont*>(w)) {
        if (auto v = J::string(entry, "font")) bm->setFntFile(*v);
        if (auto v = J::string(entry, "text")) bm->setString(*v);
    } else if (auto* bar = dynamic_cast<ui::LoadingBar*>(w)) {
        if (hasPicture) bar->loadTexture(pic, type);
        if (auto v = J::number(entry, "percent")) bar->setPercent(*v);
        if (auto v = J::string(entry, "direction"))
            bar->setDirection(*v == "right" ? ui::LoadingBar::Direction::RIGHT : ui::LoadingBar::Direction::LEFT);
    }

    // Authored size: kept unless unified sizing is asked for; without one
    // the widget takes the size of what it shows.
    const auto size = J::pair(entry, "size");
    if (size) w->setContentSize(Size(std::max(0.0f, size->x), std::max(0.0f, size->y)));
    // With a size of [100, 40] and no "unifySize" the argument is false and the authored size
    // holds; without a size it is true. An explicit "unifySize" overrides either default.
    w->ignoreContentAdaptWithSize(J::boolean(entry, "unifySize").value_or(!size.has_value()));

    if (auto* layout = dynamic_cast<ui::Layout*>(w)) {
        if (const Value* bg = J::object(entry, "background")) {
            auto type_ = J::string(*bg, "type").value_or("solid");
            layout->setBackGroundColorType(type_ == "none"       ? ui::Layout::BackGroundColorType::NONE
                                           : type_ == "gradient" ? ui::Layout::BackGroundColorType::GRADIENT
                                                                 : ui::Layout::BackGroundColorType::SOLID);
            const auto c = J::color(*bg, "color");
            if (c) layout->setBackGroundColor(rgb(*c));
            // A gradient needs both ends, so the start colour is passed again; without "color" a
            // default-constructed one is used.
            if (auto e = J::color(*bg, "endColor")) layout->setBackGroundColor(c ? rgb(*c) : Color3B{}, rgb(*e));
            if (auto o = J::number(*bg, "opacity")) layout->setBackGroundColorOpacity(J::toByte(*o));
            if (auto img = J::string(*bg, "image")) layout->setBackGroundImage(*img, resTypeOf(*bg));
        }
        if (auto v = J::boolean(entry, "clipping")) layout->setClippingEnabled(*v);
        if (auto v = J::string(entry, "layoutType"))
            layout->setLayoutType(*v == "vertical"     ? ui::Layout::Type::VERTICAL
                                  : *v == "horizontal" ? ui::Layout::Type::HORIZONTAL
                                                       : ui::Layout::Type::ABSOLUTE);
    }
    if (auto* sv = dynamic_cast<ui::ScrollView*>(w)) {
        if (auto v = J::string(entry, "direction")) {
            using D = ui::ScrollView::Direction;
            // An unknown word means vertical, while a missing key leaves the widget's own
            // direction alone.
            sv->setDirection(*v == "horizontal" ? D::HORIZONTAL : *v == "both" ? D::BOTH : *v == "none" ? D::NONE : D::VERTICAL);
        }
        // Must be set before children are built, because placementSize measures them against this
        // inner size.
        if (auto v = J::pair(entry, "innerSize")) sv->setInnerContainerSize(Size(std::max(0.0f, v->x), std::max(0.0f, v->y)));
        if (auto v = J::boolean(entry, "scrollBar")) sv->setScrollBarEnabled(*v);
        if (auto v = J::boolean(entry, "bounce")) sv->setBounceEnabled(*v);
    }
    if (auto* lv = dynamic_cast<ui::ListView*>(w)) {
        if (auto v = J::number(entry, "itemsMargin")) lv->setItemsMargin(*v);
        if (auto v = J::string(entry, "gravity")) {
            using G = ui::ListView::Gravity;
            const std::pair<const char*, G> names[] = {{"left", G::LEFT},     {"right", G::RIGHT},   {"center", G::CENTER_HORIZONTAL},
                                                       {"top", G::TOP},       {"bottom", G::BOTTOM}, {"centerVertical", G::CENTER_VERTICAL}};
            // An unknown gravity matches nothing and leaves the list as it was.
            for (const auto& [n, g] : names)
                if (*v == n) lv->setGravity(g);
        }
    }

    if (auto v = J::boolean(entry, "touchEnabled")) w->setTouchEnabled(*v);
    if (auto v = J::boolean(entry, "enabled")) w->setEnabled(*v);
    if (auto v = J::boolean(entry, "bright")) w->setBright(*v);
    if (auto v = J::boolean(entry, "swallowTouches")) w->setSwallowTouches(*v);
}

// Stretch first (the size the edges need), then the position: a left (or
// else right) margin, a bottom (or else top) margin, or else a percent of the
// parent's size. Margins measure the unscaled content rectangle.
void Builder::applyRelative(Node* node, const Value& rel) {
    // The node must already be attached, since its margins are measured from the parent; without
    // one nothing changes.
    const Node* parent = node->getParent();
    if (!parent) return;
    const Size ps = placementSize(parent);
    const auto left = J::number(rel, "left"), right = J::number(rel, "right");
    const auto top = J::number(rel, "top"), bottom = J::number(rel, "bottom");
    Size s = node->getContentSize();
    const bool stretchW = J::boolean(rel, "stretchWidth").value_or(false);
    const bool stretchH = J::boolean(rel, "stretchHeight").value_or(false);
    // A parent 800 wide with left 20 and right 30 gives 750. A missing margin counts as 0, and
    // margins wider than the parent give 0 rather than a negative width.
    if (stretchW) s.width = std::max(0.0f, ps.width - left.value_or(0) - right.value_or(0));
    if (stretchH) s.height = std::max(0.0f, ps.height - bottom.value_or(0) - top.value_or(0));
    if (stretchW || stretchH) {
        // Content adaptation has to be off first, or the widget could go back to the size of its
        // content.
        if (auto* w = dynamic_cast<ui::Widget*>(node)) w->ignoreContentAdaptWithSize(false);
        node->setContentSize(s);
        // Read back because the node may settle on a different size than asked, and the margins
        // below must use the real one.
        s = node->getContentSize();
    }
    const Vec2 a = node->getAnchorPoint();
    Vec2 p = node->getPosition();
    const auto percent = J::pair(rel, "percentPosition");
    // Margins refer to edges but the position refers to the anchor, hence the anchor share. With
    // width 100 and anchor 0.5, left 20 gives x = 70; right 30 in a parent 800 wide gives 800 - 30
    // - 50 = 720.
    if (left)
        p.x = *left + s.width * a.x;
    else if (right)
        p.x = ps.width - *right - s.width * (1 - a.x);
    else if (percent)
        p.x = ps.width * percent->x / 100.0f;
    // Each axis chooses on its own, so x can come from a margin and y from the percentage. With
    // none of the three, the coordinate from "position" stays.
    if (bottom)
        p.y = *bottom + s.height * a.y;
    else if (top)
        p.y = ps.height - *top - s.height * (1 - a.y);
    else if (percent)
        p.y = ps.height * percent->y / 100.0f;
    node->setPosition(p);
}

Node* Builder::instantiate(const std::string& file, int depth) {
    const std::string local = AssetNames::toLocal(file);
    // Bounds how deeply files nest. With a named top document on the stack, up to MAX_PREFAB_DEPTH
    // files can be open below it.
    if (static_cast<int>(_files.size()) > LayoutLoader::MAX_PREFAB_DEPTH) return nullptr;
    // Only files still being expanded are on the stack, so a layout cannot contain itself,
    // directly or through others, yet may appear many times side by side.
    if (std::find(_files.begin(), _files.end(), local) != _files.end()) return nullptr;
    auto doc = LayoutDocument::load(file);
    if (!doc || !doc->root()) return nullptr;
    _files.push_back(local);
    // Its root is reported by the caller, once the instance's own settings
    // are on it.
    Node* node = build(*doc->root(), nullptr, depth, false, false);
    _files.pop_back();
    return node;
}

// Creates, configures, attaches, places and reports one entry, then descends. Later steps read
// what earlier ones set, so the order matters.
Node* Builder::build(const Value& entry, Node* parent, int depth, bool isRoot, bool notify) {
    const std::string kind = J::string(entry, "kind").value_or("Node");
    Node* node = nullptr;
    const bool prefab = kind == "Prefab";
    if (prefab) {
        if (auto file = J::string(entry, "file")) node = instantiate(*file, depth);
        // A layout that is missing, nested too deep or contains itself leaves a plain node, which
        // still takes the entry's name, position and other common settings.
        if (!node) node = Node::create();
    } else {
        node = make(kind, entry);
    }
    if (!node) return nullptr;
    // For a nested layout the root already has its own settings from instantiate, so those given
    // on the instance override them.
    applyCommon(node, entry, prefab);
    if (isRoot && _visibleSize) {
        const Size vs = Director::getInstance()->getVisibleSize();
        // Runs after the common settings so that it replaces the authored size. A visible size
        // with a zero side is ignored and the authored one stays.
        if (vs.width > 0 && vs.height > 0) {
            if (auto* w = dynamic_cast<ui::Widget*>(node)) w->ignoreContentAdaptWithSize(false);
            node->setContentSize(vs);
        }
    }
    // Attaching comes before relative placement, which looks up the parent. The root of a nested
    // file has no parent while it is built, so only "relative" on the instance entry takes effect.
    if (parent) {
        parent->addChild(node, J::integer(entry, "z").value_or(0));
        if (const Value* rel = J::object(entry, "relative")) applyRelative(node, *rel);
    } else if (auto z = J::integer(entry, "z")) {
        node->setLocalZOrder(*z);
    }
    // The callback sees a node that is configured and placed, but whose direct JSON children do
    // not exist yet. A nested layout differs: its inner nodes were built and reported inside
    // instantiate, before its root is reported here.
    if (notify && _callback && *_callback) (*_callback)(node);
    // The content of a nested layout comes from its file alone; "children" on the instance entry
    // is not read.
    if (!prefab) buildChildren(entry, node, depth);
    return node;
}

void Builder::buildChildren(const Value& entry, Node* node, int depth) {
    const Value* children = J::array(entry, "children");
    // A node at the depth limit is still created but gets no children, which bounds the recursion
    // on deeply nested documents.
    if (!children || depth >= LayoutLoader::MAX_NODE_DEPTH) return;
    for (const auto& c : children->GetArray())
        if (c.IsObject()) build(c, node, depth + 1, false, true);
    // Children placed relative to a stacking layout or a list are lined up again.
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) layout->requestDoLayout();
}

Node* buildFrom(const LayoutDocument& doc, const std::string& local, bool visibleSize,
                const LayoutLoader::NodeCallback& callback) {
    Builder b(&callback, visibleSize);
    // A document built from text has no path, so nothing is entered for it; files it nests are
    // still checked against each other.
    if (!local.empty()) b.enterFile(local);
    return b.buildRoot(doc);
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& name) { return createNode(name, nullptr); }

// The document comes from the cache but the nodes are new on each call. Its path is passed along
// for the check against self-nesting, and null is returned when it cannot be loaded or has no
// root.
Node* LayoutLoader::createNode(const std::string& name, const NodeCallback& callback) {
    auto doc = LayoutDocument::load(name);
    return doc ? buildFrom(*doc, AssetNames::toLocal(name), false, callback) : nullptr;
}

Node* LayoutLoader::createNodeWithVisibleSize(const std::string& name) { return createNodeWithVisibleSize(name, nullptr); }

// The visible size applies to the top root only; roots of nested layouts keep their own size.
Node* LayoutLoader::createNodeWithVisibleSize(const std::string& name, const NodeCallback& callback) {
    auto doc = LayoutDocument::load(name);
    return doc ? buildFrom(*doc, AssetNames::toLocal(name), true, callback) : nullptr;
}

// Text is parsed anew on each call and not cached, though files nested in it go through the cache.
Node* LayoutLoader::createNodeFromString(const std::string& text, bool visibleSize, const NodeCallback& callback) {
    auto doc = LayoutDocument::parse(text);
    return doc ? buildFrom(*doc, "", visibleSize, callback) : nullptr;
}

// Nodes and timelines made from the same name draw on one cached document, so asking for both
// parses it once.
ActionTimeline* LayoutLoader::createTimeline(const std::string& name) { return ActionTimelineCache::createTimeline(name); }

} // namespace engine
