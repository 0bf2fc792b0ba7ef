/*
 * Holds the recipes for the sound effects and the notes of the music, and renders them by running
 * the sox program. The effect table is built once and shared: writeIndex() lists its files in
 * order for the audio index, and synthesise() turns each recipe into a WAV file. Music takes a
 * longer path, where notes and bass bars become small temporary files that are joined, mixed and
 * trimmed into one OGG file. The index needs no sox, so it can be written without rendering
 * anything.
 */
#include "tools/arttool/SoundBank.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tools/arttool/Json.h"
#include "tools/arttool/Output.h"

// POSIX leaves it to the program to declare this variable; it passes our environment on to the
// programs we start.
extern char** environ;

namespace art {

namespace {

// Cuts at white space with no quoting, so a recipe argument cannot contain a space. The words go
// to sox directly, with no shell in between.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every effect ends normalised a little under full scale, so they play at
// one loudness and none clips.
SoundBank::Effect fx(const char* file, int voices, const std::string& recipe) {
    // A recipe with several voices puts each on its own channel, and "remix -" folds them into one
    // before the level is set. As norm rescales the peak to -3 dB, the vol inside a recipe does
    // not decide how loud the finished effect is.
    return {file, true, voices, split(recipe + (voices > 1 ? " remix - norm -3" : " norm -3"))};
}
// A short silent file that holds a place in the table. It bypasses fx(), so no norm is applied to
// the silence.
SoundBank::Effect unused(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "sound/unused_%02d.wav", index);
    return {name, false, 1, split("synth 0.05 sine 440 vol 0")};
}

// The position in this list is the effect's number, and the index keeps the same order, so adding
// or removing an entry in the middle renumbers all that follow. The number given to unused() is
// the entry's own position: unused(5) is the sixth entry. To give a free slot a sound, replace its
// line in place. The voice count must match the number of generators after synth, for example 2
// for "sine %-2 sine %3".
std::vector<SoundBank::Effect> buildEffects() {
    std::vector<SoundBank::Effect> e;
    e.push_back(fx("sound/click.wav", 1, "synth 0.05 sine 1400 fade 0 0.05 0.045 vol 0.7"));
    e.push_back(fx("sound/add_grid.wav", 2, "synth 0.3 sine 400:900 pluck %3 fade 0 0.3 0.1 vol 0.7"));
    e.push_back(fx("sound/missile.wav", 1, "synth 0.45 brownnoise gain -10 highpass 800 fade 0.05 0.45 0.2 vol 0.9"));
    e.push_back(fx("sound/color_ball.wav", 1, "synth 0.35 sine 600:1400 tremolo 18 60 fade 0 0.35 0.1 vol 0.6"));
    e.push_back(fx("sound/ice_break.wav", 1, "synth 0.3 whitenoise gain -10 highpass 2500 fade 0 0.3 0.25 vol 0.6"));
    e.push_back(unused(5));
    e.push_back(fx("sound/card_flip.wav", 1, "synth 0.08 pinknoise gain -10 bandpass 3000 2k fade 0 0.08 0.07 vol 0.9"));
    e.push_back(fx("sound/box.wav", 2, "synth 0.3 sine %-2 sine %3 delay 0 0.1 fade 0 0.3 0.1 vol 0.6"));
    e.push_back(unused(8));
    e.push_back(unused(9));
    e.push_back(unused(10));
    // The delays work per channel: the three plucked notes start at 0, 0.05 and 0.1 seconds, which
    // makes a quick run upwards. This is why each note needs a voice of its own.
    e.push_back(fx("sound/collect.wav", 3, "synth 0.45 pluck %7 pluck %10 pluck %15 delay 0 0.05 0.1 fade 0 0.45 0.3 vol 0.9"));
    e.push_back(fx("sound/select.wav", 1, "synth 0.12 pluck %12 fade 0 0.12 0.1 vol 0.7"));
    e.push_back(unused(13));
    e.push_back(unused(14));
    e.push_back(unused(15));
    e.push_back(fx("sound/reward.wav", 4, "synth 0.7 pluck %3 pluck %7 pluck %10 pluck %15 delay 0 0.1 0.2 0.3 fade 0 0.7 0.3 vol 0.9"));
    e.push_back(unused(17));
    e.push_back(fx("sound/challenge_win.wav", 4,
                   "synth 1.0 triangle %-2 triangle %3 triangle %7 triangle %10 delay 0 0.15 0.3 0.45 fade 0 1.0 0.4 vol 0.6"));
    e.push_back(fx("sound/fail.wav", 3, "synth 1.0 pluck %-2 pluck %-6 pluck %-9 delay 0 0.25 0.5 fade 0 1.0 0.3 vol 0.9"));
    e.push_back(fx("sound/missile_hit.wav", 2, "synth 0.4 brownnoise sine 70 gain -10 lowpass 500 fade 0 0.4 0.35 vol 0.9"));
    e.push_back(fx("sound/success.wav", 4,
                   "synth 1.2 pluck %3 pluck %7 pluck %10 pluck %15 delay 0 0.12 0.24 0.36 fade 0 1.2 0.5 vol 0.9"));
    e.push_back(unused(22));
    e.push_back(fx("sound/coin.wav", 2, "synth 0.35 sine %14 sine %19 delay 0 0.07 fade 0 0.35 0.25 vol 0.5"));
    e.push_back(fx("sound/ribbon.wav", 2, "synth 0.6 pinknoise sine 2000:4000 gain -10 highpass 1500 tremolo 30 40 fade 0.05 0.6 0.3 vol 0.5"));
    e.push_back(unused(25));
    e.push_back(unused(26));
    e.push_back(fx("sound/reward_box.wav", 2, "synth 0.6 sine 90:60 pluck %15 delay 0 0.15 fade 0 0.6 0.3 vol 0.9"));
    e.push_back(unused(28));
    e.push_back(fx("sound/card_reset.wav", 1, "synth 0.1 sine 900:500 fade 0 0.1 0.08 vol 0.6"));
    e.push_back(fx("sound/flower_unlock.wav", 3, "synth 0.6 pluck %7 pluck %12 pluck %19 delay 0 0.08 0.16 fade 0 0.6 0.3 vol 0.9"));
    e.push_back(unused(31));
    e.push_back(unused(32));
    e.push_back(unused(33));  // the combo base itself: combos start at 1
    // Semitones above A4 for combos 1 to 5, each played with its octave: combo 1 sounds %3 and
    // %15, combo 5 %12 and %24. They take positions 34 to 38, so combo n is found at 33 + n.
    const int combo[5] = {3, 5, 7, 10, 12};
    for (int k = 0; k < 5; ++k) {
        char file[40];
        std::snprintf(file, sizeof file, "sound/combo_%d.wav", k + 1);
        e.push_back(fx(file, 2, "synth 0.3 pluck %" + std::to_string(combo[k]) + " pluck %" + std::to_string(combo[k] + 12) +
                                    " fade 0 0.3 0.2 vol 0.9"));
    }
    e.push_back(unused(39));
    e.push_back(fx("sound/die.wav", 1, "synth 0.35 square 300:120 fade 0 0.35 0.2 vol 0.35"));
    e.push_back(fx("sound/target_hit.wav", 1, "synth 0.15 pluck %17 fade 0 0.15 0.12 vol 0.8"));
    e.push_back(fx("sound/target_fly.wav", 1, "synth 0.25 sine 500:1200 fade 0 0.25 0.1 vol 0.5"));
    e.push_back(fx("sound/warning.wav", 1, "synth 0.6 square 740 tremolo 6 100 fade 0 0.6 0.1 vol 0.25"));
    return e;
}

// A loop of music: a melody over a bass line, eight beats to a bar.
struct Track {
    const char* file;
    const char* lead;  // sox synth type of the melody
    double beat;       // seconds
    std::vector<std::pair<int, int>> melody;  // semitones from A4 (or kRest), length in half beats
    std::vector<int> bass;                    // one root per bar, semitones from A4
};
// Marks a rest; it lies far outside the semitone numbers used in the melodies.
constexpr int kRest = 1000;

// Each melody adds up to 64 half beats, which is 32 beats or four bars of eight, matching its four
// bass roots. Keep that balance when editing: the bar length is worked out from the melody, so a
// missing note would shorten the bars and let the bass drift against the tune. At 0.6 seconds a
// beat the title lasts 19.2 seconds.
std::vector<Track> buildTracks() {
    return {
        {"music/title.ogg", "sine", 0.6,
         {{3, 4}, {7, 4}, {10, 4}, {7, 4}, {5, 4}, {3, 4}, {2, 8}, {3, 4}, {7, 4}, {12, 4}, {10, 4}, {7, 8}, {kRest, 8}},
         {-21, -26, -24, -28}},
        {"music/main.ogg", "pluck", 0.5,
         {{7, 2}, {10, 2}, {12, 2}, {10, 2}, {7, 2}, {5, 2}, {3, 4}, {5, 2}, {7, 2}, {10, 4}, {7, 2}, {5, 2}, {3, 4},
          {7, 2}, {10, 2}, {12, 2}, {15, 2}, {14, 2}, {12, 2}, {10, 4}, {12, 2}, {10, 2}, {7, 4}, {5, 2}, {3, 2}, {3, 4}},
         {-21, -26, -24, -28}},
        {"music/xmas.ogg", "pluck", 0.45,
         {{7, 2}, {7, 2}, {7, 4}, {7, 2}, {7, 2}, {7, 4}, {7, 2}, {10, 2}, {3, 3}, {5, 1}, {7, 8},
          {8, 2}, {8, 2}, {8, 3}, {8, 1}, {8, 2}, {7, 2}, {7, 2}, {7, 2}, {7, 2}, {5, 2}, {5, 2}, {7, 2}, {5, 4}, {10, 4}},
         {-21, -28, -21, -26}},
    };
}

// Runs a program and waits for it; its standard output is dropped.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which outlive the call. The cast is needed
    // because the spawn interface takes non-const pointers.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Error output is left alone, so messages from sox still reach the terminal.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    // Looks the program up in PATH; a non-zero result means it was not started and there is
    // nothing to wait for.
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program ended by a signal counts as failed, as does any exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// sox in repeatable mode without dither, synthesising at 44.1 kHz (the plucked string needs it) and writing 16-bit
// mono at 22.05 kHz.
std::vector<std::string> soxInto(const std::string& file, int voices) {
    // The order matters, because sox applies format options to the next file named. The first rate
    // and the voice count describe the empty input "-n", the second group the output file. Effects
    // come after the file name, so callers append them to this list.
    return {"sox", "-R", "-D", "-r", "44100", "-c", std::to_string(voices), "-n", "-r", "22050", "-c", "1", "-b", "16", file};
}

std::string num(double v) {
    char buf[32];
    // Three decimals give sox times to the millisecond: 0.07875 becomes "0.079".
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Renders one track in four steps: a file for each note, a file for each bass bar, the two joined
// lines, and the mix. It stops at the first failure and records the track only when the last step
// worked. Temporary names such as lead_0.wav are used again by the next track, so tracks must be
// made one after another.
bool makeTrack(Output& out, const Track& t, const std::filesystem::path& work) {
    std::vector<std::string> leadParts, bassParts;
    int i = 0;
    double melodyLength = 0;
    for (const auto& [note, halves] : t.melody) {
        // Lengths count half beats: 4 at 0.6 seconds a beat is 1.2 seconds.
        const double d = t.beat * halves / 2.0;
        melodyLength += d;
        const std::string f = (work / ("lead_" + std::to_string(i++) + ".wav")).string();
        std::vector<std::string> cmd = soxInto(f, 1);
        // A rest is rendered as silence of its full length; skipping it would pull the later notes
        // forward.
        if (note == kRest) {
            for (const std::string& a : {std::string("synth"), num(d), std::string("sine"), std::string("440"), std::string("vol"),
                                         std::string("0")}) {
                cmd.push_back(a);
            }
        } else {
            // The note fades to nothing over its last 35%, so it meets the next one at silence
            // rather than with a click.
            for (const std::string& a : {std::string("synth"), num(d), std::string(t.lead), "%" + std::to_string(note), std::string("fade"),
                                         std::string("0"), num(d), num(d * 0.35), std::string("vol"), std::string("0.45")}) {
                cmd.push_back(a);
            }
        }
        if (!run(cmd)) return false;
        leadParts.push_back(f);
    }
    // The bass plays each bar's root on every beat, as long as the melody lasts.
    const double bar = melodyLength / static_cast<double>(t.bass.size());
    for (std::size_t b = 0; b < t.bass.size(); ++b) {
        const std::string f = (work / ("bass_" + std::to_string(b) + ".wav")).string();
        std::vector<std::string> cmd = soxInto(f, 2);
        // One beat holds the root and the note an octave above it, then is repeated to fill the
        // bar. The count given to repeat is of extra plays, hence the minus one: a bar of 4.8
        // seconds at 0.6 a beat is 8 beats, so 7 repeats. Adding 0.5 before the cast rounds to the
        // nearest beat, as the division may land just under 8.
        for (const std::string& a : {std::string("synth"), num(t.beat), std::string("triangle"), "%" + std::to_string(t.bass[b]),
                                     std::string("sine"), "%" + std::to_string(t.bass[b] + 12), std::string("fade"), std::string("0"),
                                     num(t.beat), num(t.beat * 0.5), std::string("vol"), std::string("0.4"), std::string("repeat"),
                                     std::to_string(static_cast<int>(bar / t.beat + 0.5) - 1)}) {
            cmd.push_back(a);
        }
        if (!run(cmd)) return false;
        bassParts.push_back(f);
    }
    const std::string lead = (work / "lead.wav").string(), bass = (work / "bass.wav").string();
    // Given several inputs and no mixing option, sox joins them end to end. Just the parts listed
    // are read, so files left from a longer track do no harm.
    std::vector<std::string> cat{"sox", "-R", "-D"};
    cat.insert(cat.end(), leadParts.begin(), leadParts.end());
    cat.push_back(lead);
    if (!run(cat)) return false;
    cat = {"sox", "-R", "-D"};
    cat.insert(cat.end(), bassParts.begin(), bassParts.end());
    cat.push_back(bass);
    if (!run(cat)) return false;
    const std::string rel = t.file;
    // "-m" lays bass and melody over each other, and the trim cuts the result to the melody's
    // length so that the loop point falls on the bar. "-C 2" sets the quality of the OGG file,
    // whose format follows from its extension.
    if (!run({"sox", "-R", "-D", "-m", lead, bass, "-C", "2", out.prepare(rel), "trim", "0", num(melodyLength)})) return false;
    out.record(rel);
    return true;
}

}  // namespace

const std::vector<SoundBank::Effect>& SoundBank::effects() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const std::vector<Effect> e = buildEffects();
    return e;
}

const std::vector<std::string>& SoundBank::music() {
    static const std::vector<std::string> m = [] {
        std::vector<std::string> files;
        for (const Track& t : buildTracks()) files.push_back(t.file);
        return files;
    }();
    return m;
}

// Both arrays keep the order of their tables, so an entry's place in "sound" is its effect number;
// silent slots are listed too.
void SoundBank::writeIndex(Output& out) {
    rapidjson::Document d(rapidjson::kObjectType);
    auto& a = d.GetAllocator();
    rapidjson::Value m(rapidjson::kArrayType), s(rapidjson::kArrayType);
    for (const std::string& f : music()) m.PushBack(Json::str(f, a), a);
    for (const Effect& e : effects()) s.PushBack(Json::str(e.file, a), a);
    Json::set(d, "music", std::move(m), a);
    Json::set(d, "sound", std::move(s), a);
    out.writeText("data/audio.json", Json::text(d));
}

bool SoundBank::synthesise(Output& out) {
    // A cheap trial run first, so that a missing sox gives one clear message and not a failure for
    // each sound.
    if (!run({"sox", "--version"})) {
        out.fail("sox is needed for --sounds (Debian package sox)");
        return false;
    }
    // The process id keeps two runs at the same time from overwriting each other's parts.
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("arttool-sound-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::create_directories(work, ec);
    bool ok = true;
    for (const Effect& e : effects()) {
        std::vector<std::string> cmd = soxInto(out.prepare(e.file), e.voices);
        cmd.insert(cmd.end(), e.recipe.begin(), e.recipe.end());
        if (run(cmd)) {
            out.record(e.file);
            // A failed sound does not stop the loop: the rest are still made, and the result is
            // false if any one failed.
            continue;
        }
        out.fail("sox failed for " + e.file);
        ok = false;
    }
    for (const Track& t : buildTracks()) {
        if (makeTrack(out, t, work)) continue;
        out.fail(std::string("sox failed for ") + t.file);
        ok = false;
    }
    // Clears the parts after failures as well; the error code keeps a failed clean-up from
    // throwing or changing the result.
    std::filesystem::remove_all(work, ec);
    return ok;
}

} // namespace art
