#include "platform/skeletal/SkeletalDataReader.h"

#include <algorithm>
#include <cassert>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "platform/base/RapidJson.h"

namespace engine::skeletal {

namespace {

using Value = rapidjson::Value;

// Iterative parsing: nesting depth costs heap, not stack. The document's pool
// allocator frees without walking the tree, so tearing it down is flat too.
bool parse(rapidjson::Document& doc, std::string_view json) {
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    return !doc.HasParseError() && doc.IsObject();
}

const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

const Value* arrayMember(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    return v && v->IsArray() ? v : nullptr;
}

std::string text(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    if (!v || !v->IsString()) return {};
    return std::string(v->GetString(), v->GetStringLength());
}

// A finite number, else the fallback.
double number(const Value& obj, const char* key, double fallback) {
    const Value* v = member(obj, key);
    if (!v || !v->IsNumber()) return fallback;
    const double d = v->GetDouble();
    return std::isfinite(d) ? d : fallback;
}

// Kept well inside float range so that later arithmetic cannot overflow.
float toFloat(double d) { return static_cast<float>(std::clamp(d, -1e30, 1e30)); }

// A whole number of plays: negative counts take the format's default of one.
int playTimes(const Value& obj) {
    const double d = number(obj, "playTimes", 1);
    if (d < 0) return 1;
    return static_cast<int>(std::min(std::floor(d), 2147483647.0));
}

float frameRate(const Value& obj, float fallback) {
    const double d = number(obj, "frameRate", 0);
    return d > 0 ? toFloat(d) : fallback;
}

SkeletonData::Transform readTransform(const Value& bone, float scale) {
    SkeletonData::Transform t;
    const Value* v = member(bone, "transform");
    if (!v || !v->IsObject()) return t;
    t.x = toFloat(number(*v, "x", 0) * scale);
    t.y = toFloat(number(*v, "y", 0) * scale);
    // "skY" turns the bone's y axis and with it the bone; skew ("skX" beyond
    // it) is not applied.
    t.rotation = toFloat(std::fmod(number(*v, "rotate", number(*v, "skY", 0)), 360.0));
    t.scaleX = toFloat(number(*v, "scX", 1));
    t.scaleY = toFloat(number(*v, "scY", 1));
    return t;
}

SkeletonData::Armature readArmature(const Value& a, float dataFrameRate, float scale) {
    SkeletonData::Armature arm;
    arm.name = text(a, "name");
    arm.frameRate = frameRate(a, dataFrameRate);

    if (const Value* bones = arrayMember(a, "bone")) {
        for (const Value& b : bones->GetArray()) {
            if (!b.IsObject()) continue;
            SkeletonData::Bone bone;
            bone.name = text(b, "name");
            if (bone.name.empty()) continue;
            // Parents come before their children; one that does not makes a
            // root, so the bone tree can never hold a cycle.
            bone.parent = arm.findBone(text(b, "parent"));
            bone.transform = readTransform(b, scale);
            arm.bones.push_back(std::move(bone));
        }
    }
    if (const Value* slots = arrayMember(a, "slot")) {
        for (const Value& s : slots->GetArray()) {
            if (!s.IsObject()) continue;
            SkeletonData::Slot slot;
            slot.name = text(s, "name");
            if (slot.name.empty()) continue;
            slot.parent = arm.findBone(text(s, "parent"));
            arm.slots.push_back(std::move(slot));
        }
    }
    if (const Value* anims = arrayMember(a, "animation")) {
        for (const Value& an : anims->GetArray()) {
            if (!an.IsObject()) continue;
            SkeletonData::Animation anim;
            anim.name = text(an, "name");
            if (anim.name.empty()) continue;
            anim.duration = std::clamp(number(an, "duration", 0), 0.0, 1e9);
            anim.playTimes = playTimes(an);
            arm.animations.push_back(std::move(anim));
        }
    }
    return arm;
}

} // namespace

std::optional<SkeletonData> SkeletalDataReader::readSkeleton(std::string_view json, float scale) {
    rapidjson::Document doc;
    if (!parse(doc, json)) return std::nullopt;
    if (!std::isfinite(scale)) scale = 1;

    SkeletonData data;
    data.name = text(doc, "name");
    data.frameRate = frameRate(doc, SkeletonData::DEFAULT_FRAME_RATE);
    if (const Value* arms = arrayMember(doc, "armature")) {
        for (const Value& a : arms->GetArray()) {
            if (!a.IsObject()) continue;
            SkeletonData::Armature arm = readArmature(a, data.frameRate, scale);
            if (!arm.name.empty()) data.armatures.push_back(std::move(arm));
        }
    }
    return data;
}

std::optional<TextureAtlasData> SkeletalDataReader::readTextureAtlas(std::string_view json) {
    rapidjson::Document doc;
    if (!parse(doc, json)) return std::nullopt;

    TextureAtlasData atlas;
    atlas.name = text(doc, "name");
    atlas.imagePath = text(doc, "imagePath");
    atlas.width = toFloat(number(doc, "width", 0));
    atlas.height = toFloat(number(doc, "height", 0));
    if (const Value* subs = arrayMember(doc, "SubTexture")) {
        for (const Value& s : subs->GetArray()) {
            if (!s.IsObject()) continue;
            TextureAtlasData::SubTexture sub;
            sub.name = text(s, "name");
            if (sub.name.empty()) continue;
            sub.x = toFloat(number(s, "x", 0));
            sub.y = toFloat(number(s, "y", 0));
            sub.width = toFloat(number(s, "width", 0));
            sub.height = toFloat(number(s, "height", 0));
            atlas.subTextures.push_back(std::move(sub));
        }
    }
    return atlas;
}

} // namespace engine::skeletal
