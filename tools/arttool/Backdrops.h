#pragma once

namespace art {

class FontCache;
class Output;

// The full-screen pictures: one game background "res/bg(<t>).jpg" per theme
// (810 x 1440, the design size) and the cross-promotion pictures
// "res/ads(0).jpg" to "res/ads(7).jpg".
class Backdrops {
public:
    static constexpr int kAds = 8;
    static void generate(Output& out, FontCache& fonts);
};

} // namespace art
