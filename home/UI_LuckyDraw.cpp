/*
 * Runs the wheel on the stored record, reached through the pointer `lucky`. The record's index is
 * the number of spins left, and the spin made with k left lands on randoms[k - 1], so the result
 * is fixed before the wheel turns. doSpin sets the panel Busy and turns the wheel, then land sends
 * the slot to doUpgrade, a pulse or getReward. Each of these paths must set the state back to
 * Idle, or no further spin can start. Only getReward lowers the index.
 */
#include "home/UI_LuckyDraw.h"

#include <algorithm>
#include <climits>

#include "bridge/Mgr_Ads.h"
#include "core/DateTime.h"
#include "platform/base/Random.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/actions/EaseSine.h"
#include "platform/scene/actions/RotateTo.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/ItemID.h"
#include "storage/LocalData.h"
#include "storage/Lucky.h"
#include "storage/StorageData.h"

namespace {

constexpr int kBonusSource = 2;
constexpr float kSlotAngle = 45.0f;
// The wheel's centre in its own coordinates.
const engine::Vec2 kCentre(287, 287);

// A draw below 2^31 gives a value from 0 up to but not including 1. Multiplied by 6 and cut to int
// it yields 0 to 5, so 0.5 gives 3.
double fraction() { return engine::Random::rand() / 2147483648.0; }

// Null in, null out: a button missing from the layout makes the lookups under it null instead of
// crashing.
engine::Node* child(engine::Node* node, const char* name) { return node ? node->seekByName(name) : nullptr; }

std::string text(const std::string& key) {
    const LocalData* texts = LocalData::getInstance();
    return texts ? texts->getText(key) : key;
}

// Multiplies in 64 bits and clamps, as a signed int overflow is undefined: 2,000,000,000 times 2
// becomes INT_MAX.
int times(int amount, int mul) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(amount) * mul, INT_MIN, INT_MAX));
}

// The scales are absolute, so the node ends at 1.0 whatever its scale was before.
void pulse(engine::Node* node) {
    if (node) node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.5f), engine::ScaleTo::create(0.2f, 1.0f)));
}

// How much a prize is worth to the upgrade: boosters count as 120 Gold.
long long valueOf(const Item& item, int mul) {
    // The multiplier counts for both kinds: 100 Gold at 2 is worth 200, a booster at 3 is worth
    // 360.
    return static_cast<long long>(mul) * (item.id == itemName(ItemID::Gold) ? item.amount : 120);
}

} // namespace

UI_LuckyDraw::~UI_LuckyDraw() = default;

// Guards the indexing done later: doSpin reads randoms by spins left, and each prize needs its
// multiplier. Fewer than six prizes are accepted, which is why the code using them checks sizes
// again.
bool UI_LuckyDraw::isUsable(const zone::Lucky& record) {
    if (record.index < 0 || record.index > kSpins) return false;
    if (record.randoms.size() < static_cast<std::size_t>(kSpins) || record.muls.size() < record.items.size())
        return false;
    return std::all_of(record.randoms.begin(), record.randoms.end(), [](int slot) { return slot >= 0 && slot <= kPulseSlot; });
}

void UI_LuckyDraw::initWidgets() {
    UI_Base::initWidgets();
    spinPanel = child(infoPanel, "SpinPanel");
    spinBtn = child(infoPanel, "SpinBtn");
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    lucky = &data->getLucky();
    // A damaged wheel starts its period again rather than spin on bad lists.
    if (lucky->state != CState::Locked && !isUsable(*lucky)) data->resetLucky(CState::Unlocked, DateTime::SystemTime());
    // A Locked record skips the check above, so both list sizes limit the loop; slots without a
    // prize keep the layout's content.
    const std::size_t prizes = std::min<std::size_t>(lucky->items.size(), kPrizes);
    for (std::size_t i = 0; i < prizes && i < lucky->muls.size(); ++i)
        updateReward(static_cast<int>(i), lucky->items[i], lucky->muls[i]);
    if (engine::Node* light = child(infoPanel, "Light")) UITool::playAnimation(kLampsFile, "on", light, nullptr, true);
    updateSpin(lucky);
}

engine::Node* UI_LuckyDraw::slotNode(int slot) const {
    return spinPanel ? spinPanel->getChildByName(UITool::formatInt("Reward_%d", slot)) : nullptr;
}

void UI_LuckyDraw::updateReward(int slot, const Item& item, int mul) {
    engine::Node* cell = slotNode(slot);
    if (!cell) return;
    // Cells sit at z 1, between the light of a won prize (z 0, behind) and the lights of an
    // upgrade (z 2, in front).
    cell->setLocalZOrder(1);
    cell->setTag(slot);
    UITool::initItem(cell, item.id, times(item.amount, mul));
}

void UI_LuckyDraw::updateSpin(zone::Lucky* record) {
    if (!record) return;
    const int left = record->index;
    for (int i = 0; i < kSpins; ++i) {
        engine::Node* lamp = child(infoPanel, UITool::formatInt("Node_%d", i).c_str());
        if (!lamp) continue;
        lamp->setTag(i);
        // Lamps from `left` upwards stand for spins already made: with 4 left, lamps 4 and 5
        // change. Nothing here changes one back.
        if (i >= left) UITool::loadImageView(lamp, "lucky(2).png");
    }
    engine::Node* video = child(spinBtn, "Video");
    auto* label = dynamic_cast<engine::ui::Text*>(child(spinBtn, "Text"));
    // The spins that cost a video. At 0 the sign is hidden and the label reads "LuckyEnd".
    const bool byVideo = left >= 1 && left <= 4;
    if (video) video->setVisible(byVideo);
    if (label) label->setString(text(left == 0 ? "LuckyEnd" : "Spin"));
    // Back at the slot of the spin just made.
    if (byVideo && spinPanel && static_cast<std::size_t>(left) < record->randoms.size())
        spinPanel->setRotation(-kSlotAngle * static_cast<float>(record->randoms[static_cast<std::size_t>(left)]));
}

void UI_LuckyDraw::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "SpinBtn" && lucky && lucky->state != CState::Locked) {
        // The index counts down from 6, so 6 and 5 are the first two spins of a period. At 0
        // neither branch matches and the tap does nothing.
        if (lucky->index == 6 || lucky->index == 5) {
            doSpin();
        } else if (lucky->index >= 1 && lucky->index <= 4) {
            Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::LuckyDraw, whileStacked([this](int answer) {
                if (answer == VideoResult::Success) doSpin();
            }));
        }
    }
}

void UI_LuckyDraw::onTouchKeyBack() { UI_Base::onTouchKeyBack(); }

void UI_LuckyDraw::onUpdateA(float) {}

void UI_LuckyDraw::onExit() {
    UI_Base::onExit();
    // Spins, new prizes and raised multipliers were written straight into the record, so one save
    // here stores them together.
    if (StorageData* data = StorageData::getInstance()) data->saveLucky();
}

void UI_LuckyDraw::doSpin() {
    // One spin at a time: a late video answer may come while the wheel turns.
    if (!lucky || !spinPanel || uiState == UIState::Busy) return;
    const int k = lucky->index;
    // Keeps k - 1 inside randoms; a finished wheel, with k at 0, stops here.
    if (k < 1 || k > kSpins || static_cast<std::size_t>(k) > lucky->randoms.size()) return;
    const int slot = lucky->randoms[static_cast<std::size_t>(k - 1)];
    uiState = UIState::Busy;
    // 2520 is seven full turns, so the wheel stops at -45 degrees times the slot: slot 3 gives
    // 2385, the same position as -135. updateSpin uses the same angle when the panel is opened
    // again.
    spinPanel->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateTo::create(kSpinTime, 2520 - kSlotAngle * static_cast<float>(slot))),
        engine::DelayTime::create(kRestTime), engine::CallFunc::create([this, slot, k] {
            engine::RefGuard keep(this);
            land(slot, k - 1);
        })));
}

// The index stays as it was after an upgrade or a pulse, so the next spin reads this same entry.
// The new value is a prize slot, 0 to 5, so the repeated spin cannot land on 6 or 7 again.
void UI_LuckyDraw::redraw(int spin) {
    if (lucky && spin >= 0 && static_cast<std::size_t>(spin) < lucky->randoms.size())
        lucky->randoms[static_cast<std::size_t>(spin)] = static_cast<int>(fraction() * kPrizes);
}

void UI_LuckyDraw::land(int slot, int spin) {
    if (slot == kUpgradeSlot) {
        doUpgrade();
        redraw(spin);
    } else if (slot == kPulseSlot) {
        pulse(slotNode(kPulseSlot));
        updateSpin(lucky);
        uiState = UIState::Idle;
        redraw(spin);
    } else {
        const std::size_t s = static_cast<std::size_t>(slot);
        // A prize slot the record has no prize for grants nothing.
        reward = Item();
        if (s < lucky->items.size() && s < lucky->muls.size()) {
            // A copy, as the record's own entry may be replaced by a new prize once the reward has
            // been paid.
            reward = lucky->items[s];
            reward.amount = times(reward.amount, lucky->muls[s]);
        }
        getReward(slot);
    }
}

engine::Node* UI_LuckyDraw::addLight(int slot, int z) {
    engine::Node* light = UITool::loadCsb(kLightFile);
    if (!light) return nullptr;
    light->setPosition(kCentre);
    // The light turns about the wheel's centre by the slot's own angle, which points it at that
    // slot. spinPanel must be set: getReward tests it, and doSpin does before an upgrade.
    light->setRotation(kSlotAngle * static_cast<float>(slot));
    spinPanel->addChild(light, z);
    return light;
}

// Runs in three steps, each started by the end of the one before: the light's "get", the cell's
// "show" on the info panel, then `shown`, which pays and updates the record. A missing light or
// cell skips its animation, but the payment still runs.
void UI_LuckyDraw::getReward(int slot) {
    if (!lucky || !spinPanel) return;
    // Counted references, held by the callbacks, keep both nodes alive while the cell is moved
    // between parents.
    engine::RefPtr<engine::Node> light(addLight(slot, 0));
    engine::RefPtr<engine::Node> cell(slotNode(slot));
    auto shown = [this, slot, light, cell] {
        engine::RefGuard keep(this);
        if (StorageData* data = StorageData::getInstance(); data && !reward.id.empty()) data->bonusItem(reward, kBonusSource);
        const std::size_t s = static_cast<std::size_t>(slot);
        if (s < lucky->muls.size()) {
            int& mul = lucky->muls[s];
            // A multiplier of 5 or 6 starts over at once; up to 4 it grows by one with a chance of
            // 80 in 100. So 4 can become 5, and the win after that resets it.
            const bool reset = mul > 4 || !(fraction() * 100 < 80);
            if (reset) {
                mul = 1;
                if (s < lucky->items.size()) {
                    lucky->items[s].amount = 1;
                    // Picks one of the item ids 3, 4 and 5.
                    lucky->items[s].id = itemName(static_cast<ItemID>(3 + static_cast<int>(fraction() * 3)));
                }
            } else {
                ++mul;
            }
        }
        uiState = UIState::Idle;
        // Must come before updateSpin, which reads the index to set the lamps, the label and the
        // wheel's angle.
        if (--lucky->index <= 0) {
            lucky->index = 0;
            lucky->state = CState::Complete;
        }
        updateSpin(lucky);
        if (cell) {
            // Back on the wheel the cell needs its slot's angle again; it was turned to 0 to stand
            // upright on the info panel.
            UITool::changeParent(cell.get(), spinPanel);
            cell->setRotation(kSlotAngle * static_cast<float>(slot));
            if (s < lucky->items.size() && s < lucky->muls.size()) updateReward(slot, lucky->items[s], lucky->muls[s]);
            UITool::playAnimation(kItemFile, "enter", cell.get());
        }
        if (light) {
            // Raised above the cells, which are at z 1, for its closing animation, and removed
            // when that ends.
            light->setLocalZOrder(2);
            engine::Node* gone = light.get();
            UITool::playAnimation(kLightFile, "change", gone, [gone] { gone->removeFromParent(); });
        }
    };
    auto got = [this, cell, shown] {
        engine::RefGuard keep(this);
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Reward, 0.5f);
        if (!cell) {
            shown();
            return;
        }
        UITool::changeParent(cell.get(), infoPanel ? infoPanel : static_cast<engine::Node*>(this));
        cell->setRotation(0);
        UITool::playAnimation(kItemFile, "show", cell.get(), shown);
    };
    if (light) UITool::playAnimation(kLightFile, "get", light.get(), got);
    else got();
}

void UI_LuckyDraw::doUpgrade() {
    pulse(slotNode(kUpgradeSlot));
    // Three places: the first three prizes, then each later prize takes the
    // first place (in order) worth more than itself.
    struct Place {
        int prize;
        long long value;
    };
    std::vector<Place> places;
    const std::size_t prizes = std::min({lucky->items.size(), lucky->muls.size(), static_cast<std::size_t>(kPrizes)});
    for (std::size_t i = 0; i < prizes; ++i) {
        const Place candidate{static_cast<int>(i), valueOf(lucky->items[i], lucky->muls[i])};
        if (places.size() < 3) {
            places.push_back(candidate);
            continue;
        }
        // With places worth 100, 300 and 200, a prize worth 150 passes over 100 and replaces 300.
        // A following 120 then replaces that 150, leaving 100, 120 and 200.
        for (Place& place : places) {
            if (place.value > candidate.value) {
                place = candidate;
                break;
            }
        }
    }
    // No light will run to release the panel, so the Busy state ends here.
    if (places.empty()) {
        uiState = UIState::Idle;
        return;
    }
    // The lights start together, not one after another; only the first one's callback sets the
    // panel Idle.
    bool first = true;
    for (const Place& place : places) {
        const int c = place.prize;
        engine::Node* light = addLight(c, 2);
        auto up = [this, c, light, first] {
            engine::RefGuard keep(this);
            // Being above 4, a 6 is reset to 1 with a new prize in getReward once this slot has
            // been won.
            lucky->muls[static_cast<std::size_t>(c)] = 6;
            updateReward(c, lucky->items[static_cast<std::size_t>(c)], 6);
            if (first) uiState = UIState::Idle;
            if (light) UITool::playAnimation(kLightFile, "hide", light, [light] { light->removeFromParent(); });
        };
        if (light) UITool::playAnimation(kLightFile, "up", light, up);
        else up();
        first = false;
    }
}

// Looks among the wheel's direct children only; pulse ignores a name that is not found.
void UI_LuckyDraw::playAnim(const std::string& name) { pulse(spinPanel ? spinPanel->getChildByName(name) : nullptr); }
