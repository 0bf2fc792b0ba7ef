// Decoded pictures: whatever way a file is decoded, its pixels are those the
// general decoder gives, and a damaged file leaves an empty image.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include "platform/io/AssetReader.h"
#include "platform/scene/Image.h"

namespace {

using engine::Image;

// A failed read is recorded without ending the test, and the caller goes on with whatever bytes
// there are.
std::string asset(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(engine::AssetReader::read(name, bytes)) << name;
    return bytes;
}

// The general decoder's RGBA pixels, rows packed.
std::vector<unsigned char> reference(const std::string& bytes, int& w, int& h) {
    std::vector<unsigned char> out;
    // The stream reads straight from `bytes`, which must outlive the decoding. The final 1 makes
    // the loader close the stream, on failure too.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!decoded) return out;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which allows a plain
    // byte comparison.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    w = rgba->w;
    h = rgba->h;
    for (int y = 0; y < h; ++y) {
        // A surface row may be padded, so rows start `pitch` bytes apart but only w * 4 bytes of
        // each are copied.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

void expectSamePixels(const std::string& bytes, const std::string& what) {
    int w = 0, h = 0;
    const std::vector<unsigned char> want = reference(bytes, w, h);
    // Without this, a file that the reference cannot decode would have nothing to compare with. A
    // failed ASSERT leaves only this helper, so a caller's loop goes on to the next picture.
    ASSERT_FALSE(want.empty()) << what;
    Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) << what;
    EXPECT_EQ(image.getWidth(), w) << what;
    EXPECT_EQ(image.getHeight(), h) << what;
    EXPECT_TRUE(image.getData() == want) << what;
}

// A chunk of `type` with `body`, its length and checksum.
std::string chunk(const char* type, const std::string& body) {
    std::string c;
    const auto n = static_cast<std::uint32_t>(body.size());
    // PNG numbers are big-endian: a body of 4 bytes gives 00 00 00 04.
    for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>((n >> shift) & 0xff);
    // The checksum covers type and body, while the length counts the body alone.
    std::string typed = std::string(type, 4) + body;
    c += typed;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>((crc >> shift) & 0xff);
    return c;
}

TEST(Image, CommittedSheetsDecodeToTheGeneralDecodersPixels) {
    for (const char* name : {"res/common.png", "res/game.png", "res/main.png", "res/map.png", "fx/star.png",
                             "res/bg(1).jpg"})
        expectSamePixels(asset(name), name);
}

TEST(Image, StatedGammaIsLeftAsTheGeneralDecoderLeavesIt) {
    // Gamma 1.0 right after the header: correcting it would brighten every pixel.
    std::string bytes = asset("fx/star.png");
    // 33 is the 8 byte signature plus the 25 byte IHDR chunk (length 4, type 4, body 13, checksum
    // 4). PNG stores gamma times 100000, and 0x000186a0 is 100000. The explicit length 4 keeps the
    // leading zero byte, which would otherwise end the string.
    bytes.insert(33, chunk("gAMA", std::string("\x00\x01\x86\xa0", 4)));
    expectSamePixels(bytes, "star with gAMA");
}

TEST(Image, DamagedFilesLeaveAnEmptyImage) {
    const std::string sheet = asset("res/map.png");
    std::string lyingSize = sheet;
    // Byte 16 is the top byte of the big-endian width, and the header's checksum no longer matches
    // either.
    lyingSize[16] = '\x7f';  // width over two billion
    std::string badCrcOnData = sheet;
    // XOR with a nonzero value is sure to change the byte, whatever it was.
    badCrcOnData[sheet.size() / 2] = static_cast<char>(badCrcOnData[sheet.size() / 2] ^ 0x55);
    // The cut at 40 bytes leaves the whole header and 7 bytes of the next chunk. The last two
    // cases are a bare signature and bytes with no signature at all.
    const std::string cases[] = {sheet.substr(0, sheet.size() / 2), sheet.substr(0, 40), lyingSize, badCrcOnData,
                                 std::string("\x89PNG\r\n\x1a\n", 8), std::string(64, '\0')};
    for (const std::string& bytes : cases) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
    }
}

TEST(Image, HeaderSizeIsTheDecodedSizeForEveryShippedPicture) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::AssetReader::getRoot())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".png" && ext != ".jpg")) continue;
        // The reader takes names relative to its root, while the iterator gives paths that include
        // it.
        const std::string name = std::filesystem::relative(entry.path(), engine::AssetReader::getRoot()).string();
        const std::string bytes = asset(name);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        int w = 0, h = 0;
        ASSERT_TRUE(Image::readSize(data, bytes.size(), w, h)) << name;
        Image image;
        ASSERT_TRUE(image.initWithImageData(data, bytes.size())) << name;
        EXPECT_EQ(w, image.getWidth()) << name;
        EXPECT_EQ(h, image.getHeight()) << name;
        ++pictures;
    }
    // Keeps the test from passing on a folder where no picture was found.
    EXPECT_GT(pictures, 0);
}

TEST(Image, HeadersNoDecoderAcceptsHaveNoSize) {
    const std::string png = asset("res/map.png");
    const std::string jpg = asset("res/bg(1).jpg");
    // The edits below reach into these first bytes, and string::replace throws when it starts past
    // the end.
    ASSERT_GT(png.size(), 33u);
    ASSERT_GT(jpg.size(), 20u);
    // Bytes from `at` on replaced by `values`.
    auto with = [](std::string bytes, std::size_t at, const std::string& values) {
        // The string is taken by value, so each case damages its own copy of the picture.
        return bytes.replace(at, values.size(), values);
    };
    // In a PNG the first chunk's type starts at byte 12, the width at 16, the depth is byte 24 and
    // the colour type byte 25. Depth 4 is valid for some colour types but not for RGB, type 2. In
    // the JPEG, bytes 4 and 5 hold the first segment's length: 0x7f7f is 32639, in a file cut to 8
    // bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"png zero width", with(png, 16, std::string(4, '\0'))},
        {"png depth 3", with(png, 24, "\x03")},
        {"png colour type 5", with(png, 25, "\x05")},
        {"png rgb at depth 4", with(png, 24, "\x04\x02")},
        {"png header cut short", png.substr(0, 30)},
        {"png without IHDR first", with(png, 12, "X")},
        {"jpeg before its frame header", jpg.substr(0, 20)},
        {"jpeg segment longer than the file", with(jpg.substr(0, 8), 4, "\x7f\x7f")},
        {"jpeg scan before any frame", std::string("\xff\xd8\xff\xda\x00\x08", 6) + std::string(8, '\0')},
        {"not a picture", std::string("hello, world, this is text only")},
    };
    for (const auto& [what, bytes] : cases) {
        int w = -1, h = -1;
        EXPECT_FALSE(Image::readSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h)) << what;
    }
}

} // namespace
