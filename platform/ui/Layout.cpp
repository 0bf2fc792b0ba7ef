/*
 * Arranges children in a row or column, again after each change of type, size or children made
 * through this class. Sizes and anchors are read at that moment.
 */
#include "platform/ui/Layout.h"

#include <cmath>

namespace engine::ui {

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    requestDoLayout();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    _bgImage = name;
    _bgImageType = type;
}

void Layout::addChild(Node* child, int localZOrder) {
    // The base call goes first so that the arrangement sees the new child.
    Widget::addChild(child, localZOrder);
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::onSizeChanged() { requestDoLayout(); }

void Layout::requestDoLayout() {
    if (_layoutType == Type::ABSOLUTE) return;
    float cursor = _layoutType == Type::VERTICAL ? _contentSize.height : 0;
    for (Node* c : getChildren()) {
        const Size cs = c->getContentSize();
        // The absolute scale keeps a mirrored child's room positive.
        const float w = cs.width * std::fabs(c->getScaleX());
        const float h = cs.height * std::fabs(c->getScaleY());
        const Vec2 a = c->getAnchorPoint();
        if (_layoutType == Type::VERTICAL) {
            // In a layout 100 high, a first child 40 high with anchor 0.5 gets y 80, and the next
            // starts at 60.
            c->setPosition(w * a.x, cursor - h * (1 - a.y));
            cursor -= h;
        } else {
            c->setPosition(cursor + w * a.x, _contentSize.height - h * (1 - a.y));
            cursor += w;
        }
    }
}

} // namespace engine::ui
