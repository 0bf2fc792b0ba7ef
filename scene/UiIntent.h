#pragma once

#include <string>

#include "scene/PushMode.h"
#include "scene/UIFlag.h"

// How a panel is opened: what the opener plays, what the new panel is given.
struct UiIntent {
    // Clip the opener plays when the push makes it exit or hide; empty means
    // "exit" or "hide".
    std::string exitAnim;
    // Clip played on the opener when the pushed panel leaves; empty shows it
    // at once.
    std::string showAnim;
    // Parameter for the pushed panel; a leaving panel may write a hand-back
    // instruction into it for the panel beneath.
    std::string data;
    int zOrder = 1000;
    int globalZOrder = 0;
    UIFlag flag = uiflag::None;
    PushMode mode = PushMode::None;
};
