// The board of a shipped level drawn with the shipped art: the tray prefab's
// pictures all resolve and its slot frames sit under the tiles the board
// places at its slot points.
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/BoardTestKit.h"
#include "tests/support/GameArtShots.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/FontDescription.h"
#include "platform/scene/GLView.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace {

bool isMagenta(const engine::Color4B& c) { return c.r > 200 && c.b > 200 && c.g < 60; }

class TrayLookTest : public BoardTest {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        art = std::make_unique<GameArtShots>(kWidth, kHeight);
        ASSERT_TRUE(art->ready());
        // The phone's design size on a third smaller output; the board reads
        // the visible size when it enters, so the view comes first.
        view = engine::GLView::createWithRect("tray", engine::Rect(0, 0, kWidth, kHeight));
        view->setDesignResolutionSize(810, 1440, engine::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
        BoardTest::SetUp();
    }

    void TearDown() override {
        BoardTest::TearDown();
        art.reset();
    }

    engine::PixelBuffer draw(const std::string& shot) { return art->draw(shot); }

    std::unique_ptr<GameArtShots> art;
    engine::GLView* view = nullptr;
};

// The shipped art under a shipped level: every picture resolves, the slot
// frames stand at the board's slot points, and tray tiles draw over them.
TEST_F(TrayLookTest, ShippedLevelAndTrayDrawWithTheirArt) {
    const std::string doc = engine::FileUtils::getInstance()->getStringFromFile("levels/level_50.json");
    ASSERT_FALSE(doc.empty());
    play(doc);
    EXPECT_EQ(draw("board").count(0, 0, kWidth, kHeight, isMagenta), 0);

    engine::Node* panel = model->getCollectPanel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < Model::kDefaultPlaces + 1; ++i) {
        engine::Node* frame = panel->getChildByName("Slot" + std::to_string(i));
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->getPosition(), Model::countPlacePos(i)) << i;
    }
    // The extra slot's button covers the eighth slot.
    engine::Node* add = panel->seekByName("Add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getParent()->convertToWorldSpace(add->getPosition()),
              panel->convertToWorldSpace(Model::countPlacePos(Model::kDefaultPlaces)));

    // Pairs of three faces: six tiles, no set, the sign up.
    const std::vector<ZType> faces = facesOnBoard();
    ASSERT_GE(faces.size(), 3u);
    for (int k = 0; k < 6; ++k) {
        tap(freeTileOf(faces[static_cast<std::size_t>(k % 3)]));
        director()->stepSeconds(0.05f);
    }
    director()->stepSeconds(0.5f);
    ASSERT_EQ(model->getCollectCards().size(), 6u);
    EXPECT_TRUE(model->getWarning()->isVisible());
    const engine::PixelBuffer px = draw("tray");
    EXPECT_EQ(px.count(0, 0, kWidth, kHeight, isMagenta), 0);
    // Near the top of each slot: a tile's light face where one rests, the
    // dark empty frame where none does.
    const float k = static_cast<float>(kWidth) / 810.0f;
    for (int i = 0; i < Model::kDefaultPlaces; ++i) {
        const engine::Vec2 p = panel->convertToWorldSpace(Model::countPlacePos(i) + engine::Vec2(0, 38));
        const engine::Color4B c = px.at(static_cast<int>(p.x * k), kHeight - 1 - static_cast<int>(p.y * k));
        const bool light = c.r > 200 && c.g > 200 && c.b > 170;
        EXPECT_EQ(light, i < 6) << "slot " << i << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

}  // namespace
