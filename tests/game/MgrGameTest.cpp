// The level-flow manager's part of the board: delayed state changes on the
// board node, the grid geometry, the face order and the score.
#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/BoardTestKit.h"

namespace {

class MgrGameTest : public BoardTest {};

TEST_F(MgrGameTest, DelayedStateWaitsOnTheBoardAndIsDroppedWithoutOne) {
    game()->onInitGame(nullptr, model);
    // States without an entry or a board step, so only the delay moves them;
    // 21 is no state at all.
    constexpr int kUnused = 21;
    game()->setState(game::WaitEffects, 0.2f);
    EXPECT_EQ(state(), game::InitGame);
    director()->stepSeconds(0.15f);
    EXPECT_EQ(state(), game::InitGame);
    director()->stepSeconds(0.1f);
    EXPECT_EQ(state(), game::WaitEffects);

    // The board leaves: its pending change goes with it.
    game()->setState(kUnused, 0.1f);
    engine::RefGuard keep(model);
    model->removeFromParent();
    director()->stepSeconds(0.3f);
    EXPECT_EQ(state(), game::WaitEffects);

    game()->setModel(nullptr);
    game()->setState(kUnused, 0.1f);
    director()->stepSeconds(0.3f);
    EXPECT_EQ(state(), game::WaitEffects);
    game()->setState(kUnused, 0);
    EXPECT_EQ(state(), kUnused);
    EXPECT_FALSE(game()->isPlaying());
    scene->addChild(model, 1);
    game()->setModel(model);
}

TEST_F(MgrGameTest, CellsAre57PixelsSquareAndPointsFallIntoTheCeilingCell) {
    struct Case {
        engine::Vec2 point;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 0, 0},     {{1, 1}, 1, 1},         {{57, 57}, 1, 1},       {{57.5f, -0.5f}, 2, 0},
        {{-57, -58}, -1, -1}, {{1e30f, -1e30f}, 1000000, -1000000}, {{NAN, 0}, -1000000, 0},
    };
    for (const Case& c : cases) {
        const ZGrid3D cell = Mgr_Game::vec2ToGrid3d(c.point, 4);
        EXPECT_EQ(cell, ZGrid3D(c.x, c.y, 4)) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(Mgr_Game::grid3dToVec2(ZGrid3D(-2, 3, 9)), engine::Vec2(-114, 171));
}

TEST_F(MgrGameTest, FaceOrderIsAShuffleOfTheTwentyFiveFacesAndOutsideItIsFaceZero) {
    game()->onInitGame(nullptr, model);
    std::vector<int> order = game()->getTypes();
    std::sort(order.begin(), order.end());
    std::vector<int> all(Mgr_Game::kFaceCount);
    for (int i = 0; i < Mgr_Game::kFaceCount; ++i) all[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(order, all);
    EXPECT_EQ(game()->getType(-1), 0);
    EXPECT_EQ(game()->getType(25), 0);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 5; ++i) {
        game()->randomTile();
        seen.insert(game()->getTypes());
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(MgrGameTest, ScoreBarPercentIsCappedAndAZeroTargetIsFull) {
    game()->setModel(nullptr);
    const int before = game()->getTotalScore();
    // The score of earlier levels stays until the level values are reset.
    game()->setTargetScore(2 * (before + 100));
    game()->addScoreEffect(60, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
    EXPECT_EQ(game()->scorePercent(), static_cast<int>((before + 60) * 100.0 / (2 * (before + 100))));
    game()->setTargetScore(before + 100);
    game()->addScoreEffect(100, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
    EXPECT_EQ(game()->scorePercent(), 100);
    game()->setTargetScore(0);
    EXPECT_EQ(game()->scorePercent(), 100);
    EXPECT_EQ(game()->getTotalScore(), before + 160);
    game()->setTargetScore(Mgr_Game::kDefaultTarget);
    game()->setModel(model);
}

} // namespace
