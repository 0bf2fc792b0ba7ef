#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/RapidJsonFwd.h"

#include "platform/layout/ActionTimeline.h"

namespace engine {

// One parsed layout document (format in platform/LAYOUTS.md): the node tree
// as JSON, read by the layout loader each time it builds nodes, and the
// timeline's clips, shared by every timeline made from the document.
// Documents are read once per name and kept.
class LayoutDocument {
public:
    // Reads the text of a local asset path ("ui/UIPause.json"); false when
    // there is no such asset.
    using Source = std::function<bool(const std::string& localPath, std::string& text)>;

    static constexpr int MAX_FRAMES = 1000000;
    static constexpr const char* PRESETS_FILE = "ui/presets.json";

    ~LayoutDocument();
    LayoutDocument(const LayoutDocument&) = delete;
    LayoutDocument& operator=(const LayoutDocument&) = delete;

    // nullptr when the text is not a JSON object.
    static std::shared_ptr<const LayoutDocument> parse(std::string_view text);
    // The document of an engine name ("ui/UIPause.csb"), parsed once;
    // nullptr when missing or damaged.
    static std::shared_ptr<const LayoutDocument> load(const std::string& engineName);

    // Where documents come from: FileUtils (the asset search paths) by
    // default. Replacing the source forgets every document read so far.
    static void setSource(Source source);
    static void clearCache();

    // The root node's object, or nullptr when the document has none.
    const rapidjson::Value* root() const;
    bool hasTimeline() const { return _hasTimeline; }
    const std::shared_ptr<const ActionTimeline::Clips>& clips() const { return _clips; }

    // Clips of a "clips" array, in order; bad entries are skipped.
    static ActionTimeline::Clips parseClips(const rapidjson::Value& array);
    // The clips of every preset in a presets document (PRESETS_FILE) by
    // name; empty when the text is no such document, bad presets skipped.
    using Presets = std::map<std::string, ActionTimeline::Clips>;
    static Presets parsePresets(std::string_view text);

private:
    LayoutDocument();

    std::unique_ptr<rapidjson::Document> _doc;
    std::shared_ptr<const ActionTimeline::Clips> _clips;
    bool _hasTimeline = false;
};

} // namespace engine
