/*
 * Paints two sets of JPEG pictures: scenes of sky, light and hills, one per tile theme, and square
 * advertising pictures with stars and three tiles. generate makes a new Canvas for each picture,
 * lets background or advert paint it, then hands it to Output. Both painters seed their own random
 * engine from the picture's index, so the layout repeats on each run and does not depend on the
 * pictures before it. Adding or removing a draw shifts the later random values of that picture.
 */
#include "tools/arttool/Backdrops.h"

#include <cmath>
#include <random>
#include <string>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Motifs.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/TileThemes.h"

namespace art {

namespace {

constexpr int kW = 810, kH = 1440;

// Uniform in [lo, hi) from the raw engine output: the standard distributions
// may differ between libraries, the engine itself does not.
float draw(std::mt19937& rng, float lo, float hi) {
    // The shift keeps 24 bits, as many as a float holds without rounding, and dividing by 2^24
    // turns them into a fraction. A raw value of 0x80000000 gives one half, so draw(rng, 150, 660)
    // returns 405.
    return lo + (hi - lo) * static_cast<float>(rng() >> 8) / static_cast<float>(1u << 24);
}

struct Look {
    Rgba skyTop, skyBottom, hillNear, hillFar, light;
    bool starry;
};

Look lookOf(int t) {
    const TileThemes::Theme& th = TileThemes::theme(t);
    Look l;
    l.skyTop = th.side.shade(0.25f);
    l.skyBottom = th.side.shade(0.75f);
    l.hillFar = th.side.shade(0.05f);
    l.hillNear = th.side.shade(-0.3f);
    l.light = Rgba(255, 250, 230, 170);
    l.starry = t == 3 || t == 5;
    // The starry themes replace both sky colours and the light, but keep the hill colours set
    // above.
    if (l.starry) {
        l.skyTop = th.side.shade(-0.55f);
        l.skyBottom = th.side.shade(0.1f);
        l.light = Rgba(230, 235, 255, 120);
    }
    return l;
}

void background(Canvas& k, int t) {
    const Look l = lookOf(t);
    std::mt19937 rng(1000u + static_cast<unsigned>(t));
    k.fill(Mesh::rect(0, 0, kW, kH), l.skyTop, l.skyBottom);
    // Every draw gets its own statement: the order in which a call's arguments
    // are evaluated is the compiler's choice, and the pictures must not depend on it.
    const float sunX = draw(rng, 150, 660);
    const float sunY = draw(rng, 180, 330);
    k.glow({sunX, sunY}, 360, l.light);
    if (l.starry) {
        for (int i = 0; i < 90; ++i) {
            // Braces evaluate their initialisers from left to right, so x is drawn before y, which
            // the arguments of a call would not promise.
            const Pt p{draw(rng, 0, kW), draw(rng, 0, kH * 0.7f)};
            const float r = draw(rng, 1.2f, 3.2f);
            const float alpha = draw(rng, 120, 240);
            k.fill(Mesh::disc(p, r, 12), Rgba(255, 255, 255, static_cast<int>(alpha)));
        }
    } else {
        for (int i = 0; i < 18; ++i) {
            const Pt p{draw(rng, 0, kW), draw(rng, 0, kH * 0.75f)};
            const float r = draw(rng, 30, 90);
            const float alpha = draw(rng, 40, 90);
            k.glow(p, r, Rgba(255, 255, 255, static_cast<int>(alpha)));
        }
    }
    // Two bands of hills at the foot of the screen, under the tray.
    for (int band = 0; band < 2; ++band) {
        const Rgba col = band == 0 ? l.hillFar : l.hillNear;
        const float base = band == 0 ? 1180.0f : 1290.0f;
        for (int i = 0; i < 4; ++i) {
            const float cx = draw(rng, -100, 910);
            const float cy = base + draw(rng, 0, 60);
            const float rx = draw(rng, 260, 420);
            const float ry = draw(rng, 120, 200);
            k.fill(Mesh::ellipse({cx, cy}, rx, ry, 96), col);
        }
        // Ellipse centres reach down to base + 60, where this rectangle starts, so it closes the
        // gaps below them. The far band's runs from 1240 to 1440, and the near band, painted
        // second, covers it from 1350 down.
        k.fill(Mesh::rect(0, base + 60, kW, kH - base - 60), col);
    }
}

void advert(Canvas& k, int i) {
    std::mt19937 rng(2000u + static_cast<unsigned>(i));
    const Rgba tones[Backdrops::kAds] = {hex(0xFF7043), hex(0x42A5F5), hex(0x66BB6A), hex(0xAB47BC),
                              hex(0xFFCA28), hex(0x26C6DA), hex(0xEC407A), hex(0x8D6E63)};
    const Rgba c = tones[i % Backdrops::kAds];
    k.fill(Mesh::rect(0, 0, 320, 320), c.shade(0.35f), c.shade(-0.25f));
    k.glow({160, 150}, 200, Rgba(255, 255, 255, 120));
    for (int s = 0; s < 7; ++s) {
        const Pt p{draw(rng, 20, 300), draw(rng, 20, 300)};
        const float r = draw(rng, 8, 18);
        Motifs::star(k, p, r, Motifs::kGold);
    }
    const int theme = i % TileThemes::kThemes;
    // The 1 + keeps face numbers between 1 and kFaces. The third tile comes last, so it lies on
    // top where the tiles overlap.
    TileThemes::drawTile(k, {40, 120}, 0.8f, theme, 1 + (i * 3) % TileThemes::kFaces);
    TileThemes::drawTile(k, {178, 120}, 0.8f, theme, 1 + (i * 3 + 1) % TileThemes::kFaces);
    TileThemes::drawTile(k, {109, 60}, 0.9f, theme, 1 + (i * 3 + 2) % TileThemes::kFaces);
}

}  // namespace

void Backdrops::generate(Output& out, FontCache& fonts) {
    for (int t = 0; t < TileThemes::kThemes; ++t) {
        Canvas k(kW, kH, fonts, 1);
        background(k, t);
        out.saveJpg("res/bg(" + std::to_string(t) + ").jpg", k, 82);
    }
    for (int i = 0; i < kAds; ++i) {
        Canvas k(320, 320, fonts, 2);
        advert(k, i);
        out.saveJpg("res/ads(" + std::to_string(i) + ").jpg", k, 85);
    }
}

} // namespace art
