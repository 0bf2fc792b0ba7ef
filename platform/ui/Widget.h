#pragma once

#include <functional>
#include <string>

#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/Node.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class ScrollView;
}

namespace engine::ui {

// Base of the UI widgets. A touch-enabled widget claims a touch that begins
// on its content rectangle (and inside every clipping layout above it) and
// swallows it; its one touch callback then gets BEGAN, MOVED while the finger
// moves, and ENDED when the finger lifts on the widget or CANCELED when it
// lifts elsewhere (or the system cancels). The widget is kept alive through
// the callback, so a panel may remove itself from its tap handler. The
// platform only hit-tests: whether a panel wants the tap is the panel's call.
//
// Inside a scroll view, a claimed touch that travels far enough along the
// view's direction becomes a drag of the view: the widget gets CANCELED and
// nothing more from that touch.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    ENGINE_CREATE_FUNC(Widget)
    ~Widget() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // The one touch callback; setting another replaces it.
    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchCallback = std::move(callback); }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    // The content rectangle, in world space.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True unless a clipping layout above the widget leaves the point out.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // Bright is the look (dimmed when false); it does not stop touches.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // A disabled widget takes no touches.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Pressed look while a claimed touch is on the widget.
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    bool isHighlighted() const { return _highlighted; }

    // Unified sizing: when on, the content size follows what the widget
    // shows (its texture); when off, setContentSize keeps the given size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    // The size last given to setContentSize.
    const Size& getCustomSize() const { return _customSize; }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A widget taken off with cleanup loses its listener; it comes back
    // when the widget enters a scene again.
    void onEnter() override;
    // A touch held while the widget leaves gets no end: it is dropped here.
    void onExit() override;

protected:
    Widget();

    // The size of what the widget shows, used under unified sizing.
    virtual Size getRendererSize() const { return _customSize; }
    // A sprite showing a picture by name: a file through the texture cache,
    // or a frame of the sprite-frame cache; nullptr for an empty name.
    static Sprite* makeRenderer(const std::string& name, TextureResType type);
    // The sprite's size, or the custom size when the picture is unknown.
    Size sizeOf(const Sprite* renderer) const;
    // Re-applies the size rule after the shown content changed.
    void updateSizeFromContent();
    virtual void onSizeChanged() {}

    // Touch handling in world coordinates; subclasses extend it (a scroll
    // view scrolls on moves).
    virtual bool handleTouchBegan(const Vec2& worldPoint);
    virtual void handleTouchMoved(const Vec2& worldPoint, const Vec2& previous);
    virtual void handleTouchEnded(const Vec2& worldPoint);
    virtual void handleTouchCancelled(const Vec2& worldPoint);
    void emitTouchEvent(TouchEventType type);

    ScrollView* scrollParent() const;

    void registerTouchListener();
    void unregisterTouchListener();
    // Forgets a held touch that will get no end, with its link to the scroll
    // view (which holds this widget: kept, the two would never be freed).
    void dropHeldTouch();
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    // The scroll view above the widget while it holds a touch, and whether
    // that view has taken the touch over.
    RefPtr<ScrollView> _touchScrollParent;
    bool _touchTaken = false;

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _bright = true;
    bool _enabled = true;
    bool _highlighted = false;
    bool _ignoreSize = false;
    Size _customSize;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    ccWidgetTouchCallback _touchCallback;
};

using TextureResType = Widget::TextureResType;

} // namespace engine::ui
