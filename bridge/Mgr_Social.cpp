/*
 * Decides when to ask for a rating, sends the player to the store page and judges the answer by
 * the time spent away. With open set, rateGame parks the callback and the clock; the next onResume
 * turns the elapsed seconds into a result, which settleRate hands out and reports before zeroing
 * count and time. A filled rateCallback slot is what marks a rating as pending. Page opening
 * shares one address filter, and sign-in answers wait in a slot of their own.
 */
#include "bridge/Mgr_Social.h"

#include "bridge/HostExports.h"
#include "bridge/Mgr_Stats.h"
#include "bridge/SocialLinks.h"
#include "core/DateTime.h"
#include "platform/base/Application.h"
#include "platform/host/HostBackend.h"
#include "storage/StorageData.h"

namespace {

constexpr const char* kHostClass = "SocialManager";

// Pages open through the engine's opener; the same rule as the desktop
// opener keeps anything but a web or store address away from it.
void openPage(const std::string& url) {
    if (!engine::Application::isOpenableURL(url)) return;
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}

} // namespace

Mgr_Social* Mgr_Social::_gInstance = nullptr;

Mgr_Social* Mgr_Social::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Social();
    return _gInstance;
}

void Mgr_Social::destroyInstance() {
    delete _gInstance;
    _gInstance = nullptr;
}

void Mgr_Social::onInit() { HostExports::registerSocial(); }
void Mgr_Social::onPause() {}

void Mgr_Social::addRateAmount(int n) {
    if (n == -1) rateAmount = 0;
    // Saturating: a count past the threshold means the same at any size.
    else if (n > 0 && rateAmount > INT32_MAX - n) rateAmount = INT32_MAX;
    else if (n < 0 && rateAmount < INT32_MIN - n) rateAmount = INT32_MIN;
    else rateAmount += n;
}

bool Mgr_Social::isRewardRate() const {
    StorageData* data = StorageData::getInstance();
    return data && data->getUnlockLevel() >= 24 && data->isLackOfGold();
}

bool Mgr_Social::isReadyRate() const {
    if (rateAmount < rateThreshold) return false;
    StorageData* data = StorageData::getInstance();
    if (!data) return false;
    // The reward case comes before the isRate() test, so a player already marked as having rated
    // can still be asked once the reward rule holds. Without it, unlocked level 16 is the lowest
    // that passes.
    if (!data->isRewardRate() && isRewardRate()) return true;
    if (data->isRate()) return false;
    return data->getUnlockLevel() > 15;
}

void Mgr_Social::rateGame(bool open, Callback callback) {
    rateCallback = std::move(callback);
    if (open) {
        rateTime = DateTime::SystemTime();
        openPage(SocialLinks::kStorePage);
        return;
    }
    // The slot is emptied before the call, so a later resume finds no rating left to judge.
    Callback pending = std::move(rateCallback);
    rateCallback = nullptr;
    if (pending) pending(RateResult::Declined);
    Mgr_Stats::getInstance()->statsRate(RateResult::Declined);
    rateTime = 0;
    rateAmount = 0;
}

void Mgr_Social::onResume() {
    if (!rateCallback) return;
    // A clock set back reads as a quick return, never as a rating.
    const int64_t away = static_cast<int64_t>(DateTime::SystemTime()) - rateTime;
    // Exactly 6 seconds is enough: leaving at 100 and returning at 105 is TooQuick, returning at
    // 106 is a rating.
    int result = RateResult::TooQuick;
    if (away >= kRateSeconds) result = isRewardRate() ? RateResult::RatedReward : RateResult::Rated;
    settleRate(result);
}

void Mgr_Social::onRateCallback(int result) { settleRate(result); }

void Mgr_Social::dropRateCallback() {
    // An empty function, not null: onResume skips a null slot, and the result would never be
    // reported.
    if (rateCallback) rateCallback = [](int) {};
}

void Mgr_Social::settleRate(int result) {
    // Out of the slot first: a second resume from inside the callback answers nothing.
    Callback pending = std::move(rateCallback);
    rateCallback = nullptr;
    if (pending) pending(result);
    Mgr_Stats::getInstance()->statsRate(result);
    rateTime = 0;
    rateAmount = 0;
}

int Mgr_Social::randomAd() {
    // The start value -1 and the last picture 7 both lead to 0.
    adIndex = (adIndex >= 0 && adIndex < kAdPictures - 1) ? adIndex + 1 : 0;
    return adIndex;
}

void Mgr_Social::openMoreGame(int index) {
    int app = 2;
    // Pictures 1, 4 and 7, and any index out of range, keep app 2.
    if (index == 0 || index == 3 || index == 6) app = 0;
    else if (index == 2 || index == 5) app = 1;
    const SocialLinks::PromoApp& promo = SocialLinks::kPromoApps[app];
    Mgr_Stats::getInstance()->statsMoreGame(promo.code);
    openPage(promo.link);
}

void Mgr_Social::openUrl(const std::string& url) { openPage(url); }

void Mgr_Social::onLogin(Callback callback) {
    loginCallback = std::move(callback);
    engine::HostBackend::current()->callStaticVoid(kHostClass, "jniLogin");
}

bool Mgr_Social::isLogin() { return engine::HostBackend::current()->callStaticBool(kHostClass, "jniIsLogin"); }

void Mgr_Social::onLoginCallback(int result) {
    // A second answer finds the slot empty and is ignored. Emptying it before the call lets the
    // callback start another login without losing its new callback.
    if (!loginCallback) return;
    Callback pending = std::move(loginCallback);
    loginCallback = nullptr;
    pending(result);
}
