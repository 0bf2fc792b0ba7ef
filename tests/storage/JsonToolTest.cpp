/*
 * Checks the path of JSON data from text to tree and back: typed getters, the depth-limited
 * parser, file loading, the writer and the conversion of records. The cases pin down two promises
 * that saving relies on: a value of the wrong kind gives the caller's default, and text that does
 * not parse leaves the caller's document or record as it was. parsed() supplies the trees for the
 * getter cases, sameDouble() compares numbers bit by bit, and convertTimer() runs one converter in
 * both directions.
 */
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace {

// EXPECT is used because a gtest ASSERT works only in functions that return void. After a failed
// parse the test therefore goes on with the document as it is.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document d;
    EXPECT_TRUE(JsonTool::parse(d, text)) << text;
    return d;
}

// Compares the bytes because == calls 0.0 and -0.0 equal, and the sign of zero has to survive
// reading and writing.
bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class JsonToolTest : public GameTest {};

// ------------------------------------------------------------------ getters

struct IntCase {
    const char* text;
    int expected;
};

TEST_F(JsonToolTest, GetIntTakesOnlyIntegersThatFitAnInt) {
    // The default 99 occurs in none of the inputs, so getting it back proves a refusal. 5.0 and
    // 1e3 are held as doubles and are refused although they are whole. With a repeated key the
    // first value wins. The lowest int is written as a subtraction because 2147483648 alone does
    // not fit an int.
    const IntCase cases[] = {
        {R"({"level": 5})", 5},
        {R"({"level": -1})", -1},
        {R"({"level": -2147483648})", -2147483647 - 1},
        {R"({"level": 2147483647})", 2147483647},
        {R"({"level": 2147483648})", 99},
        {R"({"level": 5.0})", 99},
        {R"({"level": 1e3})", 99},
        {R"({"level": "5"})", 99},
        {R"({"level": true})", 99},
        {R"({"level": null})", 99},
        {R"({"Level": 5})", 99},
        {R"({})", 99},
        {R"({"level": 1, "level": 2})", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonTool::GetInt(parsed(c.text), "level", 99), c.expected) << c.text;
}

TEST_F(JsonToolTest, GetInt64AndGetDoubleKeepIntegersAndDoublesApart) {
    EXPECT_EQ(JsonTool::GetInt64(parsed(R"({"n": 2147483648})"), "n", 7), 2147483648LL);
    EXPECT_EQ(JsonTool::GetInt64(parsed(R"({"n": 9223372036854775807})"), "n", 7), std::numeric_limits<int64_t>::max());
    // One above the largest int64_t. It parses as an unsigned 64-bit number, which GetInt64()
    // refuses instead of wrapping to a negative value.
    EXPECT_EQ(JsonTool::GetInt64(parsed(R"({"n": 9223372036854775808})"), "n", 7), 7);
    EXPECT_EQ(JsonTool::GetInt64(parsed(R"({"n": 5.0})"), "n", 7), 7);

    // A number written without a fraction or exponent is an integer to the parser, and GetDouble()
    // does not convert it. That is why the writer must always give doubles a fraction.
    EXPECT_EQ(JsonTool::GetDouble(parsed(R"({"start": 0})"), "start", -3.5), -3.5);
    EXPECT_EQ(JsonTool::GetDouble(parsed(R"({"start": 5})"), "start", -3.5), -3.5);
    EXPECT_TRUE(sameDouble(JsonTool::GetDouble(parsed(R"({"start": 0.0})"), "start", -3.5), 0.0));
    EXPECT_EQ(JsonTool::GetDouble(parsed(R"({"start": 1e3})"), "start", -3.5), 1000.0);
    // An integer too large for 64 bits is read as a double.
    EXPECT_EQ(JsonTool::GetDouble(parsed(R"({"start": 18446744073709551616})"), "start", -3.5), 18446744073709551616.0);
}

TEST_F(JsonToolTest, GetFloatTakesAnyNumberButZeroGivesTheDefault) {
    // The range is judged after narrowing to float: 1e-50 becomes zero, and 1e300 and -1e39 lie
    // beyond the largest float, about 3.4e38, so all three give the default.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {R"({"scale": 0})", 1.0f},     {R"({"scale": 0.0})", 1.0f},   {R"({"scale": -0.0})", 1.0f},
        {R"({"scale": 1e-50})", 1.0f}, {R"({"scale": 2})", 2.0f},     {R"({"scale": 2.5})", 2.5f},
        {R"({"scale": -3})", -3.0f},   {R"({"scale": "2"})", 1.0f},   {R"({"scale": true})", 1.0f},
        {R"({"scale": 1e300})", 1.0f}, {R"({"scale": -1e39})", 1.0f}, {R"({})", 1.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonTool::GetFloat(parsed(c.text), "scale", 1.0f), c.expected) << c.text;
}

TEST_F(JsonToolTest, GetBoolAndGetStringTakeOnlyTheirOwnKind) {
    EXPECT_TRUE(JsonTool::GetBool(parsed(R"({"music": 1})"), "music", true));
    EXPECT_FALSE(JsonTool::GetBool(parsed(R"({"music": 0})"), "music", false));
    // This case shows that numbers are not converted: 0 read as a boolean would give false, yet
    // the default true comes back.
    EXPECT_TRUE(JsonTool::GetBool(parsed(R"({"music": 0})"), "music", true));
    EXPECT_FALSE(JsonTool::GetBool(parsed(R"({"music": false})"), "music", true));
    EXPECT_TRUE(JsonTool::GetBool(parsed(R"({"music": "false"})"), "music", true));

    EXPECT_EQ(JsonTool::GetString(parsed(R"({"id": 7})"), "id", "none"), "none");
    EXPECT_EQ(JsonTool::GetString(parsed(R"({"id": "Gold"})"), "id", "none"), "Gold");
    EXPECT_EQ(JsonTool::GetString(parsed(R"({"id": ""})"), "id", "none"), "");
    // The result ends at an embedded NUL character, so "ld" is lost. The empty string in the case
    // before counts as a value and does not give the default.
    EXPECT_EQ(JsonTool::GetString(parsed(R"({"id": "Go\u0000ld"})"), "id", "none"), "Go");
}

TEST_F(JsonToolTest, EveryGetterGivesTheDefaultForAValueThatIsNotAnObject) {
    for (const char* text : {"null", "[1, 2]", "5", "\"level\"", "true"}) {
        const rapidjson::Document d = parsed(text);
        EXPECT_EQ(JsonTool::GetInt(d, "level", 4), 4) << text;
        EXPECT_EQ(JsonTool::GetInt64(d, "level", 4), 4) << text;
        EXPECT_EQ(JsonTool::GetDouble(d, "level", 4.5), 4.5) << text;
        EXPECT_EQ(JsonTool::GetFloat(d, "level", 4.5f), 4.5f) << text;
        EXPECT_TRUE(JsonTool::GetBool(d, "level", true)) << text;
        EXPECT_EQ(JsonTool::GetString(d, "level", "x"), "x") << text;
        EXPECT_EQ(JsonTool::findMember(d, "level"), nullptr) << text;
    }
    // A null key is accepted and treated as not found.
    EXPECT_EQ(JsonTool::GetInt(parsed(R"({"level": 5})"), nullptr, 4), 4);
}

// ------------------------------------------------------------ parse and load

TEST_F(JsonToolTest, DeepNestingIsRefusedAtTheLimitWithoutTouchingTheRoot) {
    rapidjson::Document d;
    ASSERT_TRUE(JsonTool::parse(d, R"({"keep": 1})"));

    // Long enough to exhaust the stack of a parser that recursed once per bracket without a limit.
    const std::string deep(200000, '[');
    EXPECT_FALSE(JsonTool::parse(d, deep));
    EXPECT_TRUE(d.HasParseError());
    // The brackets at offsets 0 to kMaxDepth - 1 are within the limit, so the first one too many
    // sits at offset kMaxDepth.
    EXPECT_EQ(d.GetErrorOffset(), static_cast<size_t>(JsonTool::kMaxDepth));
    // The error flag and the content are independent: the document reports the failure and still
    // holds the values it had before.
    EXPECT_EQ(JsonTool::GetInt(d, "keep", 0), 1);

    // The limit has to hold for objects as well, where each level adds a key and a colon between
    // the brackets.
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "{\"a\":";
        return s;
    }();
    EXPECT_FALSE(JsonTool::parse(d, deepObjects));
    EXPECT_EQ(JsonTool::GetInt(d, "keep", 0), 1);

    // Exactly at the limit is fine, and writes back as it was read.
    const std::string atLimit = std::string(JsonTool::kMaxDepth, '[') + std::string(JsonTool::kMaxDepth, ']');
    ASSERT_TRUE(JsonTool::parse(d, atLimit));
    EXPECT_EQ(JsonTool::valueToString(d), atLimit);
}

TEST_F(JsonToolTest, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string brackets(5000, '[');
    rapidjson::Document d;
    // The second string starts with an escaped quote. A depth count that took it for the end of
    // the string would see the 5000 brackets after it as nesting.
    ASSERT_TRUE(JsonTool::parse(d, "{\"a\": \"" + brackets + "\", \"b\": \"\\\"" + brackets + "\"}"));
    EXPECT_EQ(JsonTool::GetString(d, "a", ""), brackets);
    EXPECT_EQ(JsonTool::GetString(d, "b", ""), "\"" + brackets);
}

TEST_F(JsonToolTest, NumbersReadExactlyEvenAtTheEdgesOfTheDoubleRange) {
    // Long runs of digits test the scaling: 400 zeros after the point are still zero, and longOne
    // is 1e300, so adding "e-200" must give exactly 1e100.
    const std::string longZero = "0." + std::string(400, '0');
    const std::string longOne = "1" + std::string(300, '0');
    // Zero stays zero whatever its exponent, and a negative number too small for a double keeps
    // its sign as -0.0. The last two texts lie one beyond the unsigned and the signed 64-bit range
    // and so become doubles.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0.0e301", 0.0},
        {"-0.0e301", -0.0},
        {"0e-400", 0.0},
        {"-0e5", -0.0},
        {longZero, 0.0},
        {longZero + "e-30", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"0.30000000000000004", 0.30000000000000004},
        {"1.7976931348623157e308", DBL_MAX},
        {longOne + "e-200", 1e100},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775809.0},
    };
    for (const auto& c : cases) {
        rapidjson::Document d;
        ASSERT_TRUE(JsonTool::parse(d, "[" + c.text + "]")) << c.text;
        ASSERT_TRUE(d[0].IsDouble()) << c.text;
        EXPECT_TRUE(sameDouble(d[0].GetDouble(), c.value)) << c.text;
    }

    rapidjson::Document d;
    // Text that looks like a number must stay untouched inside a string.
    ASSERT_TRUE(JsonTool::parse(d, R"({"t": "0.0e301", "n": [0, -0, 4294967295, -2147483649, 9223372036854775808]})"));
    EXPECT_EQ(JsonTool::GetString(d, "t", ""), "0.0e301");
    const rapidjson::Value& n = d["n"];
    // Integers report the kinds they fit: -0 without a fraction is a plain int, 4294967295 fits
    // only an unsigned 32-bit value, -2147483649 is one below the lowest int, and
    // 9223372036854775808 is one above the largest int64_t.
    EXPECT_TRUE(n[0].IsInt() && n[1].IsInt());
    EXPECT_TRUE(n[2].IsUint() && !n[2].IsInt());
    EXPECT_TRUE(n[3].IsInt64() && !n[3].IsInt());
    EXPECT_TRUE(n[4].IsUint64() && !n[4].IsInt64());

    // Beyond the largest double: refused where the number starts, root kept.
    ASSERT_TRUE(JsonTool::parse(d, R"({"keep": 1})"));
    for (const std::string& bad : {std::string("[1, 1.8e308]"), "[1, " + longOne + "e9]", "[1, -" + longOne + "e9]"}) {
        EXPECT_FALSE(JsonTool::parse(d, bad)) << bad;
        EXPECT_TRUE(d.HasParseError());
        // "[1, " is four characters long, so the number starts at offset 4. For the negative
        // number that is the offset of its sign.
        EXPECT_EQ(d.GetErrorOffset(), 4u) << bad;
        EXPECT_EQ(JsonTool::GetInt(d, "keep", 0), 1);
    }
    // Most of these break the grammar with a doubled leading zero or missing digits. The last two
    // are well formed but too large for a double.
    const std::vector<std::string> malformed = {"[00.0e5]", "[0.e5]", "[0.0e]",  "[0.0e+]",
                                                "[0.0e5 1]", "[-]",    "[1e309]", "[1" + std::string(400, '0') + "]"};
    for (const std::string& bad : malformed) {
        EXPECT_FALSE(JsonTool::parse(d, bad)) << bad;
    }
}

TEST_F(JsonToolTest, LoadJsonLeavesTheDocumentAsItWasForAMissingOrDamagedFile) {
    TempAssetRoot assets;
    assets.write("data/bad.json", R"({"level": 2,)");
    assets.write("data/empty.json", "");
    assets.write("data/two.json", R"({"level": 2} {"level": 3})");
    assets.write("data/good.json", R"({"level": 2})");
    // The brackets are balanced, so only the depth limit can refuse this file.
    assets.write("data/deep.json", std::string(100000, '[') + std::string(100000, ']'));

    rapidjson::Document d;
    ASSERT_TRUE(JsonTool::parse(d, R"({"level": 1})"));
    JsonTool::loadJson("data/missing.json", d);
    // A missing file does not count as a parse error, which lets a caller tell it from a damaged
    // one.
    EXPECT_FALSE(d.HasParseError());
    EXPECT_EQ(JsonTool::GetInt(d, "level", 0), 1);

    // "data/two.json" starts with a complete object, but anything after the root value makes the
    // whole file count as damaged.
    for (const char* damaged : {"data/bad.json", "data/empty.json", "data/two.json", "data/deep.json"}) {
        JsonTool::loadJson(damaged, d);
        EXPECT_TRUE(d.HasParseError()) << damaged;
        EXPECT_EQ(JsonTool::GetInt(d, "level", 0), 1) << damaged;
    }

    rapidjson::Document fresh;
    JsonTool::loadJson("data/bad.json", fresh);
    EXPECT_TRUE(fresh.IsNull());

    JsonTool::loadJson("data/good.json", d);
    // A successful load also clears the error flag left by the damaged files before it.
    EXPECT_FALSE(d.HasParseError());
    EXPECT_EQ(JsonTool::GetInt(d, "level", 0), 2);
}

TEST_F(JsonToolTest, LoadJsonFindsFilesThroughTheSearchPaths) {
    TempAssetRoot assets;
    assets.write("extra/data/only_here.json", R"({"level": 8})");
    // The name stays "data/only_here.json" for the caller. The search path is put in front of it,
    // which gives "extra/data/only_here.json".
    engine::FileUtils::getInstance()->addSearchPath("extra/");
    rapidjson::Document d;
    JsonTool::loadJson("data/only_here.json", d);
    EXPECT_EQ(JsonTool::GetInt(d, "level", 0), 8);
}

// ------------------------------------------------------------------- writer

TEST_F(JsonToolTest, DoublesAreWrittenWithAFractionAndReadBackExactly) {
    // The fraction carries the type: 5.0 written as "5" would come back as an integer, and
    // GetDouble() would answer with its default.
    const struct {
        double value;
        const char* text;  // null: only the round trip is checked
    } cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.7e9, "1700000000.0"},
        {1766842987.25, "1766842987.25"},
        {5.0, "5.0"},
        {0.1, nullptr},
        {1.0 / 3.0, nullptr},
        {2.0 / 3.0 * 1e-5, nullptr},
        {4.9406564584124654e-324, nullptr},
        {DBL_MAX, nullptr},
        {1e21, nullptr},
        {123456789012345678.0, nullptr},
    };
    for (const auto& c : cases) {
        rapidjson::Document d;
        d.SetObject();
        d.AddMember("t", c.value, d.GetAllocator());
        const std::string text = JsonTool::valueToString(d);
        if (c.text) {
            EXPECT_EQ(text, std::string("{\"t\":") + c.text + "}");
        }
        rapidjson::Document back;
        ASSERT_TRUE(JsonTool::parse(back, text)) << text;
        // 42 is not among the values, so a default cannot pass for a correct read. GetInt() giving
        // 42 on the next line shows that the number came back as a double.
        EXPECT_TRUE(sameDouble(JsonTool::GetDouble(back, "t", 42.0), c.value)) << text;
        EXPECT_EQ(JsonTool::GetInt(back, "t", 42), 42) << text;
    }

    rapidjson::Document ints;
    ints.SetObject();
    ints.AddMember("i", 5, ints.GetAllocator());
    // The shift starts from a 64-bit 1 because shifting an int by 40 bits is undefined. The
    // result, 1099511627776, is written without a fraction, as integers are.
    ints.AddMember("big", int64_t{1} << 40, ints.GetAllocator());
    EXPECT_EQ(JsonTool::docToString(ints), R"({"i":5,"big":1099511627776})");
}

TEST_F(JsonToolTest, NaNAndInfinityAreNeverWritten) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        rapidjson::Document d;
        d.SetObject();
        // The valid member comes first, so the writer has already produced output when it meets
        // the bad number. The result must still be empty, not cut off.
        d.AddMember("ok", 1, d.GetAllocator());
        d.AddMember("bad", bad, d.GetAllocator());
        EXPECT_EQ(JsonTool::valueToString(d), "");
    }
}

// ------------------------------------------------------- record conversion

// The converter of a record holding one timer, as the save data writes them.
std::string convertTimer(zone::Timer& t, const std::string& text) {
    // The text decides the direction. Empty text runs the first function and returns the JSON it
    // built; other text is parsed and handed to the second, with "success" or "error" as the
    // result.
    return JsonTool::convertRecord(
        text, [&](rapidjson::Document& root) { JsonTool::addTimerValue(root, t, root, "timer"); },
        [&](const rapidjson::Value& root) {
            const rapidjson::Value* v = JsonTool::findMember(root, "timer");
            // An empty object stands in for a missing timer, so formatTimer() still runs and
            // resets the fields to their defaults instead of leaving old values behind.
            const rapidjson::Value noMembers(rapidjson::kObjectType);
            JsonTool::formatTimer(t, v ? *v : noMembers);
        });
}

TEST_F(JsonToolTest, AConverterWritesOnEmptyTextAndReadsBackExactly) {
    zone::Timer t{1, 0.0, 1.7e9, 1700000086.4};
    const std::string text = convertTimer(t, "");
    EXPECT_EQ(text, R"({"timer":{"state":1,"start":0.0,"current":1700000000.0,"end":1700000086.4}})");

    zone::Timer back;
    EXPECT_EQ(convertTimer(back, text), "success");
    EXPECT_EQ(back.state, 1);
    EXPECT_TRUE(sameDouble(back.start, 0.0));
    EXPECT_TRUE(sameDouble(back.current, 1.7e9));
    EXPECT_TRUE(sameDouble(back.end, 1700000086.4));
}

TEST_F(JsonToolTest, AConverterLeavesTheRecordUntouchedOnTextThatDoesNotParse) {
    // A single space is not empty text, so it is parsed and fails; it does not start a write.
    for (const char* bad : {" ", "{", "{\"timer\":{}} x", "nul", "{'timer':1}"}) {
        zone::Timer t{1, 2.0, 3.0, 4.0};
        EXPECT_EQ(convertTimer(t, bad), "error") << bad;
        EXPECT_EQ(t.state, 1);
        EXPECT_EQ(t.end, 4.0);
    }
}

TEST_F(JsonToolTest, AConverterFillsDefaultsForMissingKeysWrongKindsAndNonObjectRoots) {
    // All of these parse, so the result is "success" even for a root that is not an object. In the
    // last one each field has the wrong kind: 1.0 is no integer and 3 is no double, so they fall
    // back to 0 one by one.
    for (const char* text : {"{}", "[1,2]", "7", R"({"timer": 5})",
                             R"({"timer": {"state": 1.0, "start": 3, "current": "4", "end": null}})"}) {
        zone::Timer t{1, 2.0, 3.0, 4.0};
        EXPECT_EQ(convertTimer(t, text), "success") << text;
        EXPECT_EQ(t.state, 0) << text;
        EXPECT_EQ(t.start, 0.0) << text;
        EXPECT_EQ(t.current, 0.0) << text;
        EXPECT_EQ(t.end, 0.0) << text;
    }
}

TEST_F(JsonToolTest, AConverterWritesNothingForARecordHoldingNaN) {
    zone::Timer t{1, 0.0, std::nan(""), 5.0};
    EXPECT_EQ(convertTimer(t, ""), "");
}

TEST_F(JsonToolTest, NestedItemsAndStagesReadTheirKeysAndListsAppend) {
    const rapidjson::Document d = parsed(
        R"({"items": [{"amount": 3, "state": 13, "id": "Hint"}, {"amount": 2.0}, 5],
            "stage": {"id": 2, "state": 1, "target": 10, "amount": 4, "shown": 50}})");

    // The list starts with one entry to show that formatItems() appends: 1 + 3 entries make 4, and
    // the call with an object adds none. Even the bare 5 yields an entry, filled with defaults.
    std::vector<Item> list(1);
    list[0].id = "kept";
    JsonTool::formatItems(*JsonTool::findMember(d, "items"), list);
    JsonTool::formatItems(*JsonTool::findMember(d, "stage"), list);  // not an array: nothing
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, "kept");
    EXPECT_EQ(list[1].amount, 3);
    EXPECT_EQ(list[1].state, 13);
    EXPECT_EQ(list[1].id, "Hint");
    // The amount 2.0 is a double, so it is refused as an integer and reads as 0.
    EXPECT_EQ(list[2].amount, 0);
    EXPECT_EQ(list[3].id, "");

    Item item;
    item.free_amount = 5;
    JsonTool::formatItem(item, JsonTool::findMember(d, "items")->GetArray()[0]);
    // The entry has no free_amount, and formatItem() leaves the field alone instead of resetting
    // it.
    EXPECT_EQ(item.free_amount, 5);

    zone::TaskInfo stage;
    stage.shown = 77;
    JsonTool::formatTaskInfo(stage, *JsonTool::findMember(d, "stage"));
    EXPECT_EQ(stage.id, 2);
    EXPECT_EQ(stage.state, 1);
    EXPECT_EQ(stage.target, 10);
    EXPECT_EQ(stage.amount, 4);
    // The text does hold a "shown" of 50, but formatTaskInfo() does not read it, so the 77 set
    // beforehand remains.
    EXPECT_EQ(stage.shown, 77);

    rapidjson::Document out;
    out.SetObject();
    JsonTool::addItemValue(out, list[1], out);
    EXPECT_EQ(JsonTool::valueToString(out), R"({"item":{"amount":3,"state":13,"id":"Hint"}})");
}

} // namespace
