/*
 * Builds small scenes, renders them through the SDL renderer without a window and judges the
 * result by its pixels. The tests share the fixture's scene, assets folder, view and renderer: a
 * test writes its pictures first, creates nodes that name them, adds these to the scene and then
 * draws. Two coordinate systems meet here. at() takes scene coordinates with y going up, while
 * count() and the buffer's own at() take pixels with y going down, so a scene height y becomes row
 * kSize - y. Exact counts are used where the covered area is known, loose bounds where glyphs or
 * placeholders decide it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/AssetReader.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/scene/Label.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/sdl/SdlViewport.h"
#include "platform/skeletal/SkeletalDataReader.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/SdlRenderFixture.h"

using namespace engine;
using tt_test::isBlack;
using tt_test::isGreen;
using tt_test::isMagenta;
using tt_test::isRed;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

// Adds a helper for one-colour sprites to the rendering fixture. The widget tests further down run
// on the same class under another name.
class SdlRendererTest : public tt_test::SdlRenderTest {
protected:
    // Writes the PNG before creating the sprite, since the sprite takes its size from the file.
    // The write is checked with EXPECT, so a failure is reported but the helper still returns a
    // sprite. The default 10 x 10 covers 100 pixels at scale 1, a number the exact counts build
    // on.
    Sprite* sprite(const std::string& file, Color4B c, int w = 10, int h = 10) {
        EXPECT_TRUE(assets.writePng(file, w, h, c));
        return Sprite::create(file);
    }
};

TEST_F(SdlRendererTest, SpriteCoversItsBoxAndNothingElse) {
    Sprite* s = sprite("red.png", kRed);
    s->setPosition(30, 40);  // anchor in the middle: x 25-35, y 35-45
    scene->addChild(s);
    const PixelBuffer px = draw();
    // Half units are pixel centres: 25.5 is the first covered column and 24.5, probed below, the
    // last uncovered one. A box shifted by a single pixel fails on one of the two sides.
    EXPECT_TRUE(isRed(at(px, 25.5f, 35.5f)));
    EXPECT_TRUE(isRed(at(px, 34.5f, 44.5f)));
    EXPECT_TRUE(isRed(at(px, 30, 40)));
    for (const Vec2 p : {Vec2(24.5f, 40), Vec2(35.5f, 40), Vec2(30, 34.5f), Vec2(30, 45.5f)})
        EXPECT_TRUE(isBlack(at(px, p.x, p.y))) << p.x << "," << p.y;
    // 10 x 10 pixels and no more. The count catches stray or blended pixels that the single probes
    // would miss.
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 100);
}

TEST_F(SdlRendererTest, LaterAndHigherNodesWinTheOverlap) {
    struct Case {
        int redLocalZ, greenLocalZ;
        float redGlobalZ, greenGlobalZ;
        bool redWins;
    };
    // Green is added after red.
    const Case cases[] = {
        {0, 0, 0, 0, false},   // arrival
        {1, 0, 0, 0, true},    // local z
        {0, 0, 1, 0, true},    // global z beats arrival
        {0, 5, 1, 0, true},    // global z beats local z
        {0, -1, 0, 0, true},   // negative local z goes under
    };
    // Each round starts from an empty scene, otherwise the sprites of the previous case would
    // still lie in the overlap and decide its colour.
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Sprite* red = sprite("red.png", kRed);
        Sprite* green = sprite("green.png", kGreen);
        red->setPosition(50, 50);
        // Red covers 45-55 and green 49-59 on both axes, so they share 49-55 and the probe at 52
        // is in the middle of that.
        green->setPosition(54, 54);
        red->setGlobalZOrder(c.redGlobalZ);
        green->setGlobalZOrder(c.greenGlobalZ);
        scene->addChild(red, c.redLocalZ);
        scene->addChild(green, c.greenLocalZ);
        const PixelBuffer px = draw();
        const Color4B overlap = at(px, 52, 52);
        EXPECT_EQ(isRed(overlap), c.redWins) << c.redLocalZ << c.greenLocalZ << c.redGlobalZ << c.greenGlobalZ;
        // Checked as well as red, so that a black or mixed overlap fails whichever sprite should
        // win.
        EXPECT_EQ(isGreen(overlap), !c.redWins);
        // Outside the overlap both show.
        EXPECT_TRUE(isRed(at(px, 46, 46)));
        // 58 is past red's edge at 55, and 46 above is short of green's edge at 49. Both sprites
        // are therefore known to be drawn, and the overlap was a matter of order only.
        EXPECT_TRUE(isGreen(at(px, 58, 58)));
    }
}

TEST_F(SdlRendererTest, ChildOfNegativeZDrawsUnderItsParent) {
    Sprite* parent = sprite("red.png", kRed);
    Sprite* child = sprite("green.png", kGreen);
    parent->setPosition(50, 50);
    // Child positions count from the parent's lower left corner, so the middle of a 10 x 10 parent
    // is (5, 5) and not (0, 0).
    child->setPosition(5, 5);  // its centre is the parent's centre
    parent->addChild(child, -1);
    scene->addChild(parent);
    EXPECT_TRUE(isRed(at(draw(), 50, 50)));
    // The order changes while the child is already attached and has been drawn once. The next
    // frame has to pick it up without the child being added again.
    child->setLocalZOrder(1);
    EXPECT_TRUE(isGreen(at(draw(), 50, 50)));
}

TEST_F(SdlRendererTest, OpacityBlendsAndCascades) {
    Sprite* s = sprite("red.png", kRed);
    s->setPosition(50, 50);
    scene->addChild(s);
    s->setOpacity(128);
    // Over black, a red of 255 at opacity 128 leaves 255 * 128 / 255 = 128. The tolerance of 3
    // allows for rounding in the blend.
    EXPECT_NEAR(at(draw(), 50, 50).r, 128, 3);

    // Displayed opacity is the product down the tree.
    s->removeFromParent();
    // The first sprite is taken out before this, because it sits at the same place and would shine
    // through the half transparent one and raise the measured red.
    Node* holder = Node::create();
    holder->setOpacity(128);
    scene->addChild(holder);
    Sprite* t = sprite("red.png", kRed);
    t->setPosition(50, 50);
    t->setOpacity(128);
    holder->addChild(t);
    // 128 * 128 / 255 is about 64. A value near 128 would mean that only one of the two opacities
    // was applied.
    EXPECT_NEAR(at(draw(), 50, 50).r, 64, 3);

    // The node colour tints the picture.
    t->setOpacity(255);
    // Both opacities go back to full, so the drop in red measured next can come from the colour
    // alone.
    holder->setOpacity(255);
    t->setColor({128, 255, 255});
    const Color4B c = at(draw(), 50, 50);
    // The tint multiplies channel by channel: red gives 255 * 128 / 255 = 128, and green stays 0
    // although its factor is 255, because the picture has none.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.g, 0);
}

// One two-coloured sprite is turned, scaled and mirrored in place. Two colours are needed because
// a plain box would look the same after a half turn or a mirror.
TEST_F(SdlRendererTest, RotationScaleAndFlipPlacePixels) {
    // 20 x 10: left half red, right half green.
    ASSERT_TRUE(writeSplitPng("split.png", 20, 10, 10, kRed, kGreen));
    Sprite* s = Sprite::create("split.png");
    s->setPosition(50, 50);
    scene->addChild(s);

    PixelBuffer px = draw();
    EXPECT_TRUE(isRed(at(px, 45, 50)));
    EXPECT_TRUE(isGreen(at(px, 55, 50)));
    // The unrotated box spans x 40-60 and y 45-55, so y 57 is outside. After the quarter turn the
    // spans swap, and x 43 and 57 become the outside probes.
    EXPECT_TRUE(isBlack(at(px, 50, 57)));

    // Clockwise by 90 degrees: the left (red) half goes up, the box stands.
    s->setRotation(90);
    px = draw();
    EXPECT_TRUE(isRed(at(px, 50, 55)));
    EXPECT_TRUE(isGreen(at(px, 50, 45)));
    EXPECT_TRUE(isBlack(at(px, 57, 50)));
    EXPECT_TRUE(isBlack(at(px, 43, 50)));
    // A quarter turn the other way puts it down.
    s->setRotation(-90);
    px = draw();
    EXPECT_TRUE(isRed(at(px, 50, 45)));
    EXPECT_TRUE(isGreen(at(px, 50, 55)));

    // Scale 2 and a mirror: green on the left, reaching out to 20 units.
    s->setRotation(0);
    s->setScale(2);
    s->setFlippedX(true);
    px = draw();
    // At scale 2 the box is 40 x 20, spanning x 30-70 and y 40-60. The probes at 29 and 31, and at
    // 59 and 61, lie one unit to each side of an edge.
    EXPECT_TRUE(isGreen(at(px, 31, 50)));
    EXPECT_TRUE(isRed(at(px, 69, 50)));
    EXPECT_TRUE(isBlack(at(px, 29, 50)));
    EXPECT_TRUE(isGreen(at(px, 40, 59)));
    EXPECT_TRUE(isBlack(at(px, 40, 61)));

    // A negative scale mirrors like a flip.
    s->setFlippedX(false);
    // The flip is switched off first because two mirrors would cancel out. Only the x scale is
    // replaced; the y scale stays 2 from the call above.
    s->setScaleX(-2);
    px = draw();
    EXPECT_TRUE(isGreen(at(px, 31, 50)));
    EXPECT_TRUE(isRed(at(px, 69, 50)));
}

TEST_F(SdlRendererTest, RotatedSheetFrameDrawsUpright) {
    // The upright picture (20 x 10, red left, green right) packed turned
    // clockwise: 10 wide, 20 high, red on top; at x 4 in a 16 x 24 texture.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 24, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    // The rest of the sheet is blue, a colour the frame does not contain, so that sampling outside
    // the frame's region shows up in the final count.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect top{4, 0, 10, 10}, bottom{4, 10, 10, 10};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (assets.root() + "/sheet.png").c_str()), 0);
    SDL_FreeSurface(s);

    Texture2D* texture = TextureCache::getInstance()->addImage("sheet.png");
    ASSERT_TRUE(texture);
    // The rectangle gives the position in the texture but the upright size, 20 x 10, although the
    // region stored there is 10 wide and 20 high. The flag tells that the two sides are swapped in
    // the sheet.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(4, 0, 20, 10), true, Vec2::ZERO, Size(20, 10));
    // The frame is registered under a name first, because the sprite is then created by looking
    // that name up in the cache.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "tile.png");
    Sprite* sp = Sprite::createWithSpriteFrameName("tile.png");
    sp->setPosition(50, 50);
    scene->addChild(sp);
    const PixelBuffer px = draw();
    // Drawn upright the frame spans x 40-60 and y 45-55, with the colours meeting at x 50. The
    // four probes sit towards the ends, so a picture left standing or turned the wrong way fails.
    EXPECT_TRUE(isRed(at(px, 41, 51)));
    EXPECT_TRUE(isRed(at(px, 45, 46)));
    EXPECT_TRUE(isGreen(at(px, 55, 54)));
    EXPECT_TRUE(isGreen(at(px, 59, 46)));
    // Nothing of the texture's blue around the frame.
    EXPECT_EQ(px.count(0, 0, kSize, kSize, [](const Color4B& c) { return c.b > 100; }), 0);
}

// An unknown frame name and an unknown file name both still give a node that can be positioned and
// drawn; what shows in its place is the placeholder.
TEST_F(SdlRendererTest, MissingArtShowsAMagentaPlaceholder) {
    Sprite* frame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    frame->setPosition(25, 50);
    scene->addChild(frame);
    Sprite* file = Sprite::create("no_such_file.png");
    file->setPosition(75, 50);
    scene->addChild(file);
    const PixelBuffer px = draw();
    // Each half of the output holds one of the two nodes, so both ways of failing are checked
    // separately. The bounds are loose because the test does not fix the placeholder's exact look.
    EXPECT_GT(px.count(0, 0, 50, kSize, isMagenta), 20);
    EXPECT_GT(px.count(50, 0, kSize, kSize, isMagenta), 20);
    // The frame of the placeholder sits around the node's position.
    EXPECT_GT(px.count(0, 20, 50, 80, isMagenta), px.count(0, 0, 50, 20, isMagenta));
}

TEST_F(SdlRendererTest, LabelDrawsInsideItsBox) {
    // Fonts depend on the machine, so their absence skips the test instead of failing it.
    if (!renderer->getCanvas().getTextCache().hasFonts()) GTEST_SKIP() << "SDL_ttf or the fallback fonts are missing";
    Label* l = Label::createWithSystemFont("Hello", "Arial", 20);
    l->setPosition(50, 50);
    scene->addChild(l);
    const PixelBuffer px = draw();
    const Rect box = l->getBoundingBox();
    const int x0 = static_cast<int>(box.getMinX()), x1 = static_cast<int>(box.getMaxX());
    // The y axis is turned over here: the box's upper edge becomes the smaller row. An upper edge
    // at y 60, for example, is row 40 of 100.
    const int y0 = kSize - static_cast<int>(box.getMaxY()), y1 = kSize - static_cast<int>(box.getMinY());
    const int lit = px.count(x0, y0, x1, y1, [](const Color4B& c) { return !isBlack(c); });
    EXPECT_GT(lit, 30);
    // Nothing far from the label.
    EXPECT_EQ(px.count(0, 0, kSize, 20, [](const Color4B& c) { return !isBlack(c); }), 0);
}

// Renders the same text twice, once directly onto a surface and once as a label in the scene, and
// compares how many pixels are lit in each row. A lost, doubled or smeared row changes the list.
TEST_F(SdlRendererTest, UprightTextKeepsEveryRowOfItsGlyphs) {
    SdlTextCache& cache = renderer->getCanvas().getTextCache();
    if (!cache.hasFonts()) GTEST_SKIP() << "SDL_ttf or the fallback fonts are missing";
    // Descenders are the first to go when texels and pixels disagree.
    const std::string text = "gjpqy";
    const std::string font = SdlTextCache::systemFontFile("DejaVuSans");
    // This first lookup only supplies the size of the text, which the surface below is given
    // exactly.
    const SdlTextCache::Entry* e = cache.get(font, 13, Color3B::WHITE, text);
    ASSERT_TRUE(e);
    SDL_Surface* glyphs = SDL_CreateRGBSurfaceWithFormat(0, e->width, e->height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(glyphs);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(glyphs);
    SDL_SetRenderDrawColor(soft, 0, 0, 0, 255);
    SDL_RenderClear(soft);
    // SDL textures belong to the renderer that made them, so the entry from the scene's cache
    // cannot be copied here. A second cache on the software renderer makes its own.
    SdlTextCache own(soft);
    const SdlTextCache::Entry* mine = own.get(font, 13, Color3B::WHITE, text);
    ASSERT_TRUE(mine);
    SDL_RenderCopy(soft, mine->texture, nullptr, nullptr);
    // Lit pixels per row, from the first lit row to the last.
    auto profile = [](int w, int h, const std::function<bool(int, int)>& lit) {
        std::vector<int> rows;
        for (int y = 0; y < h; ++y) {
            int n = 0;
            // The bool counts as 0 or 1.
            for (int x = 0; x < w; ++x) n += lit(x, y);
            rows.push_back(n);
        }
        while (!rows.empty() && rows.back() == 0) rows.pop_back();
        while (!rows.empty() && rows.front() == 0) rows.erase(rows.begin());
        return rows;
    };
    const std::vector<int> expected = profile(glyphs->w, glyphs->h, [&](int x, int y) {
        // The text is white on black, so the first byte, red, is enough. Rows are stepped by pitch
        // because a surface may pad them, and faint edge pixels of 40 or less are ignored, as they
        // are for the label below.
        return static_cast<const unsigned char*>(glyphs->pixels)[y * glyphs->pitch + x * 4] > 40;
    });
    // The cache lives to the end of the test, so it has to give up its textures while their
    // renderer still exists. The surface goes last because the renderer draws into it.
    own.clear();
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(glyphs);

    Label* l = Label::createWithSystemFont(text, "DejaVuSans", 13);
    // Drawn at the fraction as given, the glyphs would be resampled across neighbouring rows and
    // the counts would differ. The match below therefore needs text placed on whole pixels.
    l->setPosition(50.3f, 50.6f);  // off the pixel grid on purpose
    scene->addChild(l);
    const PixelBuffer px = draw();
    EXPECT_EQ(profile(kSize, kSize, [&](int x, int y) { return px.at(x, y).r > 40; }), expected);
}

TEST_F(SdlRendererTest, ABusySceneAtAnOddScaleDrawsWithoutRefusedCalls) {
    // Scales like 0.4864 put texture coordinates a rounding error past 1,
    // which SDL refuses for the whole call.
    view->setFrameSize(kSize, kSize);
    // 100 pixels for 205.6 units give the scale of about 0.4864.
    view->setDesignResolutionSize(205.6f, 205.6f, ResolutionPolicy::SHOW_ALL);
    ASSERT_TRUE(assets.writePng("tile.png", 57, 57, kRed));
    // Position, rotation and size differ for each i, with sprite scales running from 0.3 to 1.51,
    // so that many different edge fractions are tried in one frame.
    for (int i = 0; i < 12; ++i) {
        Sprite* s = Sprite::create("tile.png");
        s->setPosition(17.3f * i, 13.7f * i);
        s->setRotation(i * 33.3f);
        s->setScale(0.3f + 0.11f * i);
        scene->addChild(s);
        Label* l = Label::createWithSystemFont("label " + std::to_string(i), "", 11 + i);
        l->setPosition(200 - 15.1f * i, 9.9f * i);
        scene->addChild(l);
    }
    ProgressTimer* p = ProgressTimer::create(Sprite::create("tile.png"));
    p->setPosition(100, 100);
    p->setPercentage(63.7f);
    scene->addChild(p);
    renderer->renderFrame();
    // A refused SDL call is only counted by the canvas and does not stop the frame, so the counter
    // has to be asked.
    EXPECT_EQ(renderer->getCanvas().getFailedCallCount(), 0u);
    // Twelve sprites and the progress timer make 13, so the bound holds without relying on the
    // labels. It also keeps the check above from passing because nothing was drawn.
    EXPECT_GE(renderer->getDrawnNodeCount(), 13u);
}

TEST_F(SdlRendererTest, CjkTextUsesTheCjkFont) {
    SdlTextCache& text = renderer->getCanvas().getTextCache();
    if (!text.hasFonts()) GTEST_SKIP() << "SDL_ttf or the fallback fonts are missing";
    // The cache is asked directly before any label is made: no entry means that the characters
    // cannot be rendered here, and the test is skipped.
    const SdlTextCache::Entry* e = text.get("", 20, Color3B::WHITE, "中文");
    if (!e) GTEST_SKIP() << "no CJK font";
    Label* l = Label::createWithSystemFont("中文", "", 20);
    l->setPosition(50, 50);
    scene->addChild(l);
    const PixelBuffer px = draw();
    // The square is centred in the output, so it covers the same area whichever way y runs.
    EXPECT_GT(px.count(30, 30, 70, 70, [](const Color4B& c) { return !isBlack(c); }), 30);
}

TEST_F(SdlRendererTest, FramesReuseTheirTexturesAndTexts) {
    Sprite* s = sprite("red.png", kRed);
    s->setPosition(50, 50);
    scene->addChild(s);
    Label* l = Label::createWithSystemFont("Score", "Arial", 16);
    l->setPosition(50, 20);
    scene->addChild(l);
    // The first frame fills both caches. The numbers taken after it are the baseline for the later
    // frames.
    draw();
    const std::size_t textures = renderer->getCanvas().getTextureCache().getCreatedCount();
    const std::size_t texts = renderer->getCanvas().getTextCache().size();
    // One texture for the sprite. The label does not add to this number, its text being kept in
    // the text cache.
    EXPECT_EQ(textures, 1u);
    // Nothing in the scene changes, so further frames must leave both numbers as they are. A
    // texture made anew each frame would raise the created count even if the old one were freed.
    for (int i = 0; i < 3; ++i) draw();
    EXPECT_EQ(renderer->getCanvas().getTextureCache().getCreatedCount(), textures);
    EXPECT_EQ(renderer->getCanvas().getTextCache().size(), texts);
}

TEST_F(SdlRendererTest, FirstDrawDecodesOnceAndTheRendererKeepsThePixels) {
    Sprite* s = sprite("red.png", kRed, 20, 10);
    s->setPosition(50, 50);
    scene->addChild(s);
    Texture2D* t = s->getTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->getContentSize().width, 20.0f);
    // The size is already known at this point without a decode, which is put off until the picture
    // is first drawn.
    EXPECT_EQ(t->getDecodeCount(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(isRed(at(draw(), 50, 50))) << "frame " << i;
    EXPECT_EQ(t->getDecodeCount(), 1u);
    // Uploaded: the CPU copy is let go and comes back only when asked for.
    EXPECT_FALSE(t->hasDecodedPixels());
    // Asked last on purpose: the call brings the pixels back, which would spoil the check above.
    // The size is 20 * 10 pixels of 4 bytes, 800 in all.
    EXPECT_EQ(t->getPixels().size(), 20u * 10u * 4u);
}

TEST_F(SdlRendererTest, DamagedPictureBodyDrawsThePlaceholderFrameAfterFrame) {
    ASSERT_TRUE(assets.writePng("whole.png", 30, 30, kRed));
    std::string whole;
    ASSERT_TRUE(AssetReader::read("whole.png", whole));
    std::string garbled = whole;
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, followed by the next chunk's
    // 4-byte length and 4-byte type: 41 bytes that stay intact, like the 12 of the closing IEND
    // chunk. The picture's size can still be read while the data in between is ruined.
    for (std::size_t i = 41; i < garbled.size() - 12; ++i) garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
    assets.writeText("garbled.png", garbled);
    Sprite* s = Sprite::create("garbled.png");
    // The header is whole, so the texture object exists. The damage shows only when the pixels are
    // decoded.
    ASSERT_NE(s->getTexture(), nullptr);
    s->setPosition(50, 50);
    scene->addChild(s);
    for (int i = 0; i < 2; ++i) {
        const PixelBuffer px = draw();
        EXPECT_GT(px.count(35, 35, 65, 65, isMagenta), 20) << "frame " << i;
        // No part of the broken picture may appear in place of the placeholder.
        EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 0) << "frame " << i;
    }
    // The failure is remembered: the second frame does not try to decode again, and no SDL texture
    // is created for the picture.
    EXPECT_EQ(s->getTexture()->getDecodeCount(), 1u);
    EXPECT_EQ(renderer->getCanvas().getTextureCache().getCreatedCount(), 0u);
}

// A texture keeps data that belongs to the renderer, and either one can be destroyed first. Both
// orders are run here, each followed by a draw that shows whether the survivor still works.
TEST_F(SdlRendererTest, TexturesOutliveOrPredeceaseTheRenderer) {
    Sprite* s = sprite("red.png", kRed);
    s->setPosition(50, 50);
    scene->addChild(s);
    draw();
    // The renderer goes first: the texture's slot must not free anything.
    renderer = SdlRenderer::createHeadless(kSize, kSize);
    // Scene and texture are the old ones, so the picture has to be uploaded again to the new
    // renderer.
    EXPECT_TRUE(isRed(at(draw(), 50, 50)));
    // The texture goes first: its SDL texture goes with it.
    scene->removeAllChildren();
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_TRUE(isBlack(at(draw(), 50, 50)));
}

TEST_F(SdlRendererTest, ProgressShowsOnlyItsShape) {
    ASSERT_TRUE(assets.writePng("bar.png", 20, 20, kRed));
    ProgressTimer* p = ProgressTimer::create(Sprite::create("bar.png"));
    p->setPosition(50, 50);
    scene->addChild(p);
    p->setPercentage(50);
    // Radial from 12 o'clock clockwise: the right half.
    PixelBuffer px = draw();
    EXPECT_TRUE(isRed(at(px, 55, 45)));
    EXPECT_TRUE(isRed(at(px, 55, 55)));
    EXPECT_TRUE(isBlack(at(px, 45, 45)));
    EXPECT_TRUE(isBlack(at(px, 45, 55)));
    // The picture has 20 * 20 = 400 pixels and half of them are 200. The tolerance allows for
    // pixels along the cut.
    EXPECT_NEAR(px.count(0, 0, kSize, kSize, isRed), 200, 12);

    // A bar from the left edge.
    p->setType(ProgressTimer::Type::BAR);
    // The midpoint at x 0 fixes the bar to the left edge, and the change rate {1, 0} lets it grow
    // along x only. At 25 percent it covers 5 of 20 units, x 40-45, at full height: 5 * 20 = 100
    // pixels.
    p->setMidpoint({0, 0.5f});
    p->setBarChangeRate({1, 0});
    p->setPercentage(25);
    px = draw();
    EXPECT_TRUE(isRed(at(px, 42, 50)));
    EXPECT_TRUE(isBlack(at(px, 47, 50)));
    EXPECT_NEAR(px.count(0, 0, kSize, kSize, isRed), 100, 6);
}

TEST_F(SdlRendererTest, ParticlesDrawAroundTheirNode) {
    ParticleDescription d;
    d.found = true;
    d.maxParticles = 50;
    d.emissionRate = 200;
    // A life of 5 seconds is far longer than the ten frames stepped, so no particle dies before
    // the draw.
    d.life = 5;
    // Without speed the particles stay where they are born, within 5 units of the node on each
    // axis. With a size of 4 they reach about 7 units, inside the area counted below.
    d.speed = 0;
    d.posVar = {5, 5};
    d.startSize = 4;
    // Indices 1 and 2 are green and blue. They are cleared at the start and the end of life so
    // that the particles stay red while their colour changes.
    d.startColor[1] = d.startColor[2] = 0;
    d.endColor[1] = d.endColor[2] = 0;
    d.endColor[3] = 255;
    ParticleSystemQuad* p = ParticleSystemQuad::createWithDescription(d);
    p->setPosition(70, 30);
    scene->addChild(p);
    // Particles are emitted as time passes, so the scene has to be stepped before there is
    // anything to draw.
    Director::getInstance()->stepFrames(10);
    ASSERT_GT(p->getParticleCount(), 0u);
    const PixelBuffer px = draw();
    // The node's height of 30 is row 70, hence rows 60-80.
    EXPECT_GT(px.count(60, 60, 80, 80, isRed), 10);
    EXPECT_EQ(px.count(0, 0, 50, kSize, isRed), 0);
}

TEST_F(SdlRendererTest, ArmatureShowsAStandInBox) {
    auto data = skeletal::SkeletalDataReader::readSkeleton(
        R"({"name": "Fx", "armature": [{"name": "Box", "animation": [{"name": "idle", "duration": 30}]}]})");
    ASSERT_TRUE(data);
    auto* a = skeletal::ArmatureDisplay::create(std::make_shared<const skeletal::SkeletonData>(*data), "Box");
    ASSERT_TRUE(a);
    a->setPosition(50, 50);
    a->setScale(0.5f);
    scene->addChild(a);
    a->getAnimation()->play("idle");
    const PixelBuffer px = draw();
    auto teal = [](const Color4B& c) { return c.r < 40 && c.g > 150 && c.b > 150; };
    EXPECT_GT(px.count(0, 0, kSize, kSize, teal), 100);
    // The 120-unit box at half scale ends 30 units from the centre.
    EXPECT_FALSE(teal(at(px, 50, 82)));
}

TEST_F(SdlRendererTest, DesignAreaIsLetterboxedInAWiderOutput) {
    // 300 x 300 pixels; the frame keeps 1:2 and sits in the middle third... of
    // the width: x 75-225. Design 100 x 200 at 1.5 pixels per unit.
    renderer = SdlRenderer::createHeadless(300, 300);
    // The aspect is width by height: 300 * 0.5 = 150 wide, with (300 - 150) / 2 = 75 left over on
    // each side.
    const Rect frame = SdlViewport::fit({300, 300}, 0.5f);
    EXPECT_EQ(frame, Rect(75, 0, 150, 300));
    renderer->setFrameRect(frame);
    renderer->setLetterboxColor({0, 0, 255, 255});
    // The view is given the size of the frame, not of the whole output. Otherwise the scale would
    // come out as 300 / 100 = 3 instead of 1.5.
    view->setFrameSize(150, 300);
    view->setDesignResolutionSize(100, 200, ResolutionPolicy::FIXED_WIDTH);
    ASSERT_TRUE(assets.writePng("full.png", 100, 200, kRed));
    Sprite* s = Sprite::create("full.png");
    // With its anchor at the lower left corner the sprite fills the design area from the origin.
    s->setAnchorPoint(Vec2::ZERO);
    scene->addChild(s);
    // Something that pokes out of the design area is clipped to it.
    Sprite* out = sprite("green.png", kGreen);
    // The sprite is 10 wide, so it spans x -10 to 0. Unclipped it would cover pixels 60-75 of the
    // left band.
    out->setPosition(-5, 100);
    scene->addChild(out);
    renderer->renderFrame();
    const PixelBuffer px = renderer->readPixels();
    auto blue = [](const Color4B& c) { return c.b > 200 && c.r < 50; };
    // Pixels are read directly here, because neither the output size nor the scale is the one used
    // elsewhere. 74 and 76 lie on either side of the frame's left edge, 223 and 226 of its right
    // one.
    EXPECT_TRUE(blue(px.at(74, 150)));
    EXPECT_TRUE(isRed(px.at(76, 150)));
    EXPECT_TRUE(isRed(px.at(223, 150)));
    EXPECT_TRUE(blue(px.at(226, 150)));
    EXPECT_TRUE(isRed(px.at(150, 1)));
    EXPECT_TRUE(isRed(px.at(150, 298)));
    // Counts what is not the letterbox colour in the left band. Any green left there would show
    // that the clip did not hold.
    EXPECT_EQ(px.count(0, 0, 75, 300, [](const Color4B& c) { return !(c.b > 200 && c.r < 50 && c.g < 50); }), 0);
    // The design point (10, 150) is pixel (75 + 15, 300 - 225).
    const Vec2 p = SdlViewport::designToPixel(view, frame).apply({10, 150});
    EXPECT_NEAR(p.x, 90, 1e-3);
    EXPECT_NEAR(p.y, 75, 1e-3);
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfTheFrame) {
    Sprite* s = sprite("red.png", kRed);
    s->setPosition(50, 50);
    scene->addChild(s);
    renderer->renderFrame();
    const std::string path = assets.root() + "/shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded);
    // The loader chooses the pixel layout by the file. After conversion to RGBA32, byte 0 is red
    // and byte 1 green on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, kSize);
    EXPECT_EQ(rgba->h, kSize);
    const auto* p = static_cast<const unsigned char*>(rgba->pixels);
    auto pixel = [&](int x, int y) { return p + y * rgba->pitch + x * 4; };
    EXPECT_EQ(pixel(50, 50)[0], 255);
    EXPECT_EQ(pixel(50, 50)[1], 0);
    EXPECT_EQ(pixel(5, 5)[0], 0);
    SDL_FreeSurface(rgba);
    // The folder does not exist and is not created; the failure is reported by the return value.
    EXPECT_FALSE(renderer->saveScreenshot(assets.root() + "/no/such/folder/shot.png"));
}

// Plain arithmetic, so it runs without the fixture or a renderer.
TEST(SdlViewport, FitKeepsTheAspectCentred) {
    struct Case {
        Size output;
        float aspect;
        Rect expected;
    };
    // The result is in whole pixels: 1000 * 0.5625 = 562.5 becomes 563, and the margin (1000 -
    // 563) / 2 = 218.5 becomes 218. In the tall output 900 / 0.5625 = 1600, leaving 200 above and
    // below. An aspect of 0 keeps the whole output, and an empty output gives an empty rectangle.
    const Case cases[] = {
        {{1000, 1000}, 0.5625f, {218, 0, 563, 1000}},
        {{900, 1600}, 0.5625f, {0, 0, 900, 1600}},
        {{900, 2000}, 0.5625f, {0, 200, 900, 1600}},
        {{640, 480}, 0, {0, 0, 640, 480}},
        {{0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlViewport::fit(c.output, c.aspect), c.expected) << c.output.width;
}

}  // namespace

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

using SdlWidgetDrawTest = SdlRendererTest;

TEST_F(SdlWidgetDrawTest, LayoutBackgroundsFillTheirBox) {
    ui::Layout* solid = ui::Layout::create();
    // The position of a layout is its lower left corner, so this box spans 10-30 on both axes and
    // x 31 is outside.
    solid->setContentSize(Size(20, 20));
    solid->setPosition(10, 10);
    solid->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    solid->setBackGroundColor({0, 0, 255});
    solid->setBackGroundColorOpacity(128);
    scene->addChild(solid);
    ui::Layout* gradient = ui::Layout::create();
    gradient->setContentSize(Size(20, 40));
    gradient->setPosition(60, 10);
    gradient->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
    gradient->setBackGroundColor({255, 0, 0}, {0, 255, 0});
    scene->addChild(gradient);
    ui::Layout* none = ui::Layout::create();
    none->setContentSize(Size(20, 20));
    none->setPosition(10, 60);
    scene->addChild(none);

    const PixelBuffer px = draw();
    EXPECT_NEAR(at(px, 20, 20).b, 128, 3);
    EXPECT_TRUE(isBlack(at(px, 31, 20)));
    // The gradient runs from the first colour at the top to the second at the bottom. The box
    // spans y 10-50, and one unit inside either end the other colour is already slightly mixed in,
    // hence the loose limits.
    const Color4B top = at(px, 70, 49), bottom = at(px, 70, 11);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.g, 60);
    EXPECT_GT(bottom.g, 200);
    EXPECT_LT(bottom.r, 60);
    // A layout with no background set draws nothing. Its y 60-80 are rows 20-40.
    EXPECT_EQ(px.count(10, 20, 30, 40, [](const Color4B& c) { return !isBlack(c); }), 0);

    // A background picture stretches over the box; a missing one shows its name.
    ASSERT_TRUE(assets.writePng("bg.png", 4, 4, kGreen));
    none->setBackGroundImage("bg.png");
    ui::Layout* lost = ui::Layout::create();
    lost->setContentSize(Size(30, 30));
    lost->setPosition(60, 60);
    lost->setBackGroundImage("no_bg.png");
    scene->addChild(lost);
    const PixelBuffer withImages = draw();
    // The 4 x 4 picture is stretched over the whole box: 20 * 20 = 400 pixels.
    EXPECT_EQ(withImages.count(10, 20, 30, 40, isGreen), 400);
    EXPECT_GT(withImages.count(60, 10, 90, 40, isMagenta), 20);
    // Still there in later frames, without looking for the file each time.
    EXPECT_GT(draw().count(60, 10, 90, 40, isMagenta), 20);
}

TEST_F(SdlWidgetDrawTest, ClippingLayoutsCutTheirChildrenOnly) {
    ASSERT_TRUE(assets.writePng("big.png", 40, 40, kRed));
    for (bool clip : {true, false}) {
        scene->removeAllChildren();
        ui::Layout* box = ui::Layout::create();
        box->setContentSize(Size(20, 20));
        box->setPosition(40, 40);
        box->setClippingEnabled(clip);
        Sprite* s = Sprite::create("big.png");
        s->setPosition(10, 10);
        box->addChild(s);
        scene->addChild(box);
        // A sibling after the clipping layout is not clipped.
        Sprite* after = sprite("green.png", kGreen);
        // Far enough away, at 75-85, to leave the red count alone. It disappears if the clip stays
        // set after the layout's children are drawn.
        after->setPosition(80, 80);
        scene->addChild(after);
        const PixelBuffer px = draw();
        // The picture is centred at scene (50, 50) and spans 30-70, 40 * 40 = 1600 pixels. Clipped
        // to the 20 x 20 box, 400 remain.
        EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), clip ? 400 : 1600) << clip;
        EXPECT_TRUE(isRed(at(px, 50, 50)));
        EXPECT_TRUE(isGreen(at(px, 80, 80)));
    }
    // A scroll view clips by default, through nested children too.
    scene->removeAllChildren();
    ui::ScrollView* view = ui::ScrollView::create();
    view->setContentSize(Size(20, 20));
    view->setInnerContainerSize(Size(20, 100));
    view->setPosition(40, 40);
    // The plain node between the view and the sprite checks that the clip reaches deeper than the
    // direct children.
    Node* holder = Node::create();
    Sprite* s = Sprite::create("big.png");
    s->setPosition(10, 10);
    holder->addChild(s);
    view->addChild(holder);
    scene->addChild(view);
    const PixelBuffer px = draw();
    // Only an upper bound: the container is 100 high behind a 20 high view, so how much of the
    // sprite shows depends on where the container stands.
    EXPECT_LE(px.count(0, 0, kSize, kSize, isRed), 400);
    EXPECT_EQ(px.count(0, 0, 40, kSize, isRed), 0);
}

TEST_F(SdlWidgetDrawTest, LoadingBarShowsItsPercentFromItsEnd) {
    ASSERT_TRUE(writeSplitPng("bar.png", 40, 10, 20, kRed, kGreen));
    // Without a size of its own the bar shows at its picture's size.
    ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", ui::TextureResType::LOCAL, 25);
    bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bar->setPosition(50, 50);
    scene->addChild(bar);
    PixelBuffer px = draw();
    // 25 percent of 40 is 10 columns of 10 pixels, x 30-40, which lie wholly in the red half.
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 100);
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isGreen), 0);
    EXPECT_TRUE(isRed(at(px, 31, 50)));
    EXPECT_TRUE(isBlack(at(px, 41, 50)));
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    px = draw();
    // Filled from the right, the bar shows x 60-70 with the picture's own right quarter, which is
    // green. Red here would mean that the left part was merely moved over.
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isGreen), 100);
    EXPECT_TRUE(isGreen(at(px, 69, 50)));
    bar->setPercent(0);
    EXPECT_EQ(draw().count(0, 0, kSize, kSize, [](const Color4B& c) { return !isBlack(c); }), 0);
}

TEST_F(SdlWidgetDrawTest, ImagesStretchOverTheirSizeAndDimWhenNotBright) {
    ASSERT_TRUE(assets.writePng("red.png", 10, 10, kRed));
    ui::ImageView* image = ui::ImageView::create("red.png");
    // The widget otherwise takes its size from the picture, 10 x 10, so this is switched off for
    // the 40 x 20 to count.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(40, 20));
    image->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    image->setPosition(50, 50);
    scene->addChild(image);
    PixelBuffer px = draw();
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 800);
    image->setBright(false);
    px = draw();
    EXPECT_NEAR(at(px, 50, 50).r, 140, 4);

    ui::ImageView* missing = ui::ImageView::create("not_there.png");
    missing->setPosition(20, 20);
    scene->addChild(missing);
    const PixelBuffer withMissing = draw();
    EXPECT_GT(withMissing.count(0, 40, 60, kSize, isMagenta), 20);
    // The placeholder stays near its node and does not spread over the output.
    EXPECT_EQ(withMissing.count(60, 0, kSize, kSize, isMagenta), 0);
}

TEST_F(SdlWidgetDrawTest, ButtonsShowTheirStateAndTitle) {
    ASSERT_TRUE(assets.writePng("up.png", 40, 20, kRed));
    ASSERT_TRUE(assets.writePng("down.png", 40, 20, kGreen));
    ui::Button* b = ui::Button::create("up.png", "down.png");
    b->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    b->setPosition(50, 50);
    scene->addChild(b);
    EXPECT_EQ(draw().count(0, 0, kSize, kSize, isRed), 800);
    b->setHighlighted(true);
    EXPECT_EQ(draw().count(0, 0, kSize, kSize, isGreen), 800);
    b->setHighlighted(false);
    // Only the title needs fonts, so the state checks above run on every machine and just this
    // part is left out.
    if (renderer->getCanvas().getTextCache().hasFonts()) {
        b->setTitleText("OK");
        b->setTitleFontSize(14);
        b->setTitleColor({0, 0, 255});
        // Blue occurs in neither picture, so it can only be the title. The limit on red leaves out
        // glyph edges mixed with the button.
        EXPECT_GT(draw().count(30, 40, 70, 60, [](const Color4B& c) { return c.b > 150 && c.r < 100; }), 5);
    }
}

TEST_F(SdlWidgetDrawTest, TextWidgetsDrawTheirString) {
    if (!renderer->getCanvas().getTextCache().hasFonts()) GTEST_SKIP() << "SDL_ttf or the fallback fonts are missing";
    ui::Text* t = ui::Text::create("Level 12", "Arial", 18);
    t->setPosition(50, 50);
    t->setTextColor({0, 255, 0, 255});
    scene->addChild(t);
    const PixelBuffer px = draw();
    const Rect box = t->getBoundingBox();
    // Columns are taken from the box as they are, while its rows are turned over: the upper edge
    // gives the first row.
    const int lit = px.count(static_cast<int>(box.getMinX()), kSize - static_cast<int>(box.getMaxY()),
                             static_cast<int>(box.getMaxX()), kSize - static_cast<int>(box.getMinY()),
                             [](const Color4B& c) { return c.g > 100; });
    EXPECT_GT(lit, 30);
    // At opacity 0 not even a faint edge of a glyph may remain.
    t->setOpacity(0);
    EXPECT_EQ(draw().count(0, 0, kSize, kSize, [](const Color4B& c) { return !isBlack(c); }), 0);
}

}  // namespace
