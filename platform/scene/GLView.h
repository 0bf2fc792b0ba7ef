#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// The view: a frame of pixels, and the design resolution that maps it to the
// game's design coordinates (origin bottom left).
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f);

    const std::string& getViewName() const { return _name; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameZoomFactor(float zoom) { _frameZoomFactor = zoom; }
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels (origin top left).
    Rect getViewPortRect() const { return _viewPort; }

    // A frame pixel (origin top left) to design coordinates (origin bottom left).
    Vec2 frameToDesign(const Vec2& pixel) const;

private:
    GLView() = default;
    void updateDesignResolution();

    std::string _name;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
    Size _designSize;
    Size _requestedDesignSize;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewPort;
};

} // namespace engine
