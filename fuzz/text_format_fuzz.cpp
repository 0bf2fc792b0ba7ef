// Translated texts and tile picture names come from files: any bytes used as
// a format with one or two integers must print without reading or writing
// past what they were given, and a text without '%' must come back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/Card.h"
#include "scene/UITool.h"

namespace {

// Each placeholder grows the text by at most 99 columns and a sign.
void check(const std::string& format, const std::string& out, std::size_t placeholders) {
    if (format.find('%') == std::string::npos && out != format) std::abort();
    if (out.size() > format.size() + 100 * placeholders) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int values[2] = {0, 0};
    if (size < sizeof values) return 0;
    std::memcpy(values, data, sizeof values);
    const std::string format(reinterpret_cast<const char*>(data) + sizeof values, size - sizeof values);
    check(format, UITool::formatInt(format, values[0]), 1);
    check(format, UITool::formatInt(format, values[0], values[1]), 2);
    check(format, Card::formatNumber(format, values[1]), 1);
    return 0;
}
