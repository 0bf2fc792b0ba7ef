#pragma once

#include "platform/base/Geometry.h"

namespace engine {

class GLView;

// Pure mapping between design coordinates (origin bottom left, y up) and the
// pixels of an output (origin top left, y down). The view's frame is placed at
// `frameRect` inside the output; what lies outside the frame is letterbox.
class SdlViewport {
public:
    // The largest rectangle of the given aspect (width / height), in whole
    // pixels, centred in `output`; all of it for a non-positive aspect.
    static Rect fit(const Size& output, float aspect);

    // Design coordinates to output pixels through the view's resolution
    // policy. A frame rect of another size than the view's frame stretches to
    // it. Without a view (or before its design size is set) one design unit is
    // one pixel, with y flipped over the frame's height.
    static AffineTransform designToPixel(const GLView* view, const Rect& frameRect);
    static Vec2 pixelToDesign(const GLView* view, const Rect& frameRect, const Vec2& pixel);

    // The part of the output the design area covers (for the policies that
    // leave borders inside the frame too), clipped to the frame.
    static Rect contentRect(const GLView* view, const Rect& frameRect);
};

} // namespace engine
