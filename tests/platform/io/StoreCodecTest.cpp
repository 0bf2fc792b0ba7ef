/*
 * Tests the codec that turns a map of strings into the bytes of a store file and back. Round trips
 * check that bytes such as NUL survive, and damaged input checks that decode() refuses it and
 * leaves an empty map. For files with a good checksum but wrong contents, helpers build the layout
 * by hand, without going through encode().
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/StoreCodec.h"

using engine::StoreCodec;

namespace {

// Lowest byte first, whatever the byte order of the machine: 258 becomes 02 01 00 00.
std::string u32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

// A file laid out by hand, with a correct checksum: what a foreign or buggy
// writer could produce.
std::string handMade(std::uint32_t version, const std::vector<std::pair<std::string, std::string>>& records,
                     std::uint32_t count) {
    // A record is the key length, the value length, the key and the value, so {"a", "1"} takes 4 +
    // 4 + 1 + 1 = 10 bytes.
    std::string payload;
    for (const auto& [k, v] : records) payload += u32(static_cast<std::uint32_t>(k.size())) +
                                                  u32(static_cast<std::uint32_t>(v.size())) + k + v;
    // The header is 20 bytes: the four letters and four numbers. The count comes from the caller,
    // not from the records, so that it can be wrong on purpose.
    std::string out = "TTKV" + u32(version) + u32(count) + u32(static_cast<std::uint32_t>(payload.size())) +
                      u32(0) + payload;
    // The checksum covers the header and the payload. A file with the one record {"a", "1"} is 20
    // + 10 + 4 = 34 bytes.
    return out + u32(StoreCodec::crc32(out));
}

const StoreCodec::Map kSample = {
    {"lang", "cn-hk"},
    {"player", R"({"level":12,"name":"玩家"})"},
    {std::string("nul\0key", 7), std::string("v\0\n\r", 4)},
};

} // namespace

TEST(StoreCodec, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(StoreCodec::crc32("123456789"), 0xCBF43926u);
    // The second argument is the checksum of the bytes before, so a text can be summed in pieces.
    EXPECT_EQ(StoreCodec::crc32("6789", StoreCodec::crc32("12345")), 0xCBF43926u);
}

TEST(StoreCodec, RoundTripsArbitraryBytesAndDropsEmptyValues) {
    StoreCodec::Map in = kSample;
    in["gone"] = "";
    std::string bytes;
    ASSERT_TRUE(StoreCodec::encode(in, bytes));
    StoreCodec::Map out;
    ASSERT_TRUE(StoreCodec::decode(bytes, out));
    EXPECT_EQ(out, kSample);

    ASSERT_TRUE(StoreCodec::encode({}, bytes));
    ASSERT_TRUE(StoreCodec::decode(bytes, out));
    EXPECT_TRUE(out.empty());
}

TEST(StoreCodec, RefusesEveryTruncationAndEveryFlippedBit) {
    std::string good;
    ASSERT_TRUE(StoreCodec::encode(kSample, good));
    StoreCodec::Map out;
    // Covers each shorter prefix, from no bytes at all to one byte missing. An added byte is
    // refused as well.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(StoreCodec::decode(std::string_view(good).substr(0, n), out)) << "cut at " << n;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_FALSE(StoreCodec::decode(good + '\0', out));
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            // Starts from the good bytes each time, so exactly one bit differs. CRC-32 detects any
            // single flipped bit.
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            EXPECT_FALSE(StoreCodec::decode(bad, out)) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(StoreCodec, RefusesWellSummedFilesItWouldNeverWrite) {
    StoreCodec::Map out;
    // Shows that the hand-made layout is accepted, so a refusal below comes from what that case
    // changes. It also leaves two records in out, which the first refused file then has to clear.
    ASSERT_TRUE(StoreCodec::decode(handMade(1, {{"a", "1"}, {"b", "2"}}, 2), out)); // the control
    const std::pair<const char*, std::string> cases[] = {
        {"unknown version", handMade(2, {{"a", "1"}}, 1)},
        {"count too high", handMade(1, {{"a", "1"}}, 2)},
        {"count too low", handMade(1, {{"a", "1"}, {"b", "2"}}, 1)},
        {"keys out of order", handMade(1, {{"b", "1"}, {"a", "2"}}, 2)},
        {"duplicate key", handMade(1, {{"a", "1"}, {"a", "2"}}, 2)},
        {"empty value", handMade(1, {{"a", ""}}, 1)},
        {"huge count", handMade(1, {{"a", "1"}}, 0xffffffffu)},
        {"garbage", std::string(64, '\x5a')},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(StoreCodec::decode(bytes, out)) << what;
        EXPECT_TRUE(out.empty()) << what;
    }
}
