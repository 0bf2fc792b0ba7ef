// Level documents are data: any text is read as the board reads it, and the
// board builds whatever came out, plays it with taps on each tile and resets.
// The build must always come to an end, without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PlayBoard.h"
#include "storage/LocalData.h"

namespace {

constexpr std::size_t kMaxDocument = 8192;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocalData* data = LocalData::getInstance();
    while (!data->isComplete()) data->onLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > kMaxDocument) return 0;
    fuzzing::playBoard(std::string(reinterpret_cast<const char*>(bytes), size), static_cast<std::uint32_t>(size));
    return 0;
}
