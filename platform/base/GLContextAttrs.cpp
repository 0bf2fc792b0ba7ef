#include "platform/base/GLContextAttrs.h"

#include <algorithm>

namespace engine {

namespace {

GLContextAttrs& stored() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

void GLContextAttrs::set(const GLContextAttrs& attrs) {
    GLContextAttrs a = attrs;
    for (int* v : {&a.red, &a.green, &a.blue, &a.alpha, &a.depth, &a.stencil, &a.multisamplingCount})
        *v = std::max(*v, 0);
    stored() = a;
}

GLContextAttrs GLContextAttrs::get() { return stored(); }

void GLContextAttrs::reset() { stored() = GLContextAttrs{}; }

} // namespace engine
