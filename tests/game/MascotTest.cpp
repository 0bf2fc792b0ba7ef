/*
 * Steps the bee, the cat and a pooled coin through their animations and checks state, position,
 * scale and clip name at chosen moments. The fixture loads the three skeleton files and starts a
 * fresh scene before each test, and each test then adds its own actor to that scene. Waiting is
 * done by stepping the director by a given number of seconds, so the checks depend on the steps
 * asked for and not on real time.
 */
#include <gtest/gtest.h>

#include "game/Bee.h"
#include "game/Cat.h"
#include "game/Gold.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"

namespace {

class MascotTest : public GameTest {
protected:
    void SetUp() override {
        for (const char* name : {"Bee", "Cat", "Gold"})
            engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData(std::string("dragonbones/") + name +
                                                                                  "_ske.json");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    static void seconds(float s) { engine::Director::getInstance()->stepSeconds(s); }
    // An absent body or animation gives an empty string, so the test fails on a name mismatch
    // instead of dereferencing null.
    static std::string playing(engine::skeletal::ArmatureDisplay* body) {
        return body && body->getAnimation() ? body->getAnimation()->getLastAnimationName() : "";
    }
    engine::Scene* scene = nullptr;
};

// The bee carries a booster in its basket at the size its tag asks for and
// drops it on the board at another, where it lands 20 below.
TEST_F(MascotTest, BeeFliesInTakesARewardAndDropsIt) {
    struct Case {
        int tag;
        float carried;
        float dropped;
    };
    // Tags 1 to 3 each have their own pair of scales. Tag 7 is carried at the same 0.55 as tag 3
    // but dropped at 1.0.
    for (const Case& c : {Case{1, 0.65f, 0.9f}, Case{2, 0.6f, 0.8f}, Case{3, 0.55f, 0.75f}, Case{7, 0.55f, 1.0f}}) {
        SCOPED_TRACE(c.tag);
        Bee* bee = Bee::create();
        bee->initDragonBones();
        scene->addChild(bee);
        ASSERT_NE(bee->getBody(), nullptr);
        ASSERT_NE(bee->getBasket(), nullptr);
        EXPECT_EQ(bee->getPosition(), engine::Vec2(1200, 720));
        bool arrived = false;
        bee->flyAndUse(engine::Vec2(400, 600), [&arrived] { arrived = true; });
        EXPECT_EQ(playing(bee->getBody()), "fly");
        seconds(1.05f);
        EXPECT_TRUE(arrived);
        // The callback has already fired by 1.05 s. By 1.4 s the bee hovers 50 above the point it
        // was given: 600 + 50 = 650.
        seconds(0.35f);
        EXPECT_NEAR(bee->getPositionX(), 400, 0.01f);
        EXPECT_NEAR(bee->getPositionY(), 650, 0.01f);

        engine::Node* booster = engine::Node::create();
        booster->setTag(c.tag);
        scene->addChild(booster);
        bee->takeReward(booster);
        EXPECT_EQ(booster->getParent(), bee->getBasket());
        EXPECT_FLOAT_EQ(booster->getScale(), c.carried);
        EXPECT_EQ(booster->getPosition(), engine::Vec2(70, 25));
        // The return value is the tag of the carried reward. Once the reward is dropped the same
        // call gives -1, as checked at the end of the loop.
        EXPECT_EQ(bee->hideReward(), c.tag);
        bee->showReward();

        engine::Node* board = engine::Node::create();
        scene->addChild(board);
        // Taken before the drop, because doDrop() gives the booster a new parent and its position
        // is then relative to the board. The board is never moved, so its coordinates are compared
        // directly with world ones.
        const engine::Vec2 world = bee->getBasket()->convertToWorldSpace(booster->getPosition());
        bee->doDrop(board);
        EXPECT_EQ(bee->getReward(), nullptr);
        EXPECT_EQ(booster->getParent(), board);
        EXPECT_FLOAT_EQ(booster->getScale(), c.dropped);
        seconds(0.25f);
        EXPECT_NEAR(booster->getPositionY(), world.y - 20, 0.01f);
        EXPECT_EQ(bee->hideReward(), -1);
        bee->removeFromParent();
    }
}

TEST_F(MascotTest, CatMoodsFollowTheCountAndItsAimTurnsInFiveSteps) {
    Cat* cat = Cat::create();
    cat->initDragonBones(0);
    scene->addChild(cat);
    cat->setState(Cat::State::Rest);
    cat->onInit();
    EXPECT_EQ(playing(cat->getBody()), "idle");
    // The limit lies between 10 and 11: a count of 10 makes the cat nervous, and 11 calms it
    // again.
    cat->updateShoot(10);
    EXPECT_TRUE(cat->isNervous());
    EXPECT_EQ(playing(cat->getBody()), "nervous");
    cat->updateShoot(11);
    EXPECT_FALSE(cat->isNervous());
    EXPECT_EQ(playing(cat->getBody()), "idle");

    // A shot ends in a turn to the target angle, one fifth a frame.
    cat->setTargetAngle(0.5f);
    cat->playShoot();
    EXPECT_EQ(cat->getState(), Cat::State::Shooting);
    // The cap of 600 frames is 10 s, so a shot that never ends fails the assertion below instead
    // of hanging the run.
    for (int i = 0; i < 600 && cat->getState() == Cat::State::Shooting; ++i) seconds(1.0f / 60);
    ASSERT_EQ(cat->getState(), Cat::State::Turning);
    const float start = cat->getAngle();
    // Updates the cat directly, without the director. Five calls complete the turn and the sixth
    // is one to spare.
    for (int i = 0; i < 6; ++i) cat->onUpdate(1.0f / 60);
    EXPECT_FLOAT_EQ(cat->getAngle(), 0.5f);
    EXPECT_EQ(cat->getState(), Cat::State::Rest);
    // Shows that the cat really had to turn; had it started at 0.5, the angle check above would
    // prove nothing.
    EXPECT_NE(start, 0.5f);

    // The bubble shows the gold collected, and nothing at 0.
    cat->initRim();
    ASSERT_NE(cat->getGoldText(), nullptr);
    EXPECT_FALSE(cat->getGoldText()->isVisible());
    // Amounts add up across calls: 4 + 3 shows as "+7".
    cat->updateGold(4);
    cat->updateGold(3);
    EXPECT_TRUE(cat->getGoldText()->isVisible());
    EXPECT_EQ(cat->getGoldText()->getString(), "+7");
    cat->onReset();
    EXPECT_EQ(cat->getGold(), 0);
    EXPECT_FALSE(cat->getGoldText()->isVisible());
    EXPECT_FALSE(cat->isUsingProp());
}

// A coin's node state walks Fly, Take, Dying, Dead on the clock; the pool
// hands it out again cleared.
TEST_F(MascotTest, GoldCoinFliesIsTakenAndDies) {
    Gold* coin = Root_Object::borrowObject<Gold>();
    ASSERT_NE(coin, nullptr);
    coin->onInit(5);
    scene->addChild(coin);
    EXPECT_EQ(coin->getAmount(), 5);
    EXPECT_EQ(playing(coin->getBody()), "idle");
    coin->doFly(engine::Vec2(300, 300), 0.2f);
    EXPECT_EQ(coin->getState(), Root_Node::Fly);
    // The 0.2 passed to doFly() is not the whole trip: the coin still flies after 0.6 s and has
    // arrived by 0.8 s.
    seconds(0.6f);
    EXPECT_EQ(coin->getState(), Root_Node::Fly);
    seconds(0.2f);
    EXPECT_EQ(coin->getState(), Root_Node::Take);
    EXPECT_EQ(coin->getPosition(), engine::Vec2(300, 300));
    coin->doDying();
    EXPECT_EQ(coin->getState(), Root_Node::Dying);
    // The body is hidden as soon as dying starts, while the state takes up to 0.75 s more to reach
    // Dead.
    EXPECT_FALSE(coin->getBody()->isVisible());
    seconds(0.75f);
    EXPECT_EQ(coin->getState(), Root_Node::Dead);
    coin->returnToPool();
    EXPECT_EQ(coin->getParent(), nullptr);
    // Getting the same pointer back proves reuse. The amount is checked before onInit(), so the
    // zero comes from the pool's clearing and not from a new setup.
    Gold* again = Root_Object::borrowObject<Gold>();
    EXPECT_EQ(again, coin);
    EXPECT_EQ(again->getAmount(), 0);
    again->onInit(2);
    // doDying() hid this body in its earlier life, so it has to be visible again by the end of
    // onInit().
    EXPECT_TRUE(again->getBody()->isVisible());
    again->returnToPool();
}

} // namespace
