/*
 * Runs eased actions through the frame loop and checks the progress values that reach the inner
 * action. curve() puts a probe inside the ease, steps it from 0 to 1 in quarters and hands back
 * the recorded values; the tables of factories feed it one ease after another on the same node.
 * The last two tests apply eases to real moves and turns, where an overshoot or a folded angle
 * must still land on the exact target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ActionTestScene.h"

using namespace engine;
using engine_test::ActionTestScene;
using engine_test::Probe;

namespace {

class EaseActions : public ActionTestScene {
protected:
    // The progress values an ease hands its inner action at t = 0, 0.25,
    // 0.5, 0.75 and 1, read through a probe run by the frame loop.
    std::vector<float> curve(const std::function<ActionInterval*(ActionInterval*)>& make) {
        // Held here because the values are read after the ease has finished and dropped the probe.
        RefPtr<Probe> probe = Probe::create(1.0f);
        node->runAction(make(probe.get()));
        step(0.25f, 5);
        // The node must be idle again, since the next curve runs on it too.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        return probe->progress;
    }
};

// Picks the checks that apply: In is tested at a quarter, Out at three quarters, InOut at both and
// in the middle.
enum class Shape { In, Out, InOut };

struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> make;
    Shape shape;
};

// Built on the first call and kept, so the returned reference stays valid. The factories create a
// fresh ease for each run around the action they are given.
const std::vector<EaseCase>& allEases() {
    static const std::vector<EaseCase> cases = {
        {"SineIn", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }, Shape::In},
        {"SineOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, Shape::Out},
        {"SineInOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, Shape::InOut},
        {"BackIn", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, Shape::In},
        {"BackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, Shape::Out},
        {"BackInOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); }, Shape::InOut},
        {"In", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 3); }, Shape::In},
        {"Out", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 3); }, Shape::Out},
        {"InOut", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 3); }, Shape::InOut},
        {"ExponentialIn", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialIn::create(a); }, Shape::In},
        {"ExponentialOut", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); },
         Shape::Out},
        {"ExponentialInOut", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialInOut::create(a); },
         Shape::InOut},
        {"ElasticIn", [](ActionInterval* a) -> ActionInterval* { return EaseElasticIn::create(a); }, Shape::In},
        {"ElasticOut", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }, Shape::Out},
        {"ElasticInOut", [](ActionInterval* a) -> ActionInterval* { return EaseElasticInOut::create(a); },
         Shape::InOut},
        {"BounceIn", [](ActionInterval* a) -> ActionInterval* { return EaseBounceIn::create(a); }, Shape::In},
        {"BounceOut", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, Shape::Out},
        {"BounceInOut", [](ActionInterval* a) -> ActionInterval* { return EaseBounceInOut::create(a); }, Shape::InOut},
        {"QuadraticIn", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionIn::create(a); },
         Shape::In},
        {"QuadraticOut", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionOut::create(a); },
         Shape::Out},
        {"QuadraticInOut", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionInOut::create(a); },
         Shape::InOut},
    };
    return cases;
}

TEST_F(EaseActions, EveryEaseStartsAtZeroEndsAtOneAndHasItsShape) {
    for (const EaseCase& c : allEases()) {
        SCOPED_TRACE(c.name);
        const std::vector<float> v = curve(c.make);
        ASSERT_EQ(v.size(), 5u);
        // Exact on purpose: the usual exponential formula 2^(10(t - 1)) yields about 0.001 at t =
        // 0, which must not come out here.
        EXPECT_EQ(v.front(), 0.0f);
        EXPECT_EQ(v.back(), 1.0f);
        // Each bound is one-sided because a Back curve leaves the range 0 to 1: BackIn is below 0
        // at a quarter and still counts as a slow start.
        switch (c.shape) {
            case Shape::In:  // slow start: behind the straight line early on
                EXPECT_LT(v[1], 0.25f);
                break;
            case Shape::Out:  // slow end: ahead of it late on
                EXPECT_GT(v[3], 0.75f);
                break;
            case Shape::InOut:  // both, and point-symmetric about the middle
                EXPECT_LT(v[1], 0.25f);
                EXPECT_GT(v[3], 0.75f);
                // For the quadratic ease 2 * 0.25^2 is 0.125 and its mirror 0.875, which add up to
                // 1.
                EXPECT_NEAR(v[1] + v[3], 1.0f, 1e-4f);
                EXPECT_NEAR(v[2], 0.5f, 1e-4f);
                break;
        }
    }
}

TEST_F(EaseActions, MidpointsOfKnownCurves) {
    struct Mid {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> make;
        float atHalf;
    };
    // From the usual formulas at t = 0.5: SineIn is 1 - cos(45 degrees), ExponentialOut 1 - 2^-5,
    // QuadraticOut 1 - 0.5^2. Out with rate 2 is 0.5^(1/2) = 0.7071 and not the mirror of In, so
    // it differs from QuadraticOut's 0.75.
    const Mid mids[] = {
        {"SineIn", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }, 0.29289322f},
        {"SineOut", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, 0.70710678f},
        {"BackIn", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, -0.0876975f},
        {"BackOut", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 1.0876975f},
        {"In2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 0.25f},
        {"Out2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); }, 0.70710678f},
        {"ExponentialOut", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); },
         0.96875f},
        {"ElasticOut", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }, 1.015625f},
        {"BounceOut", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, 0.765625f},
        {"QuadraticIn", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionIn::create(a); }, 0.25f},
        {"QuadraticOut", [](ActionInterval* a) -> ActionInterval* { return EaseQuadraticActionOut::create(a); },
         0.75f},
    };
    for (const Mid& m : mids) {
        SCOPED_TRACE(m.name);
        const std::vector<float> v = curve(m.make);
        ASSERT_EQ(v.size(), 5u);
        EXPECT_NEAR(v[2], m.atHalf, 1e-5f);
    }
}

TEST_F(EaseActions, EasedMoveOvershootsAndStillLandsOnTheSpot) {
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2(100, 0))));
    step(0.25f, 3);
    // BackOut gives 1.0876975 at t = 0.5, times 100. The move must follow progress above 1 and not
    // clamp it.
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3f);
    step(0.25f, 2);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(EaseActions, LuckyWheelSpinStopsOnThePrizeAngle) {
    // A 3 s sine-in-out turn to 2520 - 45 s degrees, a 0.3 s pause, then the
    // landing. From 0 it makes six turns less the fold of one; from where the
    // previous spin stopped it starts modulo 360.
    struct Spin {
        float from;
        int slot;
        float end;
    };
    // RotateTo takes its start modulo 360 and shortens a turn of more than 180 degrees by 360.
    // From 0 to slot 3: 2385 - 360 = 2025. From 2025, taken as 225, to slot 5: 2295 - 225 = 2070,
    // less 360 is 1710, and 225 + 1710 = 1935. From -135 to slot 0: 2655 - 360 = 2295, and -135 +
    // 2295 = 2160.
    const Spin spins[] = {{0, 3, 2025}, {2025, 5, 1935}, {-135, 0, 2160}};
    for (const Spin& s : spins) {
        SCOPED_TRACE(testing::Message() << "from " << s.from << " slot " << s.slot);
        node->setRotation(s.from);
        int landings = 0;
        float landedAt = 0;
        node->runAction(Sequence::create(EaseSineInOut::create(RotateTo::create(3, 2520 - 45.0f * s.slot)),
                                         DelayTime::create(0.3f), CallFunc::create([&] {
                                             ++landings;
                                             landedAt = node->getRotation();
                                         })));
        director->stepSeconds(3.5f);
        EXPECT_EQ(landings, 1);
        EXPECT_FLOAT_EQ(landedAt, s.end);
        float rest = std::fmod(s.end, 360.0f);
        if (rest < 0) rest += 360;
        // Whole turns do not move the wheel: for slot 3 both 2025 and 2745 leave 225. The eight
        // turns keep the number positive for the slots used.
        EXPECT_FLOAT_EQ(rest, std::fmod(360 * 8 - 45.0f * s.slot, 360.0f));
    }
}

} // namespace
