#pragma once

// One fixture type for every Contract.* test: googletest rejects a suite whose
// tests use different fixture classes, and each test file used to define its
// own. Include this instead of declaring a local `Contract` class.
#include <gtest/gtest.h>

#include "platform/Director.h"

namespace tt_test {

class Contract : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

}  // namespace tt_test

using tt_test::Contract;
