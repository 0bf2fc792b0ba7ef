// The theme background: picture and effect per theme, and the cross-fade of a
// theme change that leaves one picture and one background texture.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "game/GameBg.h"
#include "platform/scene/Director.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextureCache.h"

namespace {

class GameBgTest : public GameTest {
protected:
    // The files are written before the node is created, and the scene is already running when the
    // node joins it, so that stepping the director moves the fades on.
    void SetUp() override {
        // Pictures of our own for three themes; theme 3 has none.
        const std::filesystem::path data = std::filesystem::path(TT_SOURCE_DIR) / "data";
        for (int theme : {1, 2, 5}) {
            // Pictures from the source tree are stored under the name that bgFile() builds, which
            // is also the key the tests use to look in the texture cache.
            copy(data / ("res/ads(" + std::to_string(theme) + ").jpg"), "res/bg(" + std::to_string(theme) + ").jpg");
            copy(data / ("fx/fx_bg" + std::to_string(theme) + ".json"), "fx/fx_bg" + std::to_string(theme) + ".json");
        }
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        bg = GameBg::create();
        scene->addChild(bg);
    }

    void TearDown() override {
        // The cache belongs to the director, not to this fixture. A texture left under a "res/bg"
        // key could make a later check for a dropped texture fail.
        cache()->removeAllTextures();
        GameTest::TearDown();
    }

    // Copies byte for byte, hence the binary mode. The stream isn't checked: a source that can't
    // be opened gives an empty file, not an error.
    void copy(const std::filesystem::path& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        root.write(to, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::TextureCache* cache() { return director()->getTextureCache(); }
    static std::string bgFile(int theme) { return "res/bg(" + std::to_string(theme) + ").jpg"; }

    // The node's pictures, bottom first.
    std::vector<engine::Sprite*> pictures() const {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : bg->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child)) out.push_back(s);
        // The sort is stable, so pictures with the same z order keep their order among the
        // children.
        std::stable_sort(out.begin(), out.end(),
                         [](engine::Sprite* a, engine::Sprite* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        return out;
    }
    // Counts the particle children by adding the result of each cast test as 0 or 1.
    int effects() const {
        int n = 0;
        for (engine::Node* child : bg->getChildren()) n += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr;
        return n;
    }

    // As a member, the asset folder exists before SetUp writes to it and outlasts TearDown.
    TempAssetRoot root;
    engine::Scene* scene = nullptr;
    GameBg* bg = nullptr;
};

TEST_F(GameBgTest, EachThemePlacesItsEffect) {
    const float h = director()->getVisibleSize().height;
    struct Case {
        int theme;
        float scale;
        engine::Vec2 position;
    };
    // Positions follow the visible height: with a height of 1000, theme 2 sits at y 500 and theme
    // 5 at y -500. All three run on one node, so each pass also replaces the effect of the pass
    // before.
    for (const Case& c : std::vector<Case>{{1, 2, {0, 0}}, {2, 1, {0, 0.5f * h}}, {5, 1, {0, -0.5f * h}}}) {
        bg->onInitFx(c.theme);
        ASSERT_NE(bg->getEffect(), nullptr) << c.theme;
        EXPECT_EQ(bg->getEffect()->getScale(), c.scale) << c.theme;
        EXPECT_EQ(bg->getEffect()->getPosition(), c.position) << c.theme;
        EXPECT_EQ(bg->getEffect()->getLocalZOrder(), 2);
        EXPECT_EQ(effects(), 1) << "the effect before is replaced";
    }
}

TEST_F(GameBgTest, AChangeFadesTheOldPictureOutAndDropsItsTexture) {
    bg->onInit(1);
    ASSERT_EQ(pictures().size(), 1u);
    engine::Sprite* first = bg->getPicture();
    EXPECT_NE(cache()->getTextureForKey(bgFile(1)), nullptr);

    bg->doChange(5);
    ASSERT_EQ(pictures().size(), 2u);
    // The new picture lies underneath at full size of the list's first place, and the old one
    // stays above it, so the fade uncovers the new theme.
    EXPECT_EQ(pictures()[0], bg->getPicture());
    EXPECT_EQ(pictures()[1], first);
    EXPECT_EQ(bg->getPicture()->getLocalZOrder(), 0);
    EXPECT_EQ(effects(), 1);
    director()->stepSeconds(0.2f);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_LT(first->getOpacity(), 255);

    // A second change before the first fade ends: both old pictures go.
    bg->doChange(2);
    // Now 0.45 s after the first change and 0.25 s after the second: picture 1 is gone with its
    // texture, while picture 5 is still fading over picture 2 and keeps its own. Another 0.2 s
    // ends that fade too. The steps rely on a fade longer than 0.25 s and no longer than 0.45 s.
    director()->stepSeconds(0.25f);
    EXPECT_EQ(pictures().size(), 2u);
    EXPECT_EQ(cache()->getTextureForKey(bgFile(1)), nullptr);
    EXPECT_NE(cache()->getTextureForKey(bgFile(5)), nullptr);
    director()->stepSeconds(0.2f);
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_EQ(pictures()[0], bg->getPicture());
    EXPECT_EQ(cache()->getTextureForKey(bgFile(5)), nullptr);
    EXPECT_NE(cache()->getTextureForKey(bgFile(2)), nullptr);
    EXPECT_EQ(bg->getTheme(), 2);
}

TEST_F(GameBgTest, AThemeWithoutFilesStillChanges) {
    bg->onInit(1);
    bg->doChange(3);
    // The picture node exists even when its file doesn't, so the change runs its usual course and
    // still removes the old picture.
    EXPECT_NE(bg->getPicture(), nullptr);
    // Whatever the loader gives for a missing effect, it replaced the one before.
    EXPECT_LE(effects(), 1);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(pictures().size(), 1u);
    // Leaving the theme without files must work as well: one picture and exactly one effect again.
    bg->doChange(2);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(pictures().size(), 1u);
    EXPECT_EQ(effects(), 1);
}

} // namespace
