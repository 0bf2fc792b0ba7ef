// Any sequence of host answers: video requests and answers with any int,
// remote settings with any text. A video callback never runs more often than
// videos were requested, and a text that does not parse changes no setting.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/RapidJson.h"

#include "bridge/HostExports.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "platform/host/HostBridge.h"
#include "storage/JsonTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The host stand-in logs every call; one input's log is not the next one's.
    engine::HostBridge::getInstance()->reset();
    Mgr_Ads::destroyInstance();
    Mgr_Remote::destroyInstance();
    Mgr_Remote::getInstance()->onInit();
    long requests = 0, answers = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t op = data[i++];
        if (op % 4 == 0) {
            Mgr_Ads::getInstance()->showRewardedVideo("pass", [&](int) { ++answers; });
            ++requests;
        } else if (op % 4 == 1) {
            int result = 0;
            const size_t n = std::min<size_t>(sizeof result, size - i);
            std::memcpy(&result, data + i, n);
            i += n;
            TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(nullptr, nullptr, result);
        } else {
            const size_t n = std::min<size_t>(op, size - i);
            const std::string text(reinterpret_cast<const char*>(data + i), n);
            i += n;
            Mgr_Remote* r = Mgr_Remote::getInstance();
            const int before[5] = {r->getLevelTrigger(), r->getTimesTrigger(), r->getAdmobRatio(),
                                   r->getUnityRatio(), r->getFbRatio()};
            engine::HostBridge::getInstance()->deliver("RemoteManager", "nativeFetchCallback",
                                                       {std::string("ads_config"), text});
            rapidjson::Document doc;
            if (!JsonTool::parse(doc, text)) {
                const int after[5] = {r->getLevelTrigger(), r->getTimesTrigger(), r->getAdmobRatio(),
                                      r->getUnityRatio(), r->getFbRatio()};
                if (std::memcmp(before, after, sizeof before) != 0) std::abort();
            }
        }
        if (answers > requests) std::abort();
    }
    Mgr_Ads::destroyInstance();
    return 0;
}
