// Any text as the tile kinds table: the board reads every kind's look (its
// picture, skeleton or prefab, the cells it covers, its hit points and die
// effect) from it while it builds a small level of every overlay kind, then
// plays it with taps. Nothing may crash, overflow or hang.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "PlayBoard.h"
#include "platform/io/FileUtils.h"
#include "storage/LocalData.h"

namespace {

constexpr std::size_t kMaxDocument = 16384;

// Three layers of a 4 x 3 block, every overlay kind on a few of them.
const char* const kLevel =
    R"({"types":4,"amount":36,"layers":3,"back":2,"unknown":2,"ice":2,"insect":2,"box":2,"grass":2,)"
    R"("border":{"left":-6,"right":7,"up":8,"down":-7},)"
    R"("layer_1":[{"x":-3,"y":-2},{"x":-1,"y":-2},{"x":1,"y":-2},{"x":3,"y":-2},{"x":-3,"y":0},{"x":-1,"y":0},)"
    R"({"x":1,"y":0},{"x":3,"y":0},{"x":-3,"y":2},{"x":-1,"y":2},{"x":1,"y":2},{"x":3,"y":2}],)"
    R"("layer_2":[{"x":-2,"y":-1},{"x":0,"y":-1},{"x":2,"y":-1},{"x":-2,"y":1},{"x":0,"y":1},{"x":2,"y":1}],)"
    R"("layer_3":[{"x":-1,"y":0},{"x":1,"y":0}]})";

std::string tableFile() { return fuzzkit::folder() + "/data/cardInfo.json"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fuzz folder comes first: its table hides the shipped one.
    std::filesystem::create_directories(fuzzkit::folder() + "/data");
    engine::FileUtils::getInstance()->addSearchPath(fuzzkit::folder(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > kMaxDocument) return 0;
    std::ofstream(tableFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    LocalData* data = LocalData::getInstance();
    data->onClear(false);
    while (!data->isComplete()) data->onLoad();
    fuzzing::playBoard(kLevel, static_cast<std::uint32_t>(size));
    return 0;
}
