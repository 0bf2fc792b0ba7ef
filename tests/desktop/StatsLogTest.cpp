#include <gtest/gtest.h>

#include "desktop/StatsLog.h"
#include "platform/base/RapidJson.h"

namespace {

// A text from the game goes into the line as a JSON string, whatever it holds.
TEST(StatsLog, ALineIsOneJsonObjectOfTheCall) {
    const engine::HostBridge::Call call{"StatsManager", "jniStatsDay", {7, true, std::string("{\"day\":1}\n\\")}, ""};
    const std::string line = StatsLog::line(call, 12);
    EXPECT_EQ(line, R"({"frame":12,"event":"jniStatsDay","args":[7,true,"{\"day\":1}\n\\"]})");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse(line.c_str()).HasParseError());
    EXPECT_STREQ(d["args"][2].GetString(), "{\"day\":1}\n\\");
}

} // namespace
