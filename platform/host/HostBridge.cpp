#include "platform/host/HostBridge.h"

#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"

namespace engine {

HostBridge* HostBridge::getInstance() {
    static HostBridge instance;
    return &instance;
}

void HostBridge::record(const std::string& className, const std::string& method, Values args, char result) {
    std::string signature = signatureOf(args, result);
    _calls.push_back(Call{className, method, std::move(args), std::move(signature)});
    if (_observer) {
        // Copies, for the same reasons as the responder's below.
        Observer observer = _observer;
        const Call call = _calls.back();
        observer(call);
    }
    auto it = _responders.find(Key(className, method));
    if (it == _responders.end() || !it->second) return;
    // Copies: the responder may replace itself, and a call it makes grows the list.
    Responder responder = it->second;
    const Call call = _calls.back();
    responder(call);
}

void HostBridge::callStaticVoid(const std::string& className, const std::string& method, Values args) {
    record(className, method, std::move(args), 'V');
}

bool HostBridge::callStaticBool(const std::string& className, const std::string& method, Values args) {
    record(className, method, std::move(args), 'Z');
    auto it = _boolAnswers.find(Key(className, method));
    return it != _boolAnswers.end() && it->second;
}

void HostBridge::setBoolAnswer(const std::string& className, const std::string& method, bool answer) {
    _boolAnswers[Key(className, method)] = answer;
}

void HostBridge::setResponder(const std::string& className, const std::string& method, Responder responder) {
    if (responder) _responders[Key(className, method)] = std::move(responder);
    else _responders.erase(Key(className, method));
}

std::vector<HostBridge::Call> HostBridge::callsTo(const std::string& className, const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : _calls) {
        if (c.className == className && c.method == method) out.push_back(c);
    }
    return out;
}

void HostBridge::registerCallback(const std::string& className, const std::string& name, Handler handler) {
    if (handler) _callbacks[Key(className, name)] = std::move(handler);
    else _callbacks.erase(Key(className, name));
}

bool HostBridge::hasCallback(const std::string& className, const std::string& name) const {
    return _callbacks.count(Key(className, name)) > 0;
}

bool HostBridge::deliver(const std::string& className, const std::string& name, const Values& args) {
    auto it = _callbacks.find(Key(className, name));
    if (it == _callbacks.end()) return false;
    // A copy: the game may register again from inside its callback.
    Handler handler = it->second;
    handler(args);
    return true;
}

namespace {
// Runs `fn` once `frames` more frames have started.
void afterFrames(int frames, std::function<void()> fn) {
    Director::getInstance()->getScheduler()->performFunctionInNextStep([frames, fn = std::move(fn)]() mutable {
        if (frames <= 1) fn();
        else afterFrames(frames - 1, std::move(fn));
    });
}
} // namespace

void HostBridge::answerVideosWith(int answer, int frames) {
    setBoolAnswer("AdsManager", "jniIsVideoReady", true);
    setResponder("AdsManager", "jniShowVideoAd", [answer, frames](const Call&) {
        if (frames < 0) return;
        // Later, as a real host answers: the request has returned by then.
        afterFrames(frames, [answer] { HostBridge::getInstance()->deliver("AdsManager", "nativeVideoCallback", {answer}); });
    });
}

void HostBridge::reset() {
    _calls.clear();
    _boolAnswers.clear();
    _responders.clear();
    _callbacks.clear();
    _observer = nullptr;
}

} // namespace engine
