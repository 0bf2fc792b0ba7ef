// Any bytes as a runner script: it is read whole or refused with a reason,
// and each command read writes back as a line that reads as the same command.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Script script;
    std::string error;
    if (!Script::parse(text, script, error)) {
        if (error.rfind("line ", 0) != 0 || !script.getSteps().empty()) std::abort();
        return 0;
    }
    int last = 0;
    for (const Script::Step& step : script.getSteps()) {
        if (step.line <= last) std::abort();
        last = step.line;
        Script again;
        if (!Script::parse(Script::describe(step), again, error) || again.getSteps().size() != 1) std::abort();
        const Script::Step& back = again.getSteps()[0];
        if (back.kind != step.kind || back.count != step.count || back.path != step.path) std::abort();
    }
    return 0;
}
