/*
 * Checks how labels take their font from a JSON description, a TTF file or a system font, and how
 * they estimate their size. The expected sizes follow one rule: 0.6 of the font size per character
 * and 1.2 of it per line. The fixture supplies temporary assets, and parsed descriptions are
 * cached outside the labels, so the cache is emptied after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/FontDescription.h"
#include "platform/scene/Label.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

class LabelTest : public testassets::AssetTest {
protected:
    void TearDown() override {
        // Without this, a description cached by one test could answer for the same path in the
        // next, where the file may differ or be absent.
        FontDescription::clearCache();
        AssetTest::TearDown();
    }
};

void expectSize(const Label* l, float w, float h) {
    EXPECT_NEAR(l->getContentSize().width, w, 1e-3) << l->getString();
    EXPECT_NEAR(l->getContentSize().height, h, 1e-3) << l->getString();
}

TEST_F(LabelTest, BitmapFontReadsItsDescription) {
    // The label asks for lv.fnt but the description is read from lv.json beside it, and the face
    // is looked up in that same folder. The outline holds red, green, blue and then the width.
    assets.writeText("font/lv.json", R"({"face": "Round.ttf", "size": 40, "color": [255, 220, 0], "outline": [90, 40, 0, 3]})");
    Label* l = Label::createWithBMFont("font/lv.fnt", "+40");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::Type::BMFONT);
    EXPECT_EQ(l->getBMFontFilePath(), "font/lv.fnt");
    const FontDescription& f = l->getFont();
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.file, "font/Round.ttf");
    EXPECT_EQ(f.size, 40);
    EXPECT_EQ(l->getTextColor(), (Color4B{255, 220, 0, 255}));
    EXPECT_TRUE(f.outline);
    EXPECT_EQ(f.outlineColor, (Color3B{90, 40, 0}));
    EXPECT_EQ(f.outlineWidth, 3);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Three characters of 40 * 0.6 = 24 make 72, and one line is 48 high. The longer text below
    // widens this to 96, as setString measures again.
    expectSize(l, 3 * 40 * 0.6f, 40 * 1.2f);
    l->setString("+100");
    expectSize(l, 4 * 40 * 0.6f, 40 * 1.2f);
}

TEST_F(LabelTest, MissingOrDamagedDescriptionFallsBackToDefaults) {
    // A missing description still yields a usable label; the failure shows only in `found` and in
    // what setBMFontFilePath returns.
    Label* missing = Label::createWithBMFont("font/none.fnt", "7");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->getFont().found);
    EXPECT_EQ(missing->getFont().face, FontDescription::kDefaultFace);
    EXPECT_EQ(missing->getFontSize(), FontDescription::kDefaultSize);
    EXPECT_FALSE(missing->setBMFontFilePath("font/none.fnt"));
    expectSize(missing, FontDescription::kDefaultSize * 0.6f, FontDescription::kDefaultSize * 1.2f);

    struct Case {
        const char* text;
        bool found;
        float size;
        Color3B color;
        bool outline;
    };
    // `found` needs a JSON object, so the valid array [40] does not count. Past that, each bad
    // field falls back by itself: a size given as text, below zero or far too large becomes 32.
    // Colour parts are rounded and clamped, so 300, -4 and 7.6 give 255, 0 and 8. An outline needs
    // all four entries and a numeric width above zero.
    const Case cases[] = {
        {"{not json", false, 32, Color3B::WHITE, false},
        {"[40]", false, 32, Color3B::WHITE, false},
        {R"({"size": "40", "color": [1, 2]})", true, 32, Color3B::WHITE, false},
        {R"({"size": -3, "color": [300, -4, 7.6]})", true, 32, {255, 0, 8}, false},
        {R"({"size": 1e30, "face": 9, "outline": [1, 2, 3]})", true, 32, Color3B::WHITE, false},
        {R"({"size": 12, "outline": [1, 2, 3, 0]})", true, 12, Color3B::WHITE, false},
        {R"({"outline": [1, 2, 3, "wide"]})", true, 32, Color3B::WHITE, false},
    };
    for (const Case& c : cases) {
        const FontDescription d = FontDescription::parse(c.text, "font/x.fnt");
        EXPECT_EQ(d.found, c.found) << c.text;
        EXPECT_EQ(d.size, c.size) << c.text;
        EXPECT_EQ(d.color, c.color) << c.text;
        EXPECT_EQ(d.outline, c.outline) << c.text;
        EXPECT_EQ(d.face, FontDescription::kDefaultFace) << c.text;
        EXPECT_TRUE(d.file.empty()) << c.text;
    }
}

TEST_F(LabelTest, SizeEstimateCountsCharactersLinesAndWrapping) {
    Label* l = Label::createWithSystemFont("", "Arial", 10);
    ASSERT_NE(l, nullptr);
    // An empty text has no size at all, not even the height of one line.
    expectSize(l, 0, 0);
    l->setString("ab\ncde");
    EXPECT_EQ(l->getStringNumLines(), 2);
    // The widest line sets the width: 3 * 6 = 18, with two lines of 12.
    expectSize(l, 3 * 6, 2 * 12);
    l->setString("h\xC3\xA9llo");  // "héllo": five characters, six bytes
    EXPECT_EQ(l->getStringLength(), 5);
    expectSize(l, 5 * 6, 12);
    // A 100 wide box holds 16 characters of 6: 40 characters wrap to 3 lines.
    l->setDimensions(100, 0);
    l->setString(std::string(40, 'x'));
    EXPECT_EQ(l->getStringNumLines(), 3);
    // The width is that of the box, not the 96 that 16 characters fill. A box height of 0 leaves
    // the height to the lines; the 50 set next overrides them.
    expectSize(l, 100, 3 * 12);
    l->setDimensions(100, 50);
    expectSize(l, 100, 50);
}

TEST_F(LabelTest, TtfAndSystemFontsKeepTheirSettings) {
    // Unlike the face in a description, this path is used as given, with no folder put before it.
    Label* ttf = Label::createWithTTF("Hi", "font/Round.ttf", 20, Size(0, 0), TextHAlignment::CENTER,
                                      TextVAlignment::BOTTOM);
    EXPECT_EQ(ttf->getLabelType(), Label::Type::TTF);
    EXPECT_EQ(ttf->getFont().file, "font/Round.ttf");
    EXPECT_EQ(ttf->getFontSize(), 20);
    EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(ttf->getVerticalAlignment(), TextVAlignment::BOTTOM);
    ttf->setTextColor({1, 2, 3, 4});
    EXPECT_EQ(ttf->getTextColor(), (Color4B{1, 2, 3, 4}));
    ttf->enableOutline({9, 9, 9, 255}, 2);
    EXPECT_TRUE(ttf->getFont().outline);

    Label* sys = Label::createWithSystemFont("Hi", "Arial", -4);  // a bad size keeps the default
    EXPECT_EQ(sys->getLabelType(), Label::Type::SYSTEM);
    EXPECT_EQ(sys->getSystemFontName(), "Arial");
    EXPECT_EQ(sys->getFontSize(), FontDescription::kDefaultSize);
    sys->setSystemFontSize(24);
    // Changing the size measures the text again: 2 * 24 * 0.6 = 28.8 wide and 28.8 high.
    expectSize(sys, 2 * 24 * 0.6f, 24 * 1.2f);
}

}  // namespace
