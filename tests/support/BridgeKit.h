#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/SaveKit.h"
#include "bridge/StatsListener.h"
#include "bridge/HostExports.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Social.h"
#include "bridge/Mgr_Stats.h"
#include "platform/host/HostBridge.h"

// The four bridges fresh and started as the shell starts them, over loaded
// save data (its statistics connected) and texts, with the host stand-in
// emptied and the waiting panel's texts recorded.
class BridgeTest : public SaveTest {
protected:
    using Values = engine::HostBridge::Values;

    void SetUp() override {
        SaveTest::SetUp();
        load();
        host()->reset();
        dropBridges();
        Mgr_Remote::getInstance()->onInit();
        Mgr_Ads::getInstance()->onInit();
        Mgr_Stats::getInstance()->onInit();
        Mgr_Social::getInstance()->onInit();
        // The save data's statistics reach the bridge as the shell connects them.
        data()->setEvents(&StatsListener::shared());
        Mgr_Ads::getInstance()->setRequestDisplay(
            [this](const std::string& text, float seconds) { shown.emplace_back(text, seconds); });
    }
    void TearDown() override {
        dropBridges();
        host()->reset();
        SaveTest::TearDown();
    }

    static void dropBridges() {
        Mgr_Ads::destroyInstance();
        Mgr_Remote::destroyInstance();
        Mgr_Social::destroyInstance();
        Mgr_Stats::destroyInstance();
    }
    static engine::HostBridge* host() { return engine::HostBridge::getInstance(); }
    static Mgr_Ads* ads() { return Mgr_Ads::getInstance(); }

    // Every call of one host method, as its argument lists.
    static std::vector<Values> argsOf(const std::string& cls, const std::string& method) {
        std::vector<Values> out;
        for (const auto& c : host()->callsTo(cls, method)) out.push_back(c.args);
        return out;
    }
    static std::vector<Values> stats(const std::string& method) { return argsOf("StatsManager", method); }

    // The waiting panel's (text, seconds), in order.
    std::vector<std::pair<std::string, float>> shown;
};
