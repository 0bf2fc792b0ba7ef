/*
 * Keeps the player's guide, built from one table entry and the progress saved for it. A guide goes
 * from Locked to Unlocked when its level is reached, and lookups by level then return the one to
 * run. The pointers returned lead into the guides list, so they are void once initGuides fills it
 * again.
 */
#include "storage/StorageData.h"

#include "storage/CState.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

// A saved state outside these four makes initGuides close the guide.
bool knownGuideState(int s) {
    return s == CState::Locked || s == CState::Unlocked || s == CState::Active || s == CState::Finished;
}

} // namespace

void StorageData::initGuides(const rapidjson::Value& document) {
    guides.clear();
    const rapidjson::Value* list = JsonTool::findMember(document, "guide");
    const rapidjson::Value* entry = list && list->IsObject() ? JsonTool::findMember(*list, "guide_0") : nullptr;
    if (!entry || !entry->IsObject()) return;
    zone::Guide guide;
    guide.id = 0;
    guide.level = JsonTool::GetInt(*entry, "level", 0);
    guide.steps = JsonTool::GetInt(*entry, "steps", 0);
    guide.key = JsonTool::GetString(*entry, "key", "");
    const std::string text = store->get(indexedKey("guide_", guide.id), "");
    if (text.empty()) {
        guide.state = CState::Locked;
        guide.step = 0;
    } else if (JsonTool::formatGuide(guide, text) != JsonTool::kSuccess || !knownGuideState(guide.state) ||
               guide.state == CState::Finished || guide.step > 3) {
        // Neither unlockGuide nor findGuide returns a Finished guide, so one that is unreadable or
        // past step 3 doesn't run again.
        guide.state = CState::Finished;
    } else {
        // Taken early on: it starts over, ready to run again when it was running.
        if (guide.state == CState::Active) guide.state = CState::Unlocked;
        guide.step = 0;
    }
    guides.push_back(guide);
}

zone::Guide* StorageData::unlockGuide(int level) {
    for (zone::Guide& guide : guides)
        if (guide.state == CState::Locked && guide.level <= level) {
            guide.state = CState::Unlocked;
            return &guide;
        }
    return nullptr;
}

// An Active guide with steps left is restarted from step 0 at whatever level. An Unlocked one
// needs its exact level: a guide for level 5 isn't returned at level 6.
zone::Guide* StorageData::findGuide(int level) {
    for (zone::Guide& guide : guides) {
        if (guide.state == CState::Active && guide.step < guide.steps) {
            guide.step = 0;
            guide.state = CState::Unlocked;
            return &guide;
        }
        if (guide.state == CState::Unlocked && guide.level == level) return &guide;
    }
    return nullptr;
}

zone::Guide* StorageData::getGuide(int index) {
    if (index < 0 || index >= static_cast<int>(guides.size())) return nullptr;
    return &guides[static_cast<std::size_t>(index)];
}
