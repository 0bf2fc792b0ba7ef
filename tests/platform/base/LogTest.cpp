/*
 * Captures what log() produces by installing a sink that collects tag and message pairs, then
 * checks formatting, null arguments, long lines and the stderr fallback.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

using namespace engine;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures `this`, so teardown has to remove it before the fixture is destroyed.
        Log::setSink([this](const std::string& tag, const std::string& message) { lines.emplace_back(tag, message); });
    }
    void TearDown() override {
        Log::setSink(nullptr);
    }
    std::vector<std::pair<std::string, std::string>> lines;
};

TEST_F(LogTest, SinkGetsTagAndFormattedLine) {
    log("main", "loaded %s v%d.%02d", "game", 1, 5);
    log(nullptr, "%s", "no tag");
    // A null format logs nothing: three calls leave two lines.
    log("main", nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"main", "loaded game v1.05"}));
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"", "no tag"}));
}

TEST_F(LogTest, LongLinesAreNotCut) {
    const std::string big(5000, 'x');
    log("t", "[%s]", big.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, "[" + big + "]");
}

TEST_F(LogTest, WithoutASinkALineGoesToStderr) {
    // Removes the fixture's sink, which would otherwise take the line.
    Log::setSink(nullptr);
    testing::internal::CaptureStderr();
    log("main", "n=%d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "main: n=3\n");
}

} // namespace
