// Before any test runs, the program reads the committed assets.
#include "tests/SourceData.h"

namespace {
const bool kSourceData = testdata::useSourceData();
}
