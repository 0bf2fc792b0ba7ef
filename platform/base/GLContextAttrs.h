#pragma once

namespace engine {

// The pixel format the game asks for before the view exists (from its
// initGLContextAttrs hook). The view backend reads it back when it creates
// its context.
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;

    bool operator==(const GLContextAttrs&) const = default;

    // Negative sizes are stored as 0.
    static void set(const GLContextAttrs& attrs);
    static GLContextAttrs get();
    // Back to the defaults above.
    static void reset();
};

} // namespace engine
