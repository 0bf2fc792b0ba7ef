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

void HostBridge::answerVideosWith(int answer, float delaySeconds) {
    setBoolAnswer("AdsManager", "jniIsVideoReady", true);
    setResponder("AdsManager", "jniShowVideoAd", [this, answer, delaySeconds](const Call&) {
        // Later, as a real host answers: the request has returned by then.
        auto deliverAnswer = [answer] { HostBridge::getInstance()->deliver("AdsManager", "nativeVideoCallback", {answer}); };
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        if (delaySeconds <= 0) {
            scheduler->performFunctionInNextStep(deliverAnswer);
            return;
        }
        // A key of its own for each request: a second request does not
        // replace the first one's answer.
        scheduler->schedule([deliverAnswer](float) { deliverAnswer(); }, nullptr, 0, 0, delaySeconds, false,
                            "host.videoAnswer." + std::to_string(++_videoAnswers));
    });
}

void HostBridge::reset() {
    _calls.clear();
    _boolAnswers.clear();
    _responders.clear();
    _callbacks.clear();
}

} // namespace engine
