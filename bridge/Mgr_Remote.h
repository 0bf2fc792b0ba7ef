#pragma once

#include <string>

// The advertising settings the host can deliver from its remote
// configuration. Nothing the game shows depends on them yet.
class Mgr_Remote {
public:
    // The one configuration key the game asks for.
    static constexpr const char* kAdsConfig = "ads_config";

    static Mgr_Remote* getInstance();
    // Drops the holder; the next use makes a fresh one.
    static void destroyInstance();
    Mgr_Remote(const Mgr_Remote&) = delete;
    Mgr_Remote& operator=(const Mgr_Remote&) = delete;

    // Registers the host callback and sets the defaults.
    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();
    void onLog(const std::string&) {}

    // The answer comes through the host's fetch callback.
    void fetchRemoteConfig(const std::string& key);
    // Any key; a text that does not parse changes nothing, and each setting
    // keeps its value unless the answer holds an int under its name.
    void fetchCallback(const std::string& key, const std::string& json);
    // 0, 1 or 2: the advertising network of a random draw against the ratios.
    int getAds() const;
    // The same choice for a draw r from 0 to 99.
    int adsFor(int r) const;

    int getLevelTrigger() const { return levelTrigger; }
    void setLevelTrigger(int n) { levelTrigger = n; }
    int getTimesTrigger() const { return timesTrigger; }
    void setTimesTrigger(int n) { timesTrigger = n; }
    int getAdmobRatio() const { return admobRatio; }
    void setAdmobRatio(int n) { admobRatio = n; }
    int getUnityRatio() const { return unityRatio; }
    void setUnityRatio(int n) { unityRatio = n; }
    int getFbRatio() const { return fbRatio; }
    void setFbRatio(int n) { fbRatio = n; }
    int getAdTime() const { return adTime; }
    void setAdTime(int n) { adTime = n; }

private:
    Mgr_Remote() = default;
    static Mgr_Remote* _gInstance;

    int levelTrigger = 0;
    int timesTrigger = 0;
    int admobRatio = 0;
    int unityRatio = 0;
    int fbRatio = 0;
    int adTime = 0;
};
