#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {

// The calls into the host application, whichever host runs: the game asks
// current() and does not know which backing answers. Without one installed
// the in-process host stand-in (HostBridge) answers.
class HostBackend {
public:
    // Host methods take no argument, ints, bools and texts only.
    using Value = std::variant<int, bool, std::string>;
    using Values = std::vector<Value>;

    virtual ~HostBackend() = default;

    // Static methods of the host's class, synchronous.
    virtual void callStaticVoid(const std::string& className, const std::string& method, Values args = {}) = 0;
    // False when the host has no answer.
    virtual bool callStaticBool(const std::string& className, const std::string& method, Values args = {}) = 0;

    static HostBackend* current();
    // Null returns to the stand-in. The backing must outlive its use.
    static void install(HostBackend* backend);

    // The method signature from the argument and result types, e.g.
    // "(ILjava/lang/String;)V" for an int and a text returning nothing.
    static std::string signatureOf(const Values& args, char result);
};

} // namespace engine
