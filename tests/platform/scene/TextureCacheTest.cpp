/*
 * Exercises the texture cache: loading by name, asynchronous requests, removal, and decoding that
 * waits until pixels are wanted. Files are written first and then requested; an asynchronous load
 * of an uncached file is answered only while the director steps frames, so the tests step by hand
 * and check what has arrived. Loading looks at the header and the chunk structure and yields a
 * texture that knows its size, and the first getPixels decodes the body. A file with a damaged
 * body can therefore give a texture that has no pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/AssetReader.h"
#include "platform/scene/Director.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

class TextureCacheTest : public testassets::AssetTest {
protected:
    TextureCache* cache = TextureCache::getInstance();
    // By default one step loads one uncached file, which the tests on answer order rely on.
    // Stepping also drains the autorelease pool, so an object nobody retained may be gone
    // afterwards.
    void step(int n = 1) { Director::getInstance()->stepFrames(n); }
};

TEST_F(TextureCacheTest, AddImageDecodesOnceAndCachesByName) {
    ASSERT_TRUE(assets.writePng("res/a.png", 3, 2, {10, 20, 30, 255}));
    Texture2D* t = cache->addImage("res/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 3);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getPath(), "res/a.png");
    // 3 x 2 pixels at four bytes each make 24 bytes, and the first four are the colour passed to
    // writePng.
    ASSERT_EQ(t->getPixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(std::vector<unsigned char>(t->getPixels().begin(), t->getPixels().begin() + 4),
              (std::vector<unsigned char>{10, 20, 30, 255}));
    // The same pointer must come back; a second decode would give another texture.
    EXPECT_EQ(cache->addImage("res/a.png"), t);
    EXPECT_EQ(cache->getTextureForKey("res/a.png"), t);
}

TEST_F(TextureCacheTest, UnreadableFilesGiveNullAndCacheNothing) {
    assets.writeText("res/not_a_picture.png", "hello");
    assets.writeText("res/empty.png", "");
    // Pictures are PNG or JPEG. Other formats the decoder knows are refused,
    // whole or damaged: a damaged vector document leaked, a painting file
    // with a lying header asked for terabytes.
    assets.writeText("res/vector.png", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                                       R"(<rect width="4" height="4" fill="red"/></svg>)");
    assets.writeText("res/damaged_vector.png", "\x89P<svgA\x14\"r");
    assets.writeText("res/lying_painting.png", "gimp xcf " + std::string(81, '\x11') + std::string(44, '\xe4') + "\x11\x11\x11");
    // A PNG whose image data claims far more bytes than the file holds: the
    // decoder read on past its end for most of a minute.
    const char kLyingPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00"
        "\x00\x20\x08\x06\x00\x00\x00\x1b\x89\xf8\xcc\x65\x00\x00\x00\x49\x44\x41\x54\x48\x89\xed"
        "\xd5\xbb\x0d\x80\x30\x0c\x45\x51\x9b\x39\x32\x08\x8b\x64\xad\x0c\x02\x7b\xc0\x20\x0c\x72"
        "\xa9\x8c\x22\x14\x3e\xb1\xa8\x90\x6f\x95\xc6\x47\xaf\x8b\xc8\x57\x01\x19\xd8\x78\x6e\xba"
        "\x02\x5e\x1c\x5b\xc5\xee\x86\xca\x48\x1d\x83\x47\x7b\x68\xb5\x80\x0e\x40\x54\x55\xcf\x0b"
        "\x5c\x05\x10\x40\x00\x01\x04\xf0\x07\x60\x6e\x01\xab\x07\x38\x02\x12\x50\x80\xe5\xee\x63"
        "\x05\xb2\x73\x75\xbb\x87\x54\x41\x89\xeb\x54\x35\x45\xce\x00\x00\x00";
    // The length is given explicitly because the data contains zero bytes, at which a string built
    // from a bare pointer would stop. The minus one drops the literal's own terminator.
    assets.writeText("res/lying_chunk.png", std::string(kLyingPng, sizeof kLyingPng - 1));
    // Whole chunks but no end chunk: the decoder went on reading past the end for good.
    assets.writeText("res/no_end.png", std::string(kLyingPng, 33));
    for (const char* name : {"res/missing.png", "res/not_a_picture.png", "res/empty.png", "res/vector.png",
                             "res/damaged_vector.png", "res/lying_painting.png", "res/lying_chunk.png",
                             "res/no_end.png", ""}) {
        EXPECT_EQ(cache->addImage(name), nullptr) << name;
        // A refused file must not leave an entry under its name, and the count after the loop
        // confirms it for all the names together.
        EXPECT_EQ(cache->getTextureForKey(name), nullptr) << name;
    }
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncOfCachedTextureAnswersAtOnce) {
    ASSERT_TRUE(assets.writePng("a.png", 2, 2, {}));
    Texture2D* t = cache->addImage("a.png");
    std::vector<Texture2D*> got;
    // For a cached texture the callback runs before addImageAsync returns, so a caller must have
    // its state ready before making the request.
    cache->addImageAsync("a.png", [&](Texture2D* tex) { got.push_back(tex); });
    EXPECT_EQ(got, std::vector<Texture2D*>{t});
    // Further steps must not deliver the same answer again.
    step(3);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(TextureCacheTest, AsyncOfUncachedTextureAnswersOnALaterStepExactlyOnce) {
    ASSERT_TRUE(assets.writePng("a.png", 4, 4, {}));
    int calls = 0;
    Texture2D* got = nullptr;
    cache->addImageAsync("a.png", [&](Texture2D* tex) {
        ++calls;
        got = tex;
    });
    // An uncached file is not answered inside the call, even though it is there and readable; the
    // request stays pending until a step.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache->getPendingAsyncCount(), 1u);
    step();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(cache->getTextureForKey("a.png"), got);
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, TwoRequestsForOnePathBothAnswerWithOneTexture) {
    ASSERT_TRUE(assets.writePng("a.png", 4, 4, {}));
    std::vector<Texture2D*> got;
    cache->addImageAsync("a.png", [&](Texture2D* tex) { got.push_back(tex); });
    // Both requests are made before a.png is loaded, and a single step answers both. The limit per
    // step therefore counts files loaded, not callbacks run.
    cache->addImageAsync("a.png", [&](Texture2D* tex) { got.push_back(tex); });
    step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, AnswersComeOutOfRequestOrderWhenSomeAreCached) {
    for (const char* n : {"a.png", "b.png", "c.png"}) ASSERT_TRUE(assets.writePng(n, 2, 2, {}));
    // Only c.png is cached beforehand, so its answer comes within the request and overtakes a and
    // b, which were asked for earlier.
    cache->addImage("c.png");
    std::vector<std::string> order;
    auto log = [&](const std::string& name) {
        // The name is captured by value because the callback runs after the temporary string
        // passed to log is gone; order outlives the callbacks and can be held by reference.
        return [&order, name](Texture2D* tex) { order.push_back(name + (tex ? "" : ":null")); };
    };
    cache->addImageAsync("a.png", log("a"));
    cache->addImageAsync("b.png", log("b"));
    cache->addImageAsync("c.png", log("c"));
    EXPECT_EQ(order, std::vector<std::string>{"c"});
    // The two uncached files take one step each, in the order of their requests.
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a"}));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(TextureCacheTest, FailedAsyncTextureStillCallsBackOnce) {
    assets.writeText("broken.png", "\x89PNG\r\n\x1a\n truncated");
    ASSERT_TRUE(assets.writePng("good.png", 2, 2, {}));
    std::vector<std::string> order;
    // With room for 8 files a step, all three requests are settled together. Failures keep their
    // place in the queue: they neither hold up good.png nor get dropped without an answer.
    cache->setAsyncFilesPerStep(8);
    for (const char* n : {"missing.png", "broken.png", "good.png"})
        cache->addImageAsync(n, [&order, n](Texture2D* tex) { order.push_back(std::string(n) + (tex ? "" : ":null")); });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"missing.png:null", "broken.png:null", "good.png"}));
    step(3);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, RequestMadeInsideACallbackAnswersOnTheNextStep) {
    // Start-up chains groups: the last texture of one group starts the next.
    ASSERT_TRUE(assets.writePng("a.png", 2, 2, {}));
    ASSERT_TRUE(assets.writePng("b.png", 2, 2, {}));
    std::vector<std::string> order;
    // By the time this callback runs a.png is loaded, so the inner request for it is answered in
    // the same step. b.png still needs a file load, and the one file this step allows has been
    // used, so it waits for the next.
    cache->addImageAsync("a.png", [&](Texture2D*) {
        order.push_back("a");
        cache->addImageAsync("b.png", [&](Texture2D* tex) { order.push_back(tex ? "b" : "b:null"); });
        cache->addImageAsync("a.png", [&](Texture2D* tex) { order.push_back(tex ? "a again" : "a:null"); });
    });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a again"}));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a again", "b"}));
}

TEST_F(TextureCacheTest, RemovingByKeyKeepsASpritesTextureAlive) {
    // writePng stores PNG data under a .jpg name and it loads all the same: the content decides
    // the format, not the extension.
    ASSERT_TRUE(assets.writePng("res/bg(1).jpg", 8, 8, {200, 100, 50, 255}));
    Sprite* s = Sprite::create("res/bg(1).jpg");
    // create hands back an autoreleased sprite; without this retain the step below would destroy
    // it. The release at the end pays it back.
    s->retain();
    Texture2D* shown = s->getTexture();
    ASSERT_NE(shown, nullptr);
    cache->removeTextureForKey("res/bg(1).jpg");
    EXPECT_EQ(cache->getTextureForKey("res/bg(1).jpg"), nullptr);
    step();  // drains the pool: only the sprite holds the texture now
    ASSERT_EQ(s->getTexture(), shown);
    EXPECT_EQ(shown->getPixelsWide(), 8);
    EXPECT_EQ(shown->getReferenceCount(), 1);
    // Loading again decodes a fresh texture for the cache.
    EXPECT_NE(cache->addImage("res/bg(1).jpg"), nullptr);
    s->release();
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    ASSERT_TRUE(assets.writePng("used.png", 2, 2, {}));
    ASSERT_TRUE(assets.writePng("unused.png", 2, 2, {}));
    Sprite* s = Sprite::create("used.png");
    s->retain();
    cache->addImage("unused.png");
    // unused.png is held by the cache alone and goes, while used.png has the sprite as a second
    // owner and stays.
    cache->removeUnusedTextures();
    EXPECT_NE(cache->getTextureForKey("used.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("unused.png"), nullptr);
    s->release();
}

// Pixels wait for their first use; the size is known from the header alone.
TEST_F(TextureCacheTest, LoadedTextureKnowsItsSizeAndDecodesOnceAtFirstUse) {
    struct Case {
        const char* name;
        int w, h;
    };
    // One picture is wider than tall and the other taller than wide, so a swap of the two sizes
    // would show.
    for (const Case& c : {Case{"res/wide.png", 7, 3}, Case{"res/tall.jpg", 5, 9}}) {
        ASSERT_TRUE(assets.writePng(c.name, c.w, c.h, {200, 40, 10, 255})) << c.name;
        Texture2D* t = cache->addImage(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->getPixelsWide(), c.w) << c.name;
        EXPECT_EQ(t->getPixelsHigh(), c.h) << c.name;
        EXPECT_FALSE(t->hasDecodedPixels()) << c.name;
        EXPECT_EQ(t->getDecodeCount(), 0u) << c.name;

        // Image decodes at once and serves as the reference for what the delayed decode must
        // produce.
        Image eager;
        ASSERT_TRUE(eager.initWithImageFile(c.name)) << c.name;
        EXPECT_TRUE(t->getPixels() == eager.getData()) << c.name;
        // The second call must reuse the bytes of the first, which is what holds the decode count
        // at 1.
        EXPECT_TRUE(t->getPixels() == eager.getData()) << c.name;
        EXPECT_EQ(t->getDecodeCount(), 1u) << c.name;
    }
}

TEST_F(TextureCacheTest, DamagedBodyLoadsByItsHeaderAndHasNoPixelsAtFirstUse) {
    ASSERT_TRUE(assets.writePng("res/whole.png", 6, 4, {1, 2, 3, 255}));
    std::string whole;
    ASSERT_TRUE(AssetReader::read("res/whole.png", whole));
    // Guards the arithmetic below: size() is unsigned, so on a file shorter than 12 bytes size() -
    // 12 would wrap to a huge bound.
    ASSERT_GT(whole.size(), 60u);
    std::string garbled = whole;
    // In a PNG the signature takes 8 bytes, IHDR 25 and the next chunk's length and type 8, so
    // that chunk's data begins at 41. The last 12 bytes are the IEND chunk. Flipping only what
    // lies between keeps the size and the chunk layout readable, so the load succeeds and the
    // decode does not.
    for (std::size_t i = 41; i < garbled.size() - 12; ++i) garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
    // 40 bytes keep the header and the next chunk's length, but none of the data that length
    // promises.
    assets.writeText("res/cut.png", whole.substr(0, 40));
    assets.writeText("res/garbled.png", garbled);
    // A file cut short is refused at load: its chunks run past its bytes.
    EXPECT_EQ(cache->addImage("res/cut.png"), nullptr);
    for (const char* name : {"res/garbled.png"}) {
        Texture2D* t = cache->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getPixelsWide(), 6) << name;
        EXPECT_EQ(t->getPixelsHigh(), 4) << name;
        EXPECT_TRUE(t->getPixels().empty()) << name;
        // Damaged for good: no decode again on every later use.
        EXPECT_TRUE(t->getPixels().empty()) << name;
        EXPECT_EQ(t->getDecodeCount(), 1u) << name;
        // A failed decode leaves nothing to give back, so the answer is false.
        EXPECT_FALSE(t->releaseDecodedPixels()) << name;
    }
}

TEST_F(TextureCacheTest, DecodedCopyGoesOnlyWhenItCanComeBack) {
    ASSERT_TRUE(assets.writePng("res/a.png", 2, 2, {9, 8, 7, 255}));
    Texture2D* fromFile = cache->addImage("res/a.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_FALSE(fromFile->releaseDecodedPixels());  // nothing decoded yet
    // Taken by value, so it survives the release and can be compared with the second decode.
    const std::vector<unsigned char> first = fromFile->getPixels();
    EXPECT_TRUE(fromFile->releaseDecodedPixels());
    EXPECT_FALSE(fromFile->hasDecodedPixels());
    // Asking again decodes from the file a second time, hence the count of 2.
    EXPECT_EQ(fromFile->getPixels(), first);
    EXPECT_EQ(fromFile->getDecodeCount(), 2u);

    // Made from pixels alone: nothing to decode them again from.
    Image raw;
    // 2 x 2 pixels at four bytes each need exactly 16 bytes.
    ASSERT_TRUE(raw.initWithRawData(std::vector<unsigned char>(16, 100), 2, 2));
    Texture2D* fromPixels = Texture2D::createWithImage(raw, "raw");
    ASSERT_NE(fromPixels, nullptr);
    EXPECT_FALSE(fromPixels->releaseDecodedPixels());
    EXPECT_EQ(fromPixels->getPixels(), std::vector<unsigned char>(16, 100));
}

TEST_F(TextureCacheTest, AsyncLoadOfADamagedBodyAnswersOnceWithTheTexture) {
    ASSERT_TRUE(assets.writePng("res/whole.png", 3, 3, {}));
    std::string whole;
    ASSERT_TRUE(AssetReader::read("res/whole.png", whole));
    std::string garbled = whole;
    // Same damage as in the synchronous test above: header and chunk layout stay whole, and only
    // the body is spoiled.
    for (std::size_t i = 41; i < garbled.size() - 12; ++i) garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
    assets.writeText("res/garbled.png", garbled);
    std::vector<Texture2D*> got;
    cache->addImageAsync("res/garbled.png", [&](Texture2D* tex) { got.push_back(tex); });
    // One step is enough for the answer; the other two would expose a repeated callback.
    step(3);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    // The callback gets a real texture before any decoding, so a caller cannot tell from a
    // non-null answer that the pixels are good.
    EXPECT_EQ(got[0]->getDecodeCount(), 0u);
    EXPECT_TRUE(got[0]->getPixels().empty());
}

}  // namespace
