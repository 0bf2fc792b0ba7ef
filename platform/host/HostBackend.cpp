#include "platform/host/HostBackend.h"

#include <atomic>

#include "platform/host/HostBridge.h"

namespace engine {

namespace {
std::atomic<HostBackend*> installed{nullptr};
} // namespace

HostBackend* HostBackend::current() {
    HostBackend* backend = installed.load();
    return backend ? backend : HostBridge::getInstance();
}

void HostBackend::install(HostBackend* backend) { installed.store(backend); }

std::string HostBackend::signatureOf(const Values& args, char result) {
    std::string s = "(";
    for (const Value& v : args) {
        if (std::holds_alternative<int>(v)) s += 'I';
        else if (std::holds_alternative<bool>(v)) s += 'Z';
        else s += "Ljava/lang/String;";
    }
    s += ')';
    s += result;
    return s;
}

} // namespace engine
