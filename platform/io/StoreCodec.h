#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The key-value store's file format, version 1 (integers little-endian):
//
//   "TTKV"  u32 version  u32 count  u64 payload size
//   payload: count records of  u32 key size, u32 value size, key, value
//   u32 CRC-32 of everything before it
//
// Keys are in ascending byte order and values are never empty, so one store
// has exactly one encoding. decode() accepts nothing else: a file that was
// cut short, altered or written by something else is refused whole.
class StoreCodec {
public:
    using Map = std::map<std::string, std::string>;

    static constexpr std::uint32_t kVersion = 1;

    // False only when a key or value is too long for the format (4 GiB).
    static bool encode(const Map& values, std::string& out);
    // On false `out` is left empty.
    static bool decode(std::string_view bytes, Map& out);

    // CRC-32 (the polynomial of zip and PNG), chainable through `crc`.
    static std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);
};

} // namespace engine
