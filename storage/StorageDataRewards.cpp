/*
 * Loads the themes and the star reward stages from JSON tables, lays the saved states over them
 * and repairs the result before writing it back. Afterwards useThemeIndex, newTheme and the
 * counters in star sum up the lists, so a change of state has to keep them in step. Stars flow
 * into the stage at star.current; a full stage becomes claimable and opens the next. The
 * single-record save methods only set the value, and the flush is left to their callers.
 */
#include "storage/StorageData.h"

#include <algorithm>

#include "storage/CState.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

// Each theme type has its own prefix, so themes of different types with the same index don't
// overwrite each other.
std::string themeKey(const zone::Theme& t) {
    switch (t.type) {
    case zone::ThemeType::Bg: return indexedKey("bg_", t.index);
    case zone::ThemeType::EventTile: return indexedKey("event_tile_", t.index);
    case zone::ThemeType::EventBg: return indexedKey("event_bg_", t.index);
    case zone::ThemeType::Tile: break;
    }
    return indexedKey("theme_", t.index);
}

// States a stored theme or star stage can be in; any other is damage.
bool knownThemeState(int s) {
    return s == CState::Locked || s == CState::Opened || s == CState::Unlocked || s == CState::New;
}

// A stage goes from Locked to Active while it collects, to Complete when it can be claimed, and to
// Opened once claimed.
bool knownStageState(int s) {
    return s == CState::Locked || s == CState::Active || s == CState::Complete || s == CState::Opened;
}

} // namespace

// ================================================================ themes

void StorageData::initTheme() {
    themes.clear();
    rapidjson::Document doc;
    JsonTool::loadJson("data/theme.json", doc);
    const rapidjson::Value* list = JsonTool::findMember(doc, "theme");
    if (list && list->IsArray()) {
        int i = 0;
        for (const auto& element : list->GetArray()) {
            // A fresh theme each time: a damaged one takes nothing from the one before.
            zone::Theme theme;
            theme.type = zone::ThemeType::Tile;
            theme.index = i;
            theme.unlock_type = JsonTool::GetString(element, "unlock_type", "");
            theme.amount = JsonTool::GetInt(element, "amount", 0);
            // The key is built from type and index, so both must be set before this read.
            const std::string text = store->get(themeKey(theme), "");
            if (text.empty()) {
                // With nothing saved, the first theme is in use and the others are Locked.
                theme.state = i == 0 ? CState::New : CState::Locked;
            } else if (JsonTool::formatTheme(theme, text) != JsonTool::kSuccess || !knownThemeState(theme.state)) {
                theme.state = CState::Locked;
            }
            themes.push_back(theme);
            ++i;
        }
    }
    // Runs before the save loop, so the store receives the repaired states.
    normaliseThemes();
    for (auto& theme : themes) saveTheme(&theme);
}

// States New, New, Opened become New, Unlocked, Opened, with useThemeIndex 0 and newTheme 1.
void StorageData::normaliseThemes() {
    // Exactly one theme in use: the first New one, else theme 0.
    int used = -1;
    for (auto& theme : themes) {
        if (theme.state != CState::New) continue;
        if (used < 0) used = theme.index;
        else theme.state = CState::Unlocked;
    }
    if (used < 0 && !themes.empty()) {
        themes.front().state = CState::New;
        used = 0;
    }
    // With no themes this gives 0, for which getTheme returns null.
    useThemeIndex = std::max(used, 0);
    newTheme = static_cast<int>(
        std::count_if(themes.begin(), themes.end(), [](const zone::Theme& t) { return t.state == CState::Opened; }));
}

// The type is not used: one list serves every type.
std::vector<zone::Theme>& StorageData::getThemes(zone::ThemeType) { return themes; }

zone::Theme* StorageData::getTheme(int index, zone::ThemeType) {
    return index >= 0 && index < static_cast<int>(themes.size()) ? &themes[static_cast<std::size_t>(index)] : nullptr;
}

zone::Theme* StorageData::usedTheme() { return getTheme(useThemeIndex); }

void StorageData::unlockTheme(zone::Theme* theme) {
    // Only a theme not yet earned: one owned or in use keeps its state.
    if (!theme || theme->state != CState::Locked) return;
    // Opened means earned but not yet put on; newTheme counts these until the theme is used.
    theme->state = CState::Opened;
    newTheme = add(newTheme, 1);
    saveTheme(theme);
    // Flushed: the Gold paid for it already is.
    store->flush();
}

void StorageData::unlockTheme(int index, zone::ThemeType type) { unlockTheme(getTheme(index, type)); }

// Returns null when nothing changes: an unknown index, the theme already in use or a Locked one.
// Otherwise the old theme is put away first, so two are never left New, and one flush covers both
// writes.
zone::Theme* StorageData::changeTheme(int index) {
    zone::Theme* theme = getTheme(index);
    if (!theme || index == useThemeIndex || theme->state == CState::Locked) return nullptr;
    if (zone::Theme* old = getTheme(useThemeIndex)) {
        old->state = CState::Unlocked;
        saveTheme(old);
    }
    // Checked before the state is overwritten below, since only an Opened theme was counted in
    // newTheme.
    if (theme->state == CState::Opened) newTheme = std::max(0, newTheme - 1);
    useThemeIndex = index;
    theme->state = CState::New;
    saveTheme(theme);
    store->flush();
    events->statsTheme(index + 1);
    return theme;
}

// The former theme stays New until unuseTheme is called for it. Unlike changeTheme, neither of the
// two flushes or sends statistics.
void StorageData::useTheme(zone::Theme* theme) {
    if (!theme) return;
    if (theme->state == CState::Opened) newTheme = std::max(0, newTheme - 1);
    useThemeIndex = theme->index;
    theme->state = CState::New;
    saveTheme(theme);
}

void StorageData::unuseTheme(zone::Theme* theme) {
    if (!theme) return;
    theme->state = CState::Unlocked;
    saveTheme(theme);
}

void StorageData::saveTheme(zone::Theme* theme) {
    if (theme) store->set(themeKey(*theme), JsonTool::formatTheme(*theme, ""));
}

// ================================================================ star rewards

void StorageData::initStarReward() {
    starRewards.clear();
    // The counters start from zero because the loop below counts them again from the stage states.
    star = zone::Star();
    star.total = player.star;
    rapidjson::Document doc;
    JsonTool::loadJson("data/starReward.json", doc);
    const rapidjson::Value* list = JsonTool::findMember(doc, "infos");
    if (list && list->IsArray()) {
        int i = 0;
        for (const auto& element : list->GetArray()) {
            // A fresh stage each time: no stars of the stage before leak in.
            zone::StarReward stage;
            stage.index = i;
            stage.target = kStarTarget;
            stage.type = JsonTool::GetString(element, "type", "");
            stage.reward = JsonTool::GetInt(element, "reward", 0);
            stage.star = JsonTool::GetInt(element, "star", 0);
            const std::string text = store->get(indexedKey("star_", i), "");
            if (text.empty()) {
                stage.state = i == 0 ? CState::Active : CState::Locked;
            } else if (JsonTool::formatStarReward(stage, text) != JsonTool::kSuccess ||
                       !knownStageState(stage.state)) {
                // A damaged stage loses its stars and is closed; normaliseLadder opens it again if
                // it is the next to collect.
                stage.state = CState::Locked;
                stage.amount = 0;
            }
            // Counts the filled stages, which gives the index of the next one when they form a run
            // from the front. Opened, Complete, Active, Locked gives current 2 and claimable 1.
            if (stage.state == CState::Opened || stage.state == CState::Complete) ++star.current;
            if (stage.state == CState::Complete) ++star.claimable;
            starRewards.push_back(stage);
            ++i;
        }
    }
    star.count = static_cast<int>(starRewards.size());
    // Needs star.count from the line above, and comes before the save so that an opened stage is
    // stored as such.
    normaliseLadder();
    for (auto& stage : starRewards) saveStarReward(&stage);
}

// If both saved stages are filled and the table now has a third, that one loads as Locked with
// current at 2, and is made Active here.
void StorageData::normaliseLadder() {
    // The stage that collects next must be open, or stars go nowhere.
    if (star.current < star.count && starRewards[static_cast<std::size_t>(star.current)].state == CState::Locked)
        starRewards[static_cast<std::size_t>(star.current)].state = CState::Active;
}

// With 8 stars of a target of 10, adding 5 leaves the stage Complete at 13 and the next one Active
// with none of them. The player's total grows by all 5. The result is the state of the stage that
// was current on entry, or None without stages.
int StorageData::addStar(int n) {
    player.star = add(player.star, n);
    star.total = player.star;
    if (starRewards.empty()) {
        savePlayer();
        return CState::None;
    }
    // When every stage is filled, current equals the size and is held at the last stage. That one
    // is no longer Active, so further stars count only in the total.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(star.current, 0)), starRewards.size() - 1);
    zone::StarReward& stage = starRewards[at];
    if (stage.state == CState::Active) {
        stage.amount = add(stage.amount, n);
        if (stage.amount >= stage.target) {
            stage.state = CState::Complete;
            ++star.current;
            ++star.claimable;
            // Stars past the target stay with this stage.
            if (at + 1 < starRewards.size()) {
                starRewards[at + 1].state = CState::Active;
                saveStarReward(&starRewards[at + 1]);
            }
        }
        saveStarReward(&stage);
    }
    // One flush for the stages and the player together.
    savePlayer();
    return stage.state;
}

zone::StarReward* StorageData::currentStarReward() {
    if (starRewards.empty()) return nullptr;
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(star.current, 0)), starRewards.size() - 1);
    return &starRewards[at];
}

// Adds the claimable indexes to the list without clearing it, and stops at the Active stage
// because those behind it are not reached yet. The return value is the star total, not a count.
int StorageData::findStarReward(std::vector<int>& list) const {
    for (const auto& stage : starRewards) {
        if (stage.state == CState::Active) break;
        if (stage.state == CState::Complete) list.push_back(stage.index);
    }
    return player.star;
}

zone::StarReward* StorageData::receiveStarReward(int index) {
    zone::StarReward* stage = getStarReward(index);
    // Only a claimable stage: a second claim finds it Opened and grants nothing.
    if (!stage || stage->state != CState::Complete) return nullptr;
    stage->state = CState::Opened;
    star.claimable = std::max(0, star.claimable - 1);
    saveStarReward(stage);
    // Flushed here so that the claim is written before the caller gets the stage and its reward.
    store->flush();
    return stage;
}

zone::StarReward* StorageData::getStarReward(int index) {
    return index >= 0 && index < static_cast<int>(starRewards.size()) ? &starRewards[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// Changes only the stage: star.current stays, and addStar keeps feeding the stage it points to.
void StorageData::startStarReward(int index) {
    zone::StarReward* stage = getStarReward(index);
    if (!stage) return;
    stage->state = CState::Active;
    saveStarReward(stage);
}

void StorageData::saveStarReward(zone::StarReward* stage) {
    if (stage) store->set(indexedKey("star_", stage->index), JsonTool::formatStarReward(*stage, ""));
}
