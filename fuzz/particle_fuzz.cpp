// Particle documents from arbitrary bytes: reading them and running the
// simulation for a while must never crash nor produce unusable particles.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleDescription desc;
    engine::ParticleDescription::parse(text, "fx/fuzz.plist", desc);
    desc.texture.clear();  // no disk access from the fuzzer
    auto* system = engine::ParticleSystemQuad::createWithDescription(desc);
    if (system) {
        system->setAutoRemoveOnFinish(true);
        for (int i = 0; i < 40; ++i) {
            system->update(i % 7 == 0 ? 0.0f : 0.05f);
            for (const auto& p : system->getParticles()) {
                (void)p.getColor();
                if (std::isnan(p.size)) __builtin_trap();
            }
            if (i == 20) system->resetSystem();
        }
        system->stopSystem();
        system->update(0.1f);
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
