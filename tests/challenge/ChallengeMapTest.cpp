// The challenge map as the home screen opens it: the walk after a won stage,
// the record stepped on and saved, the stages and boxes marked, the reward
// panel after the second, fourth and fifth stage, the time left and the
// buttons; and the stage panel it opens.
#include <gtest/gtest.h>

#include "tests/challenge/ChallengeKit.h"

namespace {

using challengekit::ChallengeTest;

// Each test shapes the record with ladder(index, next), opens the map on it and lets frames run.
// The outcome is then read from three places: the record in memory, the saved text and the nodes
// of the map.
class ChallengeMap : public ChallengeTest {
protected:
    // EXPECT_NE only records a failure and lets the helper return, so callers repeat the check
    // with ASSERT_NE before they use the pointer. The cast also gives null when what opened is of
    // another class.
    UI_Challenge* openMap() {
        auto* map = dynamic_cast<UI_Challenge*>(open(uiflag::Challenge));
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Nodes are found by name under the info panel: Level_0 to Level_4 for the stages, Reward_0 to
    // Reward_2 for the boxes.
    static engine::Node* stage(UI_Challenge* map, const std::string& name) {
        return map->getInfoPanel()->getChildByName(name);
    }
    // The walk (at most two legs) and its end.
    static void walk() { seconds(2.0f); }
};

TEST_F(ChallengeMap, AWonStageWalksOnStepsTheRecordAndOpensTheBoxesAfterTwoFourAndFive) {
    // The index starts one behind next, which is how a won but not yet walked stage looks. With
    // next 3 the record begins at index 2 and has to end at 3.
    for (int next = 1; next <= 5; ++next) {
        SCOPED_TRACE("next " + std::to_string(next));
        // Every pass needs a scene of its own: pass 2 ends with the reward panel still stacked,
        // while pass 3 expects none.
        freshScene();
        ladder(next - 1, next);
        // Called after ladder, so that the marker is the last thing written before the map opens
        // and a later save shows as a change.
        markSaved();
        UI_Challenge* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getUIState(), UIState::Busy) << "busy while the avatar walks";
        backKey();
        EXPECT_FALSE(stacked(uiflag::Exit)) << "the back key waits for the walk";
        // The index has not moved yet: it is stepped in the course of the walk, not by opening the
        // map.
        EXPECT_EQ(record().index, next - 1);

        walk();
        EXPECT_EQ(record().index, next);
        zone::Challenge stored;
        // The saved text is parsed into a second record, so these checks cover what was stored and
        // not just the object in memory.
        ASSERT_EQ(JsonTool::formatChallenge(stored, saved()), JsonTool::kSuccess) << "the stepped record is saved";
        EXPECT_EQ(stored.index, next);
        EXPECT_EQ(stored.state, record().state);
        const bool box = next == 2 || next == 4 || next == 5;
        ASSERT_EQ(stacked(uiflag::ChallengeReward), box);
        if (box) {
            UI_Base* reward = manager()->getUi(uiflag::ChallengeReward);
            // The intent carries the stage count as text, and the reward panel chooses its
            // contents from it.
            EXPECT_EQ(reward->getFromUiIntent().data, std::to_string(next));
            EXPECT_EQ(reward->getFromUI(), map) << "the map stays beneath";
        } else {
            EXPECT_EQ(map->getUIState(), UIState::Idle);
        }
        EXPECT_EQ(record().state == CState::Complete, next == 5);
        for (int i = 0; i < 5; ++i) {
            engine::Node* level = stage(map, "Level_" + std::to_string(i));
            // Level names count from zero, so level i is won when i < next. With next 3, Level_0
            // to Level_2 show the won frame and hide their number, while Level_3 and Level_4 keep
            // theirs.
            EXPECT_EQ(frameOf(level), i < next ? "challenge(2).png" : "challenge(1).png") << i;
            EXPECT_EQ(level->getChildByName("Num")->isVisible(), i >= next) << i;
        }
        // The first box is marked from stage two and the second from stage four. The last one
        // keeps its frame even at five, when its panel opens.
        EXPECT_EQ(frameOf(stage(map, "Reward_0")), next >= 2 ? "challenge(10).png" : "challenge(9).png");
        EXPECT_EQ(frameOf(stage(map, "Reward_1")), next >= 4 ? "challenge(10).png" : "challenge(9).png");
        EXPECT_EQ(frameOf(stage(map, "Reward_2")), "challenge(9).png");
        // There is no Level_5, so after the fifth win the avatar ends on the last box instead.
        const engine::Node* end = stage(map, next == 5 ? "Reward_2" : "Level_" + std::to_string(next));
        EXPECT_EQ(map->getAvatar()->getPosition(), end->getPosition()) << "the walk ends on its stage";
        seconds(0.15f);
        EXPECT_EQ(map->getPlayBtn()->isVisible(), next < 5) << "a finished ladder hides its play button";
    }
}

TEST_F(ChallengeMap, AMapWithNothingWonSinceStandsStillAndSavesNothing) {
    // Index and next are equal here, at the start, in the middle and at the end of the ladder, so
    // there is nothing to walk.
    for (int index : {0, 3, 5}) {
        SCOPED_TRACE("index " + std::to_string(index));
        freshScene();
        ladder(index, index);
        // ladder is given only the two counts, so the finished state is set by hand.
        if (index == 5) record().state = CState::Complete;
        markSaved();
        UI_Challenge* map = openMap();
        ASSERT_NE(map, nullptr);
        // The full walking time passes all the same, so that a walk or save started by mistake
        // would have happened before the checks.
        walk();
        EXPECT_EQ(map->getUIState(), UIState::Idle);
        EXPECT_EQ(record().index, index);
        EXPECT_EQ(saved(), "untouched");
        EXPECT_FALSE(stacked(uiflag::ChallengeReward));
        const engine::Node* at = stage(map, index == 5 ? "Reward_2" : "Level_" + std::to_string(index));
        EXPECT_EQ(map->getAvatar()->getPosition(), at->getPosition());
        EXPECT_EQ(map->getPlayBtn()->isVisible(), index < 5);
    }
}

TEST_F(ChallengeMap, TheTimeLeftInTheDayShowsOnThePlayButton) {
    // Half a second to spare for the next tick: the record's clock runs with the frames.
    struct Case {
        // Seconds from the timer's current time to its end. 11109.5 is 3 h 5 min 9.5 s, a negative
        // rest shows as zero, and a huge one is capped at 168 hours, which is seven days.
        double left;
        const char* shown;
    } cases[] = {{3 * 3600 + 5 * 60 + 9.5, "03:05:09"}, {-5, "00:00:00"}, {1e300, "168:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        freshScene();
        ladder(0, 0);
        UI_Challenge* map = openMap();
        ASSERT_NE(map, nullptr);
        zone::Timer& timer = data()->challengeTimer();
        // The end is set relative to the timer's own current time and after the map has opened, so
        // the label must pick the change up while frames run.
        timer.end = timer.current + c.left;
        frames(6);
        EXPECT_EQ(textOf(map->getPlayBtn()->getChildByName("Timer")), c.shown);
    }
}

TEST_F(ChallengeMap, ButtonsAndTheBackKeyOnTheIdleMap) {
    ladder(1, 1);
    UI_Challenge* map = openMap();
    ASSERT_NE(map, nullptr);
    tapNode(find(map, "HelpBtn"));
    frames(20);
    ASSERT_TRUE(stacked(uiflag::Tutorial));
    EXPECT_EQ(manager()->getUi(uiflag::Tutorial)->getFromUiIntent().data, "challenge");
    manager()->popUI(uiflag::Tutorial);
    // The tutorial is popped straight through the manager, so the map is put back to Idle by hand
    // before the next tap.
    map->setUIState(UIState::Idle);

    tapNode(map->getPlayBtn());
    frames(30);
    ASSERT_TRUE(stacked(uiflag::ChallengeLevel));
    EXPECT_EQ(manager()->getUi(uiflag::ChallengeLevel)->getFromUI(), map);

    backKey();
    frames(30);
    EXPECT_FALSE(stacked(uiflag::ChallengeLevel)) << "the stage panel leaves on the back key";
    EXPECT_EQ(map->getUIState(), UIState::Idle);
    backKey();
    frames(10);
    EXPECT_TRUE(stacked(uiflag::Exit)) << "the idle map asks to leave the game";
}

TEST_F(ChallengeMap, TheStagePanelCentresItsTargetsAndStartsTheBoard) {
    struct Case {
        int index;
        int targets;
        // Cells stand 130 apart around x = 328. Two of them sit 65 to either side, at 263 and 393;
        // three sit at 198, 328 and 458.
        std::vector<float> xs;
    } cases[] = {{0, 1, {328}}, {2, 2, {263, 393}}, {4, 3, {198, 328, 458}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        freshScene();
        docs["prefabs/ChallengeTarget.json"] =
            R"({"root": {"kind": "Node", "children": [{"kind": "ImageView", "name": "Icon"}, {"kind": "Text", "name": "Amount"}]}})";
        // The layout cache is emptied after the prefab text is replaced, otherwise a layout parsed
        // earlier could be used in its place.
        engine::LayoutDocument::clearCache();
        ladder(c.index, c.index);
        record().infos.assign(static_cast<std::size_t>(c.targets), zone::TaskInfo{});
        for (int i = 0; i < c.targets; ++i) {
            // Targets run 9, 12, 15, so each cell can be told from its neighbours. The amount of 4
            // is old progress that opening the panel has to wipe.
            record().infos[static_cast<std::size_t>(i)].target = 9 + 3 * i;
            record().infos[static_cast<std::size_t>(i)].amount = 4;
        }
        UI_Challenge* map = openMap();
        ASSERT_NE(map, nullptr);
        tapNode(map->getPlayBtn());
        frames(30);
        UI_Base* panel = manager()->getUi(uiflag::ChallengeLevel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(find(panel, "Level")), "Level " + std::to_string(c.index + 1));
        std::vector<float> xs;
        for (engine::Node* child : panel->getInfoPanel()->getChildren()) {
            engine::Node* amount = child->getChildByName("Amount");
            // Only target cells have an Amount child; the panel's other children are passed over.
            if (!amount) continue;
            xs.push_back(child->getPosition().x);
            EXPECT_FLOAT_EQ(child->getPosition().y, 260);
            // The cell's x has just been pushed, so size minus one is its place in the row: the
            // first must read 9, the second 12. This ties the order of the cells to the order of
            // the infos.
            EXPECT_EQ(textOf(amount), std::to_string(9 + 3 * (static_cast<int>(xs.size()) - 1)));
        }
        EXPECT_EQ(xs, c.xs);
        for (const zone::TaskInfo& info : record().infos) EXPECT_EQ(info.amount, 0) << "a stage starts from nothing";

        tapNode(find(panel, "PlayBtn"));
        frames(5);
        EXPECT_EQ(sceneChange(), "6->57") << "with or without an interstitial first";
    }
}

} // namespace
