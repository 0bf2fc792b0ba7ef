/*
 * Loads all 620 level documents and the tile footprint once, then checks them from several sides:
 * file names, level cycling, the lint rules, scoring, difficulty and size. The fixture keeps the
 * texts in static storage that its tests share, and LevelLint turns a text into a list of faults
 * and a set of numbers. Level n sits at index n - 1 of that storage. One test works on a small
 * document of its own, breaking it in one way after another to show that the lint reports each
 * fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LevelLint.h"
#include "platform/scene/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/base/RapidJson.h"

using tt_test::LevelLint;

namespace {

constexpr int kLevels = 620;

std::string levelName(int n) { return "levels/level_" + std::to_string(n) + ".json"; }

// The whole shipped pack, read once through the asset search the game uses.
class LevelPack : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The texts are cleared first because the
    // storage is static: a repeated run in the same process would otherwise append a second pack
    // behind the first.
    static void SetUpTestSuite() {
        auto* files = engine::FileUtils::getInstance();
        texts().clear();
        for (int n = 1; n <= kLevels; ++n) texts().push_back(files->getStringFromFile(levelName(n)));
        footprint() = LevelLint::footprintFrom(files->getStringFromFile("data/cardInfo.json"));
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    // The test framework builds a new fixture object for each test, so data meant to outlive one
    // test has to be static. The function-local form creates it on first use.
    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }
    static std::vector<LevelLint::Cell>& footprint() {
        static std::vector<LevelLint::Cell> f;
        return f;
    }
    // Parses the document again on each call and drops the faults; a document that does not parse
    // leaves the numbers at zero.
    static LevelLint::Level numbers(int n) {
        LevelLint::Level level;
        LevelLint(footprint()).check(texts()[static_cast<std::size_t>(n - 1)], &level);
        return level;
    }
};

TEST_F(LevelPack, ShipsExactlyTheDocumentsOneToSixHundredTwenty) {
    const std::filesystem::path dir = std::filesystem::path(engine::FileUtils::getInstance()->getAssetRoot()) / "levels";
    std::set<std::string> shipped, wanted;
    for (const auto& e : std::filesystem::directory_iterator(dir)) shipped.insert(e.path().filename().string());
    for (int n = 1; n <= kLevels; ++n) wanted.insert("level_" + std::to_string(n) + ".json");
    // Comparing whole sets catches a missing document as well as a stray entry in the folder.
    EXPECT_EQ(shipped, wanted);
}

// The game plays document n up to the cap; beyond it the levels cycle
// through 200..620, and the levels whose n % 620 lies above 420 (1041 to
// 1239, ...) are folded back into that range too, never onto 621 and up.
int documentFor(int n, int unlocked) {
    if (unlocked <= kLevels) return n;
    // The two branches meet without a gap: remainders 0 to 420 give 200 to 620, and 421 to 619
    // give 201 to 399.
    const int r = n % kLevels;
    return r <= 420 ? r + 200 : r - 220;
}

TEST_F(LevelPack, EveryLevelNumberPlaysAShippedDocument) {
    auto* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= kLevels; ++n) ASSERT_TRUE(files->isFileExist(levelName(documentFor(n, n)))) << n;
    EXPECT_EQ(documentFor(700, 700), 280);
    EXPECT_EQ(documentFor(1040, 5000), 620);
    EXPECT_EQ(documentFor(1240, 5000), 200);
    // With 5000 unlocked even low numbers are folded, so level 1 plays document 201.
    for (int n = 1; n <= 5000; ++n) {
        const int doc = documentFor(n, 5000);
        ASSERT_GE(doc, 200) << n;
        ASSERT_LE(doc, kLevels) << n;
        ASSERT_TRUE(files->isFileExist(levelName(doc))) << n;
    }
}

TEST_F(LevelPack, EveryShippedDocumentKeepsTheRules) {
    const LevelLint lint(footprint());
    for (int n = 1; n <= kLevels; ++n) {
        // The faults are joined so that one failure shows every broken rule of the document.
        const auto faults = lint.check(texts()[static_cast<std::size_t>(n - 1)]);
        std::string all;
        for (const auto& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << levelName(n) << ":" << all;
    }
}

// A small sound level, then one fault at a time: the rules must notice.
TEST_F(LevelPack, LintCatchesBrokenDocuments) {
    // The numbers depend on each other: six and three tiles make the amount of 9, and 60 is
    // slowScore(9). The border includes the tile's extent, so the top anchor at y 2 gives up 3 and
    // the rightmost at x 2 gives right 3.
    const std::string sound =
        R"({"types":2,"amount":9,"score":60,"border":{"left":-2,"right":3,"up":3,"down":-2},)"
        R"("layer_1":[{"x":-2,"y":-1,"z":1},{"x":-2,"y":1,"z":1},{"x":0,"y":-1,"z":1},)"
        R"({"x":0,"y":1,"z":1},{"x":2,"y":-1,"z":1},{"x":2,"y":1,"z":1}],)"
        R"("layer_2":[{"x":1,"y":-2,"z":2},{"x":1,"y":0,"z":2},{"x":1,"y":2,"z":2}],"layers":2})";
    // Uses the default 2 x 2 footprint, so these coordinates do not depend on the shipped card
    // data.
    const LevelLint lint;
    ASSERT_TRUE(lint.check(sound).empty());

    using Edit = std::function<void(rapidjson::Document&)>;
    // The explicit reference return lets an edit change the document itself.
    auto tile = [](rapidjson::Document& d, const char* layer, unsigned i) -> rapidjson::Value& { return d[layer][i]; };
    const struct {
        const char* fault;
        Edit edit;
    } cases[] = {
        {"elements for a deck", [](auto& d) { d["amount"] = 12; }},
        {"elements for a deck", [](auto& d) { d["layer_2"].PopBack(); }},
        {"with z 1", [&](auto& d) { tile(d, "layer_2", 0)["z"] = 1; }},
        {"layer_3 missing", [](auto& d) { d["layers"] = 3; }},
        {"past \"layers\"", [](auto& d) { d["layers"] = 1; }},
        {"tiles overlap", [&](auto& d) { tile(d, "layer_1", 1)["y"] = 0; }},
        {"rests on nothing", [&](auto& d) { tile(d, "layer_2", 2)["y"] = 4; }},
        {"border up", [&](auto& d) { d["border"]["up"] = 8; }},
        {"border left", [&](auto& d) { tile(d, "layer_1", 0)["x"] = -3; }},
        {"outside the box", [&](auto& d) {
             // Tile and border move together, so the border still matches and the box rule is what
             // has to notice.
             tile(d, "layer_1", 0)["x"] = -7;
             d["border"]["left"] = -7;
         }},
        {"types 0", [](auto& d) { d["types"] = 0; }},
        {"types 23", [](auto& d) { d["types"] = 23; }},
        {"third star", [](auto& d) { d["score"] = 61; }},
        {"pizza is not 0", [](auto& d) { d.AddMember("pizza", 2, d.GetAllocator()); }},
        {"not an int", [](auto& d) { d["score"] = "60"; }},
    };
    // Each case parses the sound text afresh, so edits never add up.
    for (const auto& c : cases) {
        rapidjson::Document d;
        d.Parse(sound.c_str());
        c.edit(d);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> w(out);
        d.Accept(w);
        const auto faults = lint.check(out.GetString());
        bool found = false;
        // One match is enough, since an edit can break several rules: dropping the last layer_2
        // tile also lowers the true upper border.
        for (const auto& f : faults) found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.fault << "\" for " << out.GetString();
    }
    EXPECT_FALSE(lint.check("{\"types\":2,").empty());
    EXPECT_FALSE(lint.check("[1,2,3]").empty());
}

TEST_F(LevelPack, ScoringNumbersFollowTheCombo) {
    // 3 matches: 20 + 40 + 60; 7 matches: 20 + 40 + 60 + 80 + 100 + 100 + 100.
    EXPECT_EQ(LevelLint::steadyScore(9), 120);
    // Without a combo each match of three tiles scores 20, so 9 tiles give 3 x 20.
    EXPECT_EQ(LevelLint::slowScore(9), 60);
    EXPECT_EQ(LevelLint::steadyScore(21), 500);
    EXPECT_EQ(LevelLint::slowScore(21), 140);
}

TEST_F(LevelPack, DifficultyGrowsWithABreatherEveryTenthLevel) {
    // The tutorial levels stay small: a handful of tiles on level 1.
    const auto first = numbers(1);
    EXPECT_LE(first.tiles, 12);
    EXPECT_LE(first.layers, 2);
    EXPECT_LE(first.types, 2);
    for (int n = 1; n <= 4; ++n) EXPECT_LE(numbers(n).tiles, 21) << n;

    // Tiles and faces grow from one block of fifty levels to the next; the
    // layers too until they level off near their cap, where the shapes make
    // them wobble a little.
    double lastTiles = 0, lastLayers = 0, lastTypes = 0;
    // Only full blocks count: the last starts at 551, and levels 601 to 620 stay out of the sums.
    for (int start = 1; start + 49 <= kLevels; start += 50) {
        double tiles = 0, layers = 0, types = 0;
        for (int n = start; n < start + 50; ++n) {
            const auto l = numbers(n);
            tiles += l.tiles;
            layers += l.layers;
            types += l.types;
        }
        EXPECT_GT(tiles, lastTiles) << "block from " << start;
        // Each block is compared with the one just before it and may lose up to 5 percent of its
        // layers.
        EXPECT_GE(layers, 0.95 * lastLayers) << "block from " << start;
        EXPECT_GE(types, lastTypes) << "block from " << start;
        lastTiles = tiles;
        lastLayers = layers;
        lastTypes = types;
    }
    // Levels 15 and 615 hold the same place within their ten, so neither is a breather.
    EXPECT_GT(numbers(615).tiles, 4 * numbers(15).tiles);
    EXPECT_GT(numbers(615).layers, 2 * numbers(15).layers);
    EXPECT_GT(numbers(615).types, 2 * numbers(15).types);

    // Every tenth level eases off against the level before it.
    for (int n = 20; n <= kLevels; n += 10) EXPECT_LT(numbers(n).tiles, numbers(n - 1).tiles) << n;
}

TEST_F(LevelPack, PackStaysCompact) {
    std::size_t total = 0;
    for (int n = 1; n <= kLevels; ++n) {
        const std::string& t = texts()[static_cast<std::size_t>(n - 1)];
        total += t.size();
        // The search covers the whole text, so a space inside a string value fails too.
        EXPECT_EQ(t.find_first_of(" \n\t"), std::string::npos) << levelName(n) << " is not compact JSON";
    }
    // The limit is 4 MiB for the pack together, about 6.7 kB per document on average.
    EXPECT_LT(total, 4u << 20);
}

} // namespace
