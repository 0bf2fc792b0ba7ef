// Any text into every saved-record converter: the answer is "success" or
// "error", and whatever was read writes a text that reads back to the same
// text. Then the same text as every stored record of a whole load, with a
// few operations on what it gave (for one input in eight, led by a byte
// divisible by 8): nothing may crash or overflow.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "storage/Challenge.h"
#include "storage/ChristmasEvent.h"
#include "storage/DailyReward.h"
#include "storage/DailyTask.h"
#include "storage/Flower.h"
#include "storage/FlowerRoom.h"
#include "storage/Guide.h"
#include "storage/Heart.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/Level.h"
#include "storage/LocalData.h"
#include "storage/Lucky.h"
#include "storage/Online.h"
#include "storage/Player.h"
#include "storage/RewardBox.h"
#include "storage/SaveStore.h"
#include "storage/StarReward.h"
#include "storage/StorageData.h"
#include "storage/TaskInfo.h"
#include "storage/Theme.h"
#include "storage/Timer.h"
#include "storage/WinStreak.h"
#include "core/DateTime.h"

namespace {

// One converter works both ways: a text is read into the record, while an empty text makes it
// return the record written out. The record is written even after a failed read, so a half-read
// one has to survive the trip too. Written texts are compared, not fields, so a record needs no
// equality operator.
template <class Record, class Convert>
void roundTrip(const std::string& text, Convert convert) {
    Record record;
    const std::string answer = convert(record, text);
    // With empty input this first call is already a write, and its answer is a record text instead
    // of one of the two words.
    if (!text.empty() && answer != JsonTool::kSuccess && answer != JsonTool::kError) std::abort();
    const std::string written = convert(record, "");
    if (written.empty()) std::abort();
    Record back;
    if (convert(back, written) != JsonTool::kSuccess) std::abort();
    if (convert(back, "") != written) std::abort();
}

// Every key reads the fuzz text; writes stay in memory.
class TextStore : public SaveStore {
public:
    std::string text;
    std::map<std::string, std::string> written;
    std::string get(const std::string& key, const std::string& def) override {
        // A value saved during the run wins over the fuzz text, so the storage reads back what it
        // wrote. An unsaved "lang" gets the caller's default.
        const auto it = written.find(key);
        if (it != written.end()) return it->second;
        return key == "lang" ? def : text;
    }
    void set(const std::string& key, const std::string& value) override { written[key] = value; }
    bool flush() override { return true; }
};

// a comes from the middle of the input and b from its end; a one-byte input gives the same byte
// for both.
void wholeLoad(const std::string& text, uint8_t a, uint8_t b) {
    // The store and the configuration tables are made once per process and kept; the steps below
    // renew what belongs to a single input.
    static TextStore* store = new TextStore();
    static const bool tables = [] {
        LocalData* l = LocalData::getInstance();
        while (!l->isComplete()) l->onLoad();
        return true;
    }();
    (void)tables;
    store->text = text;
    store->written.clear();
    // A fixed clock lets the same input take the same path on each run.
    DateTime::setTimeSource([] { return 1781517600L; });
    // The reset has to come before getInstance, or d would be the instance the previous input left
    // behind.
    StorageData::resetInstance();
    StorageData* d = StorageData::getInstance();
    d->setSaveStore(store);
    d->onInit(engine::LanguageType::ENGLISH);
    while (!d->isComplete()) d->onLoad();
    if (d->currentLevel() < 1) std::abort();
    for (int i = 0; i < 50; ++i) d->onUpdate(0.1f);
    d->haveTask();
    d->collectTask(a, 1);
    // Taking 128 off maps 0..255 to -128..127, so ids below zero are tried too: b = 5 asks for
    // task -123.
    d->receiveTask(b - 128);
    d->addStar(a);
    d->receiveStarReward(b - 128);
    d->changeTheme(a - 128);
    d->unlockTheme(b - 128);
    d->nextChallenge();
    d->resetLucky(16, 1781517600L);
    d->useItem(static_cast<ItemID>(a % 8), b);
    d->realLevel(d->currentLevel());
    (void)DateTime::FormatAuto(static_cast<long>(d->getSupply().end - d->getSupply().current));
    d->onSave();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    roundTrip<zone::Player>(text, JsonTool::formatPlayer);
    roundTrip<zone::Level>(text, JsonTool::formatLevel);
    roundTrip<zone::DailyTask>(text, JsonTool::formatDailyTask);
    roundTrip<zone::Challenge>(text, JsonTool::formatChallenge);
    roundTrip<zone::Lucky>(text, JsonTool::formatLucky);
    // The cast picks one overload; a bare overloaded name would leave Convert with nothing to be
    // deduced from.
    roundTrip<zone::Timer>(text, static_cast<std::string (*)(zone::Timer&, const std::string&)>(JsonTool::formatTimer));
    roundTrip<zone::Theme>(text, JsonTool::formatTheme);
    roundTrip<zone::StarReward>(
        text, static_cast<std::string (*)(zone::StarReward&, const std::string&)>(JsonTool::formatStarReward));
    roundTrip<zone::Guide>(text, JsonTool::formatGuide);
    roundTrip<zone::ChristmasEvent>(text, JsonTool::formatChristmas);
    roundTrip<zone::DailyReward>(text, JsonTool::formatDailyReward);
    roundTrip<zone::WinStreak>(text, JsonTool::formatWinStreak);
    roundTrip<zone::FlowerRoom>(text, JsonTool::formatFlowerRoom);
    roundTrip<zone::Flower>(text, JsonTool::formatFlower);
    roundTrip<zone::Heart>(text, JsonTool::formatHeart);
    roundTrip<zone::Online>(text, JsonTool::formatOnline);
    roundTrip<zone::RewardBox>(
        text, static_cast<std::string (*)(zone::RewardBox&, const std::string&)>(JsonTool::formatStarReward));
    roundTrip<zone::TaskInfo>(text,
                              static_cast<std::string (*)(zone::TaskInfo&, const std::string&)>(JsonTool::formatTaskInfo));
    roundTrip<Item>(text, static_cast<std::string (*)(Item&, const std::string&)>(JsonTool::formatItem));

    Item item;
    // A marker value: a text that is refused must leave the item as it was, so the 3 has to be
    // still there.
    item.amount = 3;
    const bool parsed = JsonTool::formatStringToItem(text, item);
    if (!parsed && item.amount != 3) std::abort();
    Item back;
    // Required in both cases, as an item that kept its marker must write a readable text as well.
    if (!JsonTool::formatStringToItem(JsonTool::formatItemToString(item), back)) std::abort();

    // A whole load reads the configuration files: one input in eight.
    if (size > 0 && bytes[0] % 8 == 0) wholeLoad(text, bytes[size / 2], bytes[size - 1]);
    return 0;
}
