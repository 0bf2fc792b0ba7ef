// The scene's and the panel manager's smaller services: messages, the paw
// print, resource release, stored intents, node paths, debug drawing, the
// tip text and the extra back-key listener.
#include <gtest/gtest.h>

#include "tests/support/SceneTestKit.h"
#include "core/Message.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/DrawNode.h"
#include "platform/ui/ListView.h"
#include "platform/base/RapidJson.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "platform/scene/TextureCache.h"

using namespace scenekit;

namespace {

using engine::skeletal::ArmatureDisplay;
using engine::skeletal::ArmatureFactory;

// Counts idle messages only: borrowing takes one out of the count and returnToPool puts it back,
// so a test can tell a returned message from one still held.
std::size_t pooledMessages() { return Root_Object::pooledCount(Root_Object::typeKeyOf<Message>()); }

// Counts the back keys it gets; otherwise a plain panel.
class BackCounter : public UI_Base {
public:
    // The constructor is protected, so UI_Base, a friend, has to do the construction. That is why
    // tests register this function with the manager instead of using new.
    static BackCounter* create(const std::string& name) { return createPanel<BackCounter>(name); }
    void onTouchKeyBack() override { ++backs; }
    int backs = 0;

protected:
    friend class UI_Base;
    BackCounter() = default;
};

class SceneServices : public SceneTest {
protected:
    // The factory is a singleton, so skeletal data loaded by one test would still be there for the
    // next. The paw print test needs to begin with none loaded.
    void TearDown() override {
        ArmatureFactory::getInstance()->clear();
        SceneTest::TearDown();
    }
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    // A failed load ends the helper but not the test that called it.
    static void loadCatFeet() {
        ArmatureFactory* factory = ArmatureFactory::getInstance();
        ASSERT_NE(factory->loadDragonBonesData("dragonbones/CatFeet_ske.json"), nullptr);
        ASSERT_NE(factory->loadTextureAtlasData("dragonbones/CatFeet_tex.json"), nullptr);
    }
    // Looks at direct children only, so an armature nested deeper in a panel's own layout is not
    // counted.
    static std::vector<ArmatureDisplay*> armaturesOn(engine::Node* node) {
        std::vector<ArmatureDisplay*> out;
        for (engine::Node* child : node->getChildren())
            if (auto* a = dynamic_cast<ArmatureDisplay*>(child)) out.push_back(a);
        return out;
    }
    // Parse errors are not checked here, because the node path test passes broken text on purpose
    // and expects findNode to answer null for it.
    static rapidjson::Document path(const char* json) {
        rapidjson::Document d;
        d.Parse(json);
        return d;
    }
};

} // namespace

// The pool is first seeded with exactly one message. Borrowing it empties the pool, so the zero at
// the end can only be reached if neither queued message stays pooled after the scene is gone.
TEST_F(SceneServices, MessagesQueueNewestFirstAndGoBackToThePoolWithTheScene) {
    Message* pooled = Root_Object::borrowObject<Message>();
    pooled->returnToPool();
    ASSERT_EQ(pooledMessages(), 1u);

    SingletonScene* other = SingletonScene::create();
    // Holds the scene until the explicit release below. The frame stepped after that release lets
    // any deferred release run before the pool is counted.
    other->retain();
    Message* first = Root_Object::borrowObject<Message>();
    Message* second = new Message();  // the pool had only one
    other->sendMessage(first);
    // A null message leaves no entry: the queue below holds two messages, not three.
    other->sendMessage(nullptr);
    other->sendMessage(second);
    EXPECT_EQ(other->getMessageQueue(), (std::list<Message*>{second, first}));

    // The queue is returned, then the whole message pool goes with the scene
    // (the sanitizer build catches one that is leaked instead).
    other->release();
    engine::Director::getInstance()->stepFrames(1);
    EXPECT_EQ(pooledMessages(), 0u);

    // Without a scene a message is not lost: it goes back to its pool.
    manager()->onClear(false);
    Message* orphan = Root_Object::borrowObject<Message>();
    // Sets a state that the return to the pool has to wipe. The check on the same object further
    // down depends on it.
    orphan->status = 0;
    manager()->sendMessage(orphan);
    ASSERT_EQ(pooledMessages(), 1u);
    Message* again = Root_Object::borrowObject<Message>();
    // The pool held exactly one message, so the same pointer must come back. That makes the
    // availability check a check of the reset and not of a new object.
    EXPECT_EQ(again, orphan);
    EXPECT_FALSE(again->isAvailable()) << "cleared on the way back";
    delete again;
}

// The first two calls cover the cases that draw nothing: no panel open, then a panel but no
// skeletal data. Only after loading does a print appear, on the panel opened last.
TEST_F(SceneServices, PawPrintPlaysOnceOnTheTopPanelAndRemovesItself) {
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    manager()->showTouchEft(engine::Vec2(10, 10));  // empty stack
    UI_Base* below = open(3);
    manager()->showTouchEft(engine::Vec2(10, 10));  // no armature data yet
    EXPECT_TRUE(armaturesOn(below).empty());

    loadCatFeet();
    UI_Base* top = open(9);
    manager()->showTouchEft(engine::Vec2(120, 340));
    EXPECT_TRUE(armaturesOn(below).empty());
    const std::vector<ArmatureDisplay*> feet = armaturesOn(top);
    ASSERT_EQ(feet.size(), 1u);
    EXPECT_EQ(feet[0]->getArmature()->getName(), "CatFeet");
    EXPECT_EQ(feet[0]->getPosition(), engine::Vec2(120, 340));
    EXPECT_EQ(feet[0]->getAnimation()->getLastAnimationName(), "idle");

    // "idle" is 12 frames at 24 a second: half a second, played once.
    engine::Director::getInstance()->stepSeconds(0.4f);
    // Only 0.4 of the 0.5 seconds have passed, so the print must still be attached.
    EXPECT_EQ(armaturesOn(top).size(), 1u);
    // Brings the total to 0.6 seconds, past the end of the clip. The print has to detach itself,
    // as nothing here removes it.
    engine::Director::getInstance()->stepSeconds(0.2f);
    EXPECT_TRUE(armaturesOn(top).empty());
}

// What counts as unused depends on references. The sprite holds the "shown" frame and through it
// the first texture, while the "spare" frame is held by the cache alone and is the last user of
// the second texture. Frames must therefore be dropped before textures, or the spare texture would
// still look used.
TEST_F(SceneServices, ReleaseDropsSkeletalDataAndOnlyUnusedFramesAndTextures) {
    loadCatFeet();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Both caches are shared by the whole process. Emptying them first makes sure the entries
    // checked below are the ones added here.
    textures->removeAllTextures();
    frames->removeSpriteFrames();
    engine::Texture2D* shown = textures->addImage("res/ThemeCard(0).png");
    engine::Texture2D* spare = textures->addImage("res/ThemeCard(1).png");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(spare, nullptr);
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(shown, engine::Rect(0, 0, 8, 8)), "shown");
    frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(spare, engine::Rect(0, 0, 8, 8)), "spare");
    scene->addChild(engine::Sprite::createWithSpriteFrameName("shown"));
    // Lets temporary references from the create calls go. Until then the spare frame could still
    // count as in use and survive the release.
    engine::Director::getInstance()->stepFrames(1);

    scene->releaseResource();
    EXPECT_EQ(ArmatureFactory::getInstance()->getDragonBonesData("CatFeet"), nullptr);
    EXPECT_EQ(ArmatureFactory::getInstance()->getTextureAtlasData("CatFeet"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("shown"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("spare"), nullptr);
    EXPECT_NE(textures->getTextureForKey("res/ThemeCard(0).png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("res/ThemeCard(1).png"), nullptr) << "its only frame went first";
    // Empties the shared caches again so that later tests do not find these entries.
    textures->removeAllTextures();
    frames->removeSpriteFrames();
}

// Flags 15, 9 and 15 again are stored in that order. The repeat is ignored, so the answer is the
// first 15 with "level", and removing it uncovers 9 with "fail".
TEST_F(SceneServices, StoredIntentsKeepTheFirstPerFlagAndAnswerTheHighest) {
    EXPECT_FALSE(manager()->haveUiItent());
    EXPECT_EQ(manager()->findUiItent(), nullptr);

    UiIntent none;
    none.data = "dropped";
    manager()->insertUiItent(none);  // flag -1
    EXPECT_FALSE(manager()->haveUiItent());

    manager()->insertUiItent(15, PushMode::AfterAnim, 1001, "level");
    UiIntent low;
    low.flag = 9;
    low.data = "fail";
    manager()->insertUiItent(low);
    manager()->insertUiItent(15, PushMode::AtOnce, 5, "second");  // already stored
    ASSERT_NE(manager()->findUiItent(), nullptr);
    const UiIntent high = *manager()->findUiItent();
    EXPECT_EQ(high.flag, 15);
    EXPECT_EQ(high.data, "level");
    EXPECT_EQ(high.mode, PushMode::AfterAnim);
    EXPECT_EQ(high.zOrder, 1001);
    // This form of the insert call is given no global order, so the stored intent keeps zero.
    EXPECT_EQ(high.globalZOrder, 0);

    manager()->removeUiItent(15);
    ASSERT_NE(manager()->findUiItent(), nullptr);
    EXPECT_EQ(manager()->findUiItent()->data, "fail");
    manager()->removeUiItent(9);
    // Removing a flag that is no longer stored has to be harmless.
    manager()->removeUiItent(9);
    EXPECT_FALSE(manager()->haveUiItent());
}

// Each name is searched for through the whole subtree of the node found so far, not just its
// children. That is why Root then Btn gives the button under Deep, although another Btn sits
// directly under Root.
TEST_F(SceneServices, NodePathsWalkNamesAndTheThirdListItem) {
    // Scene > Root > {Deep > Btn (first "Btn" depth first), Btn, List [4 items, each with Icon]}
    engine::Node* root = engine::Node::create();
    root->setName("Root");
    scene->addChild(root);
    engine::Node* deep = engine::Node::create();
    deep->setName("Deep");
    // The orders 0, 1 and 2 keep Deep ahead of the shallow button, which decides the match when
    // two nodes share a name.
    root->addChild(deep, 0);
    engine::Node* deepBtn = engine::Node::create();
    deepBtn->setName("Btn");
    deep->addChild(deepBtn);
    engine::Node* shallowBtn = engine::Node::create();
    shallowBtn->setName("Btn");
    root->addChild(shallowBtn, 1);
    auto* list = engine::ui::ListView::create();
    list->setName("List");
    root->addChild(list, 2);
    std::vector<engine::Node*> icons;
    // Four items make index 2 neither the first nor the last, so a count from one or from the end
    // would pick a different icon.
    for (int i = 0; i < 4; ++i) {
        auto* item = engine::ui::Widget::create();
        engine::Node* icon = engine::Node::create();
        icon->setName("Icon");
        item->addChild(icon);
        list->pushBackCustomItem(item);
        icons.push_back(icon);
    }

    struct Row {
        const char* path;
        engine::Node* expected;
    };
    // An empty path means the scene itself. A number works as a string and only below a list view;
    // a bare JSON number, an object or a missing name gives null.
    const Row rows[] = {
        {R"(["Root","Btn"])", deepBtn},
        {R"(["Btn"])", deepBtn},
        {R"(["Root","List","2","Icon"])", icons[2]},
        {R"(["List","2"])", list->getItem(2)},
        {R"([])", scene},
        {R"(["Root","Missing","Btn"])", nullptr},
        {R"(["Root","Deep","2"])", nullptr},  // not a list
        {R"(["Root",2])", nullptr},
        {R"({"Root":1})", nullptr},
        {R"(not json)", nullptr},
    };
    for (const Row& row : rows) EXPECT_EQ(manager()->findNode(path(row.path)), row.expected) << row.path;
}

// The rectangle starts at (10, 20) and measures 30 by 40, so its far corner is (40, 60). The
// points run up the left side, across, and down the right side.
TEST_F(SceneServices, DrawingNeedsADrawNodeAndRectanglesGoCornerByCorner) {
    const engine::Color4B red{255, 0, 0, 255};
    manager()->drawRect(engine::Rect(0, 0, 10, 10), red, 1, red);  // no draw node: nothing happens
    auto* draw = engine::DrawNode::create();
    scene->setDrawNode(draw);

    manager()->drawRect(engine::Rect(10, 20, 30, 40), red, 2, red);
    manager()->drawQuadraticBezier(engine::Vec2(0, 0), engine::Vec2(50, 100), engine::Vec2(100, 0), 4, red);
    manager()->drawDot(engine::Vec2(5, 5), 3, red);
    manager()->drawPolygon({{0, 0}, {1, 1}}, red, 1, red);  // two points are no polygon
    manager()->clearDraw();  // a no-op: the shapes stay

    const auto& shapes = draw->getShapes();
    // Rectangle, curve and dot make three; the two-point polygon added nothing.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, engine::DrawNode::Kind::Polygon);
    EXPECT_EQ(shapes[0].points, (std::vector<engine::Vec2>{{10, 20}, {10, 60}, {40, 60}, {40, 20}}));
    EXPECT_EQ(shapes[0].width, 2);
    EXPECT_EQ(shapes[1].kind, engine::DrawNode::Kind::Curve);
    // Four segments need five points. The middle one is at t = 0.5, where x is 0.5 * 50 + 0.25 *
    // 100 = 50 and y is 0.5 * 100 = 50.
    ASSERT_EQ(shapes[1].points.size(), 5u);
    EXPECT_EQ(shapes[1].points.front(), engine::Vec2(0, 0));
    EXPECT_EQ(shapes[1].points[2], engine::Vec2(50, 50));
    EXPECT_EQ(shapes[1].points.back(), engine::Vec2(100, 0));
    EXPECT_EQ(shapes[2].kind, engine::DrawNode::Kind::Dot);
}

// The tip is looked up by name among the scene's children, not on a panel. It is still attached
// after 50 frames and gone after 65, so its clip ends in between.
TEST_F(SceneServices, TipTextShowsOverEverythingUntilItsClipEnds) {
    manager()->showTipText("Saved!", engine::Vec2(405, 900));
    engine::Node* tip = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (child->getName() == "TipTextNode") tip = child;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 3000);
    EXPECT_EQ(tip->getPosition(), engine::Vec2(405, 900));
    auto* text = dynamic_cast<engine::ui::Text*>(tip->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Saved!");

    // Keeps the node alive after the scene lets go of it, so that asking for its parent at the end
    // is valid.
    engine::RefGuard watch(tip);
    frames(50);
    EXPECT_EQ(tip->getParent(), scene);
    frames(15);
    EXPECT_EQ(tip->getParent(), nullptr);
}

// Registering again adds a listener and does not replace the first. One key gives 1, and the next
// is delivered twice, giving 1 + 2 = 3.
TEST_F(SceneServices, SecondBackKeyListenerDeliversTheKeyTwice) {
    // The layout and the creator have to be in place before open(3), which builds the panel from
    // them.
    layout(uiflag::name(3), panelLayout(uiflag::name(3), 0, 0, 0, 0));
    manager()->registerUI(3, [](const std::string& name) -> UI_Base* { return BackCounter::create(name); });
    auto* panel = dynamic_cast<BackCounter*>(open(3));
    ASSERT_NE(panel, nullptr);
    backKey();
    EXPECT_EQ(panel->backs, 1);
    manager()->registerEventListenerKeyboard();
    backKey();
    EXPECT_EQ(panel->backs, 3);
}

// Panel 3 is open when the box appears, yet the box must not record it as the panel it came from.
TEST_F(SceneServices, RewardBoxGoesAboveThePanelsWithNoParent) {
    probe(3, 0, 0, 0, 0);
    probe(53, 0, 0, 0, 0);
    open(3);
    manager()->showRewardItemUI(ItemID::Undo);
    UI_Base* box = manager()->getTopUI();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getUIFlag(), 53);
    EXPECT_EQ(box->getLocalZOrder(), 1005);
    EXPECT_EQ(box->getFromUI(), nullptr);
}
