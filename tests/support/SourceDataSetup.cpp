// Linked into every test program above the base module: before any test runs,
// the program reads the committed assets unless a test points elsewhere;
// reset() of the file utilities comes back to them.
#include "platform/io/FileUtils.h"

namespace {
const bool kSourceData = [] {
    engine::FileUtils::getInstance()->setDefaultAssetRoot(TT_SOURCE_DIR "/data/");
    return true;
}();
}
