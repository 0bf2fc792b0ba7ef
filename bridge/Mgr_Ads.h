#pragma once

#include <functional>
#include <string>

#include "storage/ItemID.h"

// The host's answer to a rewarded video, handed on to the requester.
namespace VideoResult {
inline constexpr int Success = 1;  // watched to the end: grant the reward
inline constexpr int Cancel = 2;   // closed early
inline constexpr int Failed = 0;   // any value but 1 and 2 counts as this
inline constexpr int Request = 5;  // only reported when a video is asked for
inline constexpr int NotShown = -1; // every interstitial request
} // namespace VideoResult

// What a rewarded video is for.
namespace AdPlacement {
inline constexpr const char* Double = "double";
inline constexpr const char* Revive = "revive";
inline constexpr const char* AddGrid = "add_grid";
inline constexpr const char* GameItem = "game_item";
inline constexpr const char* Pass = "pass";
inline constexpr const char* Supply = "supply";
inline constexpr const char* RewardX2 = "reward_x2";
inline constexpr const char* Challenge = "challenge";
inline constexpr const char* LuckyDraw = "lucky_draw";
inline constexpr const char* FreeGold = "free_gold";
inline constexpr const char* Gold = "gold";
} // namespace AdPlacement

// Rewarded videos and the host's advertisements. The game shows no
// interstitial, banner or native ad: interstitial requests are answered at
// once with -1, and banners and native ads are only ever hidden.
class Mgr_Ads {
public:
    using Callback = std::function<void(int result)>;
    // Puts a text on the waiting panel for that many seconds (-1: until the
    // next text). The scene layer installs it; without one nothing is shown.
    using RequestDisplay = std::function<void(const std::string& text, float seconds)>;

    static Mgr_Ads* getInstance();
    // Drops the bridge and whatever it was waiting for; the next use makes a fresh one.
    static void destroyInstance();
    Mgr_Ads(const Mgr_Ads&) = delete;
    Mgr_Ads& operator=(const Mgr_Ads&) = delete;

    // Registers the host callbacks and hides the banner.
    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();
    void onInitRemote() {}
    void onLog(const std::string&) {}

    void setRequestDisplay(RequestDisplay display) { requestDisplay = std::move(display); }

    // The callback runs once, with the host's answer. A second request before
    // the answer replaces the first, whose callback is never called.
    void showRewardedVideo(const std::string& placement, Callback callback);
    // Asks the host each time.
    bool isVideoReceived();
    // The callback has run with -1 before this returns.
    void showInterstitialAds(int, Callback callback);
    void showBannerAds() {}
    void showNativeAds() {}
    void hideBannerAds();
    void hideNativeAds(bool on);
    void updateNativeAds() { hideNativeAds(false); }
    void resetInterstitialCallback() { interstitialCallback = nullptr; }
    // 0 or 2 after a lost, replayed or retried level, 1 after a won one.
    void recordCount(int mode);

    // The host's answers (through the exported callbacks).
    void onVideoCallback(int result);
    void onInterCallback(int result);

    bool isVideoPending() const { return static_cast<bool>(videoCallback); }
    const std::string& getPlacement() const { return placement; }

    // Checks nothing in the game asks yet.
    bool isReviveFree() { return isVideoReceived(); }
    bool isGoldFree();
    bool isDoubleFree();
    bool isAddGridFree() { return isFreeItem(ItemID::AddGrid); }
    bool isFreeItem(ItemID id);
    bool isLevelAds(int);

    int getInterstitialAmount() const { return interstitialAmount; }
    void setInterstitialAmount(int n) { interstitialAmount = n; }
    int getReviveAmount() const { return reviveAmount; }
    void setReviveAmount(int n) { reviveAmount = n; }
    bool getIsBanner() const { return isBanner; }
    void setIsBanner(bool on) { isBanner = on; }
    bool getIsNative() const { return isNative; }
    void setIsNative(bool on) { isNative = on; }
    int getGoldAmount() const { return goldAmount; }
    void setGoldAmount(int n) { goldAmount = n; }
    int getDoubleAmount() const { return doubleAmount; }
    void setDoubleAmount(int n) { doubleAmount = n; }
    int getAddGridAmount() const { return addGridAmount; }
    void setAddGridAmount(int n) { addGridAmount = n; }

private:
    Mgr_Ads() = default;
    static Mgr_Ads* _gInstance;

    void showRequest(const std::string& key, float seconds);

    std::string placement;
    Callback videoCallback;
    Callback interstitialCallback;
    int goldThreshold = 0;
    int doubleThreshold = 2;
    int interstitialAmount = 0;
    int reviveAmount = 0;
    bool isBanner = false;
    bool isNative = false;
    int goldAmount = 0;
    int doubleAmount = 0;
    int addGridAmount = 0;
    RequestDisplay requestDisplay;
};
