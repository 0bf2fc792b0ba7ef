#include "app/Mgr_App.h"

#include "storage/StorageData.h"

Mgr_App::~Mgr_App() = default;

std::string Mgr_App::getGlobalization(const std::string& pattern) {
    const StorageData* data = StorageData::getInstance();
    const std::string code = StorageData::usableLanguage(data ? data->getLanguage() : std::string());
    // Formatted by hand: the pattern is never handed to printf.
    std::string out;
    out.reserve(pattern.size() + code.size());
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (pattern[i + 1] == 's' && !used) {
                out += code;
                used = true;
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
