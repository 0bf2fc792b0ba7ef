#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace engine {

// Our particle-effect document, the local form of a ".plist" effect
// ("fx/fx_ribbon.plist" is read from "fx/fx_ribbon.json"). Every field is
// optional; absent or damaged fields keep the defaults below, out-of-range
// values are clamped.
//
//   {
//     "duration": 1.5,              seconds of emission; -1 (any negative): forever
//     "emissionRate": 40,           particles per second; default maxParticles / life
//     "maxParticles": 60,           alive at once, at most 5000
//     "life": 1.0, "lifeVar": 0.3,  seconds
//     "speed": 200, "speedVar": 50, points per second
//     "angle": 90, "angleVar": 30,  degrees, 0 along +x, 90 up
//     "gravity": [0, -300],         points per second squared
//     "posVar": [40, 0],            emission spread around the node's origin
//     "startSize": 24, "startSizeVar": 4,
//     "endSize": 4, "endSizeVar": 0,          endSize -1: stays at the start size
//     "startColor": [255, 200, 0, 255], "startColorVar": [0, 40, 0, 0],
//     "endColor": [255, 0, 0, 0], "endColorVar": [0, 0, 0, 0],   0-255
//     "texture": "spark.png",       relative to the document's folder; none: plain dots
//     "additive": true              additive blending
//   }
//
// "Var" fields spread each particle's value uniformly by up to that much
// either way.
class ParticleDescription {
public:
    static constexpr int kMaxParticles = 5000;

    float duration = -1;
    float emissionRate = 10;
    int maxParticles = 10;
    float life = 1, lifeVar = 0;
    float speed = 100, speedVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 gravity;
    Vec2 posVar;
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;
    float startColor[4] = {255, 255, 255, 255};
    float startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {255, 255, 255, 0};
    float endColorVar[4] = {0, 0, 0, 0};
    // Asset name of the particle picture, empty for none.
    std::string texture;
    bool additive = false;
    // True when the document could be read as one.
    bool found = false;

    // False (and the defaults, not found) when the text is no JSON object.
    static bool parse(const std::string& text, const std::string& fileName, ParticleDescription& out);
};

} // namespace engine
