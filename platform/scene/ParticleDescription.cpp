/*
 * Turns the JSON text of a particle effect into a ParticleDescription with its numbers held in
 * fixed ranges. parse() fills a local copy field by field and hands it over at the end, so the
 * caller gets either a complete result or the defaults.
 */
#include "platform/scene/ParticleDescription.h"

#include <algorithm>
#include <cmath>

#include "platform/io/AssetReader.h"
#include "platform/io/JsonFields.h"

namespace engine {

namespace {

constexpr float kBig = 1.0e6f;

float ranged(const rapidjson::Value& doc, const char* key, float fallback, float lo, float hi) {
    return std::clamp(JsonFields::number(doc, key, fallback), lo, hi);
}

void color(const rapidjson::Value& doc, const char* key, float* out) { JsonFields::channels(doc, key, 4, out); }

}  // namespace

bool ParticleDescription::parse(const std::string& text, const std::string& fileName, ParticleDescription& out) {
    // Reset first, so a reused object does not keep an earlier effect when the text is refused.
    out = ParticleDescription();
    rapidjson::Document doc;
    if (!JsonFields::parseObject(text, doc)) return false;
    ParticleDescription d;
    d.found = true;

    d.duration = JsonFields::number(doc, "duration", -1);
    // Every negative value becomes -1, the mark for endless emission: -7 gives -1, while 0 stays
    // 0.
    d.duration = d.duration < 0 ? -1 : std::min(d.duration, kBig);
    d.maxParticles = static_cast<int>(ranged(doc, "maxParticles", static_cast<float>(d.maxParticles), 0,
                                             static_cast<float>(kMaxParticles)));
    d.life = ranged(doc, "life", d.life, 0, 1.0e4f);
    d.lifeVar = ranged(doc, "lifeVar", 0, 0, 1.0e4f);
    // The rate that keeps the effect full: 60 particles living 1.5 seconds need 40 a second. A
    // life of 0 would divide by zero, so the count itself is used.
    const float steady = d.life > 0 ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
    d.emissionRate = ranged(doc, "emissionRate", std::min(steady, 1.0e5f), 0, 1.0e5f);
    d.speed = ranged(doc, "speed", d.speed, -kBig, kBig);
    d.speedVar = ranged(doc, "speedVar", 0, 0, kBig);
    // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
    d.angle = std::fmod(ranged(doc, "angle", d.angle, -kBig, kBig), 360.0f);
    d.angleVar = ranged(doc, "angleVar", 0, 0, 360);
    const Vec2 g = JsonFields::vec2(doc, "gravity", Vec2::ZERO);
    d.gravity = Vec2(std::clamp(g.x, -kBig, kBig), std::clamp(g.y, -kBig, kBig));
    const Vec2 pv = JsonFields::vec2(doc, "posVar", Vec2::ZERO);
    d.posVar = Vec2(std::clamp(pv.x, 0.0f, kBig), std::clamp(pv.y, 0.0f, kBig));
    d.startSize = ranged(doc, "startSize", d.startSize, 0, 1.0e4f);
    d.startSizeVar = ranged(doc, "startSizeVar", 0, 0, 1.0e4f);
    d.endSize = JsonFields::number(doc, "endSize", -1);
    // Negative again serves as a mark, here for keeping the start size, so it must escape the
    // clamp to 0.
    d.endSize = d.endSize < 0 ? -1 : std::min(d.endSize, 1.0e4f);
    d.endSizeVar = ranged(doc, "endSizeVar", 0, 0, 1.0e4f);
    color(doc, "startColor", d.startColor);
    color(doc, "startColorVar", d.startColorVar);
    color(doc, "endColor", d.endColor);
    color(doc, "endColorVar", d.endColorVar);
    const std::string tex = JsonFields::string(doc, "texture", "");
    // A leading slash means the name is taken as it stands.
    if (!tex.empty()) d.texture = tex.front() == '/' ? tex : AssetReader::folderOf(fileName) + tex;
    d.additive = JsonFields::boolean(doc, "additive", false);
    out = d;
    return true;
}

} // namespace engine
