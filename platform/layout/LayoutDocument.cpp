/*
 * Reads layout documents and turns their timeline sections into playable clips. A load maps the
 * engine name to a local path, looks in one process-wide store, and on a miss reads the text
 * through the current source and parses it. Parsing keeps the JSON tree for the node builder,
 * merges preset clips with the document's own and lays them end to end on a single frame line.
 * Documents and presets are filled in lazily and kept until the cache is cleared or the source
 * replaced. The store has no lock, so its users must stay on one thread.
 */
#include "platform/layout/LayoutDocument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/base/RapidJson.h"

#include "platform/io/AssetNames.h"
#include "platform/io/FileUtils.h"
#include "platform/io/JsonFields.h"
#include "platform/layout/LayoutJson.h"

namespace engine {

namespace {

using Clips = ActionTimeline::Clips;
using Ease = ActionTimeline::Ease;
using Property = ActionTimeline::Property;

// An empty file holds no document either, so "empty" may stand for "missing".
bool readFile(const std::string& localPath, std::string& text) {
    text = FileUtils::getInstance()->getStringFromFile(localPath);
    return !text.empty();
}

// A null entry in documents records a name that failed to load. The optional around presets tells
// "not read yet" from "read, but holds none".
struct Store {
    LayoutDocument::Source source;
    std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> documents;
    std::optional<LayoutDocument::Presets> presets;
};

// A function-local static is built on first use, so static initialisers elsewhere can call in at
// any time.
Store& store() {
    static Store s;
    return s;
}

// A custom source replaces file reading entirely: when it returns false there is no second try
// through readFile.
bool readSource(const std::string& localPath, std::string& text) {
    const auto& src = store().source;
    return src ? src(localPath, text) : readFile(localPath, text);
}

// Matching is exact and case-sensitive; an unknown name plays as linear instead of dropping the
// key.
Ease easeNamed(const std::string& name) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::LINEAR},       {"sineIn", Ease::SINE_IN},     {"sineOut", Ease::SINE_OUT},
        {"sineInOut", Ease::SINE_IN_OUT}, {"quadIn", Ease::QUAD_IN},   {"quadOut", Ease::QUAD_OUT},
        {"quadInOut", Ease::QUAD_IN_OUT}, {"backIn", Ease::BACK_IN},   {"backOut", Ease::BACK_OUT},
        {"backInOut", Ease::BACK_IN_OUT},
    };
    for (const auto& [n, e] : names)
        if (name == n) return e;
    return Ease::LINEAR;
}

// Empty segments are dropped, so "/a//b/" gives [a, b] and "" gives an empty path. The loop runs
// while from <= size so that a last segment without a closing slash is still taken.
std::vector<std::string> splitPath(const rapidjson::Value& name) {
    std::vector<std::string> path;
    const std::string s(name.GetString(), name.GetStringLength());
    std::size_t from = 0;
    while (from <= s.size()) {
        std::size_t slash = s.find('/', from);
        if (slash == std::string::npos) slash = s.size();
        if (slash > from) path.push_back(s.substr(from, slash - from));
        from = slash + 1;
    }
    return path;
}

// The limit keeps later int conversions in range, and a float holds every whole number up to it
// exactly.
float clampFrame(float f) { return std::clamp(f, 0.0f, static_cast<float>(LayoutDocument::MAX_FRAMES)); }

// Keys are [frame, value] or [frame, value, "ease"]; a value is a number,
// [x, y] (positions, scales) or a bool (visibility).
std::vector<ActionTimeline::Key> parseKeys(const rapidjson::Value& keys, int components, bool flag) {
    std::vector<ActionTimeline::Key> out;
    if (!keys.IsArray()) return out;
    for (const auto& k : keys.GetArray()) {
        // A malformed key is skipped alone; the rest of the track survives.
        if (!k.IsArray() || k.Size() < 2) continue;
        auto frame = LayoutJson::toNumber(k[0]);
        if (!frame) continue;
        ActionTimeline::Key key;
        key.frame = clampFrame(*frame);
        const rapidjson::Value& v = k[1];
        if (flag) {
            // Visibility is stored as 1 or 0. Numbers are accepted too, and any non-zero one means
            // visible.
            if (v.IsBool())
                key.value[0] = v.GetBool() ? 1.0f : 0.0f;
            else if (auto n = LayoutJson::toNumber(v))
                key.value[0] = *n != 0 ? 1.0f : 0.0f;
            else
                continue;
        } else if (components == 2) {
            auto p = LayoutJson::toPair(v, false);
            if (!p) continue;
            key.value[0] = p->x;
            key.value[1] = p->y;
        } else {
            auto n = LayoutJson::toNumber(v);
            if (!n) continue;
            key.value[0] = *n;
        }
        if (k.Size() >= 3 && k[2].IsString()) key.ease = easeNamed(std::string(k[2].GetString(), k[2].GetStringLength()));
        out.push_back(key);
    }
    // Keys may be written in any order, but parseClips takes the last one as the track's end. The
    // stable sort keeps keys on the same frame in document order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

// Appends one track per known property to the clip and ignores other names. The caller must have
// checked that props is an object, as GetObject requires it.
void parseNodeTracks(const std::vector<std::string>& path, const rapidjson::Value& props, ActionTimeline::Clip& clip) {
    auto add = [&](Property p, std::vector<ActionTimeline::Key> keys) {
        // An empty track must never be stored: parseClips calls back() on each track's keys.
        if (keys.empty()) return;
        clip.tracks.push_back({path, p, std::move(keys)});
    };
    for (const auto& m : props.GetObject()) {
        const std::string name(m.name.GetString(), m.name.GetStringLength());
        const rapidjson::Value& keys = m.value;
        if (name == "position") {
            add(Property::POSITION, parseKeys(keys, 2, false));
        } else if (name == "scale") {
            // A number scales both axes; [x, y] each on its own.
            std::vector<ActionTimeline::Key> both;
            // parseKeys takes a single shape per track, while scale keys may mix both, so they are
            // read here. [10, 2] gives x = 2, y = 2 and [10, [2, 3]] gives x = 2, y = 3, both at
            // frame 10.
            if (keys.IsArray()) {
                for (const auto& k : keys.GetArray()) {
                    if (!k.IsArray() || k.Size() < 2) continue;
                    auto frame = LayoutJson::toNumber(k[0]);
                    auto v = LayoutJson::toPair(k[1], true);
                    if (!frame || !v) continue;
                    ActionTimeline::Key key;
                    key.frame = clampFrame(*frame);
                    key.value[0] = v->x;
                    key.value[1] = v->y;
                    if (k.Size() >= 3 && k[2].IsString())
                        key.ease = easeNamed(std::string(k[2].GetString(), k[2].GetStringLength()));
                    both.push_back(key);
                }
            }
            std::stable_sort(both.begin(), both.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
            std::vector<ActionTimeline::Key> ys = both;
            // Single-value tracks keep their number in value[0], as parseKeys does, so y has to
            // move there. The copy is taken before both is moved away.
            for (auto& k : ys) k.value[0] = k.value[1];
            add(Property::SCALE_X, std::move(both));
            add(Property::SCALE_Y, std::move(ys));
        } else if (name == "scaleX") {
            add(Property::SCALE_X, parseKeys(keys, 1, false));
        } else if (name == "scaleY") {
            add(Property::SCALE_Y, parseKeys(keys, 1, false));
        } else if (name == "rotation") {
            add(Property::ROTATION, parseKeys(keys, 1, false));
        } else if (name == "opacity") {
            add(Property::OPACITY, parseKeys(keys, 1, false));
        } else if (name == "visible") {
            add(Property::VISIBLE, parseKeys(keys, 1, true));
        }
    }
}

// Read once, on the first timeline that names a preset.
const LayoutDocument::Presets& presets() {
    Store& s = store();
    if (s.presets) return *s.presets;
    std::string text;
    // A failed read is stored as an empty set, so the file is not tried again until the cache is
    // cleared. The returned reference is valid only until then.
    s.presets = readSource(LayoutDocument::PRESETS_FILE, text) ? LayoutDocument::parsePresets(text)
                                                                : LayoutDocument::Presets();
    return *s.presets;
}

void addPreset(const rapidjson::Value& name, Clips& out) {
    if (!name.IsString()) return;
    const auto& all = presets();
    auto it = all.find(std::string(name.GetString(), name.GetStringLength()));
    if (it == all.end()) return;
    // Clips are copied because parseTimeline rewrites their frame indices; the stored preset has
    // to keep starting at 0 for the next document.
    for (const auto& c : it->second) out.push_back(c);
}

// Presets first, then the document's own clips (which replace a preset clip
// of the same name); then every clip gets its place on the frame line, one
// after another.
std::shared_ptr<const Clips> parseTimeline(const rapidjson::Value& timeline) {
    Clips clips;
    if (const rapidjson::Value* preset = LayoutJson::member(timeline, "preset")) {
        if (preset->IsArray()) {
            for (const auto& p : preset->GetArray()) addPreset(p, clips);
        } else {
            addPreset(*preset, clips);
        }
    }
    if (const rapidjson::Value* own = LayoutJson::array(timeline, "clips")) {
        for (auto& c : LayoutDocument::parseClips(*own)) {
            // This also removes an earlier own clip of the same name: the last one wins and takes
            // its place at the end of the line.
            clips.erase(std::remove_if(clips.begin(), clips.end(), [&](const auto& p) { return p.info.name == c.info.name; }),
                        clips.end());
            clips.push_back(std::move(c));
        }
    }
    long long cursor = 0;
    Clips placed;
    for (auto& c : clips) {
        // parseClips starts each clip at 0, so at this point endIndex is still the clip's length.
        const long long length = c.info.endIndex;
        // The first clip that would pass the limit ends the line; later ones are dropped too, even
        // if they are short enough to fit.
        if (cursor + length > LayoutDocument::MAX_FRAMES) break;
        c.info.startIndex = static_cast<int>(cursor);
        c.info.endIndex = static_cast<int>(cursor + length);
        // End frames are inclusive, so the next clip starts one further on. Lengths 10 and 5
        // become 0-10 and 11-16.
        cursor += length + 1;
        placed.push_back(std::move(c));
    }
    return std::make_shared<const Clips>(std::move(placed));
}

}  // namespace

LayoutDocument::LayoutDocument() : _doc(std::make_unique<rapidjson::Document>()) {}
// Defined here because the header only forward-declares the JSON document, and unique_ptr needs
// the full type to delete it.
LayoutDocument::~LayoutDocument() = default;

// Serves both presets and a document's own clips. Each result starts at frame 0; placing clips one
// after another is left to parseTimeline.
Clips LayoutDocument::parseClips(const rapidjson::Value& array) {
    Clips out;
    if (!array.IsArray()) return out;
    for (const auto& c : array.GetArray()) {
        if (!c.IsObject()) continue;
        auto name = LayoutJson::string(c, "name");
        if (!name) continue;
        ActionTimeline::Clip clip;
        clip.info.name = *name;
        if (const rapidjson::Value* nodes = LayoutJson::object(c, "nodes")) {
            for (const auto& m : nodes->GetObject()) {
                if (!m.value.IsObject()) continue;
                parseNodeTracks(splitPath(m.name), m.value, clip);
            }
        }
        // Without a length the clip ends at its last key.
        float length = 0;
        for (const auto& t : clip.tracks) length = std::max(length, t.keys.back().frame);
        // An explicit length wins even when it is shorter than the last key.
        if (auto l = LayoutJson::number(c, "length")) length = clampFrame(*l);
        clip.info.startIndex = 0;
        // Rounded up so that a fractional last key is still inside the clip: 12.5 gives an end
        // frame of 13.
        clip.info.endIndex = static_cast<int>(std::ceil(length));
        out.push_back(std::move(clip));
    }
    return out;
}

LayoutDocument::Presets LayoutDocument::parsePresets(std::string_view text) {
    Presets out;
    rapidjson::Document doc;
    if (!JsonFields::parseObject(std::string(text), doc)) return out;
    const rapidjson::Value* all = LayoutJson::object(doc, "presets");
    if (!all) return out;
    for (const auto& m : all->GetObject()) {
        if (!m.value.IsObject()) continue;
        const rapidjson::Value* clips = LayoutJson::array(m.value, "clips");
        if (!clips) continue;
        // When a preset name occurs twice, the later one with a "clips" array replaces the
        // earlier.
        out[std::string(m.name.GetString(), m.name.GetStringLength())] = parseClips(*clips);
    }
    return out;
}

std::shared_ptr<const LayoutDocument> LayoutDocument::parse(std::string_view text) {
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<LayoutDocument> d(new (std::nothrow) LayoutDocument());
    if (!d) return nullptr;
    if (!JsonFields::parseObject(std::string(text), *d->_doc)) return nullptr;
    if (const rapidjson::Value* timeline = LayoutJson::object(*d->_doc, "timeline")) {
        d->_hasTimeline = true;
        d->_clips = parseTimeline(*timeline);
    } else {
        // The clip list of a parsed document is never null, so callers can dereference clips()
        // without a check.
        d->_clips = std::make_shared<const Clips>();
    }
    return d;
}

std::shared_ptr<const LayoutDocument> LayoutDocument::load(const std::string& engineName) {
    // The local path is the key, so engine names that map to the same path share one document.
    const std::string local = AssetNames::toLocal(engineName);
    auto& docs = store().documents;
    auto it = docs.find(local);
    if (it != docs.end()) return it->second;
    std::string text;
    std::shared_ptr<const LayoutDocument> doc;
    if (!local.empty() && readSource(local, text)) doc = parse(text);
    // Failures are stored as null as well, so a missing or damaged file is read once and not on
    // each request.
    docs.emplace(local, doc);
    return doc;
}

void LayoutDocument::setSource(Source source) {
    store().source = std::move(source);
    clearCache();
}

// Drops only the store's own references: documents and clip lists still held elsewhere live on,
// and their clips are copies that do not depend on the presets.
void LayoutDocument::clearCache() {
    store().documents.clear();
    store().presets.reset();
}

// Points into this document's JSON, so the caller must keep the document alive while using it.
const rapidjson::Value* LayoutDocument::root() const { return LayoutJson::object(*_doc, "root"); }

} // namespace engine
