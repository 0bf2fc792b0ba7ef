/*
 * Turns a map of strings into one checksummed block of bytes and back. encode() measures the
 * records first, because the header carries their count and total size, then writes them in map
 * order and closes with the checksum. decode() checks the frame and the checksum before it reads a
 * record, and gathers the records in a map of its own, so the caller gets the whole store or an
 * empty one.
 */
#include "platform/io/StoreCodec.h"

#include <array>
#include <limits>

namespace engine {

namespace {

constexpr char kMagic[4] = {'T', 'T', 'K', 'V'};
// Offsets that decode() relies on: magic at 0, version at 4, count at 8, payload size at 12, first
// record at 20.
constexpr std::size_t kHeaderSize = 4 + 4 + 4 + 8;
constexpr std::size_t kTrailerSize = 4;
constexpr std::size_t kRecordHeaderSize = 8;

// Eight tables, so the checksum takes eight bytes per step: it runs over the
// whole store twice on every flush.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables makeCrcTables() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // t[k][i] is t[0][i] carried on through k more zero bytes, so a byte can be looked up by how
    // many bytes follow it in the step.
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xffu];
    return t;
}
constexpr CrcTables kCrc = makeCrcTables();

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
// Runs from the highest byte down: the bytes 01 02 00 00 give 0x0201, or 513. There is no bounds
// check, so the caller must make sure that at + width lies within bytes.
std::uint64_t getLE(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

} // namespace

std::uint32_t StoreCodec::crc32(std::string_view bytes, std::uint32_t crc) {
    // Undoes the inversion at the end of an earlier call, which makes crc32(b, crc32(a)) equal the
    // checksum of a followed by b.
    crc = ~crc;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        // The running checksum is four bytes wide, so it mixes into the first four bytes. p[0] has
        // seven bytes after it and uses table 7; p[7] has none and uses table 0.
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                        std::uint32_t(p[3]) << 24);
        crc = kCrc[7][lo & 0xffu] ^ kCrc[6][(lo >> 8) & 0xffu] ^ kCrc[5][(lo >> 16) & 0xffu] ^ kCrc[4][lo >> 24] ^
              kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    for (; n > 0; ++p, --n) crc = kCrc[0][(crc ^ *p) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

bool StoreCodec::encode(const Map& values, std::string& out) {
    out.clear();
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // An empty value means "not stored"; it never reaches the file.
    std::uint64_t count = 0;
    std::uint64_t payload = 0;
    // Both passes must skip the same empty values, or count and payload would not match the
    // records. One record "a" = "bc" makes a payload of 8 + 1 + 2 = 11 and a file of 20 + 11 + 4 =
    // 35 bytes.
    for (const auto& [key, value] : values) {
        if (value.empty()) continue;
        if (key.size() > kMax || value.size() > kMax) return false;
        ++count;
        payload += kRecordHeaderSize + key.size() + value.size();
    }
    if (count > kMax) return false;
    out.reserve(kHeaderSize + payload + kTrailerSize);
    out.append(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(count));
    putU64(out, payload);
    for (const auto& [key, value] : values) {
        if (value.empty()) continue;
        putU32(out, static_cast<std::uint32_t>(key.size()));
        putU32(out, static_cast<std::uint32_t>(value.size()));
        out += key;
        out += value;
    }
    putU32(out, crc32(out));
    return true;
}

bool StoreCodec::decode(std::string_view bytes, Map& out) {
    out.clear();
    if (bytes.size() < kHeaderSize + kTrailerSize) return false;
    if (bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return false;
    if (getLE(bytes, 4, 4) != kVersion) return false;
    const std::uint64_t count = getLE(bytes, 8, 4);
    const std::uint64_t payload = getLE(bytes, 12, 8);
    // The size check at the top keeps this subtraction from wrapping.
    if (payload != bytes.size() - kHeaderSize - kTrailerSize) return false;
    const std::size_t end = bytes.size() - kTrailerSize;
    if (getLE(bytes, end, 4) != crc32(bytes.substr(0, end))) return false;

    Map values;
    std::size_t at = kHeaderSize;
    const std::string* previous = nullptr;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (end - at < kRecordHeaderSize) return false;
        const std::uint64_t keySize = getLE(bytes, at, 4);
        const std::uint64_t valueSize = getLE(bytes, at + 4, 4);
        at += kRecordHeaderSize;
        // The sizes are held in 64 bits, so the sum of two 32-bit numbers cannot wrap and slip
        // past the limit.
        if (valueSize == 0 || keySize + valueSize > end - at) return false;
        std::string key(bytes.substr(at, keySize));
        // Strictly ascending order refuses duplicates too, and makes the end of the map the right
        // hint for the insertion. The pointer stays valid because map nodes do not move.
        if (previous && !(*previous < key)) return false;
        auto placed = values.emplace_hint(values.end(), std::move(key), bytes.substr(at + keySize, valueSize));
        previous = &placed->first;
        at += keySize + valueSize;
    }
    // Bytes left after the last record mean that count is too small for the payload.
    if (at != end) return false;
    out.swap(values);
    return true;
}

} // namespace engine
