/*
 * Listens on the host bridge and turns calls made to the statistics class into JSON lines in a
 * file. open has to succeed before attach, which otherwise does nothing. The observer captures
 * this object, so the destructor takes it off the bridge before closing the file it writes to.
 */
#include "desktop/StatsLog.h"

#include <variant>

#include "bridge/Mgr_Stats.h"
#include "platform/base/RapidJson.h"

StatsLog::~StatsLog() {
    // An object that never attached leaves the bridge alone, so it cannot remove an observer set
    // by someone else.
    if (attached) engine::HostBridge::getInstance()->setObserver(nullptr);
    if (file) std::fclose(file);
}

bool StatsLog::open(const std::string& path) {
    file = std::fopen(path.c_str(), "w");
    return file != nullptr;
}

void StatsLog::attach(std::function<int()> frame) {
    if (!file) return;
    attached = true;
    engine::HostBridge::getInstance()->setObserver([this, frame = std::move(frame)](const engine::HostBridge::Call& c) {
        if (c.className != Mgr_Stats::kHostClass) return;
        const std::string text = line(c, frame ? frame() : 0);
        std::fputs(text.c_str(), file);
        std::fputc('\n', file);
        // A run that dies still leaves what it logged.
        std::fflush(file);
    });
}

std::string StatsLog::line(const engine::HostBridge::Call& call, int frame) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("frame");
    w.Int(frame);
    w.Key("event");
    w.String(call.method.data(), static_cast<rapidjson::SizeType>(call.method.size()));
    w.Key("args");
    w.StartArray();
    for (const auto& v : call.args) {
        if (const int* i = std::get_if<int>(&v)) w.Int(*i);
        else if (const bool* b = std::get_if<bool>(&v)) w.Bool(*b);
        else {
            // What is neither int nor bool is read as a string; std::get throws if the variant
            // holds something else.
            const std::string& s = std::get<std::string>(v);
            w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    w.EndArray();
    w.EndObject();
    return std::string(out.GetString(), out.GetSize());
}
