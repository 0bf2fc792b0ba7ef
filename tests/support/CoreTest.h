#pragma once

#include <gtest/gtest.h>

#include "core/Root_Object.h"
#include "platform/scene/Director.h"

// Puts the object pool and the director back as a fresh start finds them.
class CoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        Root_Object::clearPool(0);
        Root_Object::setMaxCount(0, Root_Object::kDefaultMaxCount);
        engine::Director::getInstance()->reset();
    }
};
