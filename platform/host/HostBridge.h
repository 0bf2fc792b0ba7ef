#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostBackend.h"

namespace engine {

// The host application's side of the call bridge in-process: the desktop's
// and the tests' host. On the phone the library calls static methods of the
// host's classes and the host calls back into the library's exported
// functions (JniHost); here this stand-in records every call, answers the
// ones with a result from a settable table and lets tests and the desktop
// runner deliver the host's answers.
//
// The platform knows nothing of the game: the game registers, under the
// host class and callback name, a handler that turns the delivered values
// into a call of its exported function.
// Main thread only, like the host's own calls.
class HostBridge : public HostBackend {
public:
    using Value = HostBackend::Value;
    using Values = HostBackend::Values;

    struct Call {
        std::string className;
        std::string method;
        Values args;
        // The method signature the bridge derives from the argument and
        // result types, e.g. "(ILjava/lang/String;)V".
        std::string signature;
    };

    // Runs after a call was recorded, e.g. to answer a video request.
    using Responder = std::function<void(const Call& call)>;
    // Receives what the host hands to an exported callback.
    using Handler = std::function<void(const Values& args)>;
    // Sees every call into the host as it is recorded, before any responder.
    using Observer = std::function<void(const Call& call)>;

    static HostBridge* getInstance();

    // Calls into the host.
    void callStaticVoid(const std::string& className, const std::string& method, Values args = {}) override;
    // The answer set for the method, false when none was set.
    bool callStaticBool(const std::string& className, const std::string& method, Values args = {}) override;

    void setBoolAnswer(const std::string& className, const std::string& method, bool answer);
    void setResponder(const std::string& className, const std::string& method, Responder responder);
    // One observer at a time; an empty one stops observing.
    void setObserver(Observer observer) { _observer = std::move(observer); }

    const std::vector<Call>& getCalls() const { return _calls; }
    // The calls of one method, in order.
    std::vector<Call> callsTo(const std::string& className, const std::string& method) const;
    void clearCalls() { _calls.clear(); }

    // Callbacks into the game.
    void registerCallback(const std::string& className, const std::string& name, Handler handler);
    bool hasCallback(const std::string& className, const std::string& name) const;
    // Hands the values to the registered callback; false when none is
    // registered. Whether the values fit is the handler's judgement.
    bool deliver(const std::string& className, const std::string& name, const Values& args = {});

    // A host with a video always loaded that answers every rewarded-video
    // request with `answer` after `afterFrames` frames (at least the next
    // one; negative: never) -- the desktop runner's host.
    void answerVideosWith(int answer, int afterFrames = 1);

    // Forgets calls, answers, responders, callbacks and the observer.
    void reset();

private:
    HostBridge() = default;
    using Key = std::pair<std::string, std::string>;

    void record(const std::string& className, const std::string& method, Values args, char result);

    std::vector<Call> _calls;
    std::map<Key, bool> _boolAnswers;
    std::map<Key, Responder> _responders;
    std::map<Key, Handler> _callbacks;
    Observer _observer;
};

} // namespace engine
