#pragma once

#include <string>

namespace engine::skeletal {

class AnimationState;
class Armature;

// What an armature display hands to its listeners. The pointers are valid
// for the duration of the call.
class EventObject {
public:
    // The last of the plays asked for has ended. Never sent for a play that
    // repeats forever, nor for one that another animation or stop() ended.
    static constexpr const char* COMPLETE = "complete";
    // A play has ended and another of the same animation follows.
    static constexpr const char* LOOP_COMPLETE = "loopComplete";

    std::string type;
    std::string animationName;
    Armature* armature = nullptr;
    AnimationState* animationState = nullptr;
};

} // namespace engine::skeletal
