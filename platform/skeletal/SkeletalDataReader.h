#pragma once

#include <optional>
#include <string_view>

#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/TextureAtlasData.h"

namespace engine::skeletal {

// Reads the JSON skeleton and texture atlas files. Every member is checked
// for its type before it is read: a member of the wrong type takes its
// default, an entry without a name is skipped, and text that does not parse
// to a JSON object gives nothing.
class SkeletalDataReader {
public:
    // Members read: "name", "frameRate", "armature": [{"name", "frameRate",
    // "bone": [{"name", "parent", "transform": {"x", "y", "skY" or "rotate",
    // "scX", "scY"}}], "slot": [{"name", "parent", "displayIndex", "color":
    // {"aM", "rM", "gM", "bM"}}], "skin": [{"slot": [{"name", "display":
    // [{"name", "type", "transform"}]}]}] (the first skin), "animation":
    // [{"name", "duration", "playTimes", "bone": [{"name", "translateFrame",
    // "rotateFrame", "scaleFrame"}], "slot": [{"name", "colorFrame",
    // "displayFrame"}]}]}], each frame with "duration", "tweenEasing" and its
    // values. `scale` multiplies bone, display and translation positions.
    static std::optional<SkeletonData> readSkeleton(std::string_view json, float scale = 1.0f);

    // Members read: "name", "imagePath", "width", "height", "SubTexture":
    // [{"name", "x", "y", "width", "height", "frameX", "frameY",
    // "frameWidth", "frameHeight"}].
    static std::optional<TextureAtlasData> readTextureAtlas(std::string_view json);
};

} // namespace engine::skeletal
