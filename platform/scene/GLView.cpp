/*
 * Maps frame pixels to design coordinates under a chosen scaling policy. Frame size, requested
 * design size and policy feed one recomputation, which stores the scales, effective design size
 * and viewport that the query methods read. Until a design resolution is set, a new frame size is
 * only stored.
 */
#include "platform/scene/GLView.h"

#include <algorithm>
#include <new>

namespace engine {

GLView* GLView::create(const std::string& name) {
    return createWithRect(name, Rect(0, 0, 960, 640));
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor) {
    auto* v = new (std::nothrow) GLView();
    if (!v) return nullptr;
    v->_name = name;
    v->_frameZoomFactor = frameZoomFactor;
    v->setFrameSize(rect.size.width, rect.size.height);
    v->autorelease();
    return v;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    if (_policy != ResolutionPolicy::UNKNOWN) updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Restart from the requested size: the FIXED policies overwrite one side of the effective
    // size, and reusing that would carry an old frame's shape into the next resize.
    _designSize = _requestedDesignSize;
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _designSize.width <= 0 || _designSize.height <= 0) return;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        // With a 1920x1080 frame and a 960x640 design the scales are 2 and 1.6875. NO_BORDER takes
        // 2, giving a 1920x1280 viewport at y -100, cropped top and bottom.
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = _frameSize.width / _scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleY;
            break;
        default: break;
    }
    const float vpW = _designSize.width * _scaleX, vpH = _designSize.height * _scaleY;
    _viewPort = Rect((_frameSize.width - vpW) / 2, (_frameSize.height - vpH) / 2, vpW, vpH);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

// In the NO_BORDER example above, 540 of 640 design units show, so the origin is (0, 50).
Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Vec2((_designSize.width - _frameSize.width / _scaleX) / 2, (_designSize.height - _frameSize.height / _scaleY) / 2);
    return Vec2::ZERO;
}

Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    const float x = (pixel.x - _viewPort.origin.x) / _scaleX;
    const float y = (pixel.y - _viewPort.origin.y) / _scaleY;
    // Flips the axis: pixel y 0 there becomes 640 - 50 = 590, the top of the visible area.
    return Vec2(x, _designSize.height - y);
}

} // namespace engine
