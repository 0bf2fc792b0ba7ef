/*
 * Simulates the particles of one node from a ParticleDescription. Initialising stores the
 * description and resets the system, and onEnter asks for updates. Each update then emits, ages
 * and moves particles, drops the dead and may take the node off its parent. An effect whose file
 * cannot be read still yields a node, but one that _missingName keeps from starting.
 */
#include "platform/scene/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/io/AssetReader.h"
#include "platform/scene/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Shorter lives get no size or colour change: the rate would overflow.
constexpr float kMinLifeForChange = 1.0e-4f;

unsigned char channel(float v) {
    // Written as a negated test so that NaN also gives 0. Below, adding 0.5 rounds: 127.6 becomes
    // 128, and 255 is cut back from 255.5.
    if (!(v > 0)) return 0;
    return static_cast<unsigned char>(std::min(v, 255.0f) + 0.5f);
}

}  // namespace

Color4B ParticleSystemQuad::Particle::getColor() const {
    return {channel(color[0]), channel(color[1]), channel(color[2]), channel(color[3])};
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& file) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithFile(file)) {
        p->autorelease();
        return p;
    }
    // Not yet autoreleased, so it is deleted directly; deleting null after a failed allocation
    // does nothing.
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithDescription(const ParticleDescription& description) {
    auto* p = new (std::nothrow) ParticleSystemQuad();
    if (p && p->initWithDescription(description)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystemQuad::initWithFile(const std::string& file) {
    std::string text;
    ParticleDescription desc;
    if (!AssetReader::read(file, text) || !ParticleDescription::parse(text, file, desc)) {
        // Finished from the start: the game goes on without the effect.
        initWithDescription(ParticleDescription());
        // These two lines must follow the call above, which clears the name and switches emission
        // on. An empty file name gets a text of its own because a non-empty _missingName is the
        // mark.
        _missingName = file.empty() ? std::string("(none)") : file;
        _active = false;
        return true;
    }
    return initWithDescription(desc);
}

bool ParticleSystemQuad::initWithDescription(const ParticleDescription& description) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _desc = description;
    _missingName.clear();
    _texture = _desc.texture.empty() ? nullptr : TextureCache::getInstance()->addImage(_desc.texture);
    // Room for the full count up front, so emitting does not reallocate unless setTotalParticles()
    // raises the limit.
    _particles.reserve(static_cast<std::size_t>(std::clamp(_desc.maxParticles, 0, ParticleDescription::kMaxParticles)));
    resetSystem();
    return true;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    // Again on every entry: a removal with cleanup drops the update.
    scheduleUpdate();
}

void ParticleSystemQuad::resetSystem() {
    // A missing effect cannot be restarted until initWithDescription() clears the name.
    if (!_missingName.empty()) return;
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
    // Seeded anew each time, so a restart draws the same random numbers.
    _rng.seed(_seed);
}

// Ends emission only; living particles play out their time in update().
void ParticleSystemQuad::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystemQuad::setDuration(float seconds) {
    if (std::isfinite(seconds)) _desc.duration = seconds < 0 ? -1 : seconds;
}

void ParticleSystemQuad::setEmissionRate(float perSecond) {
    if (std::isfinite(perSecond)) _desc.emissionRate = std::clamp(perSecond, 0.0f, 1.0e5f);
}

void ParticleSystemQuad::setTotalParticles(int count) {
    _desc.maxParticles = std::clamp(count, 0, ParticleDescription::kMaxParticles);
    // Particles are appended as they are born, so lowering the limit drops the youngest.
    if (_particles.size() > static_cast<std::size_t>(_desc.maxParticles))
        _particles.resize(static_cast<std::size_t>(_desc.maxParticles));
}

void ParticleSystemQuad::setRandomSeed(std::uint32_t seed) {
    _seed = seed;
    _rng.seed(seed);
}

float ParticleSystemQuad::random11() {
    // The top 24 bits of the generator: the same on every platform, unlike
    // the standard distributions.
    return static_cast<float>(_rng() >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// The draws come from one generator, so adding, dropping or moving a random11() call changes how
// every seeded effect looks.
void ParticleSystemQuad::emit() {
    Particle p;
    const float life = std::max(0.0f, _desc.life + _desc.lifeVar * random11());
    p.timeToLive = life;
    p.position = Vec2(_desc.posVar.x * random11(), _desc.posVar.y * random11());
    const float angle = (_desc.angle + _desc.angleVar * random11()) * kDegToRad;
    const float speed = _desc.speed + _desc.speedVar * random11();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    const float startSize = std::max(0.0f, _desc.startSize + _desc.startSizeVar * random11());
    const float endSize = _desc.endSize < 0 ? startSize : std::max(0.0f, _desc.endSize + _desc.endSizeVar * random11());
    p.size = startSize;
    // Change per second: from 24 to 4 over 2 seconds is -10.
    p.sizeDelta = life > kMinLifeForChange ? (endSize - startSize) / life : 0;
    for (int i = 0; i < 4; ++i) {
        const float start = std::clamp(_desc.startColor[i] + _desc.startColorVar[i] * random11(), 0.0f, 255.0f);
        const float end = std::clamp(_desc.endColor[i] + _desc.endColorVar[i] * random11(), 0.0f, 255.0f);
        p.color[i] = start;
        p.colorDelta[i] = life > kMinLifeForChange ? (end - start) / life : 0;
    }
    _particles.push_back(p);
}

void ParticleSystemQuad::update(float dt) {
    // Auto-removal below may drop the parent's reference.
    RefGuard keep(this);
    // A NaN step would stick in _elapsed and in every position, so a bad step counts as no time.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    const std::size_t cap = static_cast<std::size_t>(std::max(_desc.maxParticles, 0));

    if (_active) {
        if (_desc.emissionRate > 0 && _particles.size() < cap) {
            // Carries fractions between steps: 40 a second at 1/60 second adds 0.667, so the first
            // step emits nothing and the second reaches 1.333, emits one and keeps 0.333. The
            // upper bound keeps a long step from piling up a backlog.
            _emitCounter = std::min(_emitCounter + _desc.emissionRate * dt, static_cast<float>(cap) + 1);
            while (_emitCounter >= 1 && _particles.size() < cap) {
                emit();
                _emitCounter -= 1;
            }
        }
        _elapsed += dt;
        // Tested after emission, so the step that reaches the duration still emits, and a duration
        // of 0 gets one step.
        if (_desc.duration >= 0 && _elapsed >= _desc.duration) stopSystem();
    }

    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        // Velocity changes first and the new value moves the particle. Those emitted in this step
        // move and age by dt as well.
        p.velocity += _desc.gravity * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        for (int i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 255.0f);
    }
    // Keeps the drawing order of the survivors.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0; }),
                     _particles.end());

    // Comes last, once the particle list is settled, because the removal runs exit and cleanup
    // hooks.
    if (_autoRemove && isFinished() && _parent) removeFromParent();
}

} // namespace engine
