#pragma once

// When a pending push happens relative to the pusher's exit or hide clip;
// kept by the pushed panel, when its parent is shown again as it leaves.
// Pushers that stay beneath or hand over push at once whatever the mode.
enum class PushMode : int {
    None = 0,       // the clip pushes nothing (the intent stays pending); parent re-shown as the exit starts
    AtOnce = 1,     // pushed as the clip starts; parent re-shown as the exit starts
    AfterAnim = 2,  // pushed when the clip has ended; parent re-shown when the exit has ended
};
