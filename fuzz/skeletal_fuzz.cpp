// Feeds arbitrary bytes to the skeleton and texture atlas readers, then builds
// and plays whatever armatures came out of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/skeletal/SkeletalDataReader.h"

using namespace engine::skeletal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    (void)SkeletalDataReader::readTextureAtlas(text);

    auto data = SkeletalDataReader::readSkeleton(text, 1.5f);
    if (!data) return 0;
    // Moved into shared ownership because the displays below are created from the same data.
    auto shared = std::make_shared<const SkeletonData>(std::move(*data));
    std::size_t built = 0;
    for (const auto& arm : shared->armatures) {
        // The caps bound the work of one input: 4 armatures, 8 animations, 3 play counts and 3
        // steps give at most 288 advances.
        if (++built > 4) break;
        ArmatureDisplay* d = ArmatureDisplay::create(shared, arm.name);
        if (!d) continue;
        d->setEventDispatcherEnabled(true);
        // The listeners hold this counter by reference, so none may be called once the loop body
        // has ended.
        int events = 0;
        d->addDBEventListener(EventObject::COMPLETE, [&events](EventObject*) { ++events; });
        d->addDBEventListener(EventObject::LOOP_COMPLETE, [&events](EventObject*) { ++events; });
        std::size_t played = 0;
        for (const auto& anim : arm.animations) {
            if (++played > 8) break;
            for (int times : {-1, 0, 2}) {
                d->getAnimation()->fadeIn(anim.name, 0.05f, times);
                // The steps range from one inside the 0.05 s fade (1/60 s is about 0.017) to a
                // leap of a million seconds.
                for (float dt : {1.0f / 60, 0.5f, 1e6f}) d->getArmature()->advanceTime(dt);
            }
        }
        for (Bone* b : d->getArmature()->getBones()) b->setOffsetRotation(33);
        d->dispose();
    }
    // Emptied after each input that gets this far, so autoreleased objects don't pile up from one
    // to the next.
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
