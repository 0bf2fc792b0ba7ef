/*
 * Builds one scene that exercises sprites, progress timers, widgets, particles, a skeleton, text,
 * touch and keys, so that they can be judged by eye. Many of its pictures are computed pixel by
 * pixel and turned into textures, so those parts need no asset files. create calls
 * initWithAudioName, which must store the visible size first, because the section builders derive
 * their positions from it. The builders stack downwards, with their contents placed relative to
 * the top edge they are given. Afterwards repeating actions, a scheduled callback and the input
 * listeners keep the scene moving.
 */
#include "desktop/BackendCheckScene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/scene/actions/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/actions/ProgressFromTo.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/actions/ProgressTo.h"
#include "platform/skeletal/SkeletalDataReader.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/scene/Touch.h"

using namespace engine;

namespace desktop {

namespace {

// A w x h picture drawn by `shade(x, y)` (y from the top), as a texture.
template <class F>
Texture2D* picture(const std::string& key, int w, int h, F shade) {
    // Four bytes per pixel, in the order red, green, blue, alpha. The cast comes before the
    // multiplication so that the size is computed in size_t rather than int.
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = shade(x, y);
            // Rows follow one another without padding: in a picture 96 wide, pixel (5, 2) starts
            // at byte (2 * 96 + 5) * 4 = 788.
            unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    image.initWithRawData(std::move(px), w, h);
    return Texture2D::createWithImage(image, key);
}

// Four coloured quarters and a white edge: shows orientation and flips.
Texture2D* quarters() {
    return picture("check/quarters", 96, 96, [](int x, int y) -> Color4B {
        // The edge is three pixels wide on all sides: 0 to 2 and 93 to 95.
        if (x < 3 || y < 3 || x > 92 || y > 92) return {255, 255, 255, 255};
        if (y < 48) return x < 48 ? Color4B{230, 60, 60, 255} : Color4B{60, 200, 80, 255};
        return x < 48 ? Color4B{60, 110, 230, 255} : Color4B{240, 210, 50, 255};
    });
}

Texture2D* disc() {
    return picture("check/disc", 64, 64, [](int x, int y) -> Color4B {
        // 31.5 is the middle of pixels 0 to 63, so the disc is symmetric.
        const float dx = x - 31.5f, dy = y - 31.5f;
        const float d = std::sqrt(dx * dx + dy * dy) / 32;
        // Alpha falls with the square of the distance: full at the centre, about 191 halfway out,
        // 0 at the rim. Corners lie beyond distance 1, where the formula turns negative and must
        // not reach the cast to an unsigned byte.
        const auto a = static_cast<unsigned char>(d >= 1 ? 0 : 255 * (1 - d * d));
        return {255, 255, 255, a};
    });
}

Label* text(const std::string& s, float size, const Color3B& color = Color3B::WHITE) {
    Label* l = Label::createWithSystemFont(s, "DejaVuSans", size);
    l->setColor(color);
    return l;
}

Label* caption(Node* parent, const std::string& s, const Vec2& at) {
    Label* l = text(s, 22, {190, 190, 190});
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

}  // namespace

// A scene that initialises is handed to the autorelease pool, so a caller that wants to keep it
// must retain it or run it. One that fails has not been autoreleased yet and is deleted directly;
// the result is then null.
BackendCheckScene* BackendCheckScene::create(const std::string& audioName) {
    auto* s = new (std::nothrow) BackendCheckScene();
    if (s && s->initWithAudioName(audioName)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool BackendCheckScene::initWithAudioName(const std::string& audioName) {
    if (!Scene::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Falls back to the design size if the director reports no visible area, which keeps the
    // divisions and positions below meaningful.
    _width = visible.width > 0 ? visible.width : 810;
    _height = visible.height > 0 ? visible.height : 1440;

    // A dark backdrop, so the letterbox (black) shows where the design ends.
    Sprite* back = Sprite::createWithTexture(picture("check/back", 4, 240, [](int, int y) -> Color4B {
        // Over 240 rows the value runs from 30 to 53, so even the blue channel, 14 higher, stays
        // within a byte.
        const auto v = static_cast<unsigned char>(30 + y / 10);
        return {v, static_cast<unsigned char>(v + 4), static_cast<unsigned char>(v + 14), 255};
    }));
    back->setAnchorPoint(Vec2::ZERO);
    // Stretches the 4 x 240 strip over the whole area: at 810 x 1440 the factors are 202.5 and 6.
    // With the anchor at the lower left corner, the default position already fits.
    back->setScale(_width / 4, _height / 240);
    addChild(back, -10);

    Label* title = text("Platform backend check", 44);
    title->setPosition(_width / 2, _height - 70);
    addChild(title);
    Label* sub = text("SDL renderer \u00b7 touch \u00b7 back key \u00b7 audio: " + audioName, 24, {160, 200, 255});
    sub->setPosition(_width / 2, _height - 120);
    addChild(sub);

    // At a height of 1440 the tops are 1300, 1110, 940, 680 and 460. A section that grows needs
    // the offsets of those below it moved as well.
    addSprites(_height - 140);
    addProgress(_height - 330);
    addWidgets(_height - 500);
    addEffects(_height - 760);
    addTexts(_height - 980);
    addTouchMarker();
    return true;
}

void BackendCheckScene::addSprites(float top) {
    Texture2D* tex = quarters();
    const float step = _width / 5;
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // that captured a variable would not convert.
        void (*setup)(Sprite*);
    };
    const Row row[] = {
        {"plain", [](Sprite*) {}},
        {"rotating", [](Sprite* s) { s->runAction(RepeatForever::create(RotateBy::create(4, 360))); }},
        {"flipped",
         [](Sprite* s) {
             s->setFlippedX(true);
             // The second ScaleTo returns to 1, so the loop restarts without a jump.
             s->runAction(RepeatForever::create(
                 Sequence::create(ScaleTo::create(0.8f, 1.3f, 0.7f), ScaleTo::create(0.8f, 1, 1))));
         }},
        {"tinted",
         [](Sprite* s) {
             // The tint and the fade are independent: FadeTo changes the opacity and leaves the
             // colour set here.
             s->setColor({255, 180, 180});
             s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1, 40), FadeTo::create(1, 255))));
         }},
    };
    int i = 0;
    for (const Row& r : row) {
        Sprite* s = Sprite::createWithTexture(tex);
        // At a width of 810 a step is 162, which puts the four sprites at 121.5, 283.5, 445.5 and
        // 607.5. The placeholder below goes to 745.2, in the space left on the right.
        s->setPosition(step * (i + 0.75f), top - 80);
        r.setup(s);
        addChild(s);
        caption(this, r.name, {step * (i + 0.75f), top - 170});
        ++i;
    }
    // Art that is not there shows as a named magenta box.
    Sprite* missing = Sprite::createWithSpriteFrameName("tile_missing.png");
    missing->setPosition(step * 4.6f, top - 80);
    addChild(missing);
    caption(this, "missing", {step * 4.6f, top - 170});
}

void BackendCheckScene::addProgress(float top) {
    Texture2D* tex = quarters();
    ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(tex));
    radial->setPosition(_width * 0.25f, top - 70);
    // ProgressFromTo sets its own start, so after resting 0.3 seconds at full the next round
    // begins again from 0.
    radial->runAction(RepeatForever::create(
        Sequence::create(ProgressFromTo::create(2, 0, 100), DelayTime::create(0.3f))));
    addChild(radial);
    caption(this, "radial progress", {_width * 0.25f, top - 150});

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(
        picture("check/bar", 300, 36, [](int x, int) -> Color4B {
            // Across 300 columns red runs from 80 to 179, so the moving end of the bar also
            // changes colour.
            return {static_cast<unsigned char>(80 + x / 3), 200, 120, 255};
        })));
    bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at the left edge with change along x only makes the bar grow from left to right
    // at its full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(_width * 0.68f, top - 70);
    // ProgressTo starts from the current value, so the two halves join: up to 100, then back down
    // to 0.
    bar->runAction(RepeatForever::create(Sequence::create(ProgressTo::create(1.5f, 100), ProgressTo::create(1.5f, 0))));
    addChild(bar);
    caption(this, "bar progress", {_width * 0.68f, top - 150});
}

void BackendCheckScene::addWidgets(float top) {
    // Widgets take pictures by name: put the made ones into the frame cache.
    auto frame = [](const std::string& name, Texture2D* t) {
        // A missing texture is skipped, leaving its name unregistered. The names must be in the
        // cache before the widgets below ask for them.
        if (!t) return;
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize())),
                                                        name);
    };
    frame("check_button.png", picture("check/button", 200, 64, [](int x, int y) -> Color4B {
              const bool edge = x < 3 || y < 3 || x > 196 || y > 60;
              // Green falls from 200 in the top row to 137 in the bottom one, which shades the
              // button and shows which way up it is drawn.
              const auto v = static_cast<unsigned char>(200 - y);
              return edge ? Color4B{255, 255, 255, 255} : Color4B{40, v, 90, 255};
          }));
    frame("check_bar.png", picture("check/loading", 240, 28, [](int x, int) -> Color4B {
              return {255, static_cast<unsigned char>(120 + x / 3), 40, 255};
          }));
    frame("check_icon.png", quarters());

    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(_width - 60, 200));
    // Thirty units from the left, with a width 60 less than the screen, leaves equal margins. The
    // 200 high panel ends exactly at the section's top.
    panel->setPosition(30, top - 200);
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::GRADIENT);
    panel->setBackGroundColor({70, 80, 130}, {30, 34, 60});
    addChild(panel);

    ui::Button* button = ui::Button::create("check_button.png", "", "", ui::TextureResType::PLIST);
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    button->setPosition(130, 130);
    button->setTitleText("Button");
    button->setTitleFontSize(28);
    button->setTitleColor({255, 255, 255});
    button->setPressedActionEnabled(true);
    button->setTouchEnabled(true);
    panel->addChild(button);

    ui::ImageView* dim = ui::ImageView::create("check_icon.png", ui::TextureResType::PLIST);
    dim->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    dim->setScale(0.6f);
    dim->setBright(false);
    dim->setPosition(290, 130);
    panel->addChild(dim);

    ui::LoadingBar* loading = ui::LoadingBar::create("check_bar.png", ui::TextureResType::PLIST, 0);
    loading->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    loading->setPosition(180, 45);
    // The remainder wraps the bar round: 99.6 + 0.8 gives 0.4. The step is per call, not per
    // second, so the speed follows the frame rate. The callback is scheduled on the bar itself, so
    // the captured pointer is not used after the bar is gone.
    loading->schedule([loading](float) { loading->setPercent(std::fmod(loading->getPercent() + 0.8f, 100.0f)); },
                      "fill");
    panel->addChild(loading);

    ui::Text* label = ui::Text::create("widgets: button, dimmed image, loading bar", "DejaVuSans", 20);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(panel->getContentSize().width / 2, 180);
    panel->addChild(label);

    // A clipping layout: the square slides in and out of its window.
    ui::Layout* window = ui::Layout::create();
    window->setContentSize(Size(260, 110));
    // With a panel 750 wide the window spans 460 to 720, which leaves 30 units at the right.
    window->setPosition(panel->getContentSize().width - 290, 30);
    window->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    window->setBackGroundColor({10, 10, 20});
    window->setClippingEnabled(true);
    panel->addChild(window);
    Sprite* slider = Sprite::createWithTexture(quarters());
    // The square is 96 wide, so centred at -60 it ends at -12, outside the window. Moving 380 to
    // the right takes its left edge to 272, past the window's width of 260. The two moves cancel
    // out, so repeating them causes no drift.
    slider->setPosition(-60, 55);
    slider->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.5f, Vec2(380, 0)), MoveBy::create(1.5f, Vec2(-380, 0)))));
    window->addChild(slider);
    // Added to the panel, not the window, because the window would clip it. The offset of 130 is
    // half the window's width.
    caption(panel, "clipping layout", {window->getPositionX() + 130, 15});
}

void BackendCheckScene::addEffects(float top) {
    ParticleDescription d;
    d.found = true;
    // At 80 particles a second living 1.8 seconds on average, about 144 are alive at once, so the
    // limit of 160 leaves some room. Raise it together with the rate or the life.
    d.maxParticles = 160;
    d.emissionRate = 80;
    d.life = 1.8f;
    d.lifeVar = 0.4f;
    d.speed = 240;
    d.speedVar = 60;
    d.angle = 90;
    d.angleVar = 25;
    // Launched upwards at 240, an average particle peaks after about 0.9 seconds, some 110 units
    // up, and is nearly back at emitter height when its life ends.
    d.gravity = {0, -260};
    d.startSize = 18;
    d.startSizeVar = 6;
    d.endSize = 4;
    // The end colour has alpha 0, so particles fade out instead of vanishing abruptly.
    const float start[4] = {255, 200, 60, 255}, end[4] = {255, 60, 30, 0};
    for (int k = 0; k < 4; ++k) {
        d.startColor[k] = start[k];
        d.endColor[k] = end[k];
    }
    ParticleSystemQuad* fountain = ParticleSystemQuad::createWithDescription(d);
    fountain->setPosition(_width * 0.25f, top - 190);
    addChild(fountain);
    caption(this, "particles", {_width * 0.25f, top - 215});

    // The description is held in the code, so the reader is exercised without a file. Thirty
    // frames at 30 a second make the animation one second long, and a playTimes of 0 repeats it
    // endlessly.
    auto data = skeletal::SkeletalDataReader::readSkeleton(
        R"({"name": "Check", "armature": [{"name": "StandIn", "frameRate": 30,
            "bone": [{"name": "root"}],
            "animation": [{"name": "idle", "duration": 30, "playTimes": 0}]}]})");
    if (data) {
        // The parsed data is copied into shared ownership, so the armature does not depend on the
        // local result, which ends with this method. If reading or creation fails, neither
        // armature nor caption appears.
        auto* armature =
            skeletal::ArmatureDisplay::create(std::make_shared<const skeletal::SkeletonData>(*data), "StandIn");
        if (armature) {
            armature->setPosition(_width * 0.68f, top - 100);
            armature->getAnimation()->play("idle");
            addChild(armature);
            caption(this, "armature (stand-in)", {_width * 0.68f, top - 215});
        }
    }
}

void BackendCheckScene::addTexts(float top) {
    Label* latin = text("Latin: The quick brown fox", 34);
    latin->setPosition(_width / 2, top - 20);
    addChild(latin);
    // The escapes spell Chinese, Japanese and Korean words. DejaVu Sans has no glyphs for these
    // scripts, so the line shows whether the platform finds another font for them.
    Label* cjk = text("\u4e2d\u6587 \u00b7 \u65e5\u672c\u8a9e \u00b7 \ud55c\uad6d\uc5b4", 40, {255, 230, 150});
    cjk->setPosition(_width / 2, top - 85);
    addChild(cjk);
    // Art of the game's asset folder through the platform's readers: a
    // bitmap-font description and a frame of a sprite sheet (placeholders
    // when the asset root has no such files).
    Label* digits = Label::createWithBMFont("font/lv.fnt", "12345");
    digits->setPosition(_width / 2 - 60, top - 160);
    addChild(digits);
    // The sheet has to be loaded before the next line asks for one of its frames by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist");
    Sprite* gold = Sprite::createWithSpriteFrameName("Gold.png");
    gold->setScale(0.5f);
    gold->setPosition(_width / 2 + 110, top - 160);
    addChild(gold);
    // The box fixes the width at 520; a height of 0 leaves the number of lines open.
    Label* wrapped = Label::createWithSystemFont(
        "A boxed text wraps inside its width and keeps its alignment, centred here.", "DejaVuSans", 24,
        Size(520, 0), TextHAlignment::CENTER);
    wrapped->setPosition(_width / 2, top - 235);
    addChild(wrapped);
}

void BackendCheckScene::addTouchMarker() {
    _marker = Sprite::createWithTexture(disc());
    _marker->setColor({120, 255, 160});
    // Hidden until the first touch gives it a position. Its z-order of 100 keeps it above the
    // other children of the scene.
    _marker->setVisible(false);
    addChild(_marker, 100);
    _touchText = text("drag with the left button; Esc or Backspace quits", 24, {200, 200, 200});
    _touchText->setPosition(_width / 2, 60);
    addChild(_touchText);

    // Copied into the listeners below, together with the scene pointer it captures. They are
    // registered on this scene, which ties them to its lifetime, so the pointer stays valid when
    // they run.
    auto show = [this](Touch* t, const char* phase) {
        const Vec2 p = t->getLocation();
        _marker->setPosition(p);
        char buf[96];
        std::snprintf(buf, sizeof buf, "touch %d %s at (%.0f, %.0f)", t->getId(), phase, p.x, p.y);
        _touchText->setString(buf);
    };
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this, show](Touch* t, Event*) {
        _marker->setVisible(true);
        _marker->setScale(1.4f);
        show(t, "began");
        // Returning true claims the touch; otherwise its moved, ended and cancelled events would
        // not arrive here.
        return true;
    };
    touches->onTouchMoved = [show](Touch* t, Event*) { show(t, "moved"); };
    touches->onTouchEnded = [this, show](Touch* t, Event*) {
        // A normal end leaves the marker where the finger was lifted, back at its usual size,
        // while a cancelled touch hides it.
        _marker->setScale(1);
        show(t, "ended");
    };
    touches->onTouchCancelled = [this, show](Touch* t, Event*) {
        _marker->setVisible(false);
        show(t, "cancelled");
    };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Scene graph priority asks nodes drawn in front before the scene itself, so the button in the
    // panel gets its touches ahead of this listener.
    events->addEventListenerWithSceneGraphPriority(touches, this);
    events->addEventListenerWithSceneGraphPriority(keys, this);
}

}  // namespace desktop
