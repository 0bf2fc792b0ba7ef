// Linked into every test, benchmark and fuzz program above the base module:
// before it runs, the program reads the committed assets unless it points elsewhere;
// reset() of the file utilities comes back to them.
#include "platform/io/FileUtils.h"

namespace {
const bool kSourceData = [] {
    engine::FileUtils::getInstance()->setDefaultAssetRoot(TT_SOURCE_DIR "/data/");
    return true;
}();
}
