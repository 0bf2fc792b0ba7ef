// The desktop runner: a window (or a headless run) over the SDL backend.
//
//   tiletray [--headless] [--frames N] [--size WxH] [--screenshot out.png]
//            [--shot N:out.png]... [--assets DIR] [--locale ll_CC] [--no-audio]
//            [--backend-check] [--video-answer N] [--level N] [--autoplay]
//            [--seed N] [--save-dir DIR]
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
#include "desktop/BackendCheckApp.h"
#include "desktop/LevelRun.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/audio/AudioEngine.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/DesktopUrlOpener.h"
#include "platform/scene/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/host/HostBridge.h"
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
        "  --video-answer N    the host has a video loaded and answers every request with N\n"
        "                      (1 watched, 2 cancelled, else failed); without it no video is loaded\n"
        "  --level N           once start-up is done, start level N as the level tab does\n"
        "  --autoplay          tap tiles by rule through the touch path; headless, the run\n"
        "                      ends a second after the level ends (at most 36000 frames)\n"
        "  --levels N          with --autoplay, go on through the panels between levels (Next\n"
        "                      on success, Replay on a loss) until N levels have ended (1)\n"
        "  --seed N            seed the shared random engine and rand() for a repeatable run\n"
        "  --save-dir DIR      folder of the saved records (default: the per-user data folder)\n"
        "A headless run of the game ends with one summary line: frames, scene flag, level,\n"
        "state, score, stars and result.\n",
        to);
}

// Sound libraries probing for a device write their failures straight to
// stderr; a machine without sound should start without that noise.
std::unique_ptr<engine::SdlMixerAudioBackend> openMixerQuietly() {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    auto mixer = engine::SdlMixerAudioBackend::open();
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
    if (value) std::fprintf(stderr, "tiletray: bad value for %s: '%s'\n", option.c_str(), value);
    else std::fprintf(stderr, "tiletray: %s needs a value\n", option.c_str());
    usage(stderr);
    return 2;
}

std::vector<std::string> missingGameData(const std::string& root) {
    std::vector<std::string> missing;
    for (const char* name : kGameData) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / name, ec)) missing.emplace_back(name);
    }
    return missing;
}

bool parseInt(const char* s, int& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (*end || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::DesktopOptions options;
    options.title = kTitle;
    std::string screenshot, locale;
    std::string assets = TT_SOURCE_DIR "/data";
    bool audio = true;
    bool backendCheck = false;
    bool framesGiven = false;
    LevelRun::Options levelOptions;
    std::string saveDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
            if (colon == std::string::npos || !parseInt(s.substr(0, colon).c_str(), frame) || frame < 1 ||
                colon + 1 >= s.size())
                return badValue(a, v);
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
            const long n = v ? std::strtol(v, &end, 10) : 0;
            if (!v || !*v || *end || n < -1000 || n > 1000) return badValue(a, v);
            engine::HostBridge::getInstance()->answerVideosWith(static_cast<int>(n));
        } else if (a == "--level") {
            const char* v = value();
            if (!parseInt(v, levelOptions.level) || levelOptions.level < 1) return badValue(a, v);
        } else if (a == "--autoplay") {
            levelOptions.autoplay = true;
        } else if (a == "--levels") {
            const char* v = value();
            if (!parseInt(v, levelOptions.levels) || levelOptions.levels < 1) return badValue(a, v);
        } else if (a == "--seed") {
            const char* v = value();
            int seed = 0;
            if (!parseInt(v, seed)) return badValue(a, v);
            engine::RandomHelper::seed(static_cast<std::uint32_t>(seed));
            std::srand(static_cast<unsigned>(seed));
        } else if (a == "--save-dir") {
            const char* v = value();
            if (!v || !*v) return badValue(a, v);
            saveDir = v;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tiletray: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (levelOptions.autoplay && options.headless) {
        levelOptions.endWhenOver = true;
        if (!framesGiven) options.frames = kAutoplayFrames;
    }
    if (!screenshot.empty()) {
        if (options.headless || options.frames > 0)
            options.lastScreenshot = screenshot;
        else
            options.screenshots[1] = screenshot;
    }
    if (!backendCheck) {
        std::error_code ec;
        if (!std::filesystem::is_directory(assets, ec)) {
            std::fprintf(stderr, "tiletray: no asset folder %s\n", assets.c_str());
            return 2;
        }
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
        std::filesystem::create_directories(saveDir, ec);
        if (!std::filesystem::is_directory(saveDir, ec)) {
            std::fprintf(stderr, "tiletray: cannot use the save folder %s\n", saveDir.c_str());
            return 2;
        }
        files->setWritablePath(saveDir);
    }
    engine::skeletal::ArmatureFactory::getInstance()->setAssetRoot(assets);

    // Real sound in a window when a device opens; headless runs and machines
    // without one keep the silent backend.
    std::string audioName = "silent";
    if (audio && !options.headless) {
        if (auto mixer = openMixerQuietly()) {
            engine::AudioEngine::setBackend(std::move(mixer));
            audioName = "mixer";
        }
    }

    int code = 0;
    auto runApp = [&](engine::Application& app, LevelRun* run) {
        if (!locale.empty()) app.setLocaleOverride(locale);
        app.setURLOpener(engine::DesktopUrlOpener().asOpener());
        engine::DesktopHost host(options);
        if (run) run->attach();
        code = host.run(app);
        if (code != 0) std::fprintf(stderr, "tiletray: %s\n", host.getError().c_str());
        if (run && options.headless) std::printf("%s\n", run->summary(host.getFrameCount()).c_str());
        engine::AudioEngine::end();
        engine::Director::getInstance()->reset();
    };
    if (backendCheck) {
        desktop::BackendCheckApp app(audioName);
        runApp(app, nullptr);
    } else {
        applicationInit();
        LevelRun run(levelOptions);
        if (GameApplication* app = heldApplication()) runApp(*app, &run);
        releaseApplication();
    }
    engine::AudioEngine::setBackend(nullptr);
    SDL_Quit();
    return code;
}
