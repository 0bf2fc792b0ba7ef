#pragma once

#include "platform/ArmatureFactory.h"
#include "platform/FileUtils.h"

namespace testdata {

// The test programs read the committed assets unless a test points
// elsewhere; reset() of the file utilities comes back to them.
inline bool useSourceData() {
    engine::FileUtils::getInstance()->setDefaultAssetRoot(TT_SOURCE_DIR "/data/");
    engine::skeletal::ArmatureFactory::getInstance()->setAssetRoot(TT_SOURCE_DIR "/data");
    return true;
}

} // namespace testdata
