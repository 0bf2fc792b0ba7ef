#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/SpriteFrame.h"

namespace engine {

// Sprite frames by name, filled from our sheet documents (see SpriteSheet).
// A singleton. A sheet whose texture cannot be loaded still adds its frames,
// without a texture, so sprites keep their sizes and show placeholders.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame (the instance itself stays).
    static void destroyInstance();

    // Adds the frames of a sheet ("res/ThemeCard(1).plist"); a sheet already
    // loaded is not read again. A missing or damaged sheet adds what it can
    // and is not marked as loaded unless it could be read at all.
    void addSpriteFramesWithFile(const std::string& sheetFile);
    // Same, with the sheet's texture given instead of the one it names.
    void addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile);
    // Adds the frames of a sheet document already in memory.
    void addSpriteFramesWithFileContent(const std::string& content, const std::string& sheetFile,
                                        const std::string& textureFile = std::string());
    bool isSpriteFramesWithFileLoaded(const std::string& sheetFile) const;
    // Removes the frames that this sheet added and that still stand under
    // their names.
    void removeSpriteFramesFromFile(const std::string& sheetFile);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet that added it, empty for addSpriteFrame
    };
    std::unordered_map<std::string, Entry> _frames;
    // Frame names each loaded sheet added.
    std::unordered_map<std::string, std::vector<std::string>> _sheets;
};

} // namespace engine
