// Invariants of the committed art, sounds and asset documents under data/:
// what the game names exists, every document parses into what its reader
// needs, and the pictures hold what the game's rules rely on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "platform/base/RapidJson.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/Director.h"

namespace {

namespace fs = std::filesystem;

// TT_SOURCE_DIR has to be defined outside the code as a string literal. Paths are appended to this
// prefix as they stand, so the closing slash is needed: "res/bg(0).jpg" becomes
// ".../data/res/bg(0).jpg".
const std::string kData = std::string(TT_SOURCE_DIR) + "/data/";
// Themes are numbered 0 to 5, and the loops below build file and frame names from the number.
// Raising this demands the new theme's card sheet, background, icons and fx_bg document.
constexpr int kThemes = 6;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// True only for a file that opens, parses and has an object at its root. After a failure a fresh
// document is still null, so callers that carry on past a failed EXPECT_ can test IsObject()
// before they look up members.
bool readDoc(const std::string& rel, rapidjson::Document& doc) {
    std::ifstream in(kData + rel, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    doc.Parse(ss.str().c_str());
    return !doc.HasParseError() && doc.IsObject();
}

// The picture as RGBA32, or null.
SurfacePtr loadImage(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    // RGBA32 fixes the byte order as R, G, B, A on any machine, which pixel() and the channel
    // indices in the tests rely on. The conversion makes a new surface, so the raw one is freed on
    // its own; a failed conversion comes back as null, just like a failed load.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return {rgba, SDL_FreeSurface};
}

struct Frame {
    int x, y, w, h;
};

struct Sheet {
    std::string name;
    // A unique_ptr whose deleter is a function pointer can't be default constructed, so the
    // deleter is named here. The member also makes Sheet movable but not copyable.
    SurfacePtr texture{nullptr, SDL_FreeSurface};
    std::map<std::string, Frame> frames;
};

// A sheet document "res/<name>.json" and its texture, checked as it loads.
Sheet loadSheet(const std::string& rel) {
    Sheet s;
    s.name = rel;
    rapidjson::Document d;
    // EXPECT_ is used because the fatal ASSERT_ macros need a function returning void. The plain
    // ifs that repeat the conditions make the early exit, handing back a sheet with a null texture
    // and no frames.
    EXPECT_TRUE(readDoc(rel, d)) << rel;
    if (!d.IsObject()) return s;
    EXPECT_TRUE(d.HasMember("texture") && d["texture"].IsString()) << rel;
    EXPECT_TRUE(d.HasMember("frames") && d["frames"].IsObject()) << rel;
    if (!d.HasMember("texture") || !d["texture"].IsString() || !d.HasMember("frames") || !d["frames"].IsObject()) return s;
    // The texture is named relative to the sheet's own folder: "a.png" in "res/game.json" is
    // looked for as data/res/a.png.
    const std::string tex = (fs::path(kData + rel).parent_path() / d["texture"].GetString()).string();
    s.texture = loadImage(tex);
    EXPECT_NE(s.texture, nullptr) << tex;
    const rapidjson::Value& all = d["frames"];
    for (auto m = all.MemberBegin(); m != all.MemberEnd(); ++m) {
        const auto& f = m->value;
        Frame fr{f["x"].GetInt(), f["y"].GetInt(), f["w"].GetInt(), f["h"].GetInt()};
        // Without a texture there is nothing to measure against, and that failure is already
        // reported. Edges may touch: x 100 with w 28 fits a texture 128 wide, while w 29 doesn't.
        if (s.texture) {
            EXPECT_TRUE(fr.x >= 0 && fr.y >= 0 && fr.w > 0 && fr.h > 0 && fr.x + fr.w <= s.texture->w && fr.y + fr.h <= s.texture->h)
                << rel << " " << m->name.GetString() << " lies outside its texture";
        }
        // A name repeated within one sheet keeps its last frame, so the map holds it once.
        s.frames[m->name.GetString()] = fr;
    }
    return s;
}

// Address of the four bytes R, G, B, A at (x, y), valid while the surface lives. The surface must
// come from loadImage and the point must lie inside it, as nothing is checked here. Rows are
// stepped by pitch, which may exceed w * 4: with pitch 256, (3, 2) lies at byte 2 * 256 + 3 * 4 =
// 524.
const Uint8* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4;
}

class ArtAssets : public ::testing::Test {
protected:
    // Runs after each test, even one cut short by a failed ASSERT_, so that the Director singleton
    // carries nothing over into the next.
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

// ---- tiles -------------------------------------------------------------------

TEST_F(ArtAssets, EveryThemeSheetHasTheTwentyFiveFacesTheBaseAndTheMask) {
    for (int t = 0; t < kThemes; ++t) {
        const Sheet s = loadSheet("res/ThemeCard(" + std::to_string(t) + ").json");
        ASSERT_NE(s.texture, nullptr);
        EXPECT_EQ(fs::path(kData + "res/ThemeCard(" + std::to_string(t) + ").png").filename(), "ThemeCard(" + std::to_string(t) + ").png");
        // Faces count from 1, unlike themes. Two cells make 114 pixels, so with 12 to spare at
        // scale 0.8 the widths from 128 to 157 pass.
        for (int f = 1; f <= 25; ++f) {
            const auto it = s.frames.find("Card(" + std::to_string(f) + ").png");
            ASSERT_NE(it, s.frames.end()) << "theme " << t << " face " << f;
            // The game draws faces at 0.8 over a 2 x 2 block of 57-pixel cells.
            EXPECT_NEAR(it->second.w * 0.8, 2 * 57, 12) << "theme " << t;
            EXPECT_GT(it->second.h, it->second.w) << "a tile shows its edge below the face";
        }
        // These two stop the test before at() below would throw on a missing name.
        ASSERT_TRUE(s.frames.count("CardBase.png"));
        ASSERT_TRUE(s.frames.count("CardMask.png"));
        // The mask is drawn at 0.85 over the tile drawn at 0.8: it must cover it.
        const Frame tile = s.frames.at("Card(1).png"), mask = s.frames.at("CardMask.png");
        // For a tile 140 wide, drawn at 112, the mask may be 129 to 135 wide. Measuring Card(1) is
        // enough, because FacesOfAThemeDifferInShapeNotJustColour requires all 25 faces to have
        // the size of CardBase.
        EXPECT_NEAR(mask.w * 0.85, tile.w * 0.8, 3);
        EXPECT_NEAR(mask.h * 0.85, tile.h * 0.8, 3);
    }
}

TEST_F(ArtAssets, CoveredTilesMaskIsDarkAndTranslucent) {
    const Sheet s = loadSheet("res/ThemeCard(0).json");
    ASSERT_NE(s.texture, nullptr);
    const Frame m = s.frames.at("CardMask.png");
    // The middle of the mask stands for its body, and its top left pixel, read below, for the
    // corners.
    const Uint8* p = pixel(s.texture.get(), m.x + m.w / 2, m.y + m.h / 2);
    // The limit is on the sum of the channels, 240, not on each one: 100 + 70 + 60 = 230 passes.
    EXPECT_LT(p[0] + p[1] + p[2], 3 * 80);
    // Together with the next line this allows alpha 121 to 254: strong enough to darken the tile,
    // yet never fully opaque.
    EXPECT_GT(p[3], 120);
    EXPECT_LT(p[3], 255);
    EXPECT_EQ(pixel(s.texture.get(), m.x, m.y)[3], 0) << "rounded corners stay clear";
}

// Faces must differ by symbol, not only by colour: the outline of each
// face's symbol (the pixels where it departs from the blank base) overlaps
// every other face's outline in a theme only partly.
TEST_F(ArtAssets, FacesOfAThemeDifferInShapeNotJustColour) {
    for (int t = 0; t < kThemes; ++t) {
        const Sheet s = loadSheet("res/ThemeCard(" + std::to_string(t) + ").json");
        ASSERT_NE(s.texture, nullptr);
        const Frame base = s.frames.at("CardBase.png");
        // One bit per pixel, 64 to a word, so the 300 comparisons stay cheap.
        std::vector<std::vector<std::uint64_t>> masks;
        for (int f = 1; f <= 25; ++f) {
            const Frame fr = s.frames.at("Card(" + std::to_string(f) + ").png");
            // Face and base are compared pixel by pixel at the same offsets, and the masks of two
            // faces word by word, so all of them need one size.
            ASSERT_EQ(fr.w, base.w);
            ASSERT_EQ(fr.h, base.h);
            // Adding 63 rounds up to whole words: 100 x 120 pixels are 12000 bits and need 188
            // words, where plain division would give 187. The words start at zero.
            std::vector<std::uint64_t> ink(static_cast<std::size_t>(fr.w * fr.h + 63) / 64);
            int count = 0;
            for (int y = 0; y < fr.h; ++y) {
                for (int x = 0; x < fr.w; ++x) {
                    const Uint8* a = pixel(s.texture.get(), fr.x + x, fr.y + y);
                    const Uint8* b = pixel(s.texture.get(), base.x + x, base.y + y);
                    // Differences in R, G and B are summed, and alpha is left out. A total of 60
                    // still counts as base, which keeps faint shading out of the outline; 61
                    // counts as symbol.
                    if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 60) continue;
                    // Bits run row by row. In a face 100 wide, (5, 2) is bit 205, which is bit 13
                    // of word 3.
                    const auto bit = static_cast<std::size_t>(y * fr.w + x);
                    ink[bit / 64] |= std::uint64_t{1} << (bit % 64);
                    ++count;
                }
            }
            // The symbol must take more than a twenty-fifth of the tile: over 480 of 12000 pixels.
            EXPECT_GT(count, fr.w * fr.h / 25) << "theme " << t << " face " << f << " has hardly a symbol";
            // Face f ends up at index f - 1, which is why the message below adds 1 to i and j.
            masks.push_back(std::move(ink));
        }
        for (std::size_t i = 0; i < masks.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a face with itself: 25 * 24 / 2
            // = 300 pairs.
            for (std::size_t j = i + 1; j < masks.size(); ++j) {
                int both = 0, either = 0;
                for (std::size_t k = 0; k < masks[i].size(); ++k) {
                    // Counts the pixels that both symbols cover; the next line counts those that
                    // at least one covers.
                    both += std::popcount(masks[i][k] & masks[j][k]);
                    either += std::popcount(masks[i][k] | masks[j][k]);
                }
                // The overlap is the shared part of the joint area: 3000 of 4000 pixels give 0.75
                // and pass, 3300 give 0.825 and fail. Without the cast the integer division would
                // yield 0 for any two shapes that aren't identical, and the check would hardly
                // ever fail.
                EXPECT_LT(static_cast<double>(both) / either, 0.8)
                    << "theme " << t << ": faces " << i + 1 << " and " << j + 1 << " have nearly the same shape";
            }
        }
    }
}

// ---- frames of the screens -------------------------------------------------------

TEST_F(ArtAssets, EveryFrameTheGameNamesIsInExactlyOneSheet) {
    // Maps a frame name to the sheets that hold it.
    std::map<std::string, std::vector<std::string>> where;
    // The ThemeCard sheets stay out of this list, since they repeat the same names, such as
    // "Card(1).png", from theme to theme.
    for (const char* sheet : {"res/common.json", "res/main.json", "res/game.json", "res/map.json", "res/theme.json"}) {
        // The loop refers to a member of the temporary Sheet, which keeps the whole Sheet alive
        // until the loop ends.
        for (const auto& [name, frame] : loadSheet(sheet).frames) where[name].push_back(sheet);
    }
    std::vector<std::string> named = {"Gold.png", "Heart.png", "HeartEndless.png", "AddGrid.png", "Undo.png", "Refresh.png",
                                      "Hint.png", "main(6).png", "main(7).png", "main(8).png", "main(9).png", "main(13).png",
                                      "main(14).png", "main(17).png", "common(11).png", "common(20).png", "star(5).png",
                                      "lucky(2).png", "challenge(2).png", "challenge(10).png", "uiMap(7).png", "uiLevel(0).png",
                                      "uiLevel(1).png", "eggOpen.png", "eggClose.png", "Box_Locked.png", "Box_Claimed.png",
                                      "sbgIcon(0).png", "stileIcon(0).png", "star_on.png", "star_off.png", "btn_green.png",
                                      "btn_close.png", "panel_bg.png", "board_bg.png", "tray_bg.png"};
    for (int i = 0; i <= 6; ++i) named.push_back("taskIcon(" + std::to_string(i) + ").png");
    for (int t = 0; t < kThemes; ++t) {
        for (const char* f : {"themeIcon(%d).png", "bgIcon(%d).png", "tileIcon(%d).png"}) {
            char buf[40];
            // The longest result, "themeIcon(5).png", has 16 characters, well within the buffer.
            std::snprintf(buf, sizeof buf, f, t);
            named.push_back(buf);
        }
    }
    // Looking up an unknown name with [] adds an empty list, so a frame missing from all five
    // sheets counts 0 and fails under its own name.
    for (const std::string& n : named) EXPECT_EQ(where[n].size(), 1u) << n;
    // Goes over all frames found, so a duplicate is caught even when its name isn't in the list
    // above.
    for (const auto& [name, sheets] : where) EXPECT_EQ(sheets.size(), 1u) << name << " is in more than one sheet";
}

TEST_F(ArtAssets, PicturesLoadedAsFilesExistWithTheirSizes) {
    struct Pic {
        std::string file;
        int w, h;  // 0: any
    };
    // The width is fixed, while the height of 0 leaves that side free.
    std::vector<Pic> pics = {{"res/maps/MapCloud.png", 810, 0}};
    for (int t = 0; t < kThemes; ++t) {
        pics.push_back({"res/bg(" + std::to_string(t) + ").jpg", 810, 1440});
        // These files lie directly under data/, apart from the sheet frames of the same names that
        // the test above asks for.
        pics.push_back({"themeIcon(" + std::to_string(t) + ").png", 0, 0});
    }
    for (int i = 0; i < 8; ++i) pics.push_back({"res/ads(" + std::to_string(i) + ").jpg", 0, 0});
    for (const Pic& p : pics) {
        const SurfacePtr s = loadImage(kData + p.file);
        ASSERT_NE(s, nullptr) << p.file;
        if (p.w) {
            EXPECT_EQ(s->w, p.w) << p.file;
        }
        if (p.h) {
            EXPECT_EQ(s->h, p.h) << p.file;
        }
    }
}

// ---- sounds --------------------------------------------------------------------

// Peak of a 16-bit PCM WAV file, or -1 when it cannot be read.
int wavPeak(const std::string& path) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // A failed load leaves no buffer behind, so returning without SDL_FreeWAV leaks nothing.
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) return -1;
    // For another sample format, peak starts at -1. That keeps the loop from running, but the
    // buffer is still freed on the way out.
    int peak = wav.format == AUDIO_S16LSB ? 0 : -1;
    // Testing i + 1 leaves out a stray last byte when the length is odd.
    for (Uint32 i = 0; peak >= 0 && i + 1 < len; i += 2) {
        // Joins the low and high byte, then takes the sign from the 16-bit cast: 0x18, 0xFC is
        // 0xFC18, or -1000, and gives a peak of 1000. Since v is an int, the absolute value of
        // -32768 fits too.
        const int v = static_cast<Sint16>(buf[i] | (buf[i + 1] << 8));
        peak = std::max(peak, std::abs(v));
    }
    SDL_FreeWAV(buf);
    return peak;
}

TEST_F(ArtAssets, AudioIndexListsTheMusicAndFortyFourEffectsThatAllExist) {
    rapidjson::Document d;
    ASSERT_TRUE(readDoc("data/audio.json", d));
    ASSERT_TRUE(d.HasMember("music") && d["music"].IsArray());
    ASSERT_TRUE(d.HasMember("sound") && d["sound"].IsArray());
    EXPECT_GE(d["music"].Size(), 3u) << "index 1 is the main music and index 2 must exist";
    EXPECT_EQ(d["sound"].Size(), 44u);
    for (const auto& m : d["music"].GetArray()) {
        ASSERT_TRUE(m.IsString());
        std::ifstream in(kData + m.GetString(), std::ios::binary);
        // Zeroed so that a missing or very short file compares unequal instead of reading unset
        // bytes.
        char magic[4] = {};
        in.read(magic, 4);
        // Ogg streams open with these four bytes. The length is passed because magic has no
        // terminating zero. Nothing beyond this mark is decoded.
        EXPECT_EQ(std::string(magic, 4), "OggS") << m.GetString();
    }
    // The indices the game plays must make a sound; the others may be silent.
    const std::set<unsigned> played = {0, 1, 2, 3, 4, 6, 7, 11, 12, 16, 18, 19, 20, 21, 23, 24, 27, 29, 30, 34, 35, 36, 37, 38, 40, 41, 42, 43};
    // Holds the files of the played indices only, so unplayed ones may share a file with them or
    // with one another.
    std::set<std::string> files;
    for (unsigned i = 0; i < d["sound"].Size(); ++i) {
        ASSERT_TRUE(d["sound"][i].IsString());
        const std::string f = d["sound"][i].GetString();
        const int peak = wavPeak(kData + f);
        // Asked of unplayed indices as well: a silent file has peak 0 and passes, while a missing
        // file or another format gives -1.
        ASSERT_GE(peak, 0) << "index " << i << ": " << f << " is no 16-bit WAV";
        if (played.count(i)) {
            // Full scale is 32768, so the loudest sample has to exceed about 9 percent of it.
            EXPECT_GT(peak, 3000) << "index " << i << " is played but silent";
            // insert() reports false when the name is already there, so of two played indices with
            // one file the later is named.
            EXPECT_TRUE(files.insert(f).second) << "index " << i << " shares its file";
        }
    }
}

// ---- fonts and particles -----------------------------------------------------------

TEST_F(ArtAssets, FontDescriptionsParseWithTheirColours) {
    struct Want {
        const char* name;
        int hue;  // 0 red, 1 green, 2 blue; 3 yellow (red and green), 4 purple (red and blue)
    };
    for (const Want w : {Want{"lv", 1}, Want{"lan", 2}, Want{"hong", 0}, Want{"huang", 3}, Want{"zi", 4}}) {
        rapidjson::Document d;
        ASSERT_TRUE(readDoc(std::string("font/") + w.name + ".json", d)) << w.name;
        ASSERT_TRUE(d["face"].IsString());
        // Fonts are looked up at a fixed system path, not under data/, so the machine running the
        // tests needs the DejaVu fonts installed there.
        EXPECT_TRUE(fs::exists(std::string("/usr/share/fonts/truetype/dejavu/") + d["face"].GetString() + ".ttf")) << w.name;
        EXPECT_GT(d["size"].GetInt(), 0);
        // The sizes are settled before the entries are read by index below.
        ASSERT_TRUE(d["color"].IsArray() && d["color"].Size() == 3);
        ASSERT_TRUE(d["outline"].IsArray() && d["outline"].Size() == 4);
        const int r = d["color"][0].GetInt(), g = d["color"][1].GetInt(), b = d["color"][2].GetInt();
        // The margins make the wanted hue clearly dominate instead of asking for exact values.
        // Blue needs only 30 over green: (60, 140, 200) passes, as 200 exceeds both 120 and 170.
        // Yellow needs red and green each more than 100 above blue.
        switch (w.hue) {
            case 0: EXPECT_TRUE(r > g + 60 && r > b + 60) << w.name; break;
            case 1: EXPECT_TRUE(g > r + 60 && g > b + 60) << w.name; break;
            case 2: EXPECT_TRUE(b > r + 60 && b > g + 30) << w.name; break;
            case 3: EXPECT_TRUE(r > b + 100 && g > b + 100) << w.name; break;
            case 4: EXPECT_TRUE(r > g + 40 && b > g + 40) << w.name; break;
        }
        EXPECT_GT(d["outline"][3].GetInt(), 0);
    }
}

TEST_F(ArtAssets, ParticleEffectsParseAndOneShotsEnd) {
    // The flag says whether the effect has to end by itself.
    std::vector<std::pair<std::string, bool>> effects = {{"fx/fx_ribbon.json", true}, {"fx/fx_gold.json", true}, {"fx/fx_reward_box.json", false}};
    for (int t = 0; t < kThemes; ++t) effects.push_back({"fx/fx_bg" + std::to_string(t) + ".json", false});
    for (const auto& [file, oneShot] : effects) {
        rapidjson::Document d;
        ASSERT_TRUE(readDoc(file, d)) << file;
        // IsNumber() takes integers as well as fractions, so a document may say 2 or 2.0 here;
        // maxParticles below is read as an integer.
        for (const char* k : {"duration", "emissionRate", "life", "lifeVar", "speed", "speedVar", "angle", "angleVar", "startSize", "endSize"}) {
            EXPECT_TRUE(d.HasMember(k) && d[k].IsNumber()) << file << " " << k;
        }
        for (const char* k : {"gravity", "posVar"}) EXPECT_TRUE(d[k].IsArray() && d[k].Size() == 2) << file << " " << k;
        for (const char* k : {"startColor", "endColor"}) EXPECT_TRUE(d[k].IsArray() && d[k].Size() == 4) << file << " " << k;
        EXPECT_GT(d["maxParticles"].GetInt(), 0);
        EXPECT_GT(d["life"].GetDouble(), 0);
        // Effects that remove themselves when finished must finish.
        if (oneShot) {
            EXPECT_GT(d["duration"].GetDouble(), 0) << file;
        } else {
            // An endless effect is marked by a negative duration. Zero fails in both branches.
            EXPECT_LT(d["duration"].GetDouble(), 0) << file << " runs for as long as it is shown";
        }
        ASSERT_TRUE(d["texture"].IsString());
        // The texture name is relative to fx/, where the effect documents lie. The loaded picture
        // is released at the end of the statement.
        EXPECT_NE(loadImage(kData + "fx/" + d["texture"].GetString()), nullptr) << file;
    }
}

// ---- skeletal animations ---------------------------------------------------------------

struct Armature {
    std::map<std::string, std::pair<double, int>> anims;  // name -> duration (frames), play times
    std::set<std::string> slots;
    // Replaced by the document's own rate once loadArmature has read it.
    double frameRate = 24;
};

// Reads "dragonbones/<name>_ske.json" and its atlas, checking that they fit together.
Armature loadArmature(const std::string& name) {
    Armature arm;
    rapidjson::Document ske, tex;
    EXPECT_TRUE(readDoc("dragonbones/" + name + "_ske.json", ske)) << name;
    EXPECT_TRUE(readDoc("dragonbones/" + name + "_tex.json", tex)) << name;
    // Hands back an armature without clips or slots, so callers that look for a name find none and
    // fail too.
    if (!ske.IsObject() || !tex.IsObject()) return arm;
    EXPECT_STREQ(ske["name"].GetString(), name.c_str());
    EXPECT_STREQ(tex["name"].GetString(), name.c_str());
    const SurfacePtr img = loadImage(kData + "dragonbones/" + tex["imagePath"].GetString());
    EXPECT_NE(img, nullptr) << name;
    // Names of the pictures in the atlas, gathered first so that the skins can be checked against
    // them further down.
    std::set<std::string> parts;
    for (const auto& s : tex["SubTexture"].GetArray()) {
        parts.insert(s["name"].GetString());
        if (img) {
            EXPECT_LE(s["x"].GetInt() + s["width"].GetInt(), img->w) << name;
            EXPECT_LE(s["y"].GetInt() + s["height"].GetInt(), img->h) << name;
        }
    }
    const auto& list = ske["armature"].GetArray();
    EXPECT_EQ(list.Size(), 1u);
    const auto& a = list[0];
    EXPECT_STREQ(a["name"].GetString(), name.c_str());
    arm.frameRate = a["frameRate"].GetDouble();
    std::set<std::string> bones;
    for (const auto& b : a["bone"].GetArray()) {
        // A root bone has no parent. The set holds just the bones already passed, so a parent
        // listed later fails, as does a bone naming itself.
        if (b.HasMember("parent")) {
            EXPECT_TRUE(bones.count(b["parent"].GetString())) << name << ": a bone before its parent";
        }
        bones.insert(b["name"].GetString());
    }
    for (const auto& s : a["slot"].GetArray()) {
        // A slot's parent is a bone, so the bones have to be read before the slots.
        EXPECT_TRUE(bones.count(s["parent"].GetString())) << name;
        arm.slots.insert(s["name"].GetString());
    }
    for (const auto& sk : a["skin"].GetArray()) {
        for (const auto& s : sk["slot"].GetArray()) {
            // Displays must name a picture of the atlas, whatever skin or slot they belong to.
            for (const auto& disp : s["display"].GetArray()) EXPECT_TRUE(parts.count(disp["name"].GetString())) << name;
        }
    }
    for (const auto& an : a["animation"].GetArray()) {
        arm.anims[an["name"].GetString()] = {an["duration"].GetDouble(), an["playTimes"].GetInt()};
        EXPECT_GT(an["duration"].GetDouble(), 0) << name;
    }
    return arm;
}

TEST_F(ArtAssets, EveryArmatureTheGameBuildsHasItsAnimationsAndSlots) {
    struct Want {
        std::string name;
        std::vector<std::string> anims, slots;
    };
    std::vector<Want> wants = {
        {"StarBomb", {"show", "die"}, {}},
        {"Finger", {"idle"}, {}},
        {"Tutorial", {"opera", "hint", "refresh", "undo", "challenge"}, {}},
        {"Win", {"show", "idle", "hide"}, {}},
        {"CatFeet", {"idle"}, {}},
        {"Bee", {"idle", "fly", "shoot"}, {"basket_back"}},
        {"Cat", {"idle", "nervous", "shoot", "cry", "happy"}, {"bubble"}},
        {"Gold", {"idle", "fly"}, {}},
        {"ColorBall", {"fly", "die"}, {}},
        {"Hammer", {"appear", "knock"}, {}},
        {"Missile", {"fly"}, {}},
        {"ChristmasItem", {"idle"}, {}},
        {"StarBox", {"fall", "open"}, {"light"}},
    };
    // Adds TaskBox0 to TaskBox2 and the nine flowers Flower_0_0 to Flower_2_2.
    for (int i = 0; i < 3; ++i) {
        wants.push_back({"TaskBox" + std::to_string(i), {"fall", "open", "idle", "complete", "opened"}, {"light"}});
        for (int l = 0; l < 3; ++l) wants.push_back({"Flower_" + std::to_string(i) + "_" + std::to_string(l), {"idle_0", "idle_1", "idle_2"}, {}});
    }
    for (const Want& w : wants) {
        const Armature a = loadArmature(w.name);
        // Only missing names fail; an armature may hold further clips and slots.
        for (const std::string& n : w.anims) EXPECT_TRUE(a.anims.count(n)) << w.name << " lacks " << n;
        for (const std::string& s : w.slots) EXPECT_TRUE(a.slots.count(s)) << w.name << " lacks slot " << s;
    }
}

// Clips whose end the game waits for must end (play once), in step with the
// moves and timers around them. (How they play on the platform, and that the
// waiting clips loop, is in PlatformReadsArtTest.)
TEST_F(ArtAssets, ClipsTheGameWaitsForPlayOnceInStepWithItsMoves) {
    // Length in seconds: frames over frame rate, shortened by the playing speed. 24 frames at 24
    // per second and speed 1.5 last 0.67 s. The clip must exist, as at() throws otherwise.
    auto seconds = [](const Armature& a, const std::string& anim, double timeScale) {
        return a.anims.at(anim).first / a.frameRate / timeScale;
    };
    const struct {
        const char* armature;
        std::vector<const char*> once;
    } onceClips[] = {{"StarBomb", {"show", "die"}}, {"Win", {"show", "hide"}}, {"CatFeet", {"idle"}}, {"TaskBox0", {"opened", "fall", "open"}},
                     {"TaskBox1", {"opened", "fall", "open"}}, {"TaskBox2", {"opened", "fall", "open"}}, {"StarBox", {"fall", "open"}},
                     {"Hammer", {"appear", "knock"}}, {"Missile", {"fly"}}, {"ColorBall", {"fly", "die"}}, {"Gold", {"fly"}}};
    for (const auto& c : onceClips) {
        const Armature a = loadArmature(c.armature);
        for (const char* n : c.once) {
            // Has to be fatal, because at() on the next line throws for a missing clip. It also
            // vouches for the four clips timed below, all of which are in this table.
            ASSERT_TRUE(a.anims.count(n)) << c.armature << " " << n;
            EXPECT_EQ(a.anims.at(n).second, 1) << c.armature << " " << n;
        }
    }
    const Armature feet = loadArmature("CatFeet"), hammer = loadArmature("Hammer");
    const Armature missile = loadArmature("Missile"), ball = loadArmature("ColorBall");
    ASSERT_FALSE(feet.anims.empty() || hammer.anims.empty() || missile.anims.empty() || ball.anims.empty());
    EXPECT_LT(seconds(feet, "idle", 1.0), 1.0) << "a touch mark must not linger";
    // The hammer's knock lands 0.4 s in, and its end (Dead) must come later.
    EXPECT_GT(seconds(hammer, "knock", 1.0), 0.4);
    // Flights end when the body's clip ends: not before the jump lands.
    EXPECT_GE(seconds(missile, "fly", 1.5), 0.7 - 0.05);
    // The 0.05 s of slack is about one frame: at 24 frames per second the clip needs 11 frames
    // (0.458 s) to reach 0.45 s. The missile above plays at speed 1.5, so it needs 24 frames
    // (0.667 s) to reach 0.65 s.
    EXPECT_GE(seconds(ball, "fly", 1.0), 0.5 - 0.05);
}

}  // namespace
