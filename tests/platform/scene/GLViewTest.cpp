/*
 * Checks how a design size is fitted to frames of other shapes, and how frame pixels become design
 * coordinates. Each test makes a view with a given frame, sets its design size and policy, and
 * then reads the results. Each ends by resetting the shared Director.
 */
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"

using namespace engine;

namespace {

struct PolicyCase {
    float frameW, frameH;
    float visW, visH;
};

// The game's rule: fixed height when wider than 9:16, else fixed width, over 810 x 1440.
TEST(GLView, ResolutionPolicyTable) {
    const PolicyCase cases[] = {
        {1080, 1920, 810, 1440},         // exactly 9:16
        {1080, 1440, 1080, 1440},        // 3:4
        {1080, 2340, 810, 1755},         // 9:19.5
        {1200, 1920, 900, 1440},         // 10:16
    };
    for (const auto& c : cases) {
        GLView* view = GLView::createWithRect("Project", Rect(0, 0, c.frameW, c.frameH));
        const float r = c.frameW / c.frameH;
        // For 1080 x 1440, r is 0.75, so the height stays 1440 and the width becomes 1440 * 0.75 =
        // 1080. For 1080 x 2340, r is about 0.46, so the width stays 810 and the height becomes
        // 810 * 2340 / 1080 = 1755.
        view->setDesignResolutionSize(810, 1440, r > 0.5625f ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH);
        EXPECT_NEAR(view->getVisibleSize().width, c.visW, 1e-2) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(view->getVisibleSize().height, c.visH, 1e-2) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
    }
    Director::getInstance()->reset();
}

TEST(GLView, FramePixelsMapToDesignCoordinatesWithYUp) {
    GLView* view = GLView::createWithRect("Project", Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(810, 1440, ResolutionPolicy::FIXED_WIDTH);
    // Pixel rows count down from the top while design y counts up, so pixel (0, 0) lands at y =
    // 1440.
    Vec2 topLeft = view->frameToDesign({0, 0});
    Vec2 bottomRight = view->frameToDesign({1080, 1920});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1440, 1e-3);
    EXPECT_NEAR(bottomRight.x, 810, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    Director::getInstance()->reset();
}

}  // namespace
