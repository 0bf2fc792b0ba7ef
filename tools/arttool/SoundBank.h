#pragma once

#include <string>
#include <vector>

namespace art {

class Output;

// The game's sound vocabulary: "data/audio.json" with its music tracks and
// its 44 effects in index order, and the sound files themselves, synthesised
// by the sox program (with its repeatable mode, so runs give the same bytes).
class SoundBank {
public:
    static constexpr int kSounds = 44;
    static constexpr int kMusic = 3;

    struct Effect {
        std::string file;  // asset name, "sound/click.wav"
        bool played;       // false: a short silence standing in for an index nothing plays
        int voices;        // channels the recipe synthesises before they are mixed down
        std::vector<std::string> recipe;  // sox effects after the input
    };
    static const std::vector<Effect>& effects();
    static const std::vector<std::string>& music();

    static void writeIndex(Output& out);
    // False when sox could not be run.
    static bool synthesise(Output& out);
};

} // namespace art
