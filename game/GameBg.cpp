/*
 * Shows one theme picture with one particle effect above it and swaps both on a theme change.
 * onInit adds the picture and lets onInitFx replace the effect; doChange calls onInit while the
 * old picture still covers the new one, then fades the old one out. For that moment two pictures
 * are children of the node, and the picture field points to the newer.
 */
#include "game/GameBg.h"

#include <cstdio>

#include "game/Mgr_Game.h"
#include "platform/scene/Director.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/scene/TextureCache.h"
#include "platform/scene/actions/Actions.h"
#include "scene/UITool.h"

GameBg::GameBg() = default;
GameBg::~GameBg() = default;

void GameBg::onExit() {
    SceneBg::onExit();
    unschedule("playFireworks");
}

void GameBg::onInit(int newTheme) {
    theme = newTheme;
    picture = engine::Sprite::create(Mgr_Game::getBgFile(newTheme));
    // A missing picture leaves an empty sprite, so the node keeps working.
    if (!picture) picture = engine::Sprite::create();
    if (picture) addChild(picture, 0);
    onInitFx(newTheme);
}

void GameBg::onInitFx(int newTheme) {
    if (effect) {
        // Without this each theme change would add one more effect.
        effect->removeFromParent();
        effect = nullptr;
    }
    char file[48];
    std::snprintf(file, sizeof file, "fx/fx_bg%d.plist", newTheme);
    effect = engine::ParticleSystemQuad::create(file);
    // A theme with no effect file simply has none.
    if (!effect) return;
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    if (newTheme == 1) {
        effect->setScale(2);
        effect->setPosition(engine::Vec2::ZERO);
    } else if (newTheme == 5) {
        // Positions count from the centre: at a height of 1280 this is -640, and the top edge is
        // 640.
        effect->setPosition(engine::Vec2(0, -0.5f * height));
    } else {
        effect->setPosition(engine::Vec2(0, 0.5f * height));
    }
    addChild(effect, 2);
}

void GameBg::doChange(int newTheme) {
    // onInit overwrites the field without removing the sprite, so the old one is held here.
    engine::Sprite* old = picture;
    if (old) old->setLocalZOrder(1);
    onInit(newTheme);
    if (!old) return;
    engine::Texture2D* texture = old->getTexture();
    // Copied now, because the sprite is gone by the time the texture is dropped.
    const std::string key = texture ? texture->getPath() : std::string();
    UITool::doCallFunc(old, engine::FadeTo::create(kFadeSeconds, 0),
                       [old, key] {
                           old->removeFromParent();
                           // Only one background texture stays loaded.
                           if (!key.empty()) engine::Director::getInstance()->getTextureCache()->removeTextureForKey(key);
                       },
                       0);
}
