/*
 * Shows a window onto an inner container and scrolls by moving that container. Children added to
 * the view are passed on to the container, which is the view's own direct child. Drags, jumps,
 * timed scrolls and resizing all pass their target through clampPosition, so the content keeps
 * covering the view. Y grows upwards: the lowest position shows the top of the content and zero
 * shows its bottom.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::ui {

namespace {
const char* const kAutoScrollKey = "ui.ScrollView.autoScroll";

float clampPercent(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f; }
}  // namespace

// Reports removals to the scroll view, even those made directly on the container. The back pointer
// owns nothing.
class ScrollView::InnerContainer : public Layout {
public:
    static InnerContainer* create(ScrollView* owner) {
        auto* c = new (std::nothrow) InnerContainer();
        if (!c || !c->init()) {
            delete c;
            return nullptr;
        }
        c->_owner = owner;
        c->autorelease();
        return c;
    }
    void removeChild(Node* child, bool cleanup = true) override {
        // Asked before the removal, which changes the parent and may free the child.
        const bool mine = child && child->getParent() == this;
        Layout::removeChild(child, cleanup);
        if (mine && _owner) _owner->onInnerChildRemoved();
    }
    ScrollView* _owner = nullptr;
};

ScrollView::~ScrollView() {
    // The container may outlive the view if something else still holds it, so cut the link back.
    if (_inner) _inner->_owner = nullptr;
}

Layout* ScrollView::getInnerContainer() const { return _inner; }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = InnerContainer::create(this);
    if (!_inner) return false;
    // The base version is named on purpose: this class's own addChild would send the container
    // into itself.
    Layout::addChild(_inner, 0);
    _touchEnabled = false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    return true;
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

Vec2 ScrollView::clampPosition(const Vec2& p) const {
    const Size& in = _inner->getContentSize();
    // A view 100 high with content 300 allows y from -200 to 0. Content that fits gives 0, which
    // also keeps the clamp's lower bound from passing its upper one.
    const float minX = std::min(0.0f, _contentSize.width - in.width);
    const float minY = std::min(0.0f, _contentSize.height - in.height);
    return {std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f)};
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Keep the size as asked, before it is raised to the view's, so a view that shrinks later can
    // shrink the container again.
    _requestedInnerSize = size;
    const Size old = _inner->getContentSize();
    const Size now(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // Keep what is at the view's top edge there.
    const Vec2 p = _inner->getPosition();
    // Uses the view height of the last sizing, as _contentSize may already be the new one. With
    // view 100 and content 300 at y -150, 50 lies above the top; growing to 400 moves y to -250,
    // which still leaves 50.
    const float aboveTop = p.y + old.height - _innerViewHeight;
    _inner->setContentSize(now);
    _inner->setPosition(clampPosition(Vec2(p.x, _contentSize.height + aboveTop - now.height)));
    _innerViewHeight = _contentSize.height;
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { _inner->setPosition(clampPosition(position)); }

void ScrollView::onSizeChanged() { setInnerContainerSize(_requestedInnerSize); }

Vec2 ScrollView::percentPosition(float percentX, float percentY) const {
    const Size& in = _inner->getContentSize();
    const float minX = std::min(0.0f, _contentSize.width - in.width);
    const float minY = std::min(0.0f, _contentSize.height - in.height);
    // Vertical percent runs from the top, so it is reversed: with a lowest y of -200, 25 percent
    // gives -150.
    return {minX * percentX / 100.0f, minY * (1 - percentY / 100.0f)};
}

float ScrollView::getScrolledPercentVertical() const {
    const float minY = std::min(0.0f, _contentSize.height - _inner->getContentSize().height);
    // Nothing to scroll, and the division below would be by zero.
    if (minY == 0) return 0;
    return (1 - _inner->getPositionY() / minY) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float minX = std::min(0.0f, _contentSize.width - _inner->getContentSize().width);
    if (minX == 0) return 0;
    return _inner->getPositionX() / minX * 100.0f;
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    // Only y of the result is used; x stays where it is.
    const Vec2 t = percentPosition(0, clampPercent(percent));
    _inner->setPosition(clampPosition(Vec2(_inner->getPositionX(), t.y)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const Vec2 t = percentPosition(clampPercent(percent), 0);
    _inner->setPosition(clampPosition(Vec2(t.x, _inner->getPositionY())));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const Vec2 t = percentPosition(0, clampPercent(percent));
    startAutoScroll(Vec2(_inner->getPositionX(), t.y), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 t = percentPosition(clampPercent(percent), 0);
    startAutoScroll(Vec2(t.x, _inner->getPositionY()), seconds, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    stopAutoScroll();
    // Zero, negative and NaN times jump at once, so autoScrollStep never divides by them.
    if (!(seconds > 0)) {
        _inner->setPosition(clampPosition(target));
        return;
    }
    _autoScrolling = true;
    _attenuated = attenuated;
    _scrollFrom = _inner->getPosition();
    _scrollTo = clampPosition(target);
    _scrollSeconds = seconds;
    _scrollElapsed = 0;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    _scrollElapsed += dt;
    float t = std::clamp(_scrollElapsed / _scrollSeconds, 0.0f, 1.0f);
    // Attenuated: fast at first, slowing to a stop.
    if (_attenuated) t = 1 - (1 - t) * (1 - t) * (1 - t);
    // Clamped on every step, since the sizes may change during the scroll.
    _inner->setPosition(clampPosition(_scrollFrom + (_scrollTo - _scrollFrom) * t));
    // Checked after the move, so the last step lands on the target before the timer ends.
    if (_scrollElapsed >= _scrollSeconds) stopAutoScroll();
}

void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child == _inner) return;
    _inner->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only direct children of the container go to it; the rest, null included, go to the base
    // class.
    if (child && child != _inner && child->getParent() == _inner)
        _inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

bool ScrollView::handleTouchBegan(const Vec2& worldPoint) {
    if (!Layout::handleTouchBegan(worldPoint)) return false;
    // An accepted touch halts a running scroll, so the two do not both move the container.
    stopAutoScroll();
    return true;
}

Vec2 ScrollView::allowedDrag(const Vec2& worldPoint, const Vec2& previous) const {
    // Both points are converted before subtracting, so the drag is measured in the view's own
    // scale and rotation.
    Vec2 d = convertToNodeSpace(worldPoint) - convertToNodeSpace(previous);
    if (_direction == Direction::NONE) d = Vec2::ZERO;
    if (_direction == Direction::VERTICAL) d.x = 0;
    if (_direction == Direction::HORIZONTAL) d.y = 0;
    return d;
}

void ScrollView::handleTouchMoved(const Vec2& worldPoint, const Vec2& previous) {
    // The drag moves the inner container with the finger.
    _inner->setPosition(clampPosition(_inner->getPosition() + allowedDrag(worldPoint, previous)));
    Layout::handleTouchMoved(worldPoint, previous);
}

void ScrollView::childTouchBegan(const Vec2&) {
    stopAutoScroll();
    _childDragging = false;
}

// Returns true once the view has taken the gesture over. Until then the distance is measured from
// the start along allowed axes only, so sideways movement in a vertical view does not count. After
// that each move adds just its own step, and the distance covered before the threshold is not made
// up.
bool ScrollView::childTouchMoved(const Vec2& worldPoint, const Vec2& previous, const Vec2& start) {
    if (!_childDragging) {
        if (allowedDrag(worldPoint, start).length() < CHILD_DRAG_THRESHOLD) return false;
        _childDragging = true;
    }
    _inner->setPosition(clampPosition(_inner->getPosition() + allowedDrag(worldPoint, previous)));
    return true;
}

} // namespace engine::ui
