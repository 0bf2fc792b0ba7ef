#pragma once

#include "platform/ui/Layout.h"

namespace engine::ui {

// A clipping view over a larger inner container. Children added to the view
// go into the inner container, which moves to scroll: by touch drags on the
// view, by jumps, or over time with the frame loop. The inner container is
// never smaller than the view and never moves past its edges.
//
// Vertical percent runs from 0 at the top (the inner container's top edge on
// the view's top edge) to 100 at the bottom; horizontal percent from 0 at the
// left to 100 at the right.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    ENGINE_CREATE_FUNC(ScrollView)
    ~ScrollView() override;
    bool init() override;

    Layout* getInnerContainer() const;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setScrollBarEnabled(bool on) { _scrollBar = on; }
    bool isScrollBarEnabled() const { return _scrollBar; }
    void setBounceEnabled(bool on) { _bounce = on; }
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaScrollEnabled(bool on) { _inertia = on; }
    bool isInertiaScrollEnabled() const { return _inertia; }

    // Over `seconds` of frame time (at once when 0); attenuated slows down
    // towards the end. A new scroll, a jump or a touch replaces a running one.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
    void scrollToLeft(float seconds, bool attenuated) { scrollToPercentHorizontal(0, seconds, attenuated); }
    void scrollToRight(float seconds, bool attenuated) { scrollToPercentHorizontal(100, seconds, attenuated); }
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    void jumpToLeft() { jumpToPercentHorizontal(0); }
    void jumpToRight() { jumpToPercentHorizontal(100); }
    // Where the inner container is now, as a percent (0 when it cannot move).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopAutoScroll();

    // Distance a touch on a child widget travels along the scroll direction
    // before the view takes it over as a drag.
    static constexpr float CHILD_DRAG_THRESHOLD = 12.0f;
    // From a child widget holding a touch: true once the view has taken it
    // over (it scrolls from then on).
    void childTouchBegan(const Vec2& worldPoint);
    bool childTouchMoved(const Vec2& worldPoint, const Vec2& previous, const Vec2& start);

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    class InnerContainer;
    ScrollView() = default;
    void onSizeChanged() override;
    // A child of the inner container left it (by whatever road).
    virtual void onInnerChildRemoved() {}
    bool handleTouchBegan(const Vec2& worldPoint) override;
    void handleTouchMoved(const Vec2& worldPoint, const Vec2& previous) override;
    Vec2 clampPosition(const Vec2& p) const;
    // The part of a drag in the view's own space that its direction allows.
    Vec2 allowedDrag(const Vec2& worldPoint, const Vec2& previous) const;
    Vec2 percentPosition(float percentX, float percentY) const;
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    void autoScrollStep(float dt);

    InnerContainer* _inner = nullptr;  // a child of this view
    Size _requestedInnerSize;
    // The view height the inner container was last placed for: what is above
    // the view's top edge stays there when either size changes.
    float _innerViewHeight = 0;
    Direction _direction = Direction::VERTICAL;
    bool _scrollBar = true;
    bool _bounce = false;
    bool _inertia = true;
    bool _autoScrolling = false;
    bool _childDragging = false;
    bool _attenuated = false;
    Vec2 _scrollFrom, _scrollTo;
    float _scrollSeconds = 0;
    float _scrollElapsed = 0;
};

} // namespace engine::ui
