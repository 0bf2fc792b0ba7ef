// The desktop runner: a window (or a headless run) over the SDL backend.
//
//   tiletray [--headless] [--frames N] [--size WxH] [--screenshot out.png]
//            [--shot N:out.png]... [--assets DIR] [--locale ll_CC] [--no-audio]
//            [--backend-check] [--video watched|cancelled|failed|never] [--video-answer N]
//            [--level N] [--autoplay] [--accept-offers] [--no-boosters]
//            [--home-after N] [--seed N] [--save-dir DIR] [--levels K]
//            [--script FILE] [--print-store] [--store-set KEY=TEXT]... [--stats-log FILE]
//            [--now "Y-M-D h:m:s"]
//            [--supply] [--panel NAME[:DATA]] [--challenge] [--play-challenge]
//            [--editor LEVEL[:DIR]] [--monkey SEED] [--store-log DIR]
//
// It starts the game through the library's entry, as the phone's engine does;
// --backend-check shows a scene of every node kind instead.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/AppEntry.h"
#include "core/DateTime.h"
#include "desktop/BackendCheckApp.h"
#include "desktop/ChallengeRun.h"
#include "desktop/LevelRun.h"
#include "desktop/Monkey.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/StatsLog.h"
#include "desktop/StoreWriteLog.h"
#include "platform/base/WallClock.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/UserDefault.h"
#include "desktop/PanelRun.h"
#include "game/UI_EditorLevel.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/audio/AudioEngine.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/DesktopUrlOpener.h"
#include "platform/scene/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/host/HostBridge.h"
#include "platform/base/Random.h"
#include "platform/base/RandomHelper.h"
#include "platform/audio/sdl/SdlMixerAudioBackend.h"

namespace {

// Where the saved records live under the user's data folder, and the window's title.
const char* const kDataFolderName = "tiletray";
const char* const kTitle = "Tile Tray";

// Files the game cannot start without: a folder lacking them holds no game data.
const char* const kGameData[] = {"ui/UILogo.json", "prefabs/LoadNode.json", "data/storage.json", "levels/level_1.json"};

// A headless autoplayed run without --frames stops at the level's end or
// after this many frames (ten minutes of play).
constexpr int kAutoplayFrames = 36000;

// Frames the runner's host takes to answer a rewarded video: the waiting
// panel is seen for half a second.
constexpr int kVideoFrames = 30;

// The stream is the caller's choice: stdout when help was asked for, stderr after a bad option, so
// an error does not mix with a run's normal output.
void usage(std::FILE* to) {
    std::fputs(
        "usage: tiletray [options]\n"
        "  --headless          no window: software rendering, fixed 1/60 s steps\n"
        "  --frames N          stop after N frames (headless default 1)\n"
        "  --size WxH          window size in points, or headless size in pixels (540x960)\n"
        "  --screenshot PATH   PNG of the last frame (headless or with --frames; else of frame 1)\n"
        "  --shot N:PATH       PNG of frame N (may be repeated)\n"
        "  --assets DIR        asset root (default: the repository's data/)\n"
        "  --locale LOCALE     language as a locale, e.g. ja_JP.UTF-8\n"
        "  --no-audio          keep the silent audio backend\n"
        "  --backend-check     show the backend check scene instead of the game\n"
        "  --video ANSWER      the host has a video loaded and answers every request after\n"
        "                      30 frames: watched, cancelled, failed or never (no answer comes);\n"
        "                      without it (or --video-answer) no video is loaded\n"
        "  --video-answer N    the same with the answer as a number (1 watched, 2 cancelled,\n"
        "                      else failed)\n"
        "  --level N           once start-up is done, start level N as the level tab does\n"
        "  --autoplay          tap tiles by rule through the touch path; headless, the run\n"
        "                      ends a second after the level ends (at most 36000 frames)\n"
        "                      without --level it starts from the home screen: taps the level\n"
        "                      button, plays, closes the panels on the way with the back key\n"
        "                      and goes on to the next level\n"
        "  --levels K          with --autoplay, go on through the panels between levels (Next\n"
        "                      on success, Replay on a loss) until K levels have ended (1)\n"
        "  --accept-offers     with --autoplay: take the revive, extra-slot and booster offers\n"
        "                      (by video when one is loaded, else for Gold); else they are declined\n"
        "  --home-after N      N frames into the level, leave it for the home screen as its\n"
        "                      home button does (through the loading panel)\n"
        "  --no-boosters       the autoplayer only takes tiles; by default it taps the Hint,\n"
        "                      Refresh and Undo buttons when stuck\n"
        "  --seed N            seed the shared random engine and rand() for a repeatable run\n"
        "  --save-dir DIR      folder of the saved records (default: the per-user data folder)\n"
        "  --script FILE       replay the input of FILE (below); headless without --frames the\n"
        "                      run ends with the frame of its last line (at most 36000 frames),\n"
        "                      and a run that ends before the script does exits 1\n"
        "  --print-store       after the run, print every key and value of the store\n"
        "                      (KEY=VALUE a line, key order; control bytes as \\xNN)\n"
        "  --store-set KEY=TEXT  before the game starts, store TEXT under KEY (empty TEXT\n"
        "                      removes it); may be repeated\n"
        "  --stats-log FILE    write the statistics events the host receives to FILE, one JSON\n"
        "                      line each: {\"frame\":N,\"event\":\"name\",\"args\":[...]}\n"
        "  --now \"YYYY-MM-DD HH:MM:SS\"  the game's wall clock starts there (local time) and runs\n"
        "                      with the frames: 1/60 s a frame headless, real time in a window\n"
        "  --supply            in the level of --level: once the supply timer has run out, open the\n"
        "                      supply box (video by --video-answer) and take its rewards; the run\n"
        "                      ends with a line of the stock in the store\n"
        "  --play-challenge    every challenge board that stands (reached through the map, e.g.\n"
        "                      by a script) is played through touches, as --challenge --autoplay does\n"
        "  --panel NAME[:DATA] after start-up, open the panel NAME with DATA (UIGetItem: ID:N got)\n"
        "  --challenge         after start-up, play a challenge stage; with --autoplay the runner\n"
        "                      takes sets of three, headless the run ends at the stage's end\n"
        "  --editor LEVEL[:DIR] after start-up, open the level editor on LEVEL (a developer's\n"
        "                      tool no panel opens); its save button writes DIR/level_LEVEL.json\n"
        "                      (default: the folder editor/ beside the saved records)\n"
        "  --monkey SEED       random taps, drags, back keys, trips to the background, video\n"
        "                      answers and clock jumps from SEED (also the --seed), every\n"
        "                      frame checked; headless without --frames 10000 frames. A broken\n"
        "                      rule ends the run with exit 1 and the frame to replay it\n"
        "  --store-log DIR     before each new store file replaces the store, keep a hard link\n"
        "                      to it in DIR (the kill check compares restarts against them)\n"
        "A headless run of the game ends with one summary line: frames, scene flag, level,\n"
        "state, score, stars and result.\n"
        "\n"
        "Script lines (design coordinates, origin bottom left; '#' starts a comment line):\n"
        "  tap X Y                   touch down and up at (X, Y)\n"
        "  drag X1 Y1 X2 Y2 [FRAMES] down, moved evenly over FRAMES frames (10), up\n"
        "  back                      the back key\n"
        "  background | foreground   the app leaves the screen or comes back\n"
        "  frames N                  wait N frames\n"
        "  seconds S                 wait S seconds of frame time\n"
        "  until scene FLAG          wait for the scene FLAG with no scene change running\n"
        "  until state STATE         wait for the level state STATE\n"
        "  shot PATH                 PNG of this frame\n"
        "Each command takes a frame of its own (a drag FRAMES + 1); an until already met\n"
        "takes none.\n",
        to);
}

// Sound libraries probing for a device write their failures straight to
// stderr; a machine without sound should start without that noise.
std::unique_ptr<engine::SdlMixerAudioBackend> openMixerQuietly() {
    // Flushed first so that text already waiting in the buffer reaches the real stderr and not
    // /dev/null.
    std::fflush(stderr);
    // A second descriptor for the real stderr, needed to put it back afterwards.
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when both descriptors exist: without the saved copy stderr would stay silent
    // for the rest of the run. If either failed, the mixer is still opened, just with its messages
    // showing.
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    auto mixer = engine::SdlMixerAudioBackend::open();
    // Pushes what the open attempt left in the buffer into /dev/null; after the restore below it
    // would come out on the real stderr.
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return mixer;
}

// A missing or bad option value: which one, then the usage.
int badValue(const std::string& option, const char* value) {
    // A null value means the option was the last argument, so there is no text to show.
    if (value) std::fprintf(stderr, "tiletray: bad value for %s: '%s'\n", option.c_str(), value);
    else std::fprintf(stderr, "tiletray: %s needs a value\n", option.c_str());
    usage(stderr);
    // The exit code is returned so that the option loop can report and leave in one statement. 2
    // stands for a command line or input that cannot be used, 1 for a run that went wrong.
    return 2;
}

// Gives the names, relative to root, of the required files that are not there as regular files; an
// empty result means the folder will do. The error_code overload makes a path that cannot be
// examined count as missing instead of throwing.
std::vector<std::string> missingGameData(const std::string& root) {
    std::vector<std::string> missing;
    for (const char* name : kGameData) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / name, ec)) missing.emplace_back(name);
    }
    return missing;
}

// A script, from a file of at most this many bytes.
constexpr std::size_t kMaxScriptSize = 1 << 20;

// "YYYY-MM-DD HH:MM:SS" as a local time, written exactly so: a date that does
// not exist or a time a clock change skips is refused.
bool parseNow(const char* s, long& out) {
    if (!s || !*s) return false;
    const DateTime t{std::string(s)};
    // The parsed fields have to print back as the very text given, which refuses other spellings
    // and trailing characters.
    if (t.format() != s) return false;
    const long seconds = t.getTotalSecond();
    // The second round trip goes through the number of seconds, so a time that comes back from it
    // as different text is refused. -1 is taken as a failed conversion, which means that the one
    // moment it would name cannot be given.
    if (seconds == -1 || DateTime(seconds).format() != s) return false;
    // Written on success alone; after a refusal the caller's value is unchanged.
    out = seconds;
    return true;
}

// Prints one store entry a line. Control bytes are escaped because a line break inside a value
// would otherwise look like the start of another entry: a newline comes out as \x0a. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 text readable.
void printStore() {
    for (const auto& [key, value] : engine::UserDefault::getInstance()->getAllValues()) {
        std::string line = key + "=" + value;
        std::string shown;
        for (const char c : line) {
            // Where char is signed, bytes from 0x80 up are negative and would pass the test for
            // control bytes below; the cast prevents that.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f) {
                // Room for the backslash, the x, two hex digits and the terminator.
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02x", u);
                shown += escape;
            } else {
                shown += c;
            }
        }
        std::printf("%s\n", shown.c_str());
    }
}

// Every random engine the game draws from, so a run repeats.
void seedAll(int seed) {
    engine::RandomHelper::seed(static_cast<std::uint32_t>(seed));
    std::srand(static_cast<unsigned>(seed));
    // The game draws its prizes from the rand() stand-in, not the C library's.
    engine::Random::srand(static_cast<std::uint32_t>(seed));
}

// The monkey's clock without --now, so a seed replays on any day:
// 2026-06-15 12:00:00 UTC.
constexpr long kMonkeyNow = 1781524800;
// A headless monkey run without --frames.
constexpr int kMonkeyFrames = 10000;

// Accepts a whole decimal number from 0 to 100000000 and leaves out untouched otherwise. Null is
// refused too, so the result of value() can be passed in without a check of its own.
bool parseInt(const char* s, int& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // For "12a" end stops at the 'a', so the text is refused. A number too big for long comes back
    // from strtol as its largest or smallest value and fails the range test, and what passes fits
    // an int.
    if (*end || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Works in a fixed order: read the options, settle how they combine, check the input files, set up
// folders, store, clock and sound, run the app, then report and tear down. Most options are just
// noted in the loop, but --seed, --video, --video-answer and the folder of --editor take effect as
// they are read. Keep that in mind when moving set-up code: those calls happen before the asset
// root and save folder are set.
int main(int argc, char** argv) {
    engine::DesktopOptions options;
    options.title = kTitle;
    std::string screenshot, locale;
    // The macro has to expand to a string literal, which the compiler joins with "/data". The
    // default is thus fixed at build time, and --assets replaces it.
    std::string assets = TT_SOURCE_DIR "/data";
    bool audio = true;
    bool backendCheck = false;
    bool framesGiven = false;
    LevelRun::Options levelOptions;
    PanelRun::Options panelOptions;
    ChallengeRun::Options challengeOptions;
    std::string saveDir;
    std::string scriptPath, statsLogPath;
    std::vector<std::pair<std::string, std::string>> storeSets;
    bool printStoreAfter = false;
    std::string storeLogDir;
    long now = 0;
    // 0 is a time that can be asked for, so a flag of its own tells whether --now was given.
    bool nowGiven = false;
    // -1 means no monkey run. 0 is a valid seed, which is why the tests below are for >= 0.
    int monkeySeed = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It takes whatever stands there, even text starting with dashes,
        // and gives null at the end of the line.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            const char* v = value();
            if (!parseInt(v, options.frames)) return badValue(a, v);
            framesGiven = true;
        } else if (a == "--size") {
            const char* v = value();
            int w = 0, h = 0;
            char rest = 0;
            // The extra %c catches trailing text: "540x960" fills two fields and is accepted,
            // "540x960p" fills three and is refused. Sides under 16 are refused as well, which
            // also covers zero and negative numbers.
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16) return badValue(a, v);
            options.width = w;
            options.height = h;
        } else if (a == "--screenshot") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            screenshot = v;
        } else if (a == "--shot") {
            const char* v = value();
            const std::string s = v ? v : "";
            const auto colon = s.find(':');
            int frame = 0;
            // "30:out.png" asks for frame 30. The split is at the first colon, so the path may
            // hold more of them. Frames count from 1, and an empty path is refused. A missing
            // value has become an empty string without a colon, so it ends up here too.
            if (colon == std::string::npos || !parseInt(s.substr(0, colon).c_str(), frame) || frame < 1 ||
                colon + 1 >= s.size())
                return badValue(a, v);
            // The map holds one path a frame: a second --shot for the same frame replaces the
            // first.
            options.screenshots[frame] = s.substr(colon + 1);
        } else if (a == "--assets") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            assets = v;
        } else if (a == "--locale") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            locale = v;
        } else if (a == "--no-audio") {
            audio = false;
        } else if (a == "--backend-check") {
            backendCheck = true;
        } else if (a == "--video-answer") {
            const char* v = value();
            char* end = nullptr;
            // Not read with parseInt, because negative answers are allowed here, down to -1000.
            // end is set only when there is a value, so the test below has to look at v before it
            // looks at *end.
            const long n = v ? std::strtol(v, &end, 10) : 0;
            if (!v || !*v || *end || n < -1000 || n > 1000) return badValue(a, v);
            engine::HostBridge::getInstance()->answerVideosWith(static_cast<int>(n), kVideoFrames);
        } else if (a == "--video") {
            const char* v = value();
            const std::string word = v ? v : "";
            int answer = 0;
            if (word == "watched") answer = 1;
            else if (word == "cancelled") answer = 2;
            else if (word == "failed") answer = 0;
            else if (word != "never") return badValue(a, v);
            // For "never" the answer stays 0 and does not matter; the delay of -1 in place of a
            // frame count says that no answer comes.
            engine::HostBridge::getInstance()->answerVideosWith(answer, word == "never" ? -1 : kVideoFrames);
        } else if (a == "--accept-offers") {
            levelOptions.acceptOffers = true;
        } else if (a == "--level") {
            const char* v = value();
            if (!parseInt(v, levelOptions.level) || levelOptions.level < 1) return badValue(a, v);
        } else if (a == "--home-after") {
            const char* v = value();
            if (!parseInt(v, levelOptions.homeAfter) || levelOptions.homeAfter < 1) return badValue(a, v);
        } else if (a == "--autoplay") {
            levelOptions.autoplay = true;
        } else if (a == "--levels") {
            const char* v = value();
            if (!parseInt(v, levelOptions.levels) || levelOptions.levels < 1) return badValue(a, v);
        } else if (a == "--no-boosters") {
            levelOptions.boosters = false;
        } else if (a == "--seed") {
            const char* v = value();
            int seed = 0;
            if (!parseInt(v, seed)) return badValue(a, v);
            seedAll(seed);
        } else if (a == "--save-dir") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            saveDir = v;
        } else if (a == "--script") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            scriptPath = v;
        } else if (a == "--print-store") {
            printStoreAfter = true;
        } else if (a == "--store-set") {
            const char* v = value();
            const std::string s = v ? v : "";
            const auto eq = s.find('=');
            // Split at the first '=', so the text may contain others: "a=b=c" stores "b=c" under
            // "a". An empty key is refused, while an empty text is let through because it removes
            // the key.
            if (eq == std::string::npos || eq == 0) return badValue(a, v);
            storeSets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--stats-log") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            statsLogPath = v;
        } else if (a == "--now") {
            const char* v = value();
            if (!parseNow(v, now)) return badValue(a, v);
            nowGiven = true;
        } else if (a == "--supply") {
            panelOptions.supply = true;
        } else if (a == "--panel") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            panelOptions.panel = v;
        } else if (a == "--challenge") {
            challengeOptions.open = true;
        } else if (a == "--editor") {
            const char* v = value();
            const std::string s = v ? v : "";
            const std::string::size_type colon = s.find(':');
            // Without a colon, find gives npos and substr returns the whole value, so both forms
            // need no separate case.
            const std::string level = s.substr(0, colon);
            if (UI_EditorLevel::levelNumberOf(level) == 0) return badValue(a, v);
            // The editor is opened as a panel with the level as its data. It shares the setting
            // with --panel, so whichever of the two comes last on the command line wins.
            panelOptions.panel = "UI_EditorLevel:" + level;
            if (colon != std::string::npos) UI_EditorLevel::setSaveFolder(s.substr(colon + 1));
        } else if (a == "--play-challenge") {
            challengeOptions.autoplay = true;
        } else if (a == "--monkey") {
            const char* v = value();
            if (!parseInt(v, monkeySeed)) return badValue(a, v);
        } else if (a == "--store-log") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            storeLogDir = v;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tiletray: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // The challenge board is played instead of the level road.
    if (challengeOptions.open) {
        // --autoplay passes from the level run to the challenge run, replacing what
        // --play-challenge may have set. Clearing it for the level run also skips the next block,
        // so the end of the run is left to the challenge.
        challengeOptions.autoplay = levelOptions.autoplay;
        levelOptions.autoplay = false;
        challengeOptions.endWhenOver = options.headless;
        if (options.headless && !framesGiven) options.frames = kAutoplayFrames;
    }
    if (levelOptions.autoplay && options.headless) {
        levelOptions.endWhenOver = true;
        // A limit and not a length: the run normally stops earlier, when the level run sees its
        // end, and the limit catches a game that never gets there.
        if (!framesGiven) options.frames = kAutoplayFrames;
    }
    if (monkeySeed >= 0) {
        // Comes after the option loop, so the monkey's seed replaces that of --seed wherever the
        // two stood on the command line.
        seedAll(monkeySeed);
        // These blocks overwrite each other's limit, and the later one wins. Headless without
        // --frames, --monkey lowers the 36000 of --autoplay to 10000, and a script below raises it
        // to 36000 again.
        if (options.headless && !framesGiven) options.frames = kMonkeyFrames;
    }
    Script script;
    if (!scriptPath.empty()) {
        std::string text, error;
        if (!engine::AtomicFile::read(scriptPath, text) || text.size() > kMaxScriptSize) {
            std::fprintf(stderr, "tiletray: cannot read the script %s (at most 1 MiB)\n", scriptPath.c_str());
            return 2;
        }
        // Parsed before any window or game exists, so a mistake in the script is reported at once
        // with its line.
        if (!Script::parse(text, script, error)) {
            std::fprintf(stderr, "tiletray: %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
        if (options.headless && !framesGiven) options.frames = kAutoplayFrames;
    }
    // The run ends when the script does unless a frame count was given.
    const bool endWithScript = !scriptPath.empty() && options.headless && !framesGiven;
    if (!screenshot.empty()) {
        // A last frame is known only when the run has a set end. A window without --frames stays
        // open until it is closed, so the picture is taken of frame 1 instead.
        if (options.headless || options.frames > 0)
            options.lastScreenshot = screenshot;
        else
            options.screenshots[1] = screenshot;
    }
    // The backend check is not held to the game's files, so it starts even where the asset folder
    // is missing or incomplete.
    if (!backendCheck) {
        std::error_code ec;
        if (!std::filesystem::is_directory(assets, ec)) {
            std::fprintf(stderr, "tiletray: no asset folder %s\n", assets.c_str());
            return 2;
        }
        // The whole list is collected before giving up, so a wrong folder shows everything it
        // lacks in one go.
        if (const auto missing = missingGameData(assets); !missing.empty()) {
            std::fprintf(stderr, "tiletray: %s holds no game data; missing:\n", assets.c_str());
            for (const auto& m : missing) std::fprintf(stderr, "  %s\n", m.c_str());
            return 2;
        }
    }
    // Every reader of assets looks in the one folder.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultAssetRoot(assets);
    files->setDataFolderName(kDataFolderName);
    if (!saveDir.empty()) {
        std::error_code ec;
        // The result of the creation is not looked at: the folder may exist already, and the test
        // that follows covers both cases.
        std::filesystem::create_directories(saveDir, ec);
        if (!std::filesystem::is_directory(saveDir, ec)) {
            std::fprintf(stderr, "tiletray: cannot use the save folder %s\n", saveDir.c_str());
            return 2;
        }
        // Has to come before the store is first used. The store's path follows the writable
        // folder, so a --store-set written earlier would go to the default folder and not to this
        // one.
        files->setWritablePath(saveDir);
    }
    engine::skeletal::ArmatureFactory::getInstance()->setAssetRoot(assets);

    // Lives until main returns, and thus covers the whole run. It is installed ahead of the
    // --store-set flush below, so a rename made by that flush passes through it as well.
    std::unique_ptr<StoreWriteLog> storeLog;
    if (!storeLogDir.empty()) {
        storeLog = std::make_unique<StoreWriteLog>(storeLogDir);
        if (!storeLog->isOpen()) {
            std::fprintf(stderr, "tiletray: cannot use the store log folder %s\n", storeLogDir.c_str());
            return 2;
        }
    }
    if (!storeSets.empty()) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        for (const auto& [key, text] : storeSets) store->setStringForKey(key, text);
        // Flushed before the game starts, so the presets are on disk and a store that cannot be
        // written ends the program here, not in the middle of a run.
        if (!store->flush()) {
            std::fprintf(stderr, "tiletray: cannot write the store %s\n", store->getFilePath().c_str());
            return 1;
        }
    }
    // Without --stats-log no file is opened, and the attach call in runApp then does nothing.
    StatsLog statsLog;
    if (!statsLogPath.empty() && !statsLog.open(statsLogPath)) {
        std::fprintf(stderr, "tiletray: cannot write the stats log %s\n", statsLogPath.c_str());
        return 2;
    }
    // A time given with --now comes before the monkey's fixed one. With neither option the clock
    // is not started here at all.
    if (nowGiven) engine::WallClock::start(now);
    else if (monkeySeed >= 0) engine::WallClock::start(kMonkeyNow);

    // Real sound in a window when a device opens; headless runs and machines
    // without one keep the silent backend.
    std::string audioName = "silent";
    if (audio && !options.headless) {
        // A null mixer means no device could be opened; the backend and audioName then stay
        // silent, and the run goes on.
        if (auto mixer = openMixerQuietly()) {
            engine::AudioEngine::setBackend(std::move(mixer));
            audioName = "mixer";
        }
    }

    int code = 0;
    // Both stay null for the backend check and are set further down for the game. runApp captures
    // them by reference, so it sees the values they have when it is called, not when it is
    // defined.
    PanelRun* panelRun = nullptr;
    ChallengeRun* challengeRun = nullptr;
    // Runs one app from start to end: settings, host, hooks, the run itself, reports, teardown. It
    // is shared by the backend check, which passes a null run, and the game. Its result goes into
    // code, which main returns.
    auto runApp = [&](engine::Application& app, LevelRun* run) {
        if (!locale.empty()) app.setLocaleOverride(locale);
        app.setURLOpener(engine::DesktopUrlOpener().asOpener());
        // The host exists only inside this lambda. The summaries that need its frame count are
        // therefore printed here and not in main.
        engine::DesktopHost host(options);
        if (run) run->attach();
        statsLog.attach([&host] { return host.getFrameCount() + 1; });
        // Without --script the script is empty, so the player is done from the start and current()
        // gives null in the check after the run.
        ScriptPlayer player(script, ScriptPlayer::gameProbe());
        std::unique_ptr<Monkey> monkey;
        if (monkeySeed >= 0) monkey = std::make_unique<Monkey>(static_cast<std::uint32_t>(monkeySeed));
        // One hook serves both sources of input: in a frame the script's commands go in first,
        // then the monkey's.
        if (!scriptPath.empty() || monkey)
            host.setFrameHook([&](engine::DesktopHost& h, float dt) {
                player.onFrame(h, dt);
                // isDone turns true in the very frame that ran the last line, so the run ends with
                // that frame.
                if (endWithScript && player.isDone()) engine::Director::getInstance()->end();
                if (monkey) monkey->onFrame(h, dt);
            });
        if (panelRun) panelRun->attach();
        if (challengeRun) challengeRun->attach();
        code = host.run(app);
        if (code != 0) std::fprintf(stderr, "tiletray: %s\n", host.getError().c_str());
        // A window run that failed without ever getting a renderer most likely had no display, so
        // the headless form is suggested.
        if (code != 0 && !options.headless && !host.getRenderer())
            std::fprintf(stderr, "tiletray: without a display, run headless: --headless --frames N --screenshot out.png\n");
        // A step left over means that the run stopped first, for example --frames 100 with an
        // `until` that was not met by then. This turns a good exit into 1, but an error code from
        // the run itself is kept.
        if (const Script::Step* left = player.current(); left && code == 0) {
            std::fprintf(stderr, "tiletray: %s: the run ended at line %d (%s)\n", scriptPath.c_str(), left->line,
                         Script::describe(*left).c_str());
            code = 1;
        }
        if (run && options.headless && levelOptions.autoplay) std::printf("%s\n", run->boosterSummary().c_str());
        if (run && options.headless) std::printf("%s\n", run->summary(host.getFrameCount()).c_str());
        if (monkey) {
            std::printf("%s\n", monkey->summary(host.getFrameCount()).c_str());
            // Reported when nothing failed before it, so an error of the run or an unfinished
            // script keeps its own message and code.
            if (monkey->hasFailed() && code == 0) {
                std::fprintf(stderr, "tiletray: monkey seed %d broke a rule at %s\n", monkeySeed,
                             monkey->getFailure().c_str());
                // Seed 7 failing at frame 420 gives "--headless --monkey 7 --frames 420". --now is
                // added in quotes when it was given; otherwise the monkey's fixed clock applies
                // again by itself. The temporary string behind c_str lives until the call returns.
                std::fprintf(stderr, "tiletray: replay over an empty save folder: --headless --monkey %d --frames %d%s%s\n",
                             monkeySeed, monkey->getFailFrame(), nowGiven ? " --now \"" : "",
                             nowGiven ? (DateTime(now).format() + "\"").c_str() : "");
                code = 1;
            }
        }
        // Printed after the run, so it shows the values the game left, including presets it has
        // changed.
        if (printStoreAfter) printStore();
        // Sound and director are shut down while the app and the host still exist, since both
        // outlive this line.
        engine::AudioEngine::end();
        engine::Director::getInstance()->reset();
    };
    if (backendCheck) {
        // Passes no level run, and applicationInit is not called on this path, so no game object
        // takes part.
        desktop::BackendCheckApp app(audioName);
        runApp(app, nullptr);
    } else {
        applicationInit();
        LevelRun run(levelOptions);
        PanelRun panels(panelOptions);
        // Has to be set before runApp is called, as runApp attaches the panel and challenge runs
        // through these pointers just before the host starts.
        panelRun = &panels;
        ChallengeRun challenge(challengeOptions);
        challengeRun = &challenge;
        if (GameApplication* app = heldApplication()) runApp(*app, &run);
        // Printed after runApp has returned, when the run is over, but before the application is
        // released.
        if (panelOptions.supply) std::printf("%s\n", panels.summary().c_str());
        if (challenge.isActive()) std::printf("%s\n", challenge.summary().c_str());
        releaseApplication();
    }
    // Takes the mixer, if one was set, out of use before SDL is shut down; closing its device
    // after SDL_Quit would call into a library that has already ended.
    engine::AudioEngine::setBackend(nullptr);
    SDL_Quit();
    return code;
}
