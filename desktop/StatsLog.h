#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/host/HostBridge.h"

// Writes the statistics events the host receives to a file, one JSON line
// each, as they happen: {"frame":N,"event":"method","args":[...]}.
class StatsLog {
public:
    StatsLog() = default;
    ~StatsLog();
    StatsLog(const StatsLog&) = delete;
    StatsLog& operator=(const StatsLog&) = delete;

    // False when the file cannot be made.
    bool open(const std::string& path);
    // Observes the host bridge until destroyed; `frame` numbers the lines.
    void attach(std::function<int()> frame);

    // The line of a call (without its newline).
    static std::string line(const engine::HostBridge::Call& call, int frame);

private:
    std::FILE* file = nullptr;
    bool attached = false;
};
