/*
 * Turns skeleton and atlas JSON into plain data structs and keeps nothing between calls. Small
 * helpers fetch one member each and supply a default, so the code that builds the structs rarely
 * has to branch on bad input. readArmature() goes through bones, slots, skin and animations in
 * that order, because the later parts look up names in the earlier ones and store the indices.
 * Numbers are bounded before they are narrowed, which keeps the casts to int and float in range.
 */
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
    // The length is passed along, so the view needs no terminating null. Text after the root value
    // counts as a parse error too.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    return !doc.HasParseError() && doc.IsObject();
}

// Returns nullptr for a value that is no object as well as for a missing key, so callers can chain
// lookups without checking the outer value first.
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
    // Built from the stored length, so a string with an escaped null character inside is not cut
    // short.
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
    // Zero passes through and means forever; a fraction is rounded down, so 2.7 gives 2 plays.
    const double d = number(obj, "playTimes", 1);
    if (d < 0) return 1;
    return static_cast<int>(std::min(std::floor(d), 2147483647.0));
}

float frameRate(const Value& obj, float fallback) {
    // Zero stands for a missing rate here, so a missing, zero or negative rate takes the fallback:
    // the file's rate for an armature, the default for the file.
    const double d = number(obj, "frameRate", 0);
    return d > 0 ? toFloat(d) : fallback;
}

SkeletonData::Transform readTransform(const Value& bone, float scale) {
    SkeletonData::Transform t;
    const Value* v = member(bone, "transform");
    if (!v || !v->IsObject()) return t;
    // Only positions take the scale; rotation and the scale factors do not depend on the unit of
    // length. The product may overflow to infinity, which toFloat() brings back to its bound.
    t.x = toFloat(number(*v, "x", 0) * scale);
    t.y = toFloat(number(*v, "y", 0) * scale);
    // "skY" turns the bone's y axis and with it the bone; skew ("skX" beyond
    // it) is not applied.
    t.rotation = toFloat(std::fmod(number(*v, "rotate", number(*v, "skY", 0)), 360.0));
    t.scaleX = toFloat(number(*v, "scX", 1));
    t.scaleY = toFloat(number(*v, "scY", 1));
    return t;
}

// A multiplier in percent ("aM": 50) as 0 to 1; 100 when absent.
float percent(const Value& obj, const char* key) {
    // Out of range values are clamped before the division: 150 gives 1 and -20 gives 0.
    return static_cast<float>(std::clamp(number(obj, key, 100), 0.0, 100.0) / 100.0);
}

SkeletonData::Color readColor(const Value* v) {
    SkeletonData::Color c;
    // Accepts nullptr, so callers can hand over the result of member() directly; without an object
    // each multiplier stays 1.
    if (!v || !v->IsObject()) return c;
    c.alpha = percent(*v, "aM");
    c.red = percent(*v, "rM");
    c.green = percent(*v, "gM");
    c.blue = percent(*v, "bM");
    return c;
}

// A display index: -1 for none, else a whole number below a bound no real
// slot reaches.
int displayIndex(const Value& obj, const char* key) {
    const double d = number(obj, key, 0);
    if (d < 0) return -1;
    // The bound also lets a display key hold the index as a float without rounding, since floats
    // are exact for whole numbers up to 2^24.
    return static_cast<int>(std::min(std::floor(d), 1e6));
}

// The keys of one timeline ("translateFrame": [...]); each key lasts its
// "duration" in frames (1 when absent) and tweens when it has a numeric
// "tweenEasing".
template <class Fill>
SkeletonData::Timeline readTimeline(const Value& track, const char* key, Fill fill) {
    SkeletonData::Timeline timeline;
    const Value* frames = arrayMember(track, key);
    if (!frames) return timeline;
    double position = 0;
    for (const Value& f : frames->GetArray()) {
        // A skipped entry adds no duration, so the keys after it are not pushed back.
        if (!f.IsObject()) continue;
        SkeletonData::Key k;
        k.position = position;
        if (const Value* easing = member(f, "tweenEasing"); easing && easing->IsNumber() && std::isfinite(easing->GetDouble())) {
            k.tween = true;
            // Limited to the range Key::easing defines, so 5 becomes 2.
            k.easing = static_cast<float>(std::clamp(easing->GetDouble(), -1.0, 2.0));
        }
        // Runs after the tween fields are set, so that a fill function can override them, as the
        // one for display keys does.
        fill(f, k);
        // A duration is never negative, so positions never decrease: durations 5, 0 and 3 place
        // their keys at 0, 5 and 5.
        position = std::min(position + std::clamp(number(f, "duration", 1), 0.0, 1e9), 1e12);
        timeline.push_back(k);
    }
    return timeline;
}

// The first skin's images of each slot; other kinds of display keep their
// place in the list without a name, so they show nothing.
void readSkin(const Value& a, SkeletonData::Armature& arm, float scale) {
    const Value* skins = arrayMember(a, "skin");
    if (!skins || skins->Empty()) return;
    // The first skin needs no type check here, because arrayMember() gives nullptr for anything
    // that is no object.
    const Value* slots = arrayMember((*skins)[0], "slot");
    if (!slots) return;
    for (const Value& s : slots->GetArray()) {
        // An unknown slot name gives -1, which must be ruled out before the index reaches
        // arm.slots below.
        const int index = s.IsObject() ? arm.findSlot(text(s, "name")) : -1;
        const Value* displays = index >= 0 ? arrayMember(s, "display") : nullptr;
        if (!displays) continue;
        SkeletonData::Slot& slot = arm.slots[static_cast<std::size_t>(index)];
        // When a skin lists the same slot twice, the later list replaces the earlier one instead
        // of extending it.
        slot.displays.clear();
        for (const Value& d : displays->GetArray()) {
            SkeletonData::Display display;
            // A missing type counts as an image. An entry that is no object still takes a place,
            // so display indices stay aligned: after a mesh at 0, the image behind it remains
            // number 1.
            const std::string type = d.IsObject() ? text(d, "type") : std::string("none");
            if (type.empty() || type == "image") {
                display.name = text(d, "name");
                display.transform = readTransform(d, scale);
            }
            slot.displays.push_back(std::move(display));
        }
    }
}

void readTimelines(const Value& an, const SkeletonData::Armature& arm, SkeletonData::Animation& anim, float scale) {
    if (const Value* bones = arrayMember(an, "bone")) {
        for (const Value& b : bones->GetArray()) {
            SkeletonData::BoneTimeline t;
            // The name is resolved once to an index into arm.bones; a timeline for an unknown bone
            // is dropped, so stored indices are always valid for this armature.
            t.bone = b.IsObject() ? arm.findBone(text(b, "name")) : -1;
            if (t.bone < 0) continue;
            t.translate = readTimeline(b, "translateFrame", [scale](const Value& f, SkeletonData::Key& k) {
                k.value[0] = toFloat(number(f, "x", 0) * scale);
                k.value[1] = toFloat(number(f, "y", 0) * scale);
            });
            t.rotate = readTimeline(b, "rotateFrame", [](const Value& f, SkeletonData::Key& k) {
                // Not reduced to a single turn, unlike a setup rotation: a key of 720 stays two
                // full turns away from a key of 0.
                k.value[0] = toFloat(number(f, "rotate", 0));
            });
            t.scale = readTimeline(b, "scaleFrame", [](const Value& f, SkeletonData::Key& k) {
                // Missing factors are 1 because the pose scale multiplies the setup scale; a 0
                // would flatten the bone.
                k.value[0] = toFloat(number(f, "x", 1));
                k.value[1] = toFloat(number(f, "y", 1));
            });
            anim.bones.push_back(std::move(t));
        }
    }
    if (const Value* slots = arrayMember(an, "slot")) {
        for (const Value& s : slots->GetArray()) {
            SkeletonData::SlotTimeline t;
            t.slot = s.IsObject() ? arm.findSlot(text(s, "name")) : -1;
            if (t.slot < 0) continue;
            t.color = readTimeline(s, "colorFrame", [](const Value& f, SkeletonData::Key& k) {
                // A key without a "value" object gives full multipliers, as readColor() takes
                // nullptr.
                const SkeletonData::Color c = readColor(member(f, "value"));
                k.value[0] = c.alpha;
                k.value[1] = c.red;
                k.value[2] = c.green;
                k.value[3] = c.blue;
            });
            t.display = readTimeline(s, "displayFrame", [](const Value& f, SkeletonData::Key& k) {
                k.tween = false;  // an index does not tween
                k.value[0] = static_cast<float>(displayIndex(f, "value"));
            });
            anim.slots.push_back(std::move(t));
        }
    }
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
            // Added only after its parent was looked up, so a bone that names itself as its parent
            // cannot find itself.
            arm.bones.push_back(std::move(bone));
        }
    }
    if (const Value* slots = arrayMember(a, "slot")) {
        for (const Value& s : slots->GetArray()) {
            if (!s.IsObject()) continue;
            SkeletonData::Slot slot;
            slot.name = text(s, "name");
            if (slot.name.empty()) continue;
            // An unknown parent gives -1 and the slot is kept, without a bone to follow.
            slot.parent = arm.findBone(text(s, "parent"));
            slot.displayIndex = displayIndex(s, "displayIndex");
            slot.color = readColor(member(s, "color"));
            arm.slots.push_back(std::move(slot));
        }
    }
    // Needs the finished slot list, since it finds slots by name and fills their displays in
    // place.
    readSkin(a, arm, scale);
    if (const Value* anims = arrayMember(a, "animation")) {
        for (const Value& an : anims->GetArray()) {
            if (!an.IsObject()) continue;
            SkeletonData::Animation anim;
            anim.name = text(an, "name");
            if (anim.name.empty()) continue;
            // Counted in frames, not seconds; a negative length becomes 0.
            anim.duration = std::clamp(number(an, "duration", 0), 0.0, 1e9);
            anim.playTimes = playTimes(an);
            // Bones and slots are complete by now, so the indices stored in the timelines stay
            // correct.
            readTimelines(an, arm, anim, scale);
            arm.animations.push_back(std::move(anim));
        }
    }
    return arm;
}

} // namespace

std::optional<SkeletonData> SkeletalDataReader::readSkeleton(std::string_view json, float scale) {
    rapidjson::Document doc;
    if (!parse(doc, json)) return std::nullopt;
    // A non-finite scale times a coordinate of 0 would be NaN, which the clamp in toFloat() does
    // not remove.
    if (!std::isfinite(scale)) scale = 1;

    SkeletonData data;
    data.name = text(doc, "name");
    // Set before the armatures are read, because each of them falls back to this rate.
    data.frameRate = frameRate(doc, SkeletonData::DEFAULT_FRAME_RATE);
    if (const Value* arms = arrayMember(doc, "armature")) {
        for (const Value& a : arms->GetArray()) {
            if (!a.IsObject()) continue;
            SkeletonData::Armature arm = readArmature(a, data.frameRate, scale);
            if (!arm.name.empty()) data.armatures.push_back(std::move(arm));
        }
    }
    // Strings were copied out by text(), so the result refers neither to the document nor to the
    // caller's buffer.
    return data;
}

// Takes no scale, so positions and sizes stay in the units of the atlas file.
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
            // Missing frame members become 0 and cannot be told apart from zeros written in the
            // file.
            sub.frameX = toFloat(number(s, "frameX", 0));
            sub.frameY = toFloat(number(s, "frameY", 0));
            sub.frameWidth = toFloat(number(s, "frameWidth", 0));
            sub.frameHeight = toFloat(number(s, "frameHeight", 0));
            atlas.subTextures.push_back(std::move(sub));
        }
    }
    return atlas;
}

} // namespace engine::skeletal
