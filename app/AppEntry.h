#pragma once

#include "app/GameApplication.h"

// The library's entry, called by the engine once it has loaded the library:
// one debug line, then a new application object in the process-wide holder
// (one already there is destroyed first). The holder destroys the object
// when the process exits. C linkage: the engine finds it by name.
extern "C" __attribute__((visibility("default"))) void applicationInit();

// The application object in the holder, or null before the entry ran.
GameApplication* heldApplication();
// Destroys the held object, as the end of the process does.
void releaseApplication();
