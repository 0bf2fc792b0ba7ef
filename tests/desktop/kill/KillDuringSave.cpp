// Kills the runner with SIGKILL at random moments while it plays and saves,
// then checks what the next start reads: the store must load from its main
// file, every record must hold its text from before the killed run or one the
// run was putting in place (never a mix of two versions), every record must
// parse, and a restart must start the game, keep those texts and leave on
// disk what it printed.
//
//   kill_during_save --runner PATH --work DIR --seed S --kills N [--levels K]
//
// N runs are killed (runs that end before their moment come on top).
// Half the kills land a random few microseconds after the runner puts a new
// store file in place (so inside or right after a save), half at a random
// time of play. A failure names the seed and the kill and leaves DIR as it
// was for a look; the same seed gives the same schedule of kills.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/StoreCodec.h"
#include "platform/io/UserDefault.h"
#include "storage/JsonTool.h"

namespace fs = std::filesystem;

namespace {

using Store = engine::StoreCodec::Map;
using Clock = std::chrono::steady_clock;

// The wall clock of every run, so no record depends on the day the check runs.
const char* const kNow = "2024-03-04 10:00:00";
// Frames of each restart: past the logo's loading into the home screen.
const char* const kRestartFrames = "300";

struct Options {
    std::string runner, work;
    unsigned seed = 1;
    int kills = 10;
    int levels = 6;
};

struct Failure {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw Failure{what}; }

// Runs the runner with `args`, its output in `outPath` (standard error beside
// it in ".err"). Returns the pid.
pid_t spawn(const Options& o, const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<std::string> all{o.runner};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open((outPath + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0) ::dup2(out, 1);
        if (err >= 0) ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string readText(const std::string& path) {
    std::string text;
    engine::AtomicFile::read(path, text);
    return text;
}

std::vector<std::string> commonArgs(const std::string& save, const std::string& log) {
    return {"--headless", "--no-audio", "--now", kNow, "--save-dir", save, "--store-log", log};
}

// Every store file a run was about to put in place; each one must decode.
std::vector<Store> loggedStores(const std::string& folder) {
    std::vector<Store> out;
    std::error_code ec;
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path());
    for (const auto& p : names) {
        Store s;
        if (!engine::StoreCodec::decode(readText(p.string()), s)) fail("a logged store does not decode: " + p.string());
        out.push_back(std::move(s));
    }
    return out;
}

std::string describe(const Store& s) {
    std::string out;
    for (const auto& [k, v] : s) out += "    " + k + "=" + v.substr(0, 160) + "\n";
    return out;
}

// Each record holds its old text or one of the new ones, and the store as a
// whole is one version: the old one or one that was written.
void checkOldOrNew(const Store& loaded, const Store& old, const std::vector<Store>& written) {
    std::set<std::string> keys;
    for (const auto& [k, v] : loaded) keys.insert(k);
    for (const auto& [k, v] : old) keys.insert(k);
    for (const auto& s : written)
        for (const auto& [k, v] : s) keys.insert(k);
    auto textOf = [](const Store& s, const std::string& k) {
        const auto it = s.find(k);
        return it == s.end() ? std::string() : it->second;
    };
    for (const auto& k : keys) {
        const std::string now = textOf(loaded, k);
        bool seen = now == textOf(old, k);
        for (const auto& s : written) seen = seen || now == textOf(s, k);
        if (!seen) fail("record '" + k + "' holds a text neither old nor written: '" + now.substr(0, 160) + "'");
    }
    bool whole = loaded == old;
    for (const auto& s : written) whole = whole || loaded == s;
    if (!whole) fail("the store is no version that was written (torn):\n" + describe(loaded));
}

// Every record parses as the game reads it: JSON objects and lists, else a
// plain non-empty text.
void checkParses(const Store& s) {
    for (const auto& [k, v] : s) {
        if (v.empty()) fail("record '" + k + "' is empty");
        if (v.front() != '{' && v.front() != '[') continue;
        rapidjson::Document doc;
        if (!JsonTool::parse(doc, v)) fail("record '" + k + "' does not parse: '" + v.substr(0, 160) + "'");
    }
}

// The store as the next start reads it: the main file, unless none was ever
// written.
Store loadStore(const std::string& save, bool mayBeAbsent) {
    engine::UserDefault store(save + "/UserDefault.store");
    const Store values = store.getAllValues();
    const auto from = store.getLoadedFrom();
    if (from == engine::UserDefault::Source::Backup) fail("the main store did not verify; the backup was read");
    if (from == engine::UserDefault::Source::None && !mayBeAbsent) fail("no store could be read");
    // The backup stands in for a damaged main file, so it must be whole too.
    const std::string backup = store.getBackupPath();
    Store kept;
    if (fs::exists(backup) && !engine::StoreCodec::decode(readText(backup), kept)) fail("the backup does not decode");
    return values;
}

// "KEY=VALUE" lines of --print-store, control bytes back from \xNN.
Store parsePrinted(const std::string& out) {
    Store s;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const auto eq = line.find('=');
        if (line.rfind("tiletray:", 0) == 0 || eq == std::string::npos || eq == 0) continue;
        std::string decoded;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 3 < line.size() && line[i + 1] == 'x') {
                decoded += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                decoded += line[i];
            }
        }
        const auto deq = decoded.find('=');
        s[decoded.substr(0, deq)] = decoded.substr(deq + 1);
    }
    return s;
}

// Blocks until the runner exits, or kills it: `delayUs` after the `nth` new
// file in the watched log folder, or after `atUs` when nth is 0. True when it
// was killed.
bool killWhen(pid_t pid, int inotifyFd, int nth, int delayUs, int atUs) {
    const auto start = Clock::now();
    int seen = 0;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        if (nth == 0) {
            if (Clock::now() - start >= std::chrono::microseconds(atUs)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        pollfd p{inotifyFd, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
            alignas(inotify_event) char buf[4096];
            const ssize_t n = ::read(inotifyFd, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                if (e->mask & IN_CREATE) ++seen;
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (seen >= nth) {
            if (delayUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            break;
        }
        // A run that saves less often than asked is killed at a time instead.
        if (Clock::now() - start > std::chrono::seconds(20)) break;
    }
    ::kill(pid, SIGKILL);
    waitFor(pid);
    return true;
}

void run(const Options& o) {
    std::error_code ec;
    fs::remove_all(o.work, ec);
    fs::create_directories(o.work, ec);
    const std::string save = o.work + "/save";
    std::mt19937 rng(o.seed);
    Store old;
    int killedInSave = 0, killedAtTime = 0, ended = 0;
    // Runs that end before their kill do not count; enough of them is a fault
    // of the schedule, not of the store.
    for (int k = 0; killedInSave + killedAtTime < o.kills; ++k) {
        if (k >= 3 * o.kills) fail("too few runs lasted until their kill");
        const std::string log = o.work + "/log-" + std::to_string(k);
        fs::create_directories(log, ec);
        const bool atWrite = rng() % 2 == 0;
        const int nth = atWrite ? 1 + static_cast<int>(rng() % 60) : 0;
        const int delayUs = static_cast<int>(rng() % 3000);
        const int atUs = static_cast<int>(rng() % 700000);
        std::printf("kill %d: %s\n", k,
                    atWrite ? ("after store file " + std::to_string(nth) + " + " + std::to_string(delayUs) + " us").c_str()
                            : ("at " + std::to_string(atUs) + " us").c_str());
        std::fflush(stdout);

        const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd < 0 || ::inotify_add_watch(fd, log.c_str(), IN_CREATE) < 0) fail("inotify failed");
        std::vector<std::string> args = commonArgs(save, log);
        for (const char* a : {"--autoplay", "--levels"}) args.emplace_back(a);
        args.push_back(std::to_string(o.levels));
        args.push_back("--seed");
        args.push_back(std::to_string((o.seed * 1000u + static_cast<unsigned>(k)) % 100000000u));
        const pid_t pid = spawn(o, args, o.work + "/play.out");
        const bool killed = killWhen(pid, fd, nth, delayUs, atUs);
        ::close(fd);
        if (killed) ++(atWrite ? killedInSave : killedAtTime);
        else ++ended;

        const std::vector<Store> written = loggedStores(log);
        const Store loaded = loadStore(save, old.empty() && written.empty());
        checkOldOrNew(loaded, old, written);
        checkParses(loaded);

        // The restart starts the game from what the kill left.
        const std::string restartLog = log + "-restart";
        std::vector<std::string> again = commonArgs(save, restartLog);
        for (const char* a : {"--frames", kRestartFrames, "--print-store"}) again.emplace_back(a);
        const std::string outPath = o.work + "/restart.out";
        const int status = waitFor(spawn(o, again, outPath));
        const std::string out = readText(outPath);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the restart failed:\n" + out + readText(outPath + ".err"));
        if (out.find("tiletray: frames " + std::string(kRestartFrames)) == std::string::npos)
            fail("the restart printed no summary line:\n" + out);
        const Store printed = parsePrinted(out);
        checkOldOrNew(printed, loaded, loggedStores(restartLog));
        checkParses(printed);
        const Store onDisk = loadStore(save, false);
        if (onDisk != printed) fail("the restart left on disk other records than it printed:\n" + describe(onDisk));
        old = onDisk;
        fs::remove_all(log, ec);
        fs::remove_all(restartLog, ec);
    }
    std::printf("kill_during_save: seed %u: %d kills after a store file, %d at a time, %d runs ended first; "
                "every restart read old or new records\n",
                o.seed, killedInSave, killedAtTime, ended);
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        const bool number = !v.empty() && *end == '\0' && n >= 0;
        if (a == "--runner") o.runner = v;
        else if (a == "--work") o.work = v;
        else if (a == "--seed" && number) o.seed = static_cast<unsigned>(n);
        else if (a == "--kills" && number && n > 0) o.kills = static_cast<int>(n);
        else if (a == "--levels" && number && n > 0) o.levels = static_cast<int>(n);
        else return false;
    }
    return argc % 2 == 1 && !o.runner.empty() && !o.work.empty();
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: kill_during_save --runner PATH --work DIR --seed S --kills N [--levels K]\n");
        return 2;
    }
    try {
        run(o);
    } catch (const Failure& f) {
        std::fprintf(stderr, "kill_during_save: seed %u FAILED: %s\n(replay: kill_during_save --runner %s --work %s "
                             "--seed %u --kills %d; the folder is left as it was)\n",
                     o.seed, f.what.c_str(), o.runner.c_str(), o.work.c_str(), o.seed, o.kills);
        return 1;
    }
    return 0;
}
