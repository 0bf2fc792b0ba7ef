/*
 * Draws four small white pictures and writes one JSON document for each particle effect: three
 * one-off effects, then a background effect for each tile theme. An effect is filled in as a plain
 * struct, turned into JSON by one function and written beside the pictures, which is why it names
 * its texture without a folder. The background effects share one set of defaults that a switch
 * then adjusts by theme number. Write results are not checked here, as Output remembers failures.
 */
#include "tools/arttool/ParticleDocs.h"

#include <string>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Json.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/Symbols.h"
#include "tools/arttool/TileThemes.h"

namespace art {

namespace {

// The effects below are filled by position, so the order of these fields must match the
// initialisers. Inserting or swapping a field of the same type would still compile and shift the
// numbers into the wrong settings. Colours are red, green, blue and alpha from 0 to 255.
struct Effect {
    double duration, emissionRate;
    int maxParticles;
    double life, lifeVar, speed, speedVar, angle, angleVar;
    double gravity[2], posVar[2];
    double startSize, startSizeVar, endSize;
    int startColor[4], startColorVar[4], endColor[4];
    const char* texture;
    bool additive;
};

// The keys repeat the field names and are what the reader of the documents looks up, so renaming
// one here changes the file format. Pairs are written as x then y, and colours as four numbers
// with alpha last.
std::string document(const Effect& e) {
    rapidjson::Document d(rapidjson::kObjectType);
    auto& a = d.GetAllocator();
    Json::set(d, "duration", e.duration, a);
    Json::set(d, "emissionRate", e.emissionRate, a);
    Json::set(d, "maxParticles", e.maxParticles, a);
    Json::set(d, "life", e.life, a);
    Json::set(d, "lifeVar", e.lifeVar, a);
    Json::set(d, "speed", e.speed, a);
    Json::set(d, "speedVar", e.speedVar, a);
    Json::set(d, "angle", e.angle, a);
    Json::set(d, "angleVar", e.angleVar, a);
    Json::set(d, "gravity", Json::array({e.gravity[0], e.gravity[1]}, a), a);
    Json::set(d, "posVar", Json::array({e.posVar[0], e.posVar[1]}, a), a);
    Json::set(d, "startSize", e.startSize, a);
    Json::set(d, "startSizeVar", e.startSizeVar, a);
    Json::set(d, "endSize", e.endSize, a);
    Json::set(d, "startColor", Json::array({e.startColor[0], e.startColor[1], e.startColor[2], e.startColor[3]}, a), a);
    Json::set(d, "startColorVar",
              Json::array({e.startColorVar[0], e.startColorVar[1], e.startColorVar[2], e.startColorVar[3]}, a), a);
    Json::set(d, "endColor", Json::array({e.endColor[0], e.endColor[1], e.endColor[2], e.endColor[3]}, a), a);
    Json::set(d, "texture", e.texture, a);
    Json::set(d, "additive", e.additive, a);
    return Json::text(d);
}

void textures(Output& out, FontCache& fonts) {
    // White lets an effect's colour come through unchanged when it is multiplied in; a coloured
    // picture would shift each tint.
    const Rgba white(255, 255, 255);
    Canvas dot(32, 32, fonts);
    dot.glow({16, 16}, 16, white);
    dot.fill(Mesh::disc({16, 16}, 5, 24), white);
    out.savePng("fx/dot.png", dot);
    Canvas star(32, 32, fonts);
    star.glow({16, 16}, 12, white.withAlpha(200));
    star.fill(Mesh::star({16, 16}, 4, 15, 3.5f), white);
    out.savePng("fx/star.png", star);
    Canvas ribbon(16, 32, fonts);
    ribbon.fill(Mesh::roundRect(2, 1, 12, 30, 3), white);
    out.savePng("fx/ribbon.png", ribbon);
    Canvas leaf(32, 32, fonts);
    leaf.fill(Symbols::shape(Symbols::Leaf).transformed(14, 0, {16, 16}), white);
    out.savePng("fx/leaf.png", leaf);
}

}  // namespace

void ParticleDocs::generate(Output& out, FontCache& fonts) {
    textures(out, fonts);
    // Combo ribbons: a burst of confetti thrown up from a screen edge.
    out.writeText("fx/fx_ribbon.json",
                  document({0.25, 480, 120, 2.2, 0.5, 760, 220, 60, 18, {0, -620}, {10, 60}, 20, 6, 14,
                            {255, 160, 120, 255}, {0, 95, 135, 0}, {255, 255, 255, 0}, "ribbon.png", false}));
    // Reward box: gold sparkles around the light of the box.
    out.writeText("fx/fx_reward_box.json",
                  document({-1, 24, 48, 1.0, 0.4, 70, 30, 90, 180, {0, 0}, {60, 30}, 22, 6, 2,
                            {255, 225, 120, 255}, {0, 30, 60, 0}, {255, 180, 40, 0}, "star.png", true}));
    // A coin that bursts into sparks.
    out.writeText("fx/fx_gold.json",
                  document({0.15, 260, 40, 0.6, 0.2, 230, 80, 90, 180, {0, -420}, {6, 6}, 16, 4, 4,
                            {255, 215, 70, 255}, {0, 30, 30, 0}, {255, 150, 20, 0}, "star.png", true}));
    // Each background drifts something of its own: the board places theme 5's
    // emitter at the foot of the screen (rising), the others at the top (falling).
    for (int t = 0; t < TileThemes::kThemes; ++t) {
        // Shading by 0.6 moves each channel 60% of the way to white, for example 100 becomes 100 +
        // 155 * 0.6, stored as 193.
        const Rgba c = TileThemes::theme(t).side.shade(0.6f);
        // Defaults for a slow fall: angle 270 points down, and the start is spread 460 to either
        // side with no height. A rate of 3 over a life of 9 keeps about 27 alive, under the limit
        // of 30. The end colour has alpha 0, so particles fade out.
        Effect e{-1, 3, 30, 9, 2, 45, 15, 270, 20, {0, -4}, {460, 0}, 26, 8, 14,
                 {c.r, c.g, c.b, 200}, {20, 20, 20, 40}, {c.r, c.g, c.b, 0}, "dot.png", false};
        // The cases change the three colour channels at most, so the start alpha of 200 and the
        // theme-tinted end colour stay. A theme without a case keeps the tinted dots.
        switch (t) {
            case 0:  // leaves
                e.texture = "leaf.png";
                e.startColor[0] = 170, e.startColor[1] = 220, e.startColor[2] = 120;
                break;
            case 1:  // bubbles, around the middle of the screen at twice the size
                e.angle = 90, e.angleVar = 15, e.posVar[0] = 220, e.posVar[1] = 300, e.gravity[1] = 6;
                e.startSize = 14, e.endSize = 18;
                break;
            case 2:  // petals
                e.texture = "leaf.png";
                e.startColor[0] = 255, e.startColor[1] = 190, e.startColor[2] = 215;
                break;
            case 3:  // snow
                e.startColor[0] = 255, e.startColor[1] = 255, e.startColor[2] = 255;
                // Rate and limit are doubled together: 6 over a life of 9 is about 54 flakes,
                // which the default limit of 30 would cut short.
                e.emissionRate = 6, e.maxParticles = 60, e.startSize = 14, e.endSize = 10;
                break;
            case 4:  // falling leaves
                e.texture = "leaf.png";
                e.startColor[0] = 240, e.startColor[1] = 150, e.startColor[2] = 60;
                break;
            case 5:  // rising stars
                e.texture = "star.png", e.additive = true;
                // Both values turn upwards; leaving gravity at -4 would slow the stars as they
                // rise.
                e.angle = 90, e.gravity[1] = 4;
                e.startColor[0] = 255, e.startColor[1] = 240, e.startColor[2] = 200;
                break;
            default: break;
        }
        out.writeText("fx/fx_bg" + std::to_string(t) + ".json", document(e));
    }
}

} // namespace art
