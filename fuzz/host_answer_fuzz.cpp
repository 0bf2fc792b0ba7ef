// Any sequence of host answers, delivered as the host delivers them: video,
// interstitial and login requests and answers with any values (any int, a
// text, none, too many), banner and native updates, remote settings under
// any key with any text. An answer never runs a callback more often than it
// was requested, and a text that does not parse changes no setting.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/RapidJson.h"

#include "bridge/HostExports.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Social.h"
#include "platform/host/HostBridge.h"
#include "storage/JsonTool.h"

namespace {

using engine::HostBridge;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int integer() {
        int v = 0;
        const size_t n = std::min(sizeof v, size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
    std::string text(size_t most) {
        const size_t n = std::min(most, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    // The values of one answer: mostly one int, sometimes of the wrong kind or count.
    HostBridge::Values values() {
        switch (byte() % 6) {
        case 0: return {};
        case 1: return {text(byte() % 16)};
        case 2: return {integer(), integer()};
        default: return {integer()};
        }
    }
};

struct Counts {
    long asked = 0;
    long answered = 0;
};

void settingsUnchangedUnlessParsed(const std::string& key, const std::string& text) {
    Mgr_Remote* r = Mgr_Remote::getInstance();
    const int before[5] = {r->getLevelTrigger(), r->getTimesTrigger(), r->getAdmobRatio(), r->getUnityRatio(),
                           r->getFbRatio()};
    HostBridge::getInstance()->deliver("RemoteManager", "nativeFetchCallback", {key, text});
    rapidjson::Document doc;
    if (!JsonTool::parse(doc, text)) {
        const int after[5] = {r->getLevelTrigger(), r->getTimesTrigger(), r->getAdmobRatio(), r->getUnityRatio(),
                              r->getFbRatio()};
        if (std::memcmp(before, after, sizeof before) != 0) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The host stand-in logs every call; one input's log is not the next one's.
    HostBridge::getInstance()->reset();
    Mgr_Ads::destroyInstance();
    Mgr_Social::destroyInstance();
    Mgr_Remote::destroyInstance();
    Mgr_Remote::getInstance()->onInit();
    Mgr_Ads::getInstance()->onInit();
    Mgr_Social::getInstance()->onInit();
    HostBridge* host = HostBridge::getInstance();

    Counts video, inter, login;
    Reader in{data, size};
    while (in.more()) {
        switch (in.byte() % 10) {
        case 0:
            Mgr_Ads::getInstance()->showRewardedVideo("pass", [&](int) { ++video.answered; });
            ++video.asked;
            break;
        case 1: host->deliver("AdsManager", "nativeVideoCallback", in.values()); break;
        case 2:
            Mgr_Ads::getInstance()->showInterstitialAds(in.byte(), [&](int) { ++inter.answered; });
            ++inter.asked;
            break;
        case 3: host->deliver("AdsManager", "nativeInterCallback", in.values()); break;
        case 4:
            Mgr_Social::getInstance()->onLogin([&](int) { ++login.answered; });
            ++login.asked;
            break;
        case 5: host->deliver("SocialManager", "nativeLoginCallback", in.values()); break;
        case 6: host->deliver("AdsManager", in.byte() % 2 ? "nativeUpdateBanner" : "nativeUpdateNative", in.values()); break;
        case 7: {
            const std::string key = in.byte() % 2 ? std::string("ads_config") : in.text(in.byte() % 12);
            settingsUnchangedUnlessParsed(key, in.text(in.byte()));
            break;
        }
        default: settingsUnchangedUnlessParsed("ads_config", in.text(in.byte())); break;
        }
        for (const Counts& c : {video, inter, login})
            if (c.answered > c.asked) std::abort();
    }
    Mgr_Ads::destroyInstance();
    Mgr_Social::destroyInstance();
    return 0;
}
