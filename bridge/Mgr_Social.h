#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rate prompt's answer, handed to its callback and reported.
namespace RateResult {
inline constexpr int TooQuick = 0;     // back from the store page within 6 s
inline constexpr int Rated = 1;        // back later
inline constexpr int Declined = 2;     // refused on the rate panel
inline constexpr int RatedReward = 11; // back later, and the reward rule holds
} // namespace RateResult

namespace Social {
enum class State { Success, Cancel, Failed };
}

// The rate prompt and the store page, the cross-promotion pictures and the
// game's web links, and the host's sign-in (which nothing uses yet).
class Mgr_Social {
public:
    using Callback = std::function<void(int result)>;
    // Seconds away from the game after which opening the store page counts as rated.
    static constexpr int64_t kRateSeconds = 6;
    static constexpr int kAdPictures = 8;

    static Mgr_Social* getInstance();
    // Drops the bridge and any pending answer; the next use makes a fresh one.
    static void destroyInstance();
    Mgr_Social(const Mgr_Social&) = delete;
    Mgr_Social& operator=(const Mgr_Social&) = delete;

    // Registers the host callback.
    void onInit();
    void onPause();
    // Back in the foreground: judges a pending rate.
    void onResume();
    void onLog(const std::string&) {}

    // -1 starts the count over; the level flow adds 1 per win.
    void addRateAmount(int n);
    int getRateAmount() const { return rateAmount; }
    // Whether the success panel may open the rate panel.
    bool isReadyRate() const;
    // Unlocked level 24 or more and short of gold.
    bool isRewardRate() const;
    // The rate panel's answer: open the store page and wait for the return
    // to the foreground, or decline at once (2).
    void rateGame(bool open, Callback callback);
    void onRateCallback(int result);
    // The panel waiting for the answer has gone: its callback is let go,
    // and the return is still judged and reported.
    void dropRateCallback();
    int64_t getRateTime() const { return rateTime; }

    // The next cross-promotion picture, 0 to 7 round.
    int randomAd();
    // The promoted app of a picture index (any int).
    void openMoreGame(int index);
    // Opens a web page; addresses other than plain http(s) or store links are refused.
    void openUrl(const std::string& url);

    void onLogin(Callback callback);
    bool isLogin();
    void onLoginCallback(int result);
    void onShare(Callback callback) { shareCallback = std::move(callback); }
    void onShareCallback(Social::State, const std::string&) {}
    void havePermissions(const std::vector<std::string>&) {}
    bool havePermission(const std::string&) { return false; }

private:
    Mgr_Social() = default;
    static Mgr_Social* _gInstance;

    void settleRate(int result);

    int rateAmount = 0;
    int rateThreshold = 8;
    int64_t rateTime = 0;
    int adIndex = -1;
    Callback loginCallback;
    Callback rateCallback;
    Callback shareCallback;
};
