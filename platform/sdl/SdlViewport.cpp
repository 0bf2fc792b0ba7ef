/*
 * Maps between a view's design coordinates and output pixels with one scale and one offset per
 * axis. designToPixel builds the transform, contentRect sends two opposite design corners through
 * it, and pixelToDesign goes back through the view's own frameToDesign, or through the inverse of
 * the fallback transform when the view is not usable. No state is kept between calls, and fit
 * works from the output size and aspect alone.
 */
#include "platform/sdl/SdlViewport.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GLView.h"

namespace engine {

namespace {

// The frame size is a divisor below and the scales must not collapse the mapping, so zero,
// negative and NaN values all send the callers to their fallback.
bool usable(const GLView* view) {
    if (!view || view->getResolutionPolicy() == ResolutionPolicy::UNKNOWN) return false;
    const Size& frame = view->getFrameSize();
    const Size& design = view->getDesignResolutionSize();
    return frame.width > 0 && frame.height > 0 && design.width > 0 && design.height > 0 && view->getScaleX() > 0 &&
           view->getScaleY() > 0;
}

}  // namespace

Rect SdlViewport::fit(const Size& output, float aspect) {
    // Written as a negated comparison so that a NaN aspect also takes the whole output.
    if (!(aspect > 0) || output.width <= 0 || output.height <= 0) return Rect(Vec2::ZERO, output);
    float w = output.width;
    float h = w / aspect;
    // Full width is tried first. For a 1000 x 500 output and aspect 1, h = 1000 is too tall, so h
    // = 500, w = 500 and the left edge lands at 250.
    if (h > output.height) {
        h = output.height;
        w = h * aspect;
    }
    w = std::max(1.0f, std::floor(w + 0.5f));
    h = std::max(1.0f, std::floor(h + 0.5f));
    // Rounding up can pass a fractional output size, so the result is capped again.
    w = std::min(w, output.width);
    h = std::min(h, output.height);
    return Rect(std::floor((output.width - w) / 2), std::floor((output.height - h) / 2), w, h);
}

AffineTransform SdlViewport::designToPixel(const GLView* view, const Rect& frameRect) {
    AffineTransform t;
    if (!usable(view)) {
        t.a = 1;
        t.d = -1;
        t.tx = frameRect.origin.x;
        t.ty = frameRect.origin.y + frameRect.size.height;
        return t;
    }
    const Size& frame = view->getFrameSize();
    const float kx = frameRect.size.width > 0 ? frameRect.size.width / frame.width : 1.0f;
    const float ky = frameRect.size.height > 0 ? frameRect.size.height / frame.height : 1.0f;
    const Rect vp = view->getViewPortRect();
    const float h = view->getDesignResolutionSize().height;
    // pixel = frameOrigin + k * (viewport origin + scale * (x, h - y))
    t.a = kx * view->getScaleX();
    t.d = -ky * view->getScaleY();
    t.tx = frameRect.origin.x + kx * vp.origin.x;
    // With scale and k at 1, no offsets and a design height of 600, y = 0 lands on pixel 600 and y
    // = 600 on pixel 0.
    t.ty = frameRect.origin.y + ky * (vp.origin.y + view->getScaleY() * h);
    return t;
}

Vec2 SdlViewport::pixelToDesign(const GLView* view, const Rect& frameRect, const Vec2& pixel) {
    if (!usable(view)) return designToPixel(view, frameRect).inverse().apply(pixel);
    const Size& frame = view->getFrameSize();
    const float kx = frameRect.size.width > 0 ? frameRect.size.width / frame.width : 1.0f;
    const float ky = frameRect.size.height > 0 ? frameRect.size.height / frame.height : 1.0f;
    return view->frameToDesign({(pixel.x - frameRect.origin.x) / kx, (pixel.y - frameRect.origin.y) / ky});
}

Rect SdlViewport::contentRect(const GLView* view, const Rect& frameRect) {
    if (!usable(view)) return frameRect;
    const AffineTransform t = designToPixel(view, frameRect);
    const Size& design = view->getDesignResolutionSize();
    const Vec2 a = t.apply({0, design.height});
    const Vec2 b = t.apply({design.width, 0});
    // The y flip swaps which corner is on top, so the edges are sorted before clipping.
    const float x0 = std::max(std::min(a.x, b.x), frameRect.getMinX());
    const float y0 = std::max(std::min(a.y, b.y), frameRect.getMinY());
    const float x1 = std::min(std::max(a.x, b.x), frameRect.getMaxX());
    const float y1 = std::min(std::max(a.y, b.y), frameRect.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect(frameRect.origin, Size::ZERO);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace engine
