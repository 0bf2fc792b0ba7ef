/*
 * Generates DragonBones skeletons, atlases and sprite sheets from tables written in code. Each
 * builder function returns an Arm that holds its pictures, bones, slots and clips; generate
 * collects them, and write draws the pictures, packs them and saves the files. Names tie the
 * tables together: a slot names a bone and a part, and a track names a bone or a slot. Nothing
 * here checks those names, so a renamed bone or part must be changed in every table that uses it.
 * Coordinates have y pointing down, so negative y is up.
 */
#include "tools/arttool/Armatures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Json.h"
#include "tools/arttool/Motifs.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/SheetPacker.h"
#include "tools/arttool/Symbols.h"
#include "tools/arttool/TileThemes.h"

namespace art {

namespace {

// Key frames and durations count in this unit: a clip of 12 frames lasts 0.5 s. Changing it alters
// the speed of every clip.
constexpr int kFrameRate = 24;

// One picture of the sheet. The name becomes the atlas region that slots refer to, and `draw` runs
// later, in write, on a canvas of w x h.
struct Part {
    std::string name;
    int w, h;
    std::function<void(Canvas&)> draw;
};
// The rest pose, relative to the parent bone. Parents are listed before their children, and an
// empty parent marks the root.
struct Bone {
    std::string name, parent;
    float x = 0, y = 0, rotate = 0, scale = 1;
};
// The order of slots is the drawing order: a later slot covers an earlier one.
struct Slot {
    std::string name, bone, part;  // part "" for an empty slot the game fills
};
// A key of a timeline: at `frame`, values a and b (x/y, degrees, scale x/y or alpha %).
struct Key {
    int frame;
    // Tracks of one value (degrees, alpha) leave b out. A scale key must give both, because the
    // default of 0 would flatten the picture's height to nothing.
    float a, b = 0;
};
// Values are changes to the rest pose, not absolute positions. A bone resting at (20, 54) with a
// translate key of (0, 16) stands at (20, 70). Lists left empty are not written.
struct BoneTrack {
    std::string bone;
    std::vector<Key> translate, rotate, scale;
};
// Alpha is a percentage, with 100 as fully opaque.
struct SlotTrack {
    std::string slot;
    std::vector<Key> alpha;
};
struct Anim {
    std::string name;
    int duration;   // frames
    int playTimes;  // 0: loops until told otherwise
    std::vector<BoneTrack> bones;
    std::vector<SlotTrack> slots;
};
// The name serves as armature name and as the stem of the output files, so it must be unique. The
// first clip becomes the default action.
struct Arm {
    std::string name;
    std::vector<Part> parts;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Anim> anims;
};

using Frames = std::vector<Key>;

// ---- document writing --------------------------------------------------------

using Alloc = Json::Alloc;
using Value = rapidjson::Value;

// Turns keys at absolute frames into the format's runs, where each frame object stores how long it
// lasts. Keys at 0, 5, 7 and 12 in a clip of 12 become durations 5, 2, 5 and 0. `fill` adds the
// values that differ between kinds of track. No keys give an empty array.
template <typename Fill>
Value frames(const std::vector<Key>& keys, int duration, Alloc& a, Fill fill) {
    Value arr(rapidjson::kArrayType);
    std::vector<Key> k = keys;
    // The differences taken below need rising frames. Keys that share a frame have no guaranteed
    // order among themselves.
    std::sort(k.begin(), k.end(), [](const Key& x, const Key& y) { return x.frame < y.frame; });
    // Runs are laid end to end from frame 0, so a late first key would otherwise start too early.
    // Keys at 20 and 32 in a clip of 60 gain a copy of the first at 0 and give durations 20, 12
    // and 28.
    if (!k.empty() && k.front().frame > 0) k.insert(k.begin(), Key{0, k.front().a, k.front().b});
    for (std::size_t i = 0; i < k.size(); ++i) {
        Value f(rapidjson::kObjectType);
        const int next = i + 1 < k.size() ? k[i + 1].frame : duration;
        // The last key holds until the clip ends; the clamp keeps a key beyond the end from giving
        // a negative duration.
        Json::set(f, "duration", std::max(0, next - k[i].frame), a);
        // An easing of 0 is a linear tween to the next key. The last key has nothing to tween to.
        if (i + 1 < k.size()) Json::set(f, "tweenEasing", 0, a);
        fill(f, k[i]);
        arr.PushBack(f, a);
    }
    return arr;
}

// Builds the whole document with one allocator. RapidJSON moves a value when it is inserted and
// leaves the source null, so each child has to be complete before it is attached to its parent;
// keep that order when adding fields.
std::string skeleton(const Arm& arm) {
    rapidjson::Document d(rapidjson::kObjectType);
    auto& a = d.GetAllocator();
    Json::set(d, "frameRate", kFrameRate, a);
    Json::set(d, "name", arm.name, a);
    Json::set(d, "version", "5.5", a);
    Json::set(d, "compatibleVersion", "5.5", a);
    Value list(rapidjson::kArrayType);
    Value ar(rapidjson::kObjectType);
    Json::set(ar, "type", "Armature", a);
    Json::set(ar, "frameRate", kFrameRate, a);
    Json::set(ar, "name", arm.name, a);
    Value bones(rapidjson::kArrayType);
    for (const Bone& b : arm.bones) {
        Value v(rapidjson::kObjectType);
        Json::set(v, "name", b.name, a);
        if (!b.parent.empty()) Json::set(v, "parent", b.parent, a);
        Value t(rapidjson::kObjectType);
        // Transform members equal to the format's defaults are left out, and a bone with none left
        // gets no transform at all.
        if (b.x != 0) Json::set(t, "x", static_cast<double>(b.x), a);
        if (b.y != 0) Json::set(t, "y", static_cast<double>(b.y), a);
        // Equal skew on both axes is a plain rotation; different values would shear the picture.
        if (b.rotate != 0) {
            Json::set(t, "skX", static_cast<double>(b.rotate), a);
            Json::set(t, "skY", static_cast<double>(b.rotate), a);
        }
        if (b.scale != 1) {
            Json::set(t, "scX", static_cast<double>(b.scale), a);
            Json::set(t, "scY", static_cast<double>(b.scale), a);
        }
        if (t.MemberCount() > 0) Json::set(v, "transform", std::move(t), a);
        bones.PushBack(v, a);
    }
    Json::set(ar, "bone", std::move(bones), a);
    Value slots(rapidjson::kArrayType), skinSlots(rapidjson::kArrayType);
    for (const Slot& s : arm.slots) {
        Value v(rapidjson::kObjectType);
        Json::set(v, "name", s.name, a);
        Json::set(v, "parent", s.bone, a);
        // An index of -1 shows nothing. Such a slot exists only by name and place in the drawing
        // order, and the loop goes on without giving it a skin entry.
        if (s.part.empty()) Json::set(v, "displayIndex", -1, a);
        slots.PushBack(v, a);
        if (s.part.empty()) continue;
        Value ss(rapidjson::kObjectType);
        Json::set(ss, "name", s.name, a);
        Value disp(rapidjson::kArrayType), img(rapidjson::kObjectType);
        Json::set(img, "name", s.part, a);
        disp.PushBack(img, a);
        Json::set(ss, "display", std::move(disp), a);
        skinSlots.PushBack(ss, a);
    }
    Json::set(ar, "slot", std::move(slots), a);
    Value skins(rapidjson::kArrayType), skin(rapidjson::kObjectType);
    Json::set(skin, "name", "", a);
    Json::set(skin, "slot", std::move(skinSlots), a);
    skins.PushBack(skin, a);
    Json::set(ar, "skin", std::move(skins), a);
    Value anims(rapidjson::kArrayType);
    for (const Anim& an : arm.anims) {
        Value v(rapidjson::kObjectType);
        Json::set(v, "name", an.name, a);
        Json::set(v, "duration", an.duration, a);
        Json::set(v, "playTimes", an.playTimes, a);
        Value bt(rapidjson::kArrayType);
        for (const BoneTrack& t : an.bones) {
            Value tv(rapidjson::kObjectType);
            Json::set(tv, "name", t.bone, a);
            if (!t.translate.empty()) {
                Json::set(tv, "translateFrame", frames(t.translate, an.duration, a, [&](Value& f, const Key& k) {
                              // Zero is the default offset, so a key of (0, 0) carries only its
                              // timing.
                              if (k.a != 0) Json::set(f, "x", static_cast<double>(k.a), a);
                              if (k.b != 0) Json::set(f, "y", static_cast<double>(k.b), a);
                          }), a);
            }
            if (!t.rotate.empty()) {
                Json::set(tv, "rotateFrame", frames(t.rotate, an.duration, a, [&](Value& f, const Key& k) {
                              if (k.a != 0) Json::set(f, "rotate", static_cast<double>(k.a), a);
                          }), a);
            }
            if (!t.scale.empty()) {
                Json::set(tv, "scaleFrame", frames(t.scale, an.duration, a, [&](Value& f, const Key& k) {
                              // The default scale is 1, not 0. A key that shrinks a bone to
                              // nothing must therefore be written out, while 1 is omitted.
                              if (k.a != 1) Json::set(f, "x", static_cast<double>(k.a), a);
                              if (k.b != 1) Json::set(f, "y", static_cast<double>(k.b), a);
                          }), a);
            }
            bt.PushBack(tv, a);
        }
        if (!bt.Empty()) Json::set(v, "bone", std::move(bt), a);
        Value st(rapidjson::kArrayType);
        for (const SlotTrack& t : an.slots) {
            Value tv(rapidjson::kObjectType);
            Json::set(tv, "name", t.slot, a);
            Json::set(tv, "colorFrame", frames(t.alpha, an.duration, a, [&](Value& f, const Key& k) {
                          // Full opacity is the default and is written as a frame without a value;
                          // a key of 40 writes aM 40. The cast drops any fraction.
                          if (k.a < 100) {
                              Value c(rapidjson::kObjectType);
                              Json::set(c, "aM", static_cast<int>(k.a), a);
                              Json::set(f, "value", std::move(c), a);
                          }
                      }), a);
            st.PushBack(tv, a);
        }
        if (!st.Empty()) Json::set(v, "slot", std::move(st), a);
        anims.PushBack(v, a);
    }
    Json::set(ar, "animation", std::move(anims), a);
    // The first clip in the list starts by default, so the order of `anims` matters: StarBomb
    // opens with "show".
    if (!arm.anims.empty()) {
        Value acts(rapidjson::kArrayType), act(rapidjson::kObjectType);
        Json::set(act, "gotoAndPlay", arm.anims.front().name, a);
        acts.PushBack(act, a);
        Json::set(ar, "defaultActions", std::move(acts), a);
    }
    list.PushBack(ar, a);
    Json::set(d, "armature", std::move(list), a);
    return Json::text(d);
}

// Writes the region table for the sheet. Regions keep the part names, which is how the skeleton's
// displays find their pictures.
std::string atlas(const std::string& name, const std::string& image, int w, int h, const std::vector<SheetPacker::Placed>& placed) {
    rapidjson::Document d(rapidjson::kObjectType);
    auto& a = d.GetAllocator();
    Json::set(d, "name", name, a);
    Json::set(d, "imagePath", image, a);
    Json::set(d, "width", w, a);
    Json::set(d, "height", h, a);
    Value subs(rapidjson::kArrayType);
    for (const SheetPacker::Placed& p : placed) {
        Value s(rapidjson::kObjectType);
        Json::set(s, "name", p.name, a);
        Json::set(s, "x", p.x, a);
        Json::set(s, "y", p.y, a);
        Json::set(s, "width", p.w, a);
        Json::set(s, "height", p.h, a);
        subs.PushBack(s, a);
    }
    Json::set(d, "SubTexture", std::move(subs), a);
    return Json::text(d);
}

// Draws every part on its own canvas, then packs them together. The skeleton is written even when
// there is no sheet; the picture and atlas are not.
void write(Output& out, FontCache& fonts, const Arm& arm) {
    SheetPacker packer(512);
    for (const Part& p : arm.parts) {
        Canvas c(p.w, p.h, fonts);
        p.draw(c);
        packer.add(p.name, c);
    }
    std::vector<SheetPacker::Placed> placed;
    // Fills `placed` with the final rectangles, so it has to run before atlas is called.
    SDL_Surface* sheet = packer.pack(placed);
    const std::string base = "dragonbones/" + arm.name;
    // The atlas names the picture without the folder because both files are saved side by side,
    // while `base` includes it.
    const std::string image = arm.name + "_tex.png";
    if (sheet) {
        out.savePng(base + "_tex.png", sheet);
        out.writeText(base + "_tex.json", atlas(arm.name, image, sheet->w, sheet->h, placed));
        // The surface belongs to this function once packed, and its size is still read for the
        // atlas just above.
        SDL_FreeSurface(sheet);
    }
    out.writeText(base + "_ske.json", skeleton(arm));
}

// ---- the armatures -------------------------------------------------------------

Part glowPart(const std::string& name, int size, Rgba c) {
    // The radius is half the side, so the glow just reaches the picture's edges. Size and colour
    // are captured by value because the drawing happens after this function has returned.
    return {name, size, size, [size, c](Canvas& k) { k.glow({size / 2.0f, size / 2.0f}, size / 2.0f, c); }};
}

Part sparkPart() {
    return {"spark", 30, 30, [](Canvas& k) {
                k.glow({15, 15}, 15, Rgba(255, 250, 200, 160));
                k.fill(Mesh::star({15, 15}, 4, 14, 3), Rgba(255, 255, 240));
            }};
}

// A star with a flash behind it and four sparks. The sparks are alike apart from direction and
// angle, so one loop adds their bones, slots and tracks to both clips.
Arm starBomb() {
    Arm a{"StarBomb", {}, {{"root", ""}, {"burst", "root"}, {"star", "root"}}, {}, {}};
    a.parts = {{"star", 84, 84, [](Canvas& k) { Motifs::star(k, {42, 44}, 40, Motifs::kGold); }},
               {"burst", 160, 160, [](Canvas& k) {
                    k.glow({80, 80}, 80, Rgba(255, 240, 160, 200));
                    k.fill(Mesh::ring({80, 80}, 70, 62, 64), Rgba(255, 250, 220, 200));
                }},
               sparkPart()};
    // First in the list, so the flash lies behind the sparks added by the loop and the star added
    // after it.
    a.slots = {{"burst", "burst", "burst"}};
    // Unit steps up, right, down and left.
    const float dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Anim show{"show", 18, 1, {{"star", {}, {{0, -20}, {18, 0}}, {{0, 0, 0}, {6, 1.3f, 1.3f}, {12, 1, 1}}},
                              {"burst", {}, {}, {{0, 0.2f, 0.2f}, {10, 1.4f, 1.4f}}}},
              {{"burst", {{0, 100}, {10, 0}}}}};
    Anim die{"die", 14, 1, {{"star", {}, {}, {{0, 1, 1}, {4, 1.2f, 1.2f}, {14, 0, 0}}}, {"burst", {}, {}, {{0, 0.3f, 0.3f}, {14, 1.6f, 1.6f}}}},
             {{"burst", {{0, 100}, {14, 0}}}}};
    // Spark 1 rests at (10, 0), turned by 45 degrees. In "die" it travels a further 70 and ends at
    // (80, 0); in "show" it travels 50 and ends at (60, 0).
    for (int i = 0; i < 4; ++i) {
        const std::string n = "spark" + std::to_string(i);
        a.bones.push_back({n, "root", dirs[i][0] * 10, dirs[i][1] * 10, 45.0f * static_cast<float>(i)});
        a.slots.push_back({n, n, "spark"});
        die.bones.push_back({n, {{0, 0, 0}, {14, dirs[i][0] * 70, dirs[i][1] * 70}}, {}, {{0, 0.5f, 0.5f}, {6, 1.2f, 1.2f}, {14, 0.3f, 0.3f}}});
        die.slots.push_back({n, {{0, 100}, {14, 0}}});
        show.bones.push_back({n, {{0, 0, 0}, {18, dirs[i][0] * 50, dirs[i][1] * 50}}, {}, {}});
        // Hidden at first, fully visible at frame 4, then fading over the rest of the clip.
        show.slots.push_back({n, {{0, 0}, {4, 100}, {18, 0}}});
    }
    a.slots.push_back({"star", "star", "star"});
    // The clips are copied here, so tracks must be added before this line.
    a.anims = {show, die};
    return a;
}

Arm finger() {
    // A picture is centred on its bone by default. Canvas point (30, 6) of the 100 x 120 hand
    // therefore lands at (30 - 50 + 20, 6 - 60 + 54) = (0, 0), the armature's origin. Changing the
    // canvas size, that point or the bone offset means recomputing the others.
    Arm a{"Finger", {{"hand", 100, 120, [](Canvas& k) { Motifs::pointer(k, {30, 6}, 100); }}}, {{"root", ""}, {"hand", "root", 20, 54}}, {{"hand", "hand", "hand"}}, {}};
    // A tap: the finger goes down onto the point and back; it loops while shown.
    a.anims = {{"idle", 12, 0, {{"hand", {{0, 0, 0}, {5, 0, 16}, {7, 0, 16}, {12, 0, 0}}, {}, {{0, 1, 1}, {6, 0.9f, 0.9f}, {12, 1, 1}}}}, {}}};
    return a;
}

Part tilePart(const std::string& name, int theme, int face) {
    return {name, 90, 101, [theme, face](Canvas& k) { TileThemes::drawTile(k, {0, 0}, 0.7f, theme, face); }};
}

// One set of tiles, tray, hand and icons serves five clips. Each clip moves the shared bones from
// the same rest pose, so moving a bone shifts it in all of them and the tile offsets must be
// worked out again.
Arm tutorial() {
    Arm a{"Tutorial", {}, {}, {}, {}};
    a.parts = {tilePart("tile_a", 0, 4), tilePart("tile_b", 0, 6), tilePart("tile_c", 0, 11),
               {"tray", 380, 110, [](Canvas& k) {
                    k.fill(Mesh::roundRect(0, 0, 380, 110, 24), hex(0x5D3A1A));
                    k.fill(Mesh::roundRect(5, 5, 370, 100, 20), hex(0xC58B4E), hex(0x8D5A2B));
                }},
               {"hand", 100, 120, [](Canvas& k) { Motifs::pointer(k, {30, 6}, 100); }},
               {"undo", 90, 90, [](Canvas& k) {
                    k.fill(Mesh::disc({45, 45}, 42, 48), hex(0x1565C0));
                    k.fill(Mesh::disc({45, 45}, 38, 48), hex(0x64B5F6), hex(0x1E88E5));
                    Motifs::inked(k, Motifs::curvedArrow({45, 45}, 20, 10, 60, -160), Rgba(255, 255, 255), 2);
                }},
               {"refresh", 90, 90, [](Canvas& k) {
                    k.fill(Mesh::disc({45, 45}, 42, 48), hex(0x2E7D32));
                    k.fill(Mesh::disc({45, 45}, 38, 48), hex(0x9CCC65), hex(0x43A047));
                    Motifs::inked(k, Motifs::curvedArrow({45, 45}, 21, 8, -150, -20), Rgba(255, 255, 255), 2);
                    Motifs::inked(k, Motifs::curvedArrow({45, 45}, 21, 8, 30, 160), Rgba(255, 255, 255), 2);
                }},
               {"hint", 90, 90, [](Canvas& k) {
                    k.fill(Mesh::disc({45, 45}, 42, 48), hex(0xE65100));
                    k.fill(Mesh::disc({45, 45}, 38, 48), hex(0xFFB74D), hex(0xFB8C00));
                    Motifs::bulb(k, {45, 44}, 32);
                }}};
    // The tray's y of 130 is the target of the tile moves: tile0 rests at -60 and needs +190,
    // tile1 at -80 needs +210.
    a.bones = {{"root", ""}, {"tray", "root", 0, 130}, {"tile0", "root", -100, -60}, {"tile1", "root", 0, -80}, {"tile2", "root", 100, -60},
               {"icon", "root", 150, 60}, {"hand", "root", 60, 0}};
    // One slot per booster icon; each clip shows only its own.
    a.slots = {{"tray", "tray", "tray"}, {"tile0", "tile0", "tile_a"}, {"tile1", "tile1", "tile_b"}, {"tile2", "tile2", "tile_c"},
               {"undo", "icon", "undo"}, {"refresh", "icon", "refresh"}, {"hint", "icon", "hint"}, {"hand", "hand", "hand"}};
    // Makes one constant alpha key per icon: 100 for the one named by `shown`, 0 for the others.
    // The three icon slots share a bone, so a clip without these tracks would show them on top of
    // each other.
    auto onlyIcon = [](const std::string& shown) {
        std::vector<SlotTrack> t;
        for (const char* icon : {"undo", "refresh", "hint"}) t.push_back({icon, {{0, shown == icon ? 100.0f : 0.0f}}});
        return t;
    };
    // Taking tiles: the finger taps each tile and the tile drops into the tray.
    Anim opera{"opera", 72, 0, {}, onlyIcon("")};
    // Each tile starts to move on the frame where the hand begins to leave it: 14, 38 and 62. With
    // their offsets the tiles end at x -130, -30 and 70, evenly spaced in the tray at y 130. The
    // hand returns to its first key at frame 72, so the loop does not jump for it.
    opera.bones = {{"hand", {{0, 0, 40}, {10, -120, -20}, {14, -120, -10}, {34, -20, -40}, {38, -20, -30}, {58, 80, -20}, {62, 80, -10}, {72, 0, 40}}, {}, {}},
                   {"tile0", {{0, 0, 0}, {14, 0, 0}, {22, -30, 190}, {72, -30, 190}}, {}, {{14, 1, 1}, {22, 0.8f, 0.8f}}},
                   {"tile1", {{0, 0, 0}, {38, 0, 0}, {46, -30, 210}, {72, -30, 210}}, {}, {{38, 1, 1}, {46, 0.8f, 0.8f}}},
                   {"tile2", {{0, 0, 0}, {62, 0, 0}, {70, -30, 190}, {72, -30, 190}}, {}, {{62, 1, 1}, {70, 0.8f, 0.8f}}}};
    // The boosters: the finger taps the icon, then the tiles move as the booster says.
    auto booster = [&](const std::string& name, std::vector<BoneTrack> tiles) {
        // The shared half of a booster clip. The hand reaches the icon at frame 12 and the icon is
        // squeezed at 14, so the tile tracks passed in start to move at frame 20 or later. Slots
        // are left empty for the caller to fill.
        Anim an{name, 60, 0, {}, {}};
        an.bones = {{"hand", {{0, 120, 120}, {12, 100, 70}, {16, 100, 80}, {30, 100, 80}, {60, 120, 120}}, {}, {}},
                    {"icon", {}, {}, {{0, 1, 1}, {14, 0.85f, 0.85f}, {20, 1.1f, 1.1f}, {26, 1, 1}}}};
        an.bones.insert(an.bones.end(), tiles.begin(), tiles.end());
        return an;
    };
    // The tiles leave at frames 20, 24 and 28, each taking 12 frames to reach the tray. They keep
    // their x, so they arrive at -100, 0 and 100.
    Anim hint = booster("hint", {{"tile0", {{0, 0, 0}, {20, 0, 0}, {32, 0, 190}, {60, 0, 190}}, {}, {{20, 1, 1}, {32, 0.8f, 0.8f}}},
                                 {"tile1", {{0, 0, 0}, {24, 0, 0}, {36, 0, 210}, {60, 0, 210}}, {}, {{24, 1, 1}, {36, 0.8f, 0.8f}}},
                                 {"tile2", {{0, 0, 0}, {28, 0, 0}, {40, 0, 190}, {60, 0, 190}}, {}, {{28, 1, 1}, {40, 0.8f, 0.8f}}}});
    // tile0 goes from x -100 to 100 and tile2 the other way, so they swap places while tile1 spins
    // where it is. A full turn of 360 degrees ends upright. The rotation keys begin at 20, and
    // frames holds their first value until then.
    Anim refresh = booster("refresh", {{"tile0", {{0, 0, 0}, {20, 0, 0}, {32, 200, 0}, {60, 200, 0}}, {{20, 0}, {32, 360}}, {}},
                                       {"tile2", {{0, 0, 0}, {20, 0, 0}, {32, -200, 0}, {60, -200, 0}}, {{20, 0}, {32, -360}}, {}},
                                       {"tile1", {}, {{20, 0}, {32, 360}}, {}}});
    // The reverse of a pick: tile1 starts in the tray at -80 + 210 = 130, at the reduced size, and
    // is back at rest by frame 34. The other tiles have no track and stay put.
    Anim undo = booster("undo", {{"tile1", {{0, 0, 210}, {20, 0, 210}, {34, 0, 0}, {60, 0, 0}}, {}, {{0, 0.8f, 0.8f}, {20, 0.8f, 0.8f}, {34, 1, 1}}}});
    // Has to follow the booster calls, which leave the slot tracks empty.
    hint.slots = onlyIcon("hint");
    refresh.slots = onlyIcon("refresh");
    undo.slots = onlyIcon("undo");
    // The challenge: the board rises a row, and the finger picks a tile.
    Anim challenge{"challenge", 72, 0, {}, onlyIcon("")};
    // All three tiles start 60 below their rest positions and arrive together at frame 24. Only
    // tile1 moves on, from frame 40, after the hand has reached its lowest offset at 30.
    challenge.bones = {{"tile0", {{0, 0, 60}, {24, 0, 0}, {72, 0, 0}}, {}, {}},
                       {"tile1", {{0, 0, 60}, {24, 0, 0}, {40, 0, 0}, {52, 0, 200}, {72, 0, 200}}, {}, {{40, 1, 1}, {52, 0.8f, 0.8f}}},
                       {"tile2", {{0, 0, 60}, {24, 0, 0}, {72, 0, 0}}, {}, {}},
                       {"hand", {{0, 60, 60}, {30, 0, -40}, {36, 0, -30}, {72, 60, 60}}, {}, {}}};
    // "opera" comes first and so is the default action.
    a.anims = {opera, hint, refresh, undo, challenge};
    return a;
}

// A reward box: the body, its lid and a light behind; "light" is also the
// slot the box's sparkles are put on.
Arm box(const std::string& name, Rgba body, Rgba band) {
    // One shape in several colour schemes: the callers choose only the name and the two colours.
    // Clip names are the same for each box.
    Arm a{name, {}, {}, {}, {}};
    a.parts = {{"body", 200, 130, [body, band](Canvas& k) {
                    Motifs::inked(k, Mesh::roundRect(8, 8, 184, 114, 14), body, 4);
                    k.fill(Mesh::rect(8, 20, 184, 12), band);
                    k.fill(Mesh::rect(36, 8, 18, 114) + Mesh::rect(146, 8, 18, 114), band);
                    Motifs::inked(k, Mesh::roundRect(84, 10, 32, 40, 6), band, 3);
                }},
               {"lid", 216, 84, [body, band](Canvas& k) {
                    Motifs::inked(k, Mesh::roundRect(8, 8, 200, 68, 24), body.shade(0.1f), 4);
                    k.fill(Mesh::rect(38, 8, 18, 68) + Mesh::rect(160, 8, 18, 68), band);
                }},
               glowPart("light", 240, Rgba(255, 240, 170, 230))};
    // The lid hangs from the box, so it follows when the box drops or shakes. The light hangs from
    // the root and stays where it is. The lid's picture spans y -124 to -40 and the body's starts
    // at -65, so they overlap and leave no gap when closed.
    a.bones = {{"root", ""}, {"light", "root", 0, -40}, {"box", "root"}, {"lid", "box", 0, -82}};
    a.slots = {{"light", "light", "light"}, {"box", "box", "body"}, {"lid", "lid", "lid"}};
    // The light has an alpha track in every clip, because without one it would show at full
    // strength. In "fall" the box drops 700 in 8 frames, is squashed to 1.15 x 0.85 at frame 9 and
    // recovers by 12. In "open" the lid flies off and fades only from frame 10.
    a.anims = {
        {"idle", 24, 0, {{"box", {{0, 0, 0}, {12, 0, -6}, {24, 0, 0}}, {}, {}}}, {{"light", {{0, 0}}}}},
        {"complete", 24, 0, {{"box", {}, {{0, 0}, {4, -6}, {8, 6}, {12, 0}, {24, 0}}, {}}, {"light", {}, {}, {{0, 0.8f, 0.8f}, {12, 1.1f, 1.1f}, {24, 0.8f, 0.8f}}}},
         {{"light", {{0, 30}, {12, 100}, {24, 30}}}}},
        {"opened", 12, 1, {{"lid", {{0, 0, 0}, {12, 30, -60}}, {{0, 0}, {12, 25}}, {}}}, {{"light", {{0, 0}, {12, 40}}}}},
        {"fall", 12, 1, {{"box", {{0, 0, -700}, {8, 0, 0}, {12, 0, 0}}, {}, {{0, 1, 1}, {8, 1, 1}, {9, 1.15f, 0.85f}, {12, 1, 1}}}}, {{"light", {{0, 0}}}}},
        {"open", 18, 1, {{"lid", {{0, 0, 0}, {8, 40, -160}, {18, 60, -200}}, {{0, 0}, {8, 35}, {18, 50}}, {}},
                         {"light", {}, {}, {{0, 0.5f, 0.5f}, {10, 1.5f, 1.5f}, {18, 1.3f, 1.3f}}}},
         {{"lid", {{0, 100}, {10, 100}, {18, 0}}}, {"light", {{0, 0}, {10, 100}}}}},
    };
    return a;
}

// Rays, a trophy and three stars, with clips to enter, stay and leave. The star tracks are added
// by a loop that delays each star a little more than the one before.
Arm win() {
    Arm a{"Win", {}, {}, {}, {}};
    a.parts = {{"rays", 420, 420, [](Canvas& k) {
                    // Twelve wedges, 30 degrees apart and 12 degrees wide, leave gaps of 18
                    // degrees. The factor 0.01745 converts degrees to radians. Alpha falls from
                    // 140 at the centre to 0 at a radius of 210.
                    for (int i = 0; i < 12; ++i) {
                        const float d = 30.0f * static_cast<float>(i);
                        k.fill(Mesh::triangle({210, 210}, {210 + 210 * std::cos((d - 6) * 0.01745f), 210 + 210 * std::sin((d - 6) * 0.01745f)},
                                              {210 + 210 * std::cos((d + 6) * 0.01745f), 210 + 210 * std::sin((d + 6) * 0.01745f)}),
                               [](Pt p) { return Rgba(255, 240, 180, static_cast<int>(140 * (1 - std::hypot(p.x - 210, p.y - 210) / 210))); });
                    }
                }},
               {"trophy", 200, 200, [](Canvas& k) { Motifs::trophy(k, {100, 100}, 92, Motifs::kGold); }},
               {"star", 84, 84, [](Canvas& k) { Motifs::star(k, {42, 44}, 40, Motifs::kGold); }}};
    a.bones = {{"root", ""}, {"rays", "root"}, {"trophy", "root"}, {"star0", "root", -150, -90}, {"star1", "root", 0, -170}, {"star2", "root", 150, -90}};
    a.slots = {{"rays", "rays", "rays"}, {"trophy", "trophy", "trophy"}, {"star0", "star0", "star"}, {"star1", "star1", "star"}, {"star2", "star2", "star"}};
    Anim show{"show", 20, 1, {{"trophy", {}, {}, {{0, 0, 0}, {8, 1.2f, 1.2f}, {12, 1, 1}}}, {"rays", {}, {}, {{0, 0.3f, 0.3f}, {12, 1, 1}}}},
              {{"rays", {{0, 0}, {12, 100}}}}};
    // The rays turn by 30 degrees, exactly their spacing, so the end of the loop looks the same as
    // its start.
    Anim idle{"idle", 24, 0, {{"rays", {}, {{0, 0}, {24, 30}}, {}}}, {}};
    Anim hide{"hide", 12, 1, {{"root", {}, {}, {{0, 1, 1}, {12, 0.2f, 0.2f}}}}, {}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "star" + std::to_string(i);
        // star0 starts growing at frame 8, peaks at 12 and settles at 16; star1 does so at 12, 16
        // and 20. The min keeps the settling key inside the 20-frame clip.
        const int at = 8 + 4 * i;
        show.bones.push_back({n, {}, {}, {{0, 0, 0}, {at, 0, 0}, {at + 4, 1.3f, 1.3f}, {std::min(20, at + 8), 1, 1}}});
        // The pulses peak in turn at frames 6, 10 and 14, and all end at normal size for the loop.
        idle.bones.push_back({n, {}, {}, {{0, 1, 1}, {6 + 4 * i, 1.15f, 1.15f}, {12 + 4 * i, 1, 1}}});
    }
    // The root shrinks only to 0.2, so the fade is what removes the picture. Alpha belongs to
    // slots and is not inherited through bones, hence a track for each slot.
    for (const char* s : {"rays", "trophy", "star0", "star1", "star2"}) hide.slots.push_back({s, {{0, 100}, {12, 0}}});
    a.anims = {show, idle, hide};
    return a;
}

// Two slots use the same paw picture, tilted 15 degrees in opposite directions.
Arm catFeet() {
    Arm a{"CatFeet", {{"paw", 48, 48, [](Canvas& k) { Motifs::paw(k, {24, 26}, 20, Rgba(255, 255, 255, 230)); }}},
          {{"root", ""}, {"paw0", "root", -14, 10, -15}, {"paw1", "root", 16, -12, 15}},
          {{"paw0", "paw0", "paw"}, {"paw1", "paw1", "paw"}}, {}};
    // The second paw stays at scale 0 until frame 3 and is full size at 7, so the steps follow one
    // another. Both have faded out by frame 12, when the single play ends.
    a.anims = {{"idle", 12, 1, {{"paw0", {}, {}, {{0, 0.6f, 0.6f}, {4, 1, 1}}}, {"paw1", {}, {}, {{0, 0, 0}, {3, 0, 0}, {7, 1, 1}}}},
                {{"paw0", {{0, 100}, {6, 100}, {12, 0}}}, {"paw1", {{0, 0}, {3, 100}, {8, 100}, {12, 0}}}}}};
    return a;
}

Arm bee() {
    Arm a{"Bee", {}, {}, {}, {}};
    a.parts = {{"body", 120, 90, [](Canvas& k) {
                    const Mesh b = Mesh::ellipse({60, 45}, 50, 36, 48);
                    Motifs::inked(k, b, hex(0xFFCA28), 3);
                    k.fill(Mesh::rect(40, 12, 12, 66) + Mesh::rect(66, 10, 12, 70), hex(0x3E2723));
                    k.fill(Mesh::disc({92, 38}, 6, 16), hex(0x3E2723));
                }},
               {"wing", 70, 50, [](Canvas& k) { k.fill(Mesh::ellipse({35, 25}, 32, 21, 40), Rgba(230, 245, 255, 200)); }},
               {"basket", 90, 60, [](Canvas& k) {
                    Motifs::inked(k, Mesh::fan(Mesh::circlePoints({45, 14}, 40, 0, 180, 24), {45, 24}), hex(0xA1887F), 3);
                }}};
    // Wings and basket are children of the body, so they follow its bobbing and tilting without
    // tracks for that.
    a.bones = {{"root", ""}, {"body", "root"}, {"wing_l", "body", -10, -40, -20}, {"wing_r", "body", 14, -42, 20}, {"basket", "body", 0, 50}};
    // "basket_back" has no picture of its own. It sits just before the basket in the drawing
    // order, so whatever is put there appears behind the basket's front.
    a.slots = {{"wing_l", "wing_l", "wing"}, {"basket_back", "basket", ""}, {"basket", "basket", "basket"}, {"body", "body", "body"},
               {"wing_r", "wing_r", "wing"}};
    // Builds mirrored keys for both wings, alternating between two angles every `period` frames.
    // flap(3, 12) puts keys at 0, 3, 6, 9 and 12, with the left wing at -20, 15, -20, 15, -20. The
    // length must be an even number of periods for the wings to end as they began.
    auto flap = [](int period, int length) {
        std::vector<Key> l, r;
        for (int f = 0; f <= length; f += period) {
            const bool up = (f / period) % 2 == 0;
            l.push_back({f, up ? -20.0f : 15.0f});
            r.push_back({f, up ? 20.0f : -15.0f});
        }
        return std::make_pair(l, r);
    };
    const auto slow = flap(3, 12), fast = flap(2, 16);
    a.anims = {{"idle", 12, 0, {{"wing_l", {}, slow.first, {}}, {"wing_r", {}, slow.second, {}}, {"body", {{0, 0, 0}, {6, 0, -6}, {12, 0, 0}}, {}, {}}}, {}},
               {"fly", 16, 1, {{"wing_l", {}, fast.first, {}}, {"wing_r", {}, fast.second, {}}, {"body", {}, {{0, 0}, {8, -12}, {16, 0}}, {}}}, {}},
               {"shoot", 12, 1, {{"body", {{0, 0, 0}, {3, -14, 4}, {12, 0, 0}}, {}, {{0, 1, 1}, {3, 1.1f, 0.9f}, {12, 1, 1}}}}, {}}};
    return a;
}

// Head and tail hang from the body and move with it; the bubble hangs from the root and keeps its
// place. The bubble has no alpha track in these clips, so they leave it visible.
Arm cat() {
    Arm a{"Cat", {}, {}, {}, {}};
    const Rgba fur = hex(0xFFA24C);
    a.parts = {{"body", 150, 130, [fur](Canvas& k) { Motifs::inked(k, Mesh::ellipse({75, 70}, 64, 52, 48), fur, 4); }},
               {"head", 150, 130, [fur](Canvas& k) {
                    const Mesh h = Mesh::ellipse({75, 72}, 62, 50, 48) + Mesh::triangle({22, 50}, {30, 4}, {62, 30}) + Mesh::triangle({128, 50}, {120, 4}, {88, 30});
                    Motifs::inked(k, h, fur, 4);
                    k.fill(Mesh::disc({52, 70}, 8, 16) + Mesh::disc({98, 70}, 8, 16), hex(0x3E2723));
                    k.fill(Mesh::triangle({68, 86}, {82, 86}, {75, 94}), hex(0xE57373));
                }},
               {"tail", 40, 110, [fur](Canvas& k) { Motifs::inked(k, Mesh::line({20, 100}, {24, 14}, 18), fur, 3); }},
               {"bubble", 120, 80, [](Canvas& k) {
                    k.fill(Mesh::roundRect(4, 4, 112, 72, 30), Rgba(255, 255, 255, 230));
                }}};
    a.bones = {{"root", ""}, {"body", "root", 0, 40}, {"tail", "body", 60, -20, 20}, {"head", "body", 0, -80}, {"bubble", "root", 90, -170}};
    a.slots = {{"tail", "tail", "tail"}, {"body", "body", "body"}, {"head", "head", "head"}, {"bubble", "bubble", "bubble"}};
    // Each looping clip gives its tracks the same first and last value, so repeats join without a
    // jump. "nervous", for example, starts and ends with the head at -4 degrees. "shoot" plays
    // once and also returns to rest.
    a.anims = {{"idle", 24, 0, {{"tail", {}, {{0, 0}, {12, 15}, {24, 0}}, {}}, {"head", {{0, 0, 0}, {12, 0, 3}, {24, 0, 0}}, {}, {}}}, {}},
               {"nervous", 12, 0, {{"head", {}, {{0, -4}, {3, 4}, {6, -4}, {9, 4}, {12, -4}}, {}}, {"tail", {}, {{0, 0}, {6, 30}, {12, 0}}, {}}}, {}},
               {"shoot", 12, 1, {{"body", {}, {}, {{0, 1, 1}, {3, 1.1f, 0.9f}, {12, 1, 1}}}, {"head", {{0, 0, 0}, {3, 0, 8}, {12, 0, 0}}, {}, {}}}, {}},
               {"cry", 24, 0, {{"head", {{0, 0, 4}, {12, 0, 8}, {24, 0, 4}}, {{0, -6}, {12, 6}, {24, -6}}, {}}}, {}},
               {"happy", 12, 0, {{"body", {{0, 0, 0}, {6, 0, -20}, {12, 0, 0}}, {}, {}}, {"tail", {}, {{0, -10}, {6, 25}, {12, -10}}, {}}}, {}}};
    return a;
}

Arm gold() {
    Arm a{"Gold", {{"coin", 64, 64, [](Canvas& k) { Motifs::coin(k, {32, 32}, 30); }}}, {{"root", ""}, {"coin", "root"}}, {{"coin", "coin", "coin"}}, {}};
    // Squeezing only the width to 0.15 makes the flat coin look as if it turned edge-on, twice per
    // loop. Height stays at 1, which has to be given explicitly.
    a.anims = {{"idle", 24, 0, {{"coin", {}, {}, {{0, 1, 1}, {6, 0.15f, 1}, {12, 1, 1}, {18, 0.15f, 1}, {24, 1, 1}}}}, {}},
               {"fly", 12, 1, {{"coin", {{0, 0, 0}, {12, 0, -30}}, {}, {{0, 1, 1}, {12, 0.6f, 0.6f}}}}, {{"coin", {{0, 100}, {12, 60}}}}}};
    return a;
}

Arm colorBall() {
    Arm a{"ColorBall", {{"ball", 80, 80, [](Canvas& k) {
                              const Rgba seg[6] = {hex(0xE53935), hex(0xFB8C00), hex(0xFDD835), hex(0x43A047), hex(0x1E88E5), hex(0x8E24AA)};
                              k.fill(Mesh::disc({40, 40}, 38, 48), hex(0x311B92));
                              // Each fan covers 60 degrees, so the six close the circle: number 2
                              // runs from 120 to 180. Their radius of 34 leaves a rim of 4 from
                              // the dark disc beneath.
                              for (int i = 0; i < 6; ++i) {
                                  k.fill(Mesh::fan(Mesh::circlePoints({40, 40}, 34, 60.0f * static_cast<float>(i), 60.0f * static_cast<float>(i + 1), 8), {40, 40}), seg[i]);
                              }
                              k.fill(Mesh::ellipse({28, 24}, 10, 6, 16), Rgba(255, 255, 255, 200));
                          }},
                          glowPart("glow", 140, Rgba(255, 255, 255, 220))},
          {{"root", ""}, {"glow", "root"}, {"ball", "root"}}, {{"glow", "glow", "glow"}, {"ball", "ball", "ball"}}, {}};
    // A full turn ends at the starting angle, so repeated plays join up. The glow's single key
    // holds alpha at 40 for the whole clip.
    a.anims = {{"fly", 12, 1, {{"ball", {}, {{0, 0}, {12, 360}}, {}}}, {{"glow", {{0, 40}}}}},
               {"die", 10, 1, {{"glow", {}, {}, {{0, 0.5f, 0.5f}, {10, 1.6f, 1.6f}}}, {"ball", {}, {}, {{0, 1, 1}, {10, 0.2f, 0.2f}}}},
                {{"glow", {{0, 100}, {10, 0}}}, {"ball", {{0, 100}, {10, 0}}}}}};
    return a;
}

// The swing is a rotation about the bone, which sits at the picture's centre. "appear" must end at
// scale 1, because "knock" has no scale track and is drawn at rest size.
Arm hammer() {
    Arm a{"Hammer", {{"hammer", 110, 130, [](Canvas& k) {
                           Motifs::inked(k, Mesh::roundRect(48, 40, 14, 86, 6), hex(0x8D6E63), 3);
                           Motifs::inked(k, Mesh::roundRect(10, 8, 90, 40, 10), hex(0x90A4AE), 3);
                       }}},
          {{"root", ""}, {"hammer", "root", 0, -50}}, {{"hammer", "hammer", "hammer"}}, {}};
    // The knock lands at frame 10 (0.42 s), after the board's 0.4 s wait.
    a.anims = {{"appear", 8, 1, {{"hammer", {}, {}, {{0, 0, 0}, {5, 1.2f, 1.2f}, {8, 1, 1}}}}, {}},
               {"knock", 14, 1, {{"hammer", {}, {{0, 0}, {6, -40}, {10, 30}, {14, 0}}, {}}}, {}}};
    return a;
}

// The flame is a child of the body, 70 below it, and is listed first so that the body covers its
// upper end. The 26 frames of "fly" last about 0.72 s at the 1.5 time scale: 26 / 24 / 1.5. The
// flame flickers during the first 8 frames and then holds.
Arm missile() {
    Arm a{"Missile", {{"body", 50, 110, [](Canvas& k) {
                           Motifs::inked(k, Mesh::roundRect(14, 20, 22, 72, 10) + Mesh::triangle({14, 24}, {36, 24}, {25, 2}), hex(0xECEFF1), 3);
                           k.fill(Mesh::triangle({14, 70}, {2, 100}, {14, 90}) + Mesh::triangle({36, 70}, {48, 100}, {36, 90}), hex(0xE53935));
                       }},
                          {"flame", 40, 60, [](Canvas& k) {
                               k.glow({20, 24}, 20, Rgba(255, 200, 80, 230));
                               k.fill(Symbols::shape(Symbols::Drop).transformed(12, 180, {20, 26}), hex(0xFFB300));
                           }}},
          {{"root", ""}, {"body", "root"}, {"flame", "body", 0, 70}}, {{"flame", "flame", "flame"}, {"body", "body", "body"}}, {}};
    // About the flight's length at the 1.5 time scale it is played with.
    a.anims = {{"fly", 26, 1, {{"flame", {}, {}, {{0, 1, 1}, {2, 0.8f, 1.3f}, {4, 1, 1}, {6, 0.8f, 1.3f}, {8, 1, 1}, {26, 1, 1}}}}, {}}};
    return a;
}

Arm christmasItem() {
    Arm a{"ChristmasItem", {}, {}, {}, {}};
    a.parts = {{"gift", 120, 120, [](Canvas& k) {
                    Motifs::inked(k, Mesh::roundRect(14, 40, 92, 72, 10), hex(0xD32F2F), 3);
                    k.fill(Mesh::rect(52, 40, 16, 72), hex(0x43A047));
                    Motifs::inked(k, Mesh::roundRect(8, 26, 104, 22, 8), hex(0xE53935), 3);
                    Motifs::inked(k, Symbols::shape(Symbols::Bow).transformed(24, 0, {60, 22}), hex(0x43A047), 3);
                }},
               {"star", 50, 50, [](Canvas& k) { Motifs::star(k, {25, 26}, 23, Motifs::kGold); }}};
    a.bones = {{"root", ""}, {"gift", "root"}, {"star", "root", 40, -50}};
    a.slots = {{"gift", "gift", "gift"}, {"star", "star", "star"}};
    // A turn of 72 degrees is a fifth of a circle, which maps a five-pointed star onto itself, so
    // the jump back to 0 does not show. The gift's keys end on their starting values.
    a.anims = {{"idle", 36, 0, {{"gift", {{0, 0, 0}, {18, 0, -6}, {36, 0, 0}}, {{0, -3}, {18, 3}, {36, -3}}, {}},
                                {"star", {}, {{0, 0}, {36, 72}}, {{0, 0.8f, 0.8f}, {18, 1.2f, 1.2f}, {36, 0.8f, 0.8f}}}},
                {}}};
    return a;
}

// `number` picks colour and bloom shape, repeating after three; `level` sets the growth. Both are
// part of the armature's name, such as Flower_1_2, so each pair gets its own files.
Arm flower(int number, int level) {
    const Rgba blooms[3] = {hex(0xEC407A), hex(0xFFCA28), hex(0x7E57C2)};
    const Rgba bloom = blooms[number % 3];
    // Levels 0, 1 and 2 give bloom sizes of 28, 42 and 56.
    const float size = 28.0f + 14.0f * static_cast<float>(level);
    Arm a{"Flower_" + std::to_string(number) + "_" + std::to_string(level), {}, {}, {}, {}};
    a.parts = {{"pot", 110, 90, [](Canvas& k) {
                    Motifs::inked(k, Mesh::fan({{12, 10}, {98, 10}, {84, 84}, {26, 84}}), hex(0xA1582B), 3);
                    k.fill(Mesh::rect(8, 6, 94, 16), hex(0x8D4A22));
                }},
               {"stem", 30, 120, [level](Canvas& k) {
                    // The stem's top rises by 6 per level, to y 24, 18 and 12 on its canvas.
                    k.fill(Mesh::line({15, 116}, {15, 24.0f - 6.0f * static_cast<float>(level)}, 8), hex(0x388E3C));
                    k.fill(Symbols::shape(Symbols::Leaf).transformed(12, 0, {21, 70}), hex(0x66BB6A));
                }},
               {"bloom", 100, 100, [bloom, size, number](Canvas& k) {
                    const Symbols::Id shapes[3] = {Symbols::Flower, Symbols::Star, Symbols::Sun};
                    Motifs::inked(k, Symbols::shape(shapes[number % 3]).transformed(size, 0, {50, 50}), bloom, 3);
                    k.fill(Mesh::disc({50, 50}, size * 0.3f, 24), hex(0xFFF59D));
                }}};
    // The bloom is a child of the stem and moves with its sway. It rests at -140 - 50 = -190 from
    // the root.
    a.bones = {{"root", ""}, {"pot", "root", 0, -45}, {"stem", "root", 0, -140}, {"bloom", "stem", 0, -50}};
    a.slots = {{"stem", "stem", "stem"}, {"pot", "pot", "pot"}, {"bloom", "bloom", "bloom"}};
    // Each of these one-shot clips starts and ends at rest, so they can follow one another in any
    // order.
    a.anims = {{"idle_0", 24, 1, {{"stem", {}, {{0, 0}, {12, 5}, {24, 0}}, {}}}, {}},
               {"idle_1", 24, 1, {{"bloom", {}, {}, {{0, 1, 1}, {12, 1.12f, 1.12f}, {24, 1, 1}}}}, {}},
               {"idle_2", 24, 1, {{"stem", {}, {{0, 0}, {12, -5}, {24, 0}}, {}}}, {}}};
    return a;
}

}  // namespace

// Builds every armature first and then writes them one by one. The sixteen listed here and nine
// flowers make 25 sets of files; a new armature has to be added to this list to be written.
void Armatures::generate(Output& out, FontCache& fonts) {
    std::vector<Arm> arms = {starBomb(), finger(), tutorial(),
                             box("TaskBox0", hex(0x8D5A2B), hex(0xFFCA28)), box("TaskBox1", hex(0x546E7A), hex(0xCFD8DC)),
                             box("TaskBox2", hex(0xC62828), hex(0xFFD54F)), box("StarBox", hex(0x6A1B9A), hex(0xFFD54F)),
                             win(), catFeet(), bee(), cat(), gold(), colorBall(), hammer(), missile(), christmasItem()};
    for (int n = 0; n < 3; ++n) {
        for (int l = 0; l < 3; ++l) arms.push_back(flower(n, l));
    }
    for (const Arm& a : arms) write(out, fonts, a);
}

} // namespace art
