/*
 * Gives widgets their touch handling and their size rule. A listener passes touches to the handle
 * methods, which update the held-touch state and the pressed look before the callback runs. Under
 * a scroll view each move is offered to that view first, and once it takes the touch over the
 * widget reports nothing more from it. Sizes go through updateSizeFromContent, which picks the
 * shown content's size or the custom size and tells the subclass when the result differs.
 */
#include "platform/ui/Widget.h"

#include <cmath>

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() { unregisterTouchListener(); }

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

void Widget::registerTouchListener() {
    // Taking an older listener off first keeps the widget from getting each touch twice. It also
    // drops a touch held at that moment.
    unregisterTouchListener();
    // The listener goes with the widget (cleanup or destruction), so the raw
    // `this` below never outlives it.
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(_swallowTouches);
    l->onTouchBegan = [this](Touch* t, Event*) { return handleTouchBegan(t->getLocation()); };
    l->onTouchMoved = [this](Touch* t, Event*) { handleTouchMoved(t->getLocation(), t->getPreviousLocation()); };
    l->onTouchEnded = [this](Touch* t, Event*) { handleTouchEnded(t->getLocation()); };
    l->onTouchCancelled = [this](Touch* t, Event*) { handleTouchCancelled(t->getLocation()); };
    _touchListener = l;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

void Widget::unregisterTouchListener() {
    dropHeldTouch();
    if (!_touchListener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener.reset();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget scaled to nothing (buttons waiting to pop in) covers no point;
    // the inverse of its transform would map every point onto its origin.
    const AffineTransform t = getNodeToWorldTransform();
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
    const Vec2 p = t.inverse().apply(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent, so a layout's own clipping does not count against itself.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::setBright(bool bright) { _bright = bright; }

void Widget::setEnabled(bool enabled) { _enabled = enabled; }

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    updateSizeFromContent();
}

void Widget::setContentSize(const Size& size) {
    // Kept even under unified sizing, where it does not change the size as long as the content has
    // one; turning unified sizing off then applies it.
    _customSize = size;
    updateSizeFromContent();
}

Sprite* Widget::makeRenderer(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

Size Widget::sizeOf(const Sprite* renderer) const {
    if (!renderer) return _customSize;
    const Size s = renderer->getContentSize();
    // A picture with either side at 0 counts as unknown.
    return s.width > 0 && s.height > 0 ? s : _customSize;
}

void Widget::updateSizeFromContent() {
    const Size s = _ignoreSize ? getRendererSize() : _customSize;
    if (s == _contentSize) return;
    // Calls the base directly: this class's own override would overwrite _customSize and come back
    // here.
    Node::setContentSize(s);
    onSizeChanged();
}

void Widget::onEnter() {
    Node::onEnter();
    // The listener object may still be held although the dispatcher has dropped it, so its
    // registration is checked as well.
    if (_touchEnabled && (!_touchListener || !_touchListener->isRegistered())) registerTouchListener();
}

void Widget::onExit() {
    dropHeldTouch();
    Node::onExit();
}

void Widget::dropHeldTouch() {
    _touchTaken = false;
    _touchScrollParent.reset();
}

ScrollView* Widget::scrollParent() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* sv = dynamic_cast<ScrollView*>(n);
        if (sv && sv->isTouchEnabled() && sv->isEnabled()) return sv;
    }
    return nullptr;
}

bool Widget::handleTouchBegan(const Vec2& worldPoint) {
    if (!_enabled || !_touchEnabled || !isVisibleInTree()) return false;
    if (!hitTest(worldPoint) || !isClippingParentContainsPoint(worldPoint)) return false;
    _touchBeganPosition = _touchMovePosition = worldPoint;
    _touchTaken = false;
    _touchScrollParent = scrollParent();
    if (_touchScrollParent) _touchScrollParent->childTouchBegan(worldPoint);
    setHighlighted(true);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::handleTouchMoved(const Vec2& worldPoint, const Vec2& previous) {
    _touchMovePosition = worldPoint;
    // The local reference keeps the view alive through the call, even if the held touch is dropped
    // meanwhile.
    if (RefPtr<ScrollView> sv = _touchScrollParent) {
        const bool wasTaken = _touchTaken;
        _touchTaken = sv->childTouchMoved(worldPoint, previous, _touchBeganPosition);
        // CANCELED goes out once, on the move where the view takes over. Later moves still reach
        // the view above, but end here for the widget.
        if (wasTaken) return;
        if (_touchTaken) {
            setHighlighted(false);
            emitTouchEvent(TouchEventType::CANCELED);
            return;
        }
    }
    setHighlighted(hitTest(worldPoint));
    emitTouchEvent(TouchEventType::MOVED);
}

void Widget::handleTouchEnded(const Vec2& worldPoint) {
    _touchEndPosition = worldPoint;
    // Read before dropHeldTouch clears it. The drop comes before the callback, so a handler that
    // removes the widget finds no touch held.
    const bool taken = _touchTaken;
    dropHeldTouch();
    if (taken) return;
    const bool inside = hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint);
    setHighlighted(false);
    emitTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::handleTouchCancelled(const Vec2& worldPoint) {
    _touchEndPosition = worldPoint;
    const bool taken = _touchTaken;
    dropHeldTouch();
    if (taken) return;
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::emitTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    // The callback may remove this widget, replace the callback or both.
    RefGuard keep(this);
    // Runs a copy, because replacing the member during the call would destroy the function being
    // run.
    auto cb = _touchCallback;
    cb(this, type);
}

} // namespace engine::ui
