#pragma once

// Standard headers RapidJSON uses come first, so the sanitizer exemption
// below covers only the library's own code.
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/RapidJson.h"

#include "platform/base/Ref.h"

class Item;
namespace zone {
struct Timer;
struct TaskInfo;
struct Player;
struct Level;
struct DailyTask;
struct Challenge;
struct Lucky;
struct Theme;
struct StarReward;
struct Guide;
struct DayStats;
struct ChristmasEvent;
struct DailyReward;
struct WinStreak;
struct FlowerRoom;
struct Flower;
struct Heart;
struct Online;
struct RewardBox;
} // namespace zone

// Every JSON document of the game goes through here. Getters never fail: a
// value that is not an object, a missing member or one of another kind gives
// the caller's default, so damaged data reads as defaults and never reaches
// one of RapidJSON's assertions.
class JsonTool : public engine::Ref {
public:
    // Converter answers.
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kError = "error";
    // Deeper texts are refused: writing and copying values recurse.
    static constexpr int kMaxDepth = 128;

    ~JsonTool() override;
    virtual bool init();

    // Kinds are strict: 5 is an int and not a double, 5.0 a double and not an
    // int, 2^31 is no int; true and false are the only booleans.
    static int GetInt(const rapidjson::Value& object, const char* name, int def);
    static int64_t GetInt64(const rapidjson::Value& object, const char* name, int64_t def);
    static double GetDouble(const rapidjson::Value& object, const char* name, double def);
    // Any number; one that becomes 0 (or does not fit a float) gives the default.
    static float GetFloat(const rapidjson::Value& object, const char* name, float def);
    static bool GetBool(const rapidjson::Value& object, const char* name, bool def);
    // Up to the string's first NUL.
    static std::string GetString(const rapidjson::Value& object, const char* name, const std::string& def);

    // The first member of that name, or null; null as well when `object` is
    // not an object.
    static const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name);

    // Parses one JSON value into the document, with the library's kinds of
    // numbers but converted exactly, so a written double reads back as the
    // same double. Never recurses. Refused as well: nesting deeper than
    // kMaxDepth and numbers beyond the double range. On failure the root is
    // left as it was and the error, with its offset, is recorded in the
    // document.
    static bool parse(rapidjson::Document& document, const std::string& text);
    // A missing file leaves the document untouched; a damaged one keeps its
    // root and records the error. Files are found through the search paths.
    static void loadJson(const std::string& path, rapidjson::Document& document);

    // Compact text. Doubles always carry a fraction or an exponent (0.0,
    // 1700000000.0), integers never do. A value holding NaN or an infinity
    // cannot be written: the answer is then empty, and callers store nothing.
    static std::string valueToString(const rapidjson::Value& value);
    static std::string docToString(const rapidjson::Document& document);

    // The frame of every record converter: an empty text writes the record
    // (`write` fills an empty root object) and answers its text, or "" when
    // it cannot be written; any other text is parsed, answering "error" and
    // calling nothing when it does not parse, else "success" after `read`
    // (a root that is not an object reads as one without members).
    using RecordWriter = std::function<void(rapidjson::Document& root)>;
    using RecordReader = std::function<void(const rapidjson::Value& root)>;
    static std::string convertRecord(const std::string& text, const RecordWriter& write, const RecordReader& read);

    // Nested parts of records.
    static void addTimerValue(rapidjson::Value& object, const zone::Timer& timer, rapidjson::Document& document,
                              const char* name);
    static void formatTimer(zone::Timer& timer, const rapidjson::Value& object);
    static void formatTaskInfo(zone::TaskInfo& info, const rapidjson::Value& object);
    // Amount, state and id; the free amount is left alone.
    static void formatItem(Item& item, const rapidjson::Value& object);
    static void formatToItem(Item& item, const rapidjson::Value& object);
    // Appends one item per element; nothing when `array` is not an array.
    static void formatItems(const rapidjson::Value& array, std::vector<Item>& list);
    static void addItemValue(rapidjson::Value& object, const Item& item, rapidjson::Document& document);

    // The saved records. Each converter writes the record when `text` is
    // empty and answers its compact text; any other text is parsed into it,
    // answering "success" or "error" (the record untouched). Reading assigns
    // only the fields the format names and appends to the record's lists.
    static std::string formatPlayer(zone::Player& player, const std::string& text);
    static std::string formatLevel(zone::Level& level, const std::string& text);
    static std::string formatDailyTask(zone::DailyTask& task, const std::string& text);
    static std::string formatChallenge(zone::Challenge& challenge, const std::string& text);
    static std::string formatLucky(zone::Lucky& lucky, const std::string& text);
    // A stand-alone timer (the supply box, the last seen system time).
    static std::string formatTimer(zone::Timer& timer, const std::string& text);
    static std::string formatTheme(zone::Theme& theme, const std::string& text);
    static std::string formatStarReward(zone::StarReward& stage, const std::string& text);
    static std::string formatGuide(zone::Guide& guide, const std::string& text);
    static std::string formatChristmas(zone::ChristmasEvent& event, const std::string& text);
    // Records of features not built.
    static std::string formatDailyReward(zone::DailyReward& reward, const std::string& text);
    static std::string formatWinStreak(zone::WinStreak& streak, const std::string& text);
    static std::string formatFlowerRoom(zone::FlowerRoom& room, const std::string& text);
    static std::string formatFlower(zone::Flower& flower, const std::string& text);
    static std::string formatHeart(zone::Heart& heart, const std::string& text);
    static std::string formatOnline(zone::Online& online, const std::string& text);
    static std::string formatStarReward(zone::RewardBox& box, const std::string& text);
    static std::string formatTaskInfo(zone::TaskInfo& info, const std::string& text);
    static std::string formatItem(Item& item, const std::string& text);

    // The stored item: always written, {"amount","state","free_amount"}.
    static std::string formatItemToString(const Item& item);
    // Always parsed: sets amount, state and free amount, or nothing at all
    // when the text does not parse (the empty text included). True when it parsed.
    static bool formatStringToItem(const std::string& text, Item& item);
    // Written only, for the statistics.
    static std::string formatDayStats(const zone::DayStats& stats);

private:
    JsonTool() = default;
};
