// The level flow with its screen and board on the one scene: stars and
// percent, the entry step of each state, the start of play, boosters, and the
// roads to replay, next level and home. Panels of later issues are probes.
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "tests/support/SceneTestKit.h"
#include "game/GameEvents.h"
#include "game/GameInfo.h"
#include "game/UI_Game.h"
#include "storage/JsonTool.h"

namespace {

using scenekit::Probe;

// What the flow tells the host side, in order.
class EventLog : public GameEvents {
public:
    void statsLevelState(int state, int level) override {
        lines.push_back("level " + std::to_string(state) + " " + std::to_string(level));
    }
    void statsGameInfo(int level, const GameInfo& info) override {
        lines.push_back("info " + std::to_string(level) + " star " + std::to_string(info.star) + " pass " +
                        std::to_string(info.passAmount) + " revive " + std::to_string(info.reviveAmount));
    }
    void hideBannerAds() override { lines.push_back("banner"); }
    void addRateAmount(int n) override { lines.push_back("rate " + std::to_string(n)); }

    std::vector<std::string> lines;
};

class LevelFlowTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::LayoutDocument::setSource([this](const std::string& path, std::string& text) {
            auto it = docs.find(path);
            text = it != docs.end() ? it->second : engine::FileUtils::getInstance()->getStringFromFile(path);
            return !text.empty();
        });
        engine::LayoutDocument::clearCache();
        // The kit's board is not the one in play: the screen makes its own.
        // Kept off the scene for the kit's teardown.
        board = model;
        scenes()->onClear(false);
        SingletonScene* one = scenes()->createSingletonScene();
        director()->runWithScene(one);
        director()->stepFrames(1);
        board->removeFromParent();
        scene = one;

        scenes()->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
        for (UIFlag flag : {uiflag::Fail, uiflag::Success, uiflag::Revive, uiflag::Level, uiflag::AddGrid}) probe(flag);
        game()->setEvents(&log);
        // The level values of the suites before.
        game()->onReset();
        game()->setLevel(7);
        ASSERT_TRUE(JsonTool::parse(game()->getLevelDoc(), boardkit::levelDoc(3, 9, {boardkit::row(9)})));
        openScreen();
    }

    void TearDown() override {
        game()->setEvents(nullptr);
        // The board's tiles go back before the pool is cleared.
        if (auto* standing = dynamic_cast<UI_Game*>(scenes()->getUi(uiflag::Game)))
            if (Model* m = standing->getModel()) m->resetData();
        scenes()->onClear(false);
        model = board.get();
        BoardTest::TearDown();
        engine::LayoutDocument::setSource(nullptr);
        engine::LayoutDocument::clearCache();
        scenekit::events().clear();
    }

    static Mgr_Scene* scenes() { return Mgr_Scene::getInstance(); }

    void panel(UIFlag flag) {
        docs["ui/" + uiflag::name(flag) + ".json"] = scenekit::panelLayout(uiflag::name(flag), 0, 0, 0, 0);
    }
    void probe(UIFlag flag) {
        panel(flag);
        scenes()->registerUI(flag, [](const std::string& name) -> UI_Base* { return Probe::create(name); });
    }
    // The data the panel of the flag was opened with; "-" when none stands.
    static std::string opened(UIFlag flag) {
        UI_Base* p = scenes()->getUi(flag);
        if (!p || !scenes()->isStacked(p)) return "-";
        return "<" + p->getFromUiIntent().data + ">";
    }

    // The in-level screen as the scene change to play makes it, in place of
    // the one before: it builds its board and registers both with the
    // manager; the end of its "enter" clip starts the build.
    void openScreen() {
        scenes()->removeAllUI(nullptr);
        director()->stepFrames(1);
        UiIntent intent;
        intent.flag = uiflag::Game;
        screen = dynamic_cast<UI_Game*>(scenes()->pushUI(intent, nullptr));
        ASSERT_NE(screen, nullptr);
        model = screen->getModel();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(game()->getGameUI(), screen);
        ASSERT_EQ(game()->getModel(), model);
    }

    // A level of three faces opened on a new screen and built up to play.
    void playLevel(int levelNumber) {
        game()->setLevel(levelNumber);
        ASSERT_TRUE(JsonTool::parse(game()->getLevelDoc(), boardkit::levelDoc(3, 9, {boardkit::row(9)})));
        openScreen();
        stepUntilBuilt();
    }
    void stepUntilBuilt() {
        for (int i = 0; i < 600 && state() != game::Playing && state() != game::InitBorderCard; ++i)
            director()->stepFrames(1);
        director()->stepSeconds(0.25f);
    }

    std::map<std::string, std::string> docs;
    engine::RefPtr<Model> board;
    UI_Game* screen = nullptr;
    EventLog log;
};

TEST_F(LevelFlowTest, StarsAtTheWinAndTheBarPercentFollowTheTarget) {
    struct Case {
        int target;
        int score;
        int percent;
        int stars;
    };
    const std::vector<Case> cases = {
        {1000, 329, 32, 0}, {1000, 330, 33, 1},  {1000, 659, 65, 1}, {1000, 660, 66, 2}, {1000, 989, 98, 2},
        {1000, 990, 99, 3}, {1000, 1500, 100, 3}, {0, 0, 100, 0},     {0, 20, 100, 3},
    };
    game()->setModel(nullptr);
    game()->setGameUI(nullptr);
    game()->setLevel(8);
    for (const Case& c : cases) {
        game()->onReset();
        game()->setTargetScore(c.target);
        game()->addScoreEffect(c.score, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
        EXPECT_EQ(game()->scorePercent(), c.percent) << c.target << " " << c.score;
        log.lines.clear();
        game()->setState(game::GotoSuc);
        EXPECT_EQ(game()->getGameInfo().star, c.stars) << c.target << " " << c.score;
        EXPECT_EQ(log.lines, (std::vector<std::string>{"rate 1", "info 8 star " + std::to_string(c.stars) +
                                                                      " pass 0 revive 0",
                                                       "level 1 8"}));
    }
}

// Each state's entry step from play, with the screen and the board standing.
struct EntryCase {
    int state;
    // The panel opened over the screen, with its data; "-" for none.
    UIFlag flag;
    std::string data;
    std::vector<std::string> events;
    int stateAfter;
};

class EntryStepTest : public LevelFlowTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryStepTest, RunsTheStepOfTheState) {
    const EntryCase& c = GetParam();
    playLevel(7);
    ASSERT_EQ(state(), game::Playing);
    StorageData::getInstance()->getLevel().fail = 2;
    game()->setTargetScore(400);
    game()->addScoreEffect(200, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
    const std::size_t tiles = model->getCardMap().size();
    clearSounds();
    log.lines.clear();

    game()->setState(c.state);
    director()->stepFrames(2);
    EXPECT_EQ(state(), c.stateAfter);
    EXPECT_EQ(log.lines, c.events);
    for (UIFlag flag : {uiflag::Fail, uiflag::Success, uiflag::Revive, uiflag::Level, uiflag::AddGrid})
        EXPECT_EQ(opened(flag), flag == c.flag ? "<" + c.data + ">" : "-") << uiflag::name(flag);
    if (c.state == game::GotoFail) {
        EXPECT_EQ(StorageData::getInstance()->getLevel().fail, 3);
        EXPECT_EQ(soundsPlayed(Sound::Fail), 1);
    }
    if (c.state == game::GotoSuc || c.state == game::GotoWin) {
        EXPECT_EQ(soundsPlayed(Sound::Success), 1);
    }
    // The level values restart on the roads to another attempt.
    const bool restarts = c.state == game::GotoReplay || c.state == game::GotoNext || c.state == game::GotoRetry;
    EXPECT_EQ(game()->getTotalScore(), restarts ? 0 : 200);
    EXPECT_EQ(model->getCardMap().empty(), restarts);
    if (!restarts) {
        EXPECT_EQ(model->getCardMap().size(), tiles);
    }
    EXPECT_EQ(game()->getLevel(), c.state == game::GotoNext ? 8 : 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryStepTest,
    ::testing::Values(EntryCase{game::GotoRevive, uiflag::Revive, "9", {}, game::GotoRevive},
                      EntryCase{game::GotoFail, uiflag::Fail, "", {"banner", "level 0 7"}, game::GotoFail},
                      EntryCase{game::GotoSuc, uiflag::Success, "", {"rate 1", "info 7 star 1 pass 0 revive 0", "level 1 7"},
                                game::GotoSuc},
                      // The win hands over to the board, which moves on to the success.
                      EntryCase{game::GotoWin, uiflag::Success, "", {"rate 1", "info 7 star 1 pass 0 revive 0", "level 1 7"},
                                game::GotoSuc},
                      EntryCase{game::GotoReplay, uiflag::None, "", {"level 0 7"}, game::GotoReplay},
                      EntryCase{game::GotoNext, uiflag::None, "", {}, game::GotoNext},
                      EntryCase{game::GotoRetry, uiflag::Level, "7", {"level 0 7"}, game::GotoRetry},
                      // States without an entry step are only stored.
                      EntryCase{game::DoUndo, uiflag::None, "", {}, game::DoUndo},
                      EntryCase{game::WaitEffects, uiflag::None, "", {}, game::WaitEffects},
                      EntryCase{21, uiflag::None, "", {}, 21}),
    [](const ::testing::TestParamInfo<EntryCase>& row) { return "State" + std::to_string(row.param.state); });

TEST_F(LevelFlowTest, TheBuildWaitsForItsDelayedStepAndStepsWithoutABoardAreSkipped) {
    // Nothing builds while the screen enters; the end of its clip starts the build.
    ASSERT_EQ(state(), game::InitGame);
    for (int i = 0; i < 600 && state() == game::InitGame; ++i) director()->stepFrames(1);
    ASSERT_EQ(state(), game::InitData);
    EXPECT_EQ(screen->getUIState(), UIState::Idle);
    director()->stepSeconds(0.15f);
    EXPECT_EQ(state(), game::InitData);
    director()->stepSeconds(0.1f);
    EXPECT_NE(state(), game::InitData);

    // Without the board its own steps are skipped; the rest still runs.
    game()->setModel(nullptr);
    game()->setState(game::InitData);
    EXPECT_EQ(state(), game::InitData);
    game()->setState(game::GotoSuc, 0.1f);
    director()->stepSeconds(0.3f);
    EXPECT_EQ(state(), game::InitData);
    log.lines.clear();
    game()->setState(game::GotoFail);
    EXPECT_EQ(opened(uiflag::Fail), "<>");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"banner", "level 0 7"}));
    game()->setModel(model);
}

TEST_F(LevelFlowTest, PlayOpensTheExtraSlotOfferAfterAnOddNumberOfFailures) {
    for (int fails : {0, 1, 2, 3}) {
        StorageData::getInstance()->getLevel().fail = fails;
        log.lines.clear();
        playLevel(7);
        EXPECT_EQ(state(), game::Playing);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"level 9 7"}));
        EXPECT_EQ(opened(uiflag::AddGrid), fails % 2 ? "<>" : "-") << fails;
        if (UI_Base* offer = scenes()->getUi(uiflag::AddGrid)) scenes()->popUI(offer);
        director()->stepFrames(2);
        EXPECT_EQ(model->getPlaceCount(), Model::kDefaultPlaces) << fails;
    }
    // A level started with the extra slot takes it instead of the offer.
    StorageData::getInstance()->getLevel().fail = 1;
    game()->gotoGame(7, true);
    EXPECT_TRUE(game()->getGameInfo().addGrid);
    playLevel(7);
    EXPECT_FALSE(game()->getGameInfo().addGrid);
    EXPECT_EQ(opened(uiflag::AddGrid), "-");
    EXPECT_EQ(model->getPlaceCount(), Model::kDefaultPlaces + 1);
}

TEST_F(LevelFlowTest, LevelsOneToFourOpenTheirTutorialFirst) {
    probe(uiflag::Tutorial);
    const std::vector<std::string> clips = {"opera", "hint", "refresh", "undo", ""};
    for (int levelNumber = 1; levelNumber <= 5; ++levelNumber) {
        playLevel(levelNumber);
        // The first attempt, then a replay on the same screen.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool tutorial = levelNumber <= 4;
            EXPECT_EQ(opened(uiflag::Tutorial), tutorial ? "<" + clips[levelNumber - 1] + ">" : "-")
                << levelNumber << " attempt " << attempt;
            EXPECT_EQ(state(), tutorial ? game::InitBorderCard : game::Playing) << levelNumber;
            if (UI_Base* t = scenes()->getUi(uiflag::Tutorial)) {
                // Its close starts play.
                scenes()->popUI(t);
                game()->gotoWinStreak();
                EXPECT_EQ(state(), game::Playing);
            }
            EXPECT_EQ(screen->getUIState(), UIState::Idle) << levelNumber;
            director()->stepFrames(2);
            game()->setState(game::GotoReplay);
            stepUntilBuilt();
        }
    }
}

// Until the tutorial panel exists its push makes nothing: play must still start.
TEST_F(LevelFlowTest, ATutorialThatCannotBeMadeStillStartsPlay) {
    playLevel(1);
    EXPECT_EQ(state(), game::Playing);
    EXPECT_EQ(screen->getUIState(), UIState::Idle);
}

// The roads that stay on the screen: a level cleared by taps goes on to the
// next one when the success panel hands back "next"; a lost one starts again
// on "replay". Each builds anew and is played on the same screen.
TEST_F(LevelFlowTest, TheNextLevelAndTheReplayArePlayedOnTheSameScreen) {
    playLevel(7);
    ASSERT_EQ(state(), game::Playing);
    UI_Game* const first = screen;
    for (const auto& [face, tiles] : tilesByFace())
        for (Card* tile : tiles) {
            tap(tile);
            director()->stepFrames(30);
        }
    for (int i = 0; i < 600 && state() != game::GotoSuc; ++i) director()->stepFrames(1);
    ASSERT_EQ(state(), game::GotoSuc);
    ASSERT_EQ(opened(uiflag::Success), "<>");
    EXPECT_GT(game()->getTotalScore(), 0);

    auto closeWith = [](UIFlag flag, const std::string& word) {
        auto* panel = dynamic_cast<Probe*>(scenes()->getUi(flag));
        ASSERT_NE(panel, nullptr);
        panel->setHandBack(word);
        panel->onExitUI("exit");
    };
    auto expectPlayOnTheScreen = [&] {
        EXPECT_EQ(state(), game::Playing);
        EXPECT_TRUE(scenes()->isStacked(first));
        EXPECT_EQ(scenes()->getTopUI(), first);
        EXPECT_EQ(first->getUIState(), UIState::Idle);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(game()->getGameUI(), first);
        EXPECT_EQ(game()->getModel(), first->getModel());
        EXPECT_FALSE(model->getCardMap().empty());
        EXPECT_EQ(game()->getTotalScore(), 0);
        EXPECT_EQ(game()->getLevel(), 8);
    };

    log.lines.clear();
    closeWith(uiflag::Success, "next");
    stepUntilBuilt();
    expectPlayOnTheScreen();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"level 9 8"}));

    StorageData::getInstance()->getLevel().fail = 1;
    game()->doRevive(false, true);
    ASSERT_EQ(opened(uiflag::Fail), "<>");
    log.lines.clear();
    closeWith(uiflag::Fail, "replay");
    stepUntilBuilt();
    expectPlayOnTheScreen();
    // Two failures now: no offer.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"level 0 8", "level 9 8"}));
    EXPECT_EQ(opened(uiflag::AddGrid), "-");
}

TEST_F(LevelFlowTest, BoostersRunOnlyInPlayAndCountOnlyWhenTheyRan) {
    const int boosters[] = {static_cast<int>(ItemID::Undo), static_cast<int>(ItemID::Refresh),
                            static_cast<int>(ItemID::Hint)};
    for (int id : boosters) EXPECT_FALSE(game()->useItem(id)) << "before play " << id;
    playLevel(7);
    ASSERT_TRUE(game()->isPlaying());
    EXPECT_FALSE(game()->useItem(static_cast<int>(ItemID::Gold)));
    EXPECT_FALSE(game()->useItem(-1));
    game()->setModel(nullptr);
    for (int id : boosters) EXPECT_FALSE(game()->useItem(id)) << "without a board " << id;
    game()->setModel(model);
    const GameInfo& info = game()->getGameInfo();
    // Nothing to undo on a fresh board: refused, not counted.
    EXPECT_FALSE(game()->useItem(static_cast<int>(ItemID::Undo)));
    EXPECT_FALSE(game()->isUsedProp());
    // The shuffle runs and counts; while it runs the level is out of play.
    EXPECT_TRUE(game()->useItem(static_cast<int>(ItemID::Refresh)));
    EXPECT_FALSE(game()->useItem(static_cast<int>(ItemID::Hint)));
    EXPECT_EQ(info.undoAmount, 0);
    EXPECT_EQ(info.refreshAmount, 1);
    EXPECT_EQ(info.hintAmount, 0);
    EXPECT_TRUE(game()->isUsedProp());
}

TEST_F(LevelFlowTest, ReplayKeepsTheTargetAndTheNextLevelLoadsItsOwn) {
    auto targetOf = [](int levelNumber) {
        rapidjson::Document doc;
        JsonTool::loadJson("levels/level_" + std::to_string(levelNumber) + ".json", doc);
        return 2 * JsonTool::GetInt(doc, "score", 0);
    };
    ASSERT_NE(targetOf(8), targetOf(9));
    game()->gotoGame(8, false);
    EXPECT_EQ(game()->getLevel(), 8);
    EXPECT_EQ(game()->targetScore(), targetOf(8));
    openScreen();
    game()->addScoreEffect(60, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
    game()->doRevive(true, false);
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 1);

    game()->setState(game::GotoReplay);
    EXPECT_EQ(game()->targetScore(), targetOf(8));
    EXPECT_EQ(game()->getTotalScore(), 0);
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 0);
    EXPECT_EQ(game()->getLevel(), 8);

    game()->addScoreEffect(60, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
    game()->setState(game::GotoNext);
    EXPECT_EQ(game()->getLevel(), 9);
    EXPECT_EQ(game()->targetScore(), targetOf(9));
    EXPECT_EQ(game()->getTotalScore(), 0);

    // A skip counts the level as won and is reported with its count.
    log.lines.clear();
    game()->doPass();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"info 9 star 0 pass 1 revive 0"}));

    // Home: the links go and the scene change to the home screen is asked.
    game()->gotoMap(false);
    EXPECT_EQ(game()->getGameUI(), nullptr);
    EXPECT_EQ(game()->getModel(), nullptr);
    EXPECT_EQ(scenes()->getToUIFlag(), uiflag::Farm);
}

// Damaged documents give a target within 0 and the int range; a file that
// does not parse keeps the document and the target before it.
TEST_F(LevelFlowTest, ADamagedScoreGivesATargetInRange) {
    TempAssetRoot files;
    struct Case {
        std::string doc;
        int target;
    };
    const std::vector<Case> cases = {
        {R"({"score":120})", 240}, {R"({"score":-5})", 0},          {R"({"score":2000000000})", 2147483646},
        {R"({"score":"9"})", 0},   {R"({"score":120})", 240},       {"not json", 240},
        {R"([1,2])", 0},
    };
    for (const Case& c : cases) {
        files.write("levels/level_3.json", c.doc);
        game()->loadGame(3);
        EXPECT_EQ(game()->targetScore(), c.target) << c.doc;
    }
}

TEST_F(LevelFlowTest, ARefusedReviveLosesTheLevel) {
    playLevel(7);
    StorageData::getInstance()->getLevel().fail = 0;
    log.lines.clear();
    game()->doRevive(false, true);
    EXPECT_EQ(state(), game::GotoFail);
    EXPECT_EQ(opened(uiflag::Fail), "<>");
    EXPECT_EQ(StorageData::getInstance()->getLevel().fail, 1);
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"banner", "level 0 7"}));
}

TEST_F(LevelFlowTest, ItemsGainedMergeByNameAndAreEachGranted) {
    StorageData* data = StorageData::getInstance();
    data->onInit(engine::LanguageType::ENGLISH);
    while (!data->isComplete()) data->onLoad();
    const int before = data->getItemAmount(ItemID::Undo);
    game()->clearItems();
    game()->addItem(ItemID::Undo, 2, 2);
    game()->addItem("Undo", 3, 2);
    rapidjson::Document doc;
    ASSERT_TRUE(JsonTool::parse(doc, R"([{"id":"Hint","amount":1},{"id":"Undo"},{"amount":4},7])"));
    game()->addItem(doc, 2);
    ASSERT_EQ(game()->getItems().size(), 2u);
    EXPECT_EQ(game()->getItems()[0].id, "Undo");
    EXPECT_EQ(game()->getItems()[0].amount, 5);
    EXPECT_EQ(game()->getItems()[1].id, "Hint");
    EXPECT_EQ(data->getItemAmount(ItemID::Undo), before + 5);
    game()->clearItems();
    EXPECT_TRUE(game()->getItems().empty());
}

} // namespace
