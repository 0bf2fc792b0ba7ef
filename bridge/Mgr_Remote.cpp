/*
 * Holds the advertising settings and picks a network from them. onInit sets the defaults,
 * fetchRemoteConfig asks the host for newer values, and fetchCallback later writes those the
 * answer holds over the current ones. Mgr_Ads reads the level trigger from here.
 */
#include "bridge/Mgr_Remote.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/RapidJson.h"

#include "bridge/HostExports.h"
#include "platform/host/HostBackend.h"
#include "storage/JsonTool.h"

Mgr_Remote* Mgr_Remote::_gInstance = nullptr;

Mgr_Remote* Mgr_Remote::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Remote();
    return _gInstance;
}

void Mgr_Remote::destroyInstance() {
    delete _gInstance;
    _gInstance = nullptr;
}

void Mgr_Remote::onInit() {
    HostExports::registerRemote();
    // Calling this again discards fetched values, so it belongs before the fetch.
    levelTrigger = 3;
    timesTrigger = 1;
    admobRatio = 50;
    unityRatio = 100;
    fbRatio = 100;
}

void Mgr_Remote::onPause() {}
void Mgr_Remote::onResume() {}

void Mgr_Remote::fetchRemoteConfig(const std::string& key) {
    engine::HostBackend::current()->callStaticVoid("RemoteManager", "jniFetchRemoteConfig", {key});
}

void Mgr_Remote::fetchCallback(const std::string&, const std::string& json) {
    rapidjson::Document doc;
    if (!JsonTool::parse(doc, json)) return;
    // GetInt yields the default for a missing member, another kind, or a
    // root that is no object.
    admobRatio = JsonTool::GetInt(doc, "admob_ratio", admobRatio);
    unityRatio = JsonTool::GetInt(doc, "unity_ratio", unityRatio);
    fbRatio = JsonTool::GetInt(doc, "fb_ratio", fbRatio);
    levelTrigger = JsonTool::GetInt(doc, "level_trigger", levelTrigger);
    timesTrigger = JsonTool::GetInt(doc, "times_trigger", timesTrigger);
}

// The ratios are upper limits tried in the order 0, 2, 1, not shares that add up. With admob 20,
// fb 50 and unity 100, a draw of 20 gives 0, 21 to 50 give 2 and 51 to 99 give 1. A draw above all
// three falls back to 0.
int Mgr_Remote::adsFor(int r) const {
    if (admobRatio >= r) return 0;
    if (fbRatio >= r) return 2;
    if (unityRatio >= r) return 1;
    return 0;
}

int Mgr_Remote::getAds() const {
    // The divisor is 2 to the power 31, which suits a RAND_MAX one below it: a rand() of
    // 1073741824 gives 0.5 and so a draw of 50.
    const float fraction = static_cast<float>(std::rand()) / 2147483648.0f;
    // In float the largest draws round up to 1.0; the draw stays below 100.
    return adsFor(std::min(99, static_cast<int>(fraction * 100.0f)));
}
