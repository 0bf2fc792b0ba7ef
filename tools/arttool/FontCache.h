#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace art {

// Opened fonts by file and pixel size; closes them all on destruction.
// Font files are DejaVu faces from the system's font folder.
class FontCache {
public:
    static constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu/";
    static constexpr const char* kSans = "DejaVuSans.ttf";
    static constexpr const char* kBold = "DejaVuSans-Bold.ttf";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr when the face cannot be opened.
    TTF_Font* get(const std::string& face, int pixelSize);
    bool ok() const { return _ok; }

private:
    bool _ok = false;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
};

} // namespace art
