#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/Texture2D.h"

namespace engine {

// A particle effect simulated with the frame loop (see ParticleDescription
// for the document). Particles live in the node's own space, emitted around
// its origin, so they move, scale and fade with the node. The simulation is
// deterministic: each system draws from its own generator, seeded with a
// fixed value (setRandomSeed changes it) and re-seeded by resetSystem.
//
// A system starts active. One with a finite duration stops emitting when it
// runs out; once its last particle is gone it is finished and, with
// auto-remove on, takes itself off its parent. A missing or unreadable file
// gives a system that is finished from the start (and remembers the name).
class ParticleSystemQuad : public Node {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240611u;

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float size = 0;
        float sizeDelta = 0;
        float color[4] = {0, 0, 0, 0};  // 0-255
        float colorDelta[4] = {0, 0, 0, 0};
        float timeToLive = 0;
        Color4B getColor() const;
    };

    static ParticleSystemQuad* create(const std::string& file);
    static ParticleSystemQuad* createWithDescription(const ParticleDescription& description);
    bool initWithFile(const std::string& file);
    bool initWithDescription(const ParticleDescription& description);

    void onEnter() override;
    void update(float dt) override;

    // Starts over: no particles, emission from the beginning, the same
    // random sequence as the first run.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return _active; }
    // Not emitting and no particle left.
    bool isFinished() const { return !_active && _particles.empty(); }

    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }

    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }

    void setDuration(float seconds);
    float getDuration() const { return _desc.duration; }
    float getElapsed() const { return _elapsed; }
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return _desc.emissionRate; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _desc.maxParticles; }
    void setRandomSeed(std::uint32_t seed);

    const ParticleDescription& getDescription() const { return _desc; }
    // The particle picture; nullptr draws plain dots.
    Texture2D* getTexture() const { return _texture.get(); }
    bool isBlendAdditive() const { return _desc.additive; }
    // The file that could not be read; empty otherwise.
    const std::string& getMissingName() const { return _missingName; }

protected:
    ParticleSystemQuad() = default;
    float random11();
    void emit();

    ParticleDescription _desc;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    std::mt19937 _rng{kDefaultSeed};
    std::uint32_t _seed = kDefaultSeed;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = false;
    bool _autoRemove = false;
    std::string _missingName;
};

// The engine's games name the type both ways.
using ParticleSystem = ParticleSystemQuad;

} // namespace engine
