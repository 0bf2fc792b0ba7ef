/*
 * Reads a text of one command per line into steps and turns a step back into text. Each line is
 * trimmed, blank lines and those starting with # are passed over, and the rest are split into
 * words and checked against the form of their verb. The first bad line ends the parse with its
 * number and reason, and no steps are kept from such a text.
 */
#include "desktop/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Far enough for any screen, near enough that nothing overflows on the way.
constexpr double kMaxCoordinate = 100000;
constexpr int kMaxFrames = 100000000;
constexpr int kMaxDragFrames = 100000;
constexpr double kMaxSeconds = 1e7;
constexpr int kMaxFlag = 100000;

// A newline is not listed since parse has already cut the text there; the carriage return is, so
// lines ending in CR LF read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the line and are valid only as long as its text is.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be a number within the range: "12x", "+5" and an overflowing value are
// refused. out changes only on success, so a default set before the call survives a failure.
bool readInt(std::string_view s, int low, int high, int& out) {
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

bool readNumber(std::string_view s, double limit, double& out) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", hence the test for a finite value. The limit applies
    // to both signs.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

bool readPoint(std::string_view x, std::string_view y, engine::Vec2& out) {
    double a = 0, b = 0;
    if (!readNumber(x, kMaxCoordinate, a) || !readNumber(y, kMaxCoordinate, b)) return false;
    out = engine::Vec2(static_cast<float>(a), static_cast<float>(b));
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// One line into a step; the reason when it is none.
const char* readLine(std::string_view line, Script::Step& step) {
    using Kind = Script::Step::Kind;
    // The caller passes a trimmed line that is not empty, so there is at least one word; w[0]
    // relies on that.
    const std::vector<std::string_view> w = words(line);
    const std::string_view verb = w[0];
    const std::size_t n = w.size();
    if (verb == "tap") {
        step.kind = Kind::Tap;
        if (n != 3 || !readPoint(w[1], w[2], step.from)) return "tap needs X Y";
    } else if (verb == "drag") {
        step.kind = Kind::Drag;
        // The length when FRAMES is left out; readInt overwrites it only if a sixth word is given
        // and valid.
        step.count = 10;
        if ((n != 5 && n != 6) || !readPoint(w[1], w[2], step.from) || !readPoint(w[3], w[4], step.to))
            return "drag needs X1 Y1 X2 Y2 [FRAMES]";
        if (n == 6 && !readInt(w[5], 1, kMaxDragFrames, step.count)) return "a drag lasts 1 to 100000 frames";
    } else if (verb == "back" || verb == "background" || verb == "foreground") {
        step.kind = verb == "back" ? Kind::Back : (verb == "background" ? Kind::Background : Kind::Foreground);
        if (n != 1) return "takes no value";
    } else if (verb == "frames") {
        step.kind = Kind::Frames;
        if (n != 2 || !readInt(w[1], 0, kMaxFrames, step.count)) return "frames needs a count from 0";
    } else if (verb == "seconds") {
        step.kind = Kind::Seconds;
        // readNumber lets through negative values down to -kMaxSeconds, so the sign is tested
        // here.
        if (n != 2 || !readNumber(w[1], kMaxSeconds, step.seconds) || step.seconds < 0)
            return "seconds needs a time from 0";
    } else if (verb == "until") {
        if (n != 3 || (w[1] != "scene" && w[1] != "state")) return "until needs 'scene FLAG' or 'state STATE'";
        step.kind = w[1] == "scene" ? Kind::UntilScene : Kind::UntilState;
        // Negative values are accepted, unlike for frames.
        if (!readInt(w[2], -kMaxFlag, kMaxFlag, step.count)) return "until needs a whole number";
    } else if (verb == "shot") {
        step.kind = Kind::Shot;
        // Taken from the line and not from the words, so spaces inside a path are kept: "shot
        // out/my file.png" gives "out/my file.png".
        step.path = std::string(trimmed(trimmed(line).substr(verb.size())));
        if (step.path.empty()) return "shot needs a path";
    } else {
        return "unknown command";
    }
    return nullptr;
}

} // namespace

bool Script::parse(std::string_view text, Script& out, std::string& error) {
    out.steps.clear();
    // Steps gather here and are moved to out only at the end. As out was cleared first, a failed
    // parse leaves it empty rather than half filled.
    std::vector<Step> steps;
    int number = 0;
    // The bound includes the size, so text after the last newline is read too. A text ending in a
    // newline gives one more, empty line, which is skipped.
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any line is skipped, so comments and blank lines are included and the
        // number matches the one an editor shows.
        ++number;
        if (line.find('\0') != std::string_view::npos) {
            error = "line " + std::to_string(number) + ": holds a NUL byte";
            return false;
        }
        const std::string_view body = trimmed(line);
        if (body.empty() || body.front() == '#') continue;
        Step step;
        step.line = number;
        if (const char* why = readLine(body, step)) {
            error = "line " + std::to_string(number) + ": " + why + ": " + std::string(body);
            return false;
        }
        steps.push_back(std::move(step));
    }
    out.steps = std::move(steps);
    return true;
}

// Writes the same form that parse reads, with a drag's frame count always given: "drag 0 0 5 5"
// comes back as "drag 0 0 5 5 10". %g keeps six significant digits, so 1234.567 is shown as
// 1234.57.
std::string Script::describe(const Step& s) {
    using Kind = Step::Kind;
    char buffer[160];
    switch (s.kind) {
    case Kind::Tap: std::snprintf(buffer, sizeof buffer, "tap %g %g", s.from.x, s.from.y); break;
    case Kind::Drag:
        std::snprintf(buffer, sizeof buffer, "drag %g %g %g %g %d", s.from.x, s.from.y, s.to.x, s.to.y, s.count);
        break;
    case Kind::Back: return "back";
    case Kind::Background: return "background";
    case Kind::Foreground: return "foreground";
    case Kind::Frames: std::snprintf(buffer, sizeof buffer, "frames %d", s.count); break;
    case Kind::Seconds: std::snprintf(buffer, sizeof buffer, "seconds %g", s.seconds); break;
    case Kind::UntilScene: std::snprintf(buffer, sizeof buffer, "until scene %d", s.count); break;
    case Kind::UntilState: std::snprintf(buffer, sizeof buffer, "until state %d", s.count); break;
    // Built as a string because a path may be longer than the buffer.
    case Kind::Shot: return "shot " + s.path;
    }
    return buffer;
}
