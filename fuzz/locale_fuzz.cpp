// Locale strings come from the environment: any bytes must map to a language
// and a short lower-case code without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string locale(reinterpret_cast<const char*>(data), size);
    const engine::LanguageType type = engine::Application::languageFromLocale(locale);
    const std::string code = engine::Application::languageCodeFromLocale(locale);
    if (code.size() < 2 || code.size() > 3) std::abort();
    for (char c : code)
        if (c < 'a' || c > 'z') std::abort();
    if ((code == "en") != (type == engine::LanguageType::ENGLISH)) std::abort();
    return 0;
}
