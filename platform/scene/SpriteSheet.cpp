/*
 * Reads a JSON sheet into frame records and trims them to the size of a texture. parse settles the
 * texture path, then collects the frames that pass the range checks. fitTo works on that result
 * once the texture is known and may shorten the list.
 */
#include "platform/scene/SpriteSheet.h"

#include <algorithm>

#include "platform/io/AssetNames.h"
#include "platform/io/AssetReader.h"
#include "platform/io/JsonFields.h"

namespace engine {

namespace {

constexpr float kMaxCoord = 16384;

bool readFrame(const rapidjson::Value& v, SpriteSheet::Frame& f) {
    if (!v.IsObject()) return false;
    // The defaults make absent required fields fail the test below: -1 for x and y, where 0 is
    // valid, and 0 for w and h.
    const float x = JsonFields::number(v, "x", -1), y = JsonFields::number(v, "y", -1);
    const float w = JsonFields::number(v, "w", 0), h = JsonFields::number(v, "h", 0);
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > kMaxCoord || y > kMaxCoord || w > kMaxCoord || h > kMaxCoord)
        return false;
    f.rect = Rect(x, y, w, h);
    f.rotated = JsonFields::boolean(v, "rotated", false);
    f.offset = Vec2(std::clamp(JsonFields::number(v, "offsetX", 0), -kMaxCoord, kMaxCoord),
                    std::clamp(JsonFields::number(v, "offsetY", 0), -kMaxCoord, kMaxCoord));
    // With w 90, a sourceW of 100 stays 100 and one of 50 becomes 90. The check above keeps w
    // within kMaxCoord, as std::clamp needs its lower bound not to exceed the upper.
    f.originalSize = Size(std::clamp(JsonFields::number(v, "sourceW", w), w, kMaxCoord),
                          std::clamp(JsonFields::number(v, "sourceH", h), h, kMaxCoord));
    return true;
}

std::string defaultTexture(const std::string& sheetName) {
    std::string local = AssetNames::toLocal(sheetName);
    const auto dot = local.rfind('.');
    const auto slash = local.rfind('/');
    // Only a dot after the last slash starts an extension; one in a folder name stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) local.resize(dot);
    return local + ".png";
}

}  // namespace

bool SpriteSheet::parse(const std::string& text, const std::string& sheetName, SpriteSheet& out) {
    out = SpriteSheet();
    rapidjson::Document doc;
    if (!JsonFields::parseObject(text, doc)) return false;
    const rapidjson::Value* frames = JsonFields::member(doc, "frames");
    if (!frames || !frames->IsObject()) return false;

    const std::string tex = JsonFields::string(doc, "texture", "");
    if (tex.empty())
        out.texturePath = defaultTexture(sheetName);
    else if (tex.front() == '/')
        out.texturePath = tex;
    else
        out.texturePath = AssetReader::folderOf(sheetName) + tex;

    for (auto it = frames->MemberBegin(); it != frames->MemberEnd(); ++it) {
        Frame f;
        if (!it->name.IsString() || it->name.GetStringLength() == 0) continue;
        if (!readFrame(it->value, f)) continue;
        f.name.assign(it->name.GetString(), it->name.GetStringLength());
        out.frames.push_back(std::move(f));
    }
    return true;
}

void SpriteSheet::fitTo(int textureWidth, int textureHeight) {
    const float tw = static_cast<float>(std::max(textureWidth, 0));
    const float th = static_cast<float>(std::max(textureHeight, 0));
    auto clipped = [&](Frame& f) {
        // Area in the texture; a rotated frame lies on its side.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // The room right of the origin is zero or negative when the frame starts at or beyond the
        // edge, which drops it below.
        w = std::min(w, tw - f.rect.origin.x);
        h = std::min(h, th - f.rect.origin.y);
        if (w <= 0 || h <= 0) return true;
        // Back to upright order: a rotated 90 x 110 frame at (100, 0) in a 200 x 200 texture
        // covers 110 x 90, is cut to 100 x 90 and is stored as 90 x 100.
        f.rect.size = f.rotated ? Size(h, w) : Size(w, h);
        f.originalSize.width = std::max(f.originalSize.width, f.rect.size.width);
        f.originalSize.height = std::max(f.originalSize.height, f.rect.size.height);
        return false;
    };
    frames.erase(std::remove_if(frames.begin(), frames.end(), clipped), frames.end());
}

} // namespace engine
