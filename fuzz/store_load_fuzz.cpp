// Any bytes as the store file (and as its backup): loading must never crash,
// and whatever loads must encode back to exactly the bytes it came from. A
// second pass gives the bytes a correct checksum, so that the record parser
// behind it meets arbitrary input too.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/io/StoreCodec.h"
#include "platform/io/UserDefault.h"
#include "FuzzFolder.h"

namespace {

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void checkCanonical(const std::string& bytes) {
    engine::StoreCodec::Map values;
    if (!engine::StoreCodec::decode(bytes, values)) {
        if (!values.empty()) std::abort();
        return;
    }
    std::string again;
    if (!engine::StoreCodec::encode(values, again) || again != bytes) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string main = fuzzkit::folder() + "/UserDefault.store";

    // As the main file, then as the backup behind a main file that is bad.
    put(main, bytes);
    engine::UserDefault store(main);
    const bool asMain = store.getLoadedFrom() == engine::UserDefault::Source::Main;
    put(main, "");
    put(main + ".bak", bytes);
    store.reload();
    if ((store.getLoadedFrom() == engine::UserDefault::Source::Backup) != asMain) std::abort();
    store.getStringForKey("lang", "en");

    engine::StoreCodec::Map values;
    if (engine::StoreCodec::decode(bytes, values) != asMain) std::abort();
    values.clear();
    checkCanonical(bytes);
    if (bytes.size() >= 4) {
        std::string summed = bytes.substr(0, bytes.size() - 4);
        const std::uint32_t crc = engine::StoreCodec::crc32(summed);
        for (int i = 0; i < 4; ++i) summed.push_back(static_cast<char>((crc >> (8 * i)) & 0xffu));
        checkCanonical(summed);
    }
    return 0;
}
