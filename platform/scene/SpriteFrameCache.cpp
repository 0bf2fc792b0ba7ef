/*
 * Turns sheet documents into sprite frames that can be looked up by name. The file loader reads
 * the text and hands it to the content loader, which parses it, gets the texture from the texture
 * cache, clips the frames to it and stores them. Two maps work side by side: frames by name, each
 * with the sheet that added it, and the names per sheet, which mark a sheet as loaded and drive
 * its removal.
 */
#include "platform/scene/SpriteFrameCache.h"

#include <new>

#include "platform/io/AssetReader.h"
#include "platform/scene/SpriteSheet.h"
#include "platform/scene/Texture2D.h"
#include "platform/scene/TextureCache.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new (std::nothrow) SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::destroyInstance() { getInstance()->removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    addSpriteFramesWithFile(sheetFile, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(sheetFile)) return;
    std::string content;
    if (!AssetReader::read(sheetFile, content)) return;
    addSpriteFramesWithFileContent(content, sheetFile, textureFile);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& content, const std::string& sheetFile,
                                                      const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(sheetFile)) return;
    SpriteSheet sheet;
    if (!SpriteSheet::parse(content, sheetFile, sheet)) return;
    const std::string texturePath = textureFile.empty() ? sheet.texturePath : textureFile;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    // Clipping needs the real texture size, so without a texture the frames keep the rectangles
    // the sheet states.
    if (texture) sheet.fitTo(texture->getPixelsWide(), texture->getPixelsHigh());

    // Creating this entry marks the sheet as loaded, even if no frame follows; the early returns
    // above leave it unmarked, so a later call can try again.
    auto& added = _sheets[sheetFile];
    for (const auto& f : sheet.frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (!frame) continue;
        frame->setTextureName(texturePath);
        _frames[f.name] = Entry{frame, sheetFile};
        added.push_back(f.name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetFile) const {
    return _sheets.count(sheetFile) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    auto sheet = _sheets.find(sheetFile);
    if (sheet == _sheets.end()) return;
    for (const auto& name : sheet->second) {
        auto it = _frames.find(name);
        // If sheets A and B both added the same name, the later one, B, owns the entry; removing A
        // sees B as its sheet and leaves it.
        if (it != _frames.end() && it->second.sheet == sheetFile) _frames.erase(it);
    }
    _sheets.erase(sheet);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    _frames[name] = Entry{frame, std::string()};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    // Frames may be released only after the maps are consistent again.
    auto old = std::move(_frames);
    _frames.clear();
    _sheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second.frame->getReferenceCount() == 1)
            it = _frames.erase(it);
        else
            ++it;
    }
}

} // namespace engine
