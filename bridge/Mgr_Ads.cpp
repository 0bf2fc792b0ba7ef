/*
 * Runs one rewarded video request at a time and keeps the counts that decide when an offer is due.
 * A request fills the callback slot and the placement, then asks the host; the answer comes back
 * through onVideoCallback, which restarts the placement's count, reports to the statistics and
 * calls the requester. Finished levels raise the counts through recordCount, and the is...Free
 * checks combine them with the stored progress, the remote level trigger and the host's readiness.
 */
#include "bridge/Mgr_Ads.h"

#include "bridge/HostExports.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Stats.h"
#include "platform/host/HostBackend.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {
constexpr const char* kHostClass = "AdsManager";
engine::HostBackend* host() { return engine::HostBackend::current(); }
} // namespace

Mgr_Ads* Mgr_Ads::_gInstance = nullptr;

Mgr_Ads* Mgr_Ads::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Ads();
    return _gInstance;
}

// A callback still waiting is dropped without being called, and pointers kept from getInstance
// become invalid.
void Mgr_Ads::destroyInstance() {
    delete _gInstance;
    _gInstance = nullptr;
}

void Mgr_Ads::onInit() {
    HostExports::registerAds();
    hideBannerAds();
}

void Mgr_Ads::onPause() {}
void Mgr_Ads::onResume() {}

void Mgr_Ads::showRequest(const std::string& key, float seconds) {
    if (!requestDisplay) return;
    LocalData* texts = LocalData::getInstance();
    // Without the text tables the key itself is shown.
    requestDisplay(texts ? texts->getText(key) : key, seconds);
}

void Mgr_Ads::showRewardedVideo(const std::string& where, Callback callback) {
    showRequest("VideoLoading", -1);
    // Slot and placement are filled before the host is asked: an answer given on the game's thread
    // runs at once and would be dropped if the slot were still empty.
    videoCallback = std::move(callback);
    placement = where;
    Mgr_Stats::getInstance()->statsVideo(VideoResult::Request, placement);
    host()->callStaticVoid(kHostClass, "jniShowVideoAd");
}

bool Mgr_Ads::isVideoReceived() { return host()->callStaticBool(kHostClass, "jniIsVideoReady"); }

void Mgr_Ads::onVideoCallback(int result) {
    // No request waiting: an unsolicited or repeated answer grants nothing.
    if (!videoCallback) return;
    if (result == VideoResult::Success) showRequest("VideoSuccess", 0.1f);
    else if (result == VideoResult::Cancel) showRequest("VideoCancle", 1.5f);
    else showRequest("VideoFailed", 1.5f);

    // Any answer restarts the count, a cancelled or failed video included. Placements without a
    // count, such as "pass", change nothing here.
    if (placement == AdPlacement::Gold) setGoldAmount(0);
    else if (placement == AdPlacement::Revive) setReviveAmount(0);
    else if (placement == AdPlacement::Double) setDoubleAmount(0);
    else if (placement == AdPlacement::AddGrid) setAddGridAmount(0);

    Mgr_Stats::getInstance()->statsVideo(result, placement);
    // Cleared after the report, which needs it, and before the callback, which may start a new
    // request with its own placement.
    placement.clear();
    // Taken out of the slot before it runs: an answer arriving from inside the
    // callback finds nothing to grant twice, and a new request made from
    // inside it keeps its own callback.
    Callback callback = std::move(videoCallback);
    // A moved-from std::function is not certain to be empty, and isVideoPending and the check at
    // the top rely on an empty slot.
    videoCallback = nullptr;
    callback(result);
}

void Mgr_Ads::showInterstitialAds(int, Callback callback) {
    interstitialCallback = std::move(callback);
    // The slot is emptied before the call, so the callback may itself ask again.
    Callback pending = std::move(interstitialCallback);
    interstitialCallback = nullptr;
    if (pending) pending(VideoResult::NotShown);
}

void Mgr_Ads::onInterCallback(int result) {
    if (!interstitialCallback) return;
    if (result == 1) interstitialAmount = 0;
    Callback callback = std::move(interstitialCallback);
    interstitialCallback = nullptr;
    callback(result);
}

void Mgr_Ads::hideBannerAds() {
    isBanner = false;
    host()->callStaticVoid(kHostClass, "jniHideBannerAd");
}

void Mgr_Ads::hideNativeAds(bool on) {
    isNative = false;
    host()->callStaticVoid(kHostClass, "jniHideNativeAds", {on});
}

// Modes 0 and 2 raise all four counts; any other mode raises only the interstitial and double
// ones.
void Mgr_Ads::recordCount(int mode) {
    if (mode == 0 || mode == 2) {
        ++reviveAmount;
        ++addGridAmount;
    }
    ++interstitialAmount;
    ++doubleAmount;
}

// With the threshold at 0 a count of 0 is enough, so the host's readiness decides.
bool Mgr_Ads::isGoldFree() { return goldAmount >= goldThreshold && isVideoReceived(); }

bool Mgr_Ads::isDoubleFree() {
    StorageData* data = StorageData::getInstance();
    if (!data) return false;
    // The host is asked last, only when the rest holds. With a level trigger of 3 and the
    // threshold of 2, unlock level 3 passes once two levels have been recorded since the last
    // "double" answer, if gold is short.
    return data->getUnlockLevel() >= Mgr_Remote::getInstance()->getLevelTrigger() && data->isLackOfGold() &&
           doubleAmount >= doubleThreshold && isVideoReceived();
}

bool Mgr_Ads::isFreeItem(ItemID id) {
    StorageData* data = StorageData::getInstance();
    return data && data->haveFreeItem(id, 1) && isVideoReceived();
}

bool Mgr_Ads::isLevelAds(int) {
    StorageData* data = StorageData::getInstance();
    return data && data->getUnlockLevel() >= Mgr_Remote::getInstance()->getLevelTrigger();
}
