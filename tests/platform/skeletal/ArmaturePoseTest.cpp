#include <cmath>

#include "platform/skeletal/SkeletalBone.h"
#include "tests/support/SkeletalFixture.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

// At 10 frames per second, six engine frames a data frame. "wave" over ten
// frames: the arm slides from (10, 0) by (20, -10) in the file's y-down
// space and doubles in size; it snaps a quarter turn clockwise at frame 5,
// when the hand slot also switches to its second image; the hand fades out.
// "rest" has no timelines.
constexpr const char* kPose = R"({
  "name": "Pose", "frameRate": 10,
  "armature": [{"name": "Pose",
    "bone": [{"name": "root"}, {"name": "arm", "parent": "root", "transform": {"x": 10}},
             {"name": "hand", "parent": "arm", "transform": {"x": 5}}],
    "slot": [{"name": "hand", "parent": "hand"}],
    "skin": [{"slot": [{"name": "hand", "display": [{"name": "open"}, {"name": "fist"}]}]}],
    "animation": [
      {"name": "wave", "duration": 10,
       "bone": [{"name": "arm",
                 "translateFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 20, "y": -10}],
                 "rotateFrame": [{"duration": 5}, {"duration": 5, "rotate": 90}],
                 "scaleFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 2, "y": 2}]}],
       "slot": [{"name": "hand",
                 "displayFrame": [{"duration": 5}, {"duration": 5, "value": 1}],
                 "colorFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "value": {"aM": 0}}]}]},
      {"name": "rest", "duration": 10, "playTimes": 0}]}]})";

class ArmaturePoseTest : public SkeletalFixture {
protected:
    ArmatureDisplay* pose() {
        write("fx/Pose_ske.json", kPose);
        if (!factory()->loadDragonBonesData("fx/Pose_ske.json")) return nullptr;
        ArmatureDisplay* d = factory()->buildArmatureDisplay("Pose");
        if (d) scene->addChild(d);
        return d;
    }
};

TEST_F(ArmaturePoseTest, ClipPosesBonesAndSlotsAsTheClockRuns) {
    ArmatureDisplay* d = pose();
    ASSERT_TRUE(d);
    Armature* arm = d->getArmature();
    Slot* hand = arm->getSlot("hand");
    ASSERT_TRUE(hand);
    ASSERT_TRUE(d->getAnimation()->play("wave", 1));

    struct Step {
        int frames;       // engine frames stepped from the previous row
        Vec2 arm, hand;   // node space, y up
        const char* shown;
        float alpha;
    };
    // Frame 2: slid by (4, -2), scale 1.2, not turned. Frame 6: slid by
    // (12, -6), scale 1.6, turned: the hand 5 x 1.6 below the arm. Done: the
    // last keys hold.
    const Step steps[] = {{12, {14, 2}, {20, 2}, "open", 0.8f},
                          {24, {22, 6}, {22, -2}, "fist", 0.4f},
                          {60, {30, 10}, {30, 0}, "fist", 0.0f}};
    for (const Step& s : steps) {
        director()->stepFrames(s.frames);
        const Vec2 a = arm->getBone("arm")->getGlobalPosition();
        const Vec2 h = arm->getBone("hand")->getGlobalPosition();
        EXPECT_NEAR(a.x, s.arm.x, 1e-3) << s.shown << " at " << s.frames;
        EXPECT_NEAR(a.y, s.arm.y, 1e-3) << s.shown << " at " << s.frames;
        EXPECT_NEAR(h.x, s.hand.x, 1e-3) << s.shown << " at " << s.frames;
        EXPECT_NEAR(h.y, s.hand.y, 1e-3) << s.shown << " at " << s.frames;
        // The slot's node, where the game hangs its own nodes, goes along.
        EXPECT_NEAR(hand->getDisplay()->getPosition().x, s.hand.x, 1e-3);
        EXPECT_NEAR(hand->getDisplay()->getPosition().y, s.hand.y, 1e-3);
        ASSERT_TRUE(hand->getDisplayData());
        EXPECT_EQ(hand->getDisplayData()->name, s.shown);
        EXPECT_NEAR(hand->getColor().alpha, s.alpha, 1e-3);
    }
    EXPECT_TRUE(d->getAnimation()->isCompleted());

    // A clip without timelines puts the setup pose back.
    d->getAnimation()->play("rest");
    director()->stepFrames(1);
    EXPECT_NEAR(arm->getBone("arm")->getGlobalPosition().x, 10, 1e-3);
    EXPECT_NEAR(arm->getBone("hand")->getGlobalPosition().x, 15, 1e-3);
    EXPECT_EQ(hand->getDisplayData()->name, "open");
    EXPECT_EQ(hand->getColor().alpha, 1.0f);
}

TEST_F(ArmaturePoseTest, GameTurnAddsToTheClipsPose) {
    ArmatureDisplay* d = pose();
    ASSERT_TRUE(d);
    Armature* arm = d->getArmature();
    d->getAnimation()->play("wave", 1);
    director()->stepFrames(36);  // frame 6: turned 90, scale 1.6
    arm->getBone("arm")->setOffsetRotation(90);  // now 180: the hand points left
    EXPECT_NEAR(arm->getBone("hand")->getGlobalPosition().x, 22 - 8, 1e-3);
    director()->stepFrames(6);  // frame 7: the turn stays on top of the new pose
    EXPECT_NEAR(arm->getBone("hand")->getGlobalPosition().x, 24 - 5 * 1.7f, 1e-3);
    EXPECT_NEAR(arm->getBone("hand")->getGlobalPosition().y, 7, 1e-3);
}

}  // namespace
