// Translated texts come from files: any bytes used as a format with one
// integer must print without reading or writing past what it was given, and
// a text without '%' must come back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene/UITool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(int)) return 0;
    int value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::string format(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value);
    const std::string out = UITool::formatInt(format, value);
    if (format.find('%') == std::string::npos && out != format) std::abort();
    // At most one placeholder of up to 99 columns grows the text.
    if (out.size() > format.size() + 100) std::abort();
    return 0;
}
