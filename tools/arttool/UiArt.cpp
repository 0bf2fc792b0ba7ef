/*
 * Draws the interface pictures and writes them as packed sheets, plus a few plain image files.
 * UiArt::generate opens one Sheet per group, passes it to the add functions, which register
 * pictures by name with a drawing lambda, and then writes the sheet out. Shared shapes come from
 * Motifs, Symbols and TileThemes, so a change there shows up here too. Several pictures are meant
 * to lie on or replace one another, and their sizes and centres have to be changed together.
 */
#include "tools/arttool/UiArt.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Motifs.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/SheetPacker.h"
#include "tools/arttool/Symbols.h"
#include "tools/arttool/TileThemes.h"

namespace art {

namespace {

using Draw = std::function<void(Canvas&)>;

// Pairs a packer with the fonts a canvas needs. The fonts are held by reference and must outlive
// the sheet.
struct Sheet {
    FontCache& fonts;
    SheetPacker packer;
    Sheet(FontCache& f, int maxWidth) : fonts(f), packer(maxWidth) {}
    // Runs draw before returning, which is why callers can pass lambdas that capture their locals
    // by reference. Larger pictures ask for a lower supersample than the default 3, since the work
    // grows quickly with it.
    void add(const std::string& name, int w, int h, const Draw& draw, int supersample = 3) {
        Canvas c(w, h, fonts, supersample);
        draw(c);
        packer.add(name, c);
    }
};

const Rgba kGreen = hex(0x5BBE3C), kBlue = hex(0x3E8EDE), kYellow = hex(0xF5B82E), kRedBtn = hex(0xE5534B),
           kPurple = hex(0x9A5BD6), kGray = hex(0x9AA3AE);

// White text with an ink outline. Callers get their own copy and may change it, as the gold "1000"
// of taskIcon(5) does.
TextStyle label(float outline = 3) {
    TextStyle s;
    s.fill = Rgba(255, 255, 255);
    s.outline = Motifs::kInk;
    s.outlineWidth = outline;
    return s;
}

// Places a symbol with its origin at c. r is about half the drawn size, because symbols reach
// roughly 1 from their origin; rot is in degrees.
Mesh sym(Symbols::Id id, Pt c, float r, float rot = 0) { return Symbols::shape(id).transformed(r, rot, c); }

// ---- items --------------------------------------------------------------

void addItems(Sheet& s) {
    const int n = 120;
    const Pt c{60, 60};
    s.add("Gold.png", n, n, [&](Canvas& k) { Motifs::coin(k, c, 50); });
    s.add("Heart.png", n, n, [&](Canvas& k) { Motifs::heart(k, c, 52, Motifs::kRed); });
    s.add("HeartEndless.png", n, n, [&](Canvas& k) {
        Motifs::heart(k, c, 52, Motifs::kRed);
        k.text("\u221E", {60, 58}, 46, label(3));
    });
    s.add("AddGrid.png", n, n, [&](Canvas& k) { Motifs::tray(k, {56, 70}, 52, true); });
    // The round item icons are two stacked discs. The darker one is 4 pixels larger in radius and
    // remains visible as a rim.
    s.add("Undo.png", n, n, [&](Canvas& k) {
        k.fill(Mesh::disc(c, 54, 64), hex(0x1565C0));
        k.fill(Mesh::disc(c, 50, 64), hex(0x64B5F6), hex(0x1E88E5));
        Motifs::inked(k, Motifs::curvedArrow(c, 26, 13, 60, -160), Rgba(255, 255, 255), 3);
    });
    s.add("Refresh.png", n, n, [&](Canvas& k) {
        k.fill(Mesh::disc(c, 54, 64), hex(0x2E7D32));
        k.fill(Mesh::disc(c, 50, 64), hex(0x9CCC65), hex(0x43A047));
        // The two arrows span 130 degrees and sit half a turn apart: -150 + 180 = 30 and -20 + 180
        // = 160. Changing one pair of angles means changing the other to keep the symmetry.
        Motifs::inked(k, Motifs::curvedArrow(c, 28, 11, -150, -20), Rgba(255, 255, 255), 3);
        Motifs::inked(k, Motifs::curvedArrow(c, 28, 11, 30, 160), Rgba(255, 255, 255), 3);
    });
    s.add("Hint.png", n, n, [&](Canvas& k) {
        k.fill(Mesh::disc(c, 54, 64), hex(0xE65100));
        k.fill(Mesh::disc(c, 50, 64), hex(0xFFB74D), hex(0xFB8C00));
        Motifs::bulb(k, {60, 58}, 44);
    });
}

// ---- buttons, panels, stars, badges ---------------------------------------

void addButtons(Sheet& s) {
    const std::pair<const char*, Rgba> colours[] = {{"green", kGreen}, {"blue", kBlue}, {"yellow", kYellow},
                                                    {"red", kRedBtn}, {"purple", kPurple}, {"gray", kGray}};
    for (const auto& [name, col] : colours) {
        // A plain variable for the lambda to capture; col is a structured binding, which some
        // compilers do not let a lambda capture.
        const Rgba cc = col;
        s.add(std::string("btn_") + name + ".png", 240, 100, [cc](Canvas& k) { Motifs::button(k, 0, 0, 240, 100, cc); });
    }
    const Pt c{50, 50};
    // Registers a 100 x 100 round button and draws the icon after its body, so the icon ends up on
    // top. The inner lambda copies its captures, the icon function included.
    auto round = [&](const std::string& name, Rgba col, const std::function<void(Canvas&)>& icon) {
        s.add(name, 100, 100, [=](Canvas& k) {
            Motifs::roundButton(k, c, 48, col);
            icon(k);
        });
    };
    const Rgba white(255, 255, 255);
    round("btn_close.png", kRedBtn, [&](Canvas& k) { Motifs::inked(k, sym(Symbols::Saltire, c, 24), white, 2.5f); });
    // The arrow symbol points up, so a turn of -90 degrees makes it point left.
    round("btn_back.png", kBlue, [&](Canvas& k) { Motifs::inked(k, sym(Symbols::Arrow, c, 26, -90), white, 2.5f); });
    round("btn_settings.png", kBlue, [&](Canvas& k) { Motifs::inked(k, sym(Symbols::Gear, c, 28), white, 2.5f); });
    // The bars cover x = 33 to 45 and 55 to 67, which leaves the same 5 pixels on both sides of
    // the button's middle.
    round("btn_pause.png", kYellow, [&](Canvas& k) {
        Motifs::inked(k, Mesh::roundRect(33, 28, 12, 44, 3) + Mesh::roundRect(55, 28, 12, 44, 3), white, 2.5f);
    });
    // A triangle turned by 90 degrees has its centroid 0.18 * 26, about 4.7 pixels, left of its
    // origin. Placing the origin at 54 brings the centroid to about 49.3, so the icon looks
    // centred. The video button shifts its small triangle to 52 for the same effect.
    round("btn_play.png", kGreen, [&](Canvas& k) { Motifs::inked(k, sym(Symbols::Triangle, {54, 50}, 26, 90), white, 2.5f); });
    round("btn_help.png", kBlue, [&](Canvas& k) { k.text("?", c, 56, label(3)); });
    round("btn_home.png", kGreen, [&](Canvas& k) { Motifs::inked(k, sym(Symbols::House, c, 26), white, 2.5f); });
    round("btn_replay.png", kGreen, [&](Canvas& k) { Motifs::inked(k, Motifs::curvedArrow(c, 20, 9, -60, 220), white, 2.5f); });
    round("btn_video.png", kPurple, [&](Canvas& k) {
        Motifs::inked(k, Mesh::roundRect(22, 32, 56, 36, 7), white, 2.5f);
        k.fill(sym(Symbols::Triangle, {52, 50}, 12, 90), kPurple.shade(-0.2f));
    });
    // Makes the on and off variants of the sound and music buttons with the same layout. They
    // differ in the body colour and in the mark: sound shows waves or a cross, music gains a red
    // stroke when off.
    for (int on = 0; on < 2; ++on) {
        const Rgba col = on ? kGreen : kGray;
        round(std::string("btn_sound_") + (on ? "on" : "off") + ".png", col, [=](Canvas& k) {
            // The speaker's box and cone overlap between x = 36 and 40, so they join into one
            // shape.
            Motifs::inked(k, Mesh::rect(26, 40, 14, 20) + Mesh::fan({{36, 40}, {54, 26}, {54, 74}, {36, 60}}), white, 2.5f);
            if (on) {
                Motifs::inked(k, Mesh::arc({52, 50}, 16, 11, -45, 45, 12) + Mesh::arc({52, 50}, 26, 21, -45, 45, 12), white, 2);
            } else {
                Motifs::inked(k, Mesh::line({60, 38}, {76, 62}, 6) + Mesh::line({76, 38}, {60, 62}, 6), white, 2);
            }
        });
        round(std::string("btn_music_") + (on ? "on" : "off") + ".png", col, [=](Canvas& k) {
            Motifs::inked(k, sym(Symbols::Note, c, 26), white, 2.5f);
            if (!on) Motifs::inked(k, Mesh::line({28, 28}, {72, 72}, 7), kRedBtn, 2);
        });
    }
}

void addPanels(Sheet& s) {
    const Rgba paper = hex(0xFFF6E5), rim = hex(0x9C6B3E);
    s.add("panel_bg.png", 600, 720, [&](Canvas& k) {
        // The rims come from nested rounded rectangles drawn from the largest inwards. Insetting
        // by 6 and cutting the radius from 48 to 42 keeps the first two corners concentric, so
        // that rim has an even width round the bend.
        k.fill(Mesh::roundRect(0, 0, 600, 720, 48), rim.shade(-0.35f));
        k.fill(Mesh::roundRect(6, 6, 588, 708, 42), rim);
        k.fill(Mesh::roundRect(18, 18, 564, 684, 32), paper, hex(0xF7E2C0));
    }, 2);
    s.add("panel_inner.png", 520, 160, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 520, 160, 26), hex(0xE9CFA4));
        k.fill(Mesh::roundRect(4, 6, 512, 150, 22), hex(0xFBEBD0));
    }, 2);
    // The ribbon ends are mirror images, x against 480 - x, with a notch cut to x = 18. The button
    // is drawn last and covers the inner 12 pixels of both, which makes them appear to pass behind
    // it.
    s.add("panel_title.png", 480, 100, [&](Canvas& k) {
        k.fill(Mesh::fan({{0, 30}, {40, 30}, {40, 92}, {0, 92}, {18, 61}}), hex(0xB23A48));
        k.fill(Mesh::fan({{480, 30}, {440, 30}, {440, 92}, {480, 92}, {462, 61}}), hex(0xB23A48));
        Motifs::button(k, 28, 4, 424, 84, hex(0xE5534B));
    }, 2);
    // The inner card is inset 4 pixels at the top and sides but 8 at the bottom, which gives the
    // cell a thicker lower edge.
    s.add("panel_cell.png", 160, 180, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 160, 180, 24), hex(0xD9B98A));
        k.fill(Mesh::roundRect(4, 4, 152, 168, 20), hex(0xFFFDF7), hex(0xF3E3C6));
    });
    s.add("bar_bg.png", 400, 36, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 400, 36, 18), hex(0x5D4037));
        k.fill(Mesh::roundRect(3, 3, 394, 30, 15), hex(0x3E2723), hex(0x6D4C41));
    });
    // The size and corner radius equal the inner area of bar_bg, which is 394 x 30 with radius 15
    // at offset (3, 3). Resize the two together or the fill will no longer sit flush in its
    // groove.
    s.add("bar_fill.png", 394, 30, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 394, 30, 15), hex(0x9CCC65), hex(0x43A047));
        k.fill(Mesh::roundRect(10, 4, 374, 7, 3.5f), Rgba(255, 255, 255, 120));
    });
    s.add("timer_bg.png", 140, 40, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 140, 40, 20), Rgba(30, 20, 40, 190));
    });
    s.add("counter_bg.png", 200, 64, [&](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 200, 64, 32), Rgba(40, 30, 60, 200));
        k.fill(Mesh::roundRect(3, 3, 194, 58, 29), Rgba(70, 55, 100, 200));
    });
}

void addStarsAndBadges(Sheet& s) {
    // The large on and off stars share canvas, centre and radius, so swapping one for the other
    // causes no shift. uiMap(6) and uiMap(7) are paired the same way at a smaller size.
    s.add("star_on.png", 100, 100, [](Canvas& k) { Motifs::star(k, {50, 52}, 47, Motifs::kGold); });
    s.add("star_off.png", 100, 100, [](Canvas& k) { Motifs::star(k, {50, 52}, 47, Motifs::kGold, false); });
    s.add("star_small.png", 44, 44, [](Canvas& k) { Motifs::star(k, {22, 23}, 20, Motifs::kGold); });
    s.add("star(5).png", 64, 64, [](Canvas& k) {
        Motifs::star(k, {32, 33}, 29, Motifs::kGold);
        Motifs::check(k, {40, 42}, 14, hex(0x43A047));
    });
    s.add("common(11).png", 64, 64, [](Canvas& k) {
        k.fill(Mesh::disc({32, 32}, 30, 48), hex(0x4A2C6B));
        k.fill(Mesh::disc({32, 32}, 26, 48), hex(0x8E63C7), hex(0x6A3FA8));
    });
    s.add("red_dot.png", 40, 40, [](Canvas& k) {
        k.fill(Mesh::disc({20, 20}, 19, 40), Rgba(255, 255, 255));
        k.fill(Mesh::disc({20, 20}, 16, 40), hex(0xFF6B6B), hex(0xD32F2F));
    });
    s.add("lock.png", 64, 64, [](Canvas& k) { Motifs::lock(k, {32, 32}, 28, hex(0xFFB300)); });
    s.add("check.png", 64, 64, [](Canvas& k) { Motifs::check(k, {32, 34}, 26, hex(0x43A047)); });
    s.add("video_icon.png", 56, 40, [](Canvas& k) {
        Motifs::inked(k, Mesh::roundRect(3, 3, 50, 34, 7), kPurple, 2);
        k.fill(sym(Symbols::Triangle, {29, 20}, 10, 90), Rgba(255, 255, 255));
    });
}

// ---- task, reward and wheel pictures ----------------------------------------

void addTaskIcons(Sheet& s) {
    // By task set: 0 stars, 1 no booster used, 2 score, 3 three-star levels,
    // 4 levels won, 5 a score of 1000, 6 gold.
    const Pt c{100, 100};
    // The common backing of the task icons: a dark disc with a lighter one 6 pixels smaller in
    // radius on top. It has to be drawn first, since it would cover the picture. It captures
    // nothing, so the centre is written out again.
    auto plate = [](Canvas& k, Rgba col) {
        k.fill(Mesh::disc({100, 100}, 92, 64), col.shade(-0.5f));
        k.fill(Mesh::disc({100, 100}, 86, 64), col.shade(0.35f), col);
    };
    s.add("taskIcon(0).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0x7E57C2));
        Motifs::star(k, {100, 104}, 66, Motifs::kGold);
    });
    s.add("taskIcon(1).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0x26A69A));
        Motifs::bulb(k, {100, 96}, 56);
        // A crossed-out sign over the bulb. The diagonal ends 48 * 1.414, about 68 pixels, from
        // the centre, between the ring's radii of 60 and 72, so it joins the ring without sticking
        // out.
        Motifs::inked(k, Mesh::ring(c, 72, 60, 64) + Mesh::line({52, 52}, {148, 148}, 12), Motifs::kRed, 3);
    });
    s.add("taskIcon(2).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0x42A5F5));
        Motifs::trophy(k, {100, 100}, 62, Motifs::kGold);
    });
    s.add("taskIcon(3).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0xEC407A));
        Motifs::star(k, {56, 116}, 34, Motifs::kGold);
        Motifs::star(k, {144, 116}, 34, Motifs::kGold);
        // Drawn last so that the larger middle star lies over the inner edges of the two side
        // stars.
        Motifs::star(k, {100, 84}, 42, Motifs::kGold);
    });
    s.add("taskIcon(4).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0x66BB6A));
        // Face 4 of theme 0, which is the star of "garden". At scale 0.62 the tile measures about
        // 79 x 89 pixels, and the flag is drawn over its upper right part.
        TileThemes::drawTile(k, {60, 50}, 0.62f, 0, 4);
        Motifs::inked(k, sym(Symbols::Flag, {128, 82}, 40), Motifs::kRed, 3);
    });
    s.add("taskIcon(5).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0xFF7043));
        TextStyle st = label(4);
        st.fill = Motifs::kGold;
        k.textFit("1000", {100, 100}, 150, 80, st);
    });
    s.add("taskIcon(6).png", 200, 200, [&](Canvas& k) {
        plate(k, hex(0xFFA726));
        Motifs::coinPile(k, {100, 104}, 70);
    });
}

void addRewards(Sheet& s) {
    s.add("eggClose.png", 140, 140, [](Canvas& k) { Motifs::egg(k, {70, 72}, 62, false); });
    s.add("eggOpen.png", 140, 140, [](Canvas& k) { Motifs::egg(k, {70, 72}, 62, true); });
    s.add("Box_Locked.png", 140, 140, [](Canvas& k) { Motifs::chest(k, {70, 80}, 60, hex(0xC0392B), false); });
    s.add("Box_Claimed.png", 140, 140, [](Canvas& k) { Motifs::chest(k, {70, 86}, 60, hex(0xC0392B), true); });
    s.add("common(20).png", 153, 153, [](Canvas& k) {
        // The lucky wheel's entry in the home screen's side list.
        k.fill(Mesh::roundRect(4, 4, 145, 145, 30), hex(0x6A1B9A));
        k.fill(Mesh::roundRect(8, 8, 137, 137, 26), hex(0xAB47BC), hex(0x7B1FA2));
        const Rgba seg[2] = {hex(0xFFD54F), hex(0xFF7043)};
        // Eight slices of 45 degrees in two alternating colours; as eight is even, the last slice
        // also differs from the first. The ring drawn next spans radii 54 to 60 and hides the
        // slices' outer edge at 56, and the small disc hides the point where they meet.
        for (int i = 0; i < 8; ++i) {
            k.fill(Mesh::fan(Mesh::circlePoints({76.5f, 76.5f}, 56, 45.0f * static_cast<float>(i), 45.0f * static_cast<float>(i + 1), 8),
                             {76.5f, 76.5f}),
                   seg[i % 2]);
        }
        k.fill(Mesh::ring({76.5f, 76.5f}, 60, 54, 64), hex(0xFFF59D));
        k.fill(Mesh::disc({76.5f, 76.5f}, 12, 24), hex(0xFFF59D));
        k.fill(Mesh::triangle({66, 10}, {87, 10}, {76.5f, 34}), Motifs::kRed);
    });
}

// The wheel and its pointer are separate pictures, so the wheel can turn beneath a pointer that
// stays still. lucky(1) and lucky(2) share size and centre as a bright and a dull version of the
// same spot.
void addWheel(Sheet& s) {
    s.add("lucky(0).png", 520, 520, [](Canvas& k) {
        const Pt c{260, 260};
        k.fill(Mesh::disc(c, 258, 128), hex(0x6A1B9A));
        k.fill(Mesh::disc(c, 246, 128), hex(0xFFE082));
        const Rgba seg[4] = {hex(0xFF8A65), hex(0xFFF3E0), hex(0x4FC3F7), hex(0xFFF3E0)};
        for (int i = 0; i < 8; ++i) {
            // The offset of half a slice centres slice 0 on straight up: it runs from -112.5 to
            // -67.5 degrees, slice 1 from -67.5 to -22.5. An unturned wheel therefore has the
            // middle of a slice at the top, not a border. The slices go round clockwise, as y
            // points down.
            k.fill(Mesh::fan(Mesh::circlePoints(c, 230, -90.0f - 22.5f + 45.0f * static_cast<float>(i), -90.0f + 22.5f + 45.0f * static_cast<float>(i), 16), c),
                   seg[i % 4]);
        }
        k.fill(Mesh::disc(c, 40, 48), hex(0xFFB300));
        k.fill(Mesh::disc(c, 30, 48), hex(0xFFE082), hex(0xFFA000));
    }, 2);
    s.add("lucky(1).png", 40, 40, [](Canvas& k) {
        k.glow({20, 20}, 20, Rgba(255, 250, 200, 220));
        k.fill(Mesh::disc({20, 20}, 10, 24), Rgba(255, 255, 230));
    });
    s.add("lucky(2).png", 40, 40, [](Canvas& k) {
        k.fill(Mesh::disc({20, 20}, 11, 24), hex(0x5D4A66));
        k.fill(Mesh::disc({20, 20}, 8, 24), hex(0x8A7A92));
    });
    s.add("lucky(3).png", 80, 110, [](Canvas& k) {
        const Mesh m = Mesh::fan({{40, 106}, {8, 40}, {40, 4}, {72, 40}}, {40, 45});
        Motifs::inked(k, m, Motifs::kRed, 3);
        k.fill(Mesh::disc({40, 40}, 12, 24), Rgba(255, 255, 255));
    });
}

// Pictures 1 and 2 share their disc sizes and differ in colour and star, so either can take the
// other's place. Pictures 9 and 10 are the closed and open chest.
void addChallenge(Sheet& s) {
    s.add("challenge(1).png", 110, 110, [](Canvas& k) {
        k.fill(Mesh::disc({55, 55}, 52, 64), hex(0x455A64));
        k.fill(Mesh::disc({55, 55}, 46, 64), hex(0xB0BEC5), hex(0x78909C));
    });
    s.add("challenge(2).png", 110, 110, [](Canvas& k) {
        k.fill(Mesh::disc({55, 55}, 52, 64), hex(0x1B5E20));
        k.fill(Mesh::disc({55, 55}, 46, 64), hex(0x9CCC65), hex(0x43A047));
        Motifs::star(k, {55, 57}, 32, Motifs::kGold);
    });
    s.add("challenge(9).png", 130, 130, [](Canvas& k) { Motifs::chest(k, {65, 75}, 56, hex(0x8E5A2B), false); });
    s.add("challenge(10).png", 130, 130, [](Canvas& k) { Motifs::chest(k, {65, 82}, 56, hex(0x8E5A2B), true); });
}

// ---- home screen -------------------------------------------------------------

void addHome(Sheet& s) {
    const Pt c{60, 60};
    s.add("main(6).png", 120, 120, [&](Canvas& k) { Motifs::mapPin(k, c, 52, hex(0xEF5350)); });
    s.add("main(7).png", 120, 120, [&](Canvas& k) { Motifs::star(k, {60, 63}, 54, Motifs::kGold); });
    s.add("main(8).png", 120, 120, [&](Canvas& k) { Motifs::palette(k, c, 54); });
    s.add("main(9).png", 120, 120, [&](Canvas& k) { Motifs::trophy(k, c, 52, Motifs::kGold); });
    // The same trophy as main(9) in place and size, but grey and with a lock in front, so the two
    // can be swapped without a jump.
    s.add("main(17).png", 120, 120, [&](Canvas& k) {
        Motifs::trophy(k, c, 52, Rgba(170, 170, 180));
        Motifs::lock(k, {86, 84}, 26, hex(0xFFB300));
    });
    // Canvas size, centre and radii match the faint track drawn in main(14). Laid over that
    // picture, this ring covers the track exactly; change both together.
    s.add("main(13).png", 153, 153, [](Canvas& k) {
        // The ring a radial progress timer reveals over the task entry.
        k.fill(Mesh::ring({76.5f, 76.5f}, 72, 62, 96), hex(0x66BB6A), hex(0x2E7D32));
    });
    s.add("main(14).png", 153, 153, [](Canvas& k) {
        k.fill(Mesh::disc({76.5f, 76.5f}, 75, 96), hex(0x3E2A5C));
        k.fill(Mesh::disc({76.5f, 76.5f}, 70, 96), hex(0xFFFFFF), hex(0xE8E0F5));
        k.fill(Mesh::ring({76.5f, 76.5f}, 72, 62, 96), Rgba(0, 0, 0, 60));
    });
    s.add("tab_bg.png", 810, 150, [](Canvas& k) {
        k.fill(Mesh::rect(0, 0, 810, 150), hex(0x4A2F6E));
        k.fill(Mesh::rect(0, 6, 810, 144), hex(0x7B55AE), hex(0x5A3A86));
    }, 2);
    s.add("tab_on.png", 170, 140, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 170, 140, 28), hex(0xFFD54F), hex(0xFFA000));
        k.fill(Mesh::roundRect(6, 6, 158, 128, 24), hex(0xFFF3C4), hex(0xFFCA28));
    });
    // The band thins out towards its lower edge, from alpha 170 to 60, so it blends into the
    // screen below it.
    s.add("top_bar.png", 810, 110, [](Canvas& k) {
        k.fill(Mesh::rect(0, 0, 810, 110), Rgba(40, 24, 70, 170), Rgba(40, 24, 70, 60));
    }, 2);
}

// ---- in-level screen -----------------------------------------------------------

void addGame(Sheet& s) {
    // Both layers are translucent, so the area inside the 8-pixel border gets the two washes and
    // looks denser than the border.
    s.add("board_bg.png", 780, 860, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 780, 860, 40), Rgba(255, 255, 255, 70));
        k.fill(Mesh::roundRect(8, 8, 764, 844, 34), Rgba(255, 255, 255, 40));
    }, 2);
    s.add("tray_bg.png", 790, 160, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 790, 160, 34), hex(0x5D3A1A));
        k.fill(Mesh::roundRect(6, 6, 778, 148, 29), hex(0xC58B4E), hex(0x8D5A2B));
        k.fill(Mesh::roundRect(20, 12, 750, 10, 5), Rgba(255, 255, 255, 70));
    }, 2);
    s.add("tray_slot.png", 104, 120, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 104, 120, 16), Rgba(60, 30, 10, 150));
        k.fill(Mesh::roundRect(4, 6, 96, 110, 13), Rgba(40, 20, 5, 110));
    });
    // Starts with the same outer shape and colour as tray_slot and has the same size, so it can
    // stand where a slot would.
    s.add("tray_lock.png", 104, 120, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 104, 120, 16), Rgba(60, 30, 10, 150));
        Motifs::lock(k, {52, 60}, 30, hex(0xFFB300));
    });
    s.add("score_bar_bg.png", 520, 44, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 520, 44, 22), hex(0x3B2656));
        k.fill(Mesh::roundRect(4, 4, 512, 36, 18), hex(0x251638));
    });
    // Matches the inner area of score_bar_bg, 512 x 36 with radius 18 at offset (4, 4). The two
    // must be resized together.
    s.add("score_bar_fill.png", 512, 36, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 512, 36, 18), hex(0xFFE082), hex(0xFFA000));
        k.fill(Mesh::roundRect(12, 5, 488, 8, 4), Rgba(255, 255, 255, 140));
    });
    s.add("prop_bg.png", 130, 130, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 130, 130, 30), hex(0x2B5D8A));
        k.fill(Mesh::roundRect(4, 4, 122, 116, 26), hex(0x90CAF9), hex(0x42A5F5));
    });
    s.add("prop_num.png", 48, 48, [](Canvas& k) {
        k.fill(Mesh::disc({24, 24}, 23, 40), Rgba(255, 255, 255));
        k.fill(Mesh::disc({24, 24}, 20, 40), hex(0xFF6B6B), hex(0xD32F2F));
    });
    s.add("prop_add.png", 48, 48, [](Canvas& k) {
        k.fill(Mesh::disc({24, 24}, 23, 40), Rgba(255, 255, 255));
        k.fill(Mesh::disc({24, 24}, 20, 40), hex(0x9CCC65), hex(0x43A047));
        // The two bars cross at (24, 24), the middle of the disc: one covers x = 13 to 35, the
        // other y = 13 to 35.
        k.fill(Mesh::rect(13, 21, 22, 6) + Mesh::rect(21, 13, 6, 22), Rgba(255, 255, 255));
    });
    s.add("warning_bg.png", 810, 120, [](Canvas& k) {
        // A red band fading out above and below its middle.
        k.fill(Mesh::rect(0, 0, 810, 60), Rgba(220, 30, 40, 0), Rgba(220, 30, 40, 170));
        // Starts with the alpha of 170 at which the upper half ends, so no seam shows at y = 60.
        // The rectangles lie on whole pixels, so a supersample of 1 loses nothing at their edges.
        k.fill(Mesh::rect(0, 60, 810, 60), Rgba(220, 30, 40, 170), Rgba(220, 30, 40, 0));
    }, 1);
    // Twelve wedges, 30 degrees apart and 14 wide, which leaves gaps of 16 degrees. The factor
    // 0.01745 turns degrees into radians.
    s.add("light_ray.png", 400, 400, [](Canvas& k) {
        for (int i = 0; i < 12; ++i) {
            const float a = 30.0f * static_cast<float>(i);
            k.fill(Mesh::fan({{200, 200}, {200 + 200 * std::cos((a - 7) * 0.01745f), 200 + 200 * std::sin((a - 7) * 0.01745f)},
                              {200 + 200 * std::cos((a + 7) * 0.01745f), 200 + 200 * std::sin((a + 7) * 0.01745f)}},
                             {200, 200}),
                   [](Pt p) {
                       // The distance from the centre as a share of the ray's length. Alpha falls
                       // from 150 in the middle through 75 at 100 pixels to 0 at 200. The wedges
                       // stay within that radius, which keeps the value from going negative.
                       const float d = std::hypot(p.x - 200, p.y - 200) / 200;
                       return Rgba(255, 245, 200, static_cast<int>(150 * (1 - d)));
                   });
        }
        // Drawn last, to soften the spot where the wedges meet.
        k.glow({200, 200}, 120, Rgba(255, 250, 220, 200));
    }, 2);
}

// ---- challenge board ---------------------------------------------------------

// The selection marker lies over a tile: the tile's own size, a bright rim
// and a light wash over its face.
void addChallengeBoard(Sheet& s) {
    // The size repeats TileThemes::kTileW and kTileH as plain numbers and has to follow them. The
    // wash ends at y = 126, inside the tile's face, which ends at 130.
    s.add("card_light.png", 128, 144, [](Canvas& k) {
        k.fill(Mesh::roundRect(4, 4, 120, 122, 19), Rgba(255, 240, 150, 60));
        k.outline(Mesh::roundRect(3, 3, 122, 138, 20), 7, hex(0xFFD54F));
        k.outline(Mesh::roundRect(8, 8, 112, 128, 16), 2, Rgba(255, 255, 255, 200));
    });
}

// ---- world map -------------------------------------------------------------

void addMap(Sheet& s) {
    s.add("uiMap(0).png", 110, 110, [](Canvas& k) { Motifs::roundButton(k, {55, 55}, 50, hex(0x42A5F5)); });
    // The glowing node has a radius of 46 instead of 50, which leaves room for the glow to show
    // round it within the 110-pixel picture. The three node pictures share one centre, so a change
    // of state does not move them.
    s.add("uiMap(1).png", 110, 110, [](Canvas& k) {
        k.glow({55, 55}, 55, Rgba(255, 240, 150, 200));
        Motifs::roundButton(k, {55, 55}, 46, hex(0xFFB300));
    });
    s.add("uiMap(2).png", 110, 110, [](Canvas& k) {
        Motifs::roundButton(k, {55, 55}, 50, hex(0x90A4AE));
        Motifs::lock(k, {55, 55}, 24, hex(0x78909C));
    });
    s.add("uiMap(6).png", 50, 50, [](Canvas& k) { Motifs::star(k, {25, 26}, 23, Motifs::kGold, false); });
    s.add("uiMap(7).png", 50, 50, [](Canvas& k) { Motifs::star(k, {25, 26}, 23, Motifs::kGold); });
    s.add("uiLevel(0).png", 300, 150, [](Canvas& k) { Motifs::cloud(k, {150, 75}, 280, 130, Rgba(255, 255, 255, 255)); }, 2);
    s.add("uiLevel(1).png", 260, 130, [](Canvas& k) { Motifs::cloud(k, {130, 65}, 240, 110, hex(0xEAF4FF)); }, 2);
    s.add("map_dot.png", 20, 20, [](Canvas& k) { k.fill(Mesh::disc({10, 10}, 8, 24), Rgba(255, 255, 255, 220)); });
}

// ---- theme previews ----------------------------------------------------------

// A theme's background in small: the same sky and hills as "res/bg(<t>).jpg".
void miniBackground(Canvas& k, int t, float w, float h) {
    const TileThemes::Theme& th = TileThemes::theme(t);
    k.fill(Mesh::roundRect(0, 0, w, h, 22), th.side.shade(0.55f), th.side.shade(-0.1f));
    // The hills are ellipses centred on or just below the lower edge, so little more than their
    // upper halves fall inside. For h = 260 the first has its top at 260 - 91 = 169 and the
    // second, drawn in front, at about 192.
    k.fill(Mesh::ellipse({w * 0.3f, h * 1.0f}, w * 0.7f, h * 0.35f, 48), th.side.shade(-0.25f).withAlpha(200));
    k.fill(Mesh::ellipse({w * 0.85f, h * 1.02f}, w * 0.6f, h * 0.28f, 48), th.side.shade(-0.4f).withAlpha(200));
    k.glow({w * 0.75f, h * 0.22f}, w * 0.3f, Rgba(255, 255, 255, 160));
    // Has to come after the fills: the hills and the glow spill over the rounded corners, and this
    // cuts them back to the card's shape.
    k.clipTo(Mesh::roundRect(0, 0, w, h, 22));
}

// Adds three previews per theme and also saves themeIcon as a file, which is why it needs out and
// fonts besides the sheet.
void addThemes(Sheet& s, Output& out, FontCache& fonts) {
    for (int t = 0; t < TileThemes::kThemes; ++t) {
        const std::string n = std::to_string(t);
        // Kept in a variable because it draws twice, once for the sheet and once for the plain
        // file, so the two show the same scene. The third tile is drawn last and overlaps the
        // lower part of the first two.
        auto themeIcon = [t](Canvas& k) {
            miniBackground(k, t, 200, 260);
            TileThemes::drawTile(k, {24, 92}, 0.62f, t, 1);
            TileThemes::drawTile(k, {96, 92}, 0.62f, t, 2);
            TileThemes::drawTile(k, {60, 150}, 0.62f, t, 3);
        };
        s.add("themeIcon(" + n + ").png", 200, 260, themeIcon);
        // Also a plain picture: the theme chooser loads it as a file.
        Canvas plain(200, 260, fonts);
        themeIcon(plain);
        out.savePng("themeIcon(" + n + ").png", plain);
        s.add("bgIcon(" + n + ").png", 200, 260, [t](Canvas& k) { miniBackground(k, t, 200, 260); });
        // At scale 0.72 a tile is about 92 x 104 pixels. The upper two overlap by some 4 pixels,
        // and the third lies over both, ending at about y = 190 of 200.
        s.add("tileIcon(" + n + ").png", 200, 200, [t](Canvas& k) {
            TileThemes::drawTile(k, {10, 20}, 0.72f, t, 4);
            TileThemes::drawTile(k, {98, 20}, 0.72f, t, 5);
            TileThemes::drawTile(k, {54, 86}, 0.72f, t, 6);
        });
    }
    // The seasonal event's own background and tile set.
    s.add("sbgIcon(0).png", 200, 260, [](Canvas& k) {
        k.fill(Mesh::roundRect(0, 0, 200, 260, 22), hex(0x1A3A6B), hex(0x4F86C6));
        k.fill(Mesh::ellipse({100, 270}, 160, 70, 48), Rgba(255, 255, 255));
        // The tree is drawn after the snow, whose top is at y = 270 - 70 = 200. The trunk reaches
        // 150 + 0.95 * 60 = 207, so the tree stands in the snow instead of floating above it.
        Motifs::inked(k, Symbols::shape(Symbols::Tree).transformed(60, 0, {100, 150}), hex(0x2E7D32), 3);
        for (int i = 0; i < 14; ++i) {
            // Scatters the flakes by remainders rather than random numbers, so the picture comes
            // out the same in each run. The first three land at (5, 10), (58, 47) and (111, 84).
            k.fill(Mesh::disc({static_cast<float>((i * 53) % 190 + 5), static_cast<float>((i * 37) % 120 + 10)}, 3, 12), Rgba(255, 255, 255, 220));
        }
        k.clipTo(Mesh::roundRect(0, 0, 200, 260, 22));
    });
    s.add("stileIcon(0).png", 200, 200, [](Canvas& k) {
        // Borrows faces from ordinary themes: the snowman and the snowflake of "ocean" and the
        // tree of "night". Reordering the faces in those themes changes this picture as well.
        TileThemes::drawTile(k, {10, 20}, 0.72f, 1, 8);
        TileThemes::drawTile(k, {98, 20}, 0.72f, 1, 12);
        TileThemes::drawTile(k, {54, 86}, 0.72f, 3, 2);
    });
}

}  // namespace

// ---- star ladder -------------------------------------------------------------

// A stage not yet reached: the cell's card, greyed, loaded as a file.
void saveStarStageLocked(Output& out, FontCache& fonts) {
    // Uses a canvas of its own and no Sheet, because the picture is saved on its own. The lighter
    // card leaves a 5-pixel rim of the darker one.
    Canvas k(700, 200, fonts);
    k.fill(Mesh::roundRect(0, 0, 700, 200, 28), hex(0xA89A8C));
    k.fill(Mesh::roundRect(5, 5, 690, 190, 24), hex(0xD8D0C6), hex(0xBDB2A6));
    out.savePng("res/starStageLocked.png", k);
}

// The blocks limit the life of a sheet, so its packed pictures are released before the next group
// begins. Within a block, writeSheet has to come last, after the add functions have filled the
// packer.
void UiArt::generate(Output& out, FontCache& fonts) {
    {
        Sheet common(fonts, 1024);
        addItems(common);
        addButtons(common);
        addPanels(common);
        addStarsAndBadges(common);
        addTaskIcons(common);
        addRewards(common);
        addWheel(common);
        addChallenge(common);
        common.packer.writeSheet(out, "res/common");
    }
    {
        Sheet home(fonts, 1024);
        addHome(home);
        home.packer.writeSheet(out, "res/main");
    }
    {
        Sheet game(fonts, 1024);
        addGame(game);
        addChallengeBoard(game);
        game.packer.writeSheet(out, "res/game");
    }
    {
        Sheet map(fonts, 1024);
        addMap(map);
        map.packer.writeSheet(out, "res/map");
    }
    {
        // Wider than the other sheets: it takes three pictures for each theme and two more for the
        // seasonal event, and they are 200 pixels wide.
        Sheet themes(fonts, 1400);
        addThemes(themes, out, fonts);
        themes.packer.writeSheet(out, "res/theme");
    }
    // The cloud bank at the top end of the world map, loaded as a file.
    Canvas clouds(810, 420, fonts, 2);
    // Six clouds 135 pixels apart and 300 wide, so neighbours overlap into a bank. The remainder
    // varies their height in a repeatable way: y is 300, 263, 286, 249, 272 and 295.
    for (int i = 0; i < 6; ++i) {
        const float x = 70.0f + 135.0f * static_cast<float>(i);
        Motifs::cloud(clouds, {x, 300.0f - static_cast<float>((i * 37) % 60)}, 300, 190, Rgba(255, 255, 255));
    }
    // Fills the lowest 90 pixels with solid white, which closes the gaps under the clouds and
    // gives the bank a straight lower edge.
    clouds.fill(Mesh::rect(0, 330, 810, 90), Rgba(255, 255, 255));
    out.savePng("res/maps/MapCloud.png", clouds);
    saveStarStageLocked(out, fonts);
}

} // namespace art
