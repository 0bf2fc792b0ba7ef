#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The engine's own side of a Java host: native methods bound at load time
// (RegisterNatives, so the library exports nothing for them) on the host's
// engine class, which starts the game through the library's entry and runs
// its frame steps on the calling thread, the game's thread:
//   static native boolean nativeInit(String assetRoot, String writablePath, int width, int height)
//   static native void nativeStep(int frames)
//   static native void nativePause()
//   static native void nativeResume()
class JniEngine {
public:
    using Entry = void (*)();

    // False when the class is missing (a host that drives the engine
    // otherwise); the pending exception is cleared.
    static bool registerNatives(JNIEnv* env, const std::string& className, Entry entry);
};

} // namespace engine
