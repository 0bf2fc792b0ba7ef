/*
 * Runs the tray side of play: a tile pressed and released under the same finger either acts on the
 * spot or flies into a slot of collectCards. From then on the tile's state drives the work, as
 * dealCollectCard turns an arrival into a match or a settled tile and later drops the dead ones. A
 * match raises the combo, the combo level sets the score, and stepPlay runs the combo down and
 * asks checkGameOver for the next level state. The replace flag lets inserts and removals share
 * one later pass that moves tiles to their new slots.
 */
#include "game/Model.h"

#include <algorithm>

#include "core/Root_Object.h"
#include "game/ModelFlow.h"
#include "game/ScoreEffect.h"
#include "platform/layout/ActionTimeline.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Label.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/ui/TextBMFont.h"
#include "platform/scene/Touch.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"

using engine::Vec2;
using modelflow::changeState;
using modelflow::flow;
using modelflow::levelState;

namespace {

void playSound(int index, float volume) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(index, volume);
}

// The text of a bitmap-font node of a prefab, whichever kind the layout made.
void setNodeText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
    else if (auto* bmf = dynamic_cast<engine::ui::TextBMFont*>(node)) bmf->setString(text);
}

// dealScore reads this list at level - 1 and admits levels up to kMaxCombo, so it needs at least
// that many entries.
const char* const kScoreFonts[] = {"font/lv.fnt", "font/lan.fnt", "font/hong.fnt", "font/huang.fnt", "font/zi.fnt"};

} // namespace

// --- touch and the tray

void Model::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    Mgr_Game* g = flow();
    if (!g || !g->isPlaying()) return;
    for (engine::Touch* touch : touches) touchOn(touch);
}

void Model::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void Model::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    Mgr_Game* g = flow();
    if (!g || !g->isPlaying()) return;
    for (engine::Touch* touch : touches) touchOff(touch);
}

void Model::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

// The pressed tile is stored per touch, so two fingers can hold different tiles and each release
// is judged against its own press.
void Model::touchOn(engine::Touch* touch) {
    if (!touch) return;
    Card* tile = findTouchCard(touch->getLocation());
    if (!tile || !tile->canTouched(false)) return;
    tile->doTouch(true, Vec2::ZERO);
    if (touchMap.count(touch)) return;
    // The touch is the key of the map and must outlive the event that brought it. It is held until
    // touchOff erases the entry and releases it, so the two must stay paired.
    touch->retain();
    touchMap[touch] = tile;
}

void Model::touchOff(engine::Touch* touch) {
    if (!touch) return;
    Card* tile = findTouchCard(touch->getLocation());
    auto it = touchMap.find(touch);
    if (it == touchMap.end()) return;
    // Taking the tile can remove it from the board, so a counted reference keeps it valid for the
    // checks below.
    const engine::RefPtr<Card> pressed = it->second;
    // A finger that slid to another tile takes neither: the tile under the release must be the one
    // that was pressed.
    if (tile && tile == pressed.get()) touchOff(tile, false);
    // The entry may have gone while the tile was taken (a reset from inside).
    it = touchMap.find(touch);
    if (it == touchMap.end()) return;
    // A tile matched and pooled meanwhile was cleared with it.
    if (pressed && !pressed->isInPool()) pressed->doTouch(false, Vec2::ZERO);
    touchMap.erase(it);
    touch->release();
}

// Decides in a fixed order: first what covers the tile, then what the tile itself does, then
// whether the tray has room. A forced take skips the grow and collected flags and is not stopped
// by a cover.
void Model::touchOff(Card* tile, bool forced) {
    if (!tile) return;
    if (!forced) {
        grow = true;
        collected = true;
    }
    // A face-down overlay turns up instead; ice, box, grass and insect hold
    // the tile. The Hint booster takes it through any of them, turning an
    // unknown one up first.
    if (Card* on = tile->visibleOn()) {
        const bool unknown = on->isType(Card::Unknown);
        if (unknown || on->isType(Card::Back)) {
            // An unopened Unknown is turned up in both modes, but only a forced call goes on to
            // take the tile. An unopened Back is turned up by a plain touch, which ends there,
            // while a forced call takes it without a flip. A cover that is already opened no
            // longer holds the tile.
            if (!on->getOpened() && (unknown || !forced)) {
                if (unknown) {
                    // One Unknown tile stays face up at a time, so the one shown before is turned
                    // back when a different one opens.
                    if (unknownOn && unknownOn != tile)
                        if (Card* shown = unknownOn->isOn(Card::Unknown)) unknownOn->doFlip(false, shown);
                    unknownOn = tile;
                }
                tile->doFlip(true, on);
                if (!forced) return;
            }
        } else if (!forced) {
            return;
        }
    }
    // Special tiles act instead of going to the tray.
    if (tile->isType(Card::Fork)) {
        dealFork(tile);
        removeCard(tile, true);
        return;
    }
    if (tile->isType(Card::Missile)) {
        dealMissile(tile, false);
        return;
    }
    if (tile->isType(Card::Color)) {
        dealColor(tile);
        return;
    }
    // A full tray makes this false, and the tile then stays where it is with no sound.
    if (collectCard(tile, forced)) {
        // A tile that has left the board must not be flipped back when the next Unknown opens.
        if (unknownOn == tile) unknownOn = nullptr;
        playSound(Sound::CardReset, 0.2f);
        removeCard(tile, true);
    }
}

// Slots are 94 apart from x = 65, so slot 2 lies at 65 + 188 = 253.
Vec2 Model::countPlacePos(int slot) { return {65.0f + 94.0f * static_cast<float>(slot), 105.0f}; }

// Gives the slot just after the rightmost equal tile, which keeps equal tiles side by side for
// dealEliminate. With A B A C in the tray a new A gets slot 3, between the last A and C. Without
// an equal tile the result is the end of the tray.
int Model::findPlaceIndex(Card* tile) const {
    const int n = static_cast<int>(collectCards.size());
    for (int j = n - 1; j >= 0; --j)
        if (collectCards[static_cast<std::size_t>(j)]->isSameCard(tile)) return j + 1;
    return n;
}

bool Model::collectCard(Card* tile, bool emphasise) {
    if (!tile) return false;
    const int n = static_cast<int>(collectCards.size());
    // Refusing here, before anything is changed, lets the caller leave the tile on the board as it
    // was.
    if (placeCount - n < 1) return false;
    if (holdCard == tile) holdCard = nullptr;
    const int slot = findPlaceIndex(tile);
    tile->doActive();
    if (collectPanel) UITool::changeParent(tile, collectPanel);
    tile->doCollect(slot, countPlacePos(slot), emphasise);
    // Both slot and n were taken before the insert, so slot < n means that later tiles shift by
    // one. They still stand at their old places until the replace flag is served by
    // dealCollectCard.
    if (slot < n) {
        collectCards.insert(collectCards.begin() + slot, tile);
        replace = true;
    } else {
        collectCards.push_back(tile);
    }
    recordCard(tile);
    return true;
}

// Only tiles that report a wrong place for their index are moved. A negative start counts as 0.
void Model::doReplaceCard(int from) {
    for (std::size_t j = static_cast<std::size_t>(std::max(from, 0)); j < collectCards.size(); ++j) {
        const int slot = static_cast<int>(j);
        if (collectCards[j]->needReplace(slot)) collectCards[j]->doReplace(slot, countPlacePos(slot));
    }
}

void Model::doAddGrid() {
    // The button's visibility is the guard against adding twice: once it is hidden, another call
    // does nothing until it is shown again.
    if (!addButton || !addButton->isVisible()) return;
    addButton->setVisible(false);
    if (Mgr_Game* g = flow()) g->getGameInfo().addGridAmount += 1;
    ++placeCount;
    playSound(Sound::AddGrid, 0.5f);
}

void Model::onAddGridTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    Mgr_Game* g = flow();
    if (!g || !g->isPlaying()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
    case Type::BEGAN:
        UITool::onTouchDown(node);
        playSound(Sound::Click, 0.5f);
        break;
    case Type::ENDED:
        UITool::onTouchUp(node);
        // A finished press only opens the dialog. The slot itself is added by doAddGrid.
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showUI(uiflag::AddGrid, "");
        break;
    case Type::CANCELED:
        UITool::onTouchUp(node);
        break;
    case Type::MOVED:
        break;
    }
}

// --- matching, combo, score and the end of play

void Model::dealCollectCard() {
    bool changed = false;
    for (std::size_t i = 0; i < collectCards.size();) {
        Card* tile = collectCards[i];
        if (tile->getState() == Root_Node::Arrive) {
            const Vec2 p = dealEliminate(tile, static_cast<int>(i));
            // A zero vector stands for no set of three, and the tile then settles as Take.
            if (p == Vec2::ZERO) {
                tile->setState(Root_Node::Take);
                changed = true;
            } else {
                playSound(Sound::Collect, 0.5f);
                // The combo goes up before the score is worked out, so the first match already
                // counts as level 1 and brings 20 points.
                updateCombo(true);
                dealScore(combo, p);
            }
        } else if (tile->getState() == Root_Node::Dead) {
            // The erase moves the next tile into index i, so the loop goes on without advancing.
            // The tile leaves the tray before it is returned, so that collectCards holds no pooled
            // tile.
            collectCards.erase(collectCards.begin() + static_cast<std::ptrdiff_t>(i));
            returnCard(tile);
            replace = true;
            changed = true;
            continue;
        }
        ++i;
    }
    if (replace) {
        replace = false;
        doReplaceCard(0);
    }
    if (changed) updateWarning();
}

// Looks only to the left of the arrived tile and stops at the first one that differs or cannot be
// eliminated, so a set must be contiguous. In A A A an arrival at slot 2 collects slots 1 and 0,
// while an arrival at slot 1 finds two tiles and gives zero.
Vec2 Model::dealEliminate(Card* tile, int slot) {
    std::vector<Card*> set{tile};
    for (int j = slot - 1; j >= 0 && set.size() < 3; --j) {
        Card* t = collectCards[static_cast<std::size_t>(j)];
        if (!t->canEliminate() || !t->isSameCard(tile)) break;
        set.push_back(t);
    }
    if (set.size() != 3) return Vec2::ZERO;
    Vec2 sum;
    for (Card* t : set) {
        t->doDying(0.1f, true);
        playDieEft(t, t->getParent());
        sum += t->getParent() ? t->getParent()->convertToWorldSpace(t->getPosition()) : t->getPosition();
    }
    // The score appears at the mean of the three world positions, raised by 100.
    return Vec2(sum.x / 3, sum.y / 3) + Vec2(0, 100);
}

void Model::updateCombo(bool match) {
    if (!match) {
        combo = 0;
        comboTime = 0;
        if (comboEft) comboEft->setVisible(false);
        showComboBar();
        return;
    }
    const int before = combo;
    combo = std::min(before + 1, kMaxCombo);
    // Each match restores the whole countdown, whatever was left of it.
    comboTime = kComboSeconds;
    if (comboEft) {
        comboEft->setVisible(true);
        // A new match restarts the clip: the display runs one clip at a time.
        comboEft->stopAllActions();
        UITool::playAnimation(kComboFile, "show", comboEft);
        setNodeText(comboNum, std::to_string(combo));
    }
    playSound(Sound::ComboBase + combo, 0.5f);
    // The test uses the value before the cap, so the ribbon comes when the combo reaches its
    // maximum and not on further matches that stay there.
    if (before + 1 == kMaxCombo)
        if (Mgr_Scene* scene = Mgr_Scene::getInstance()) scene->screenRibbon(10);
    showComboBar();
}

// Level 3, for example, shows 60 points at scale 1.7 in the third font. Levels outside the list
// are dropped before the index is used.
void Model::dealScore(int level, const Vec2& point) {
    if (level < 1 || level > kMaxCombo) return;
    if (Mgr_Game* g = flow())
        g->addScoreEffect(20 * level, 1.4f + 0.1f * static_cast<float>(level), point, "show", kScoreFonts[level - 1]);
}

void Model::addScoreEffect(int points, float scale, const Vec2& point, const std::string& clip, const std::string& font) {
    ScoreEffect* effect = Root_Object::borrowObject<ScoreEffect>();
    if (!effect) return;
    effect->setScale(scale);
    effect->setPosition(point);
    // Attached before it starts: a clip that is not there ends it at once,
    // and it must then leave the board, not stay on it from the pool.
    addChild(effect, 33);
    effect->init(points, clip, font);
}

void Model::updateWarning() {
    if (!warning) return;
    const int free = remaindPlace();
    // The sound belongs to the change from hidden to shown, so it is tested before the visibility
    // is set. Further calls with one free slot or none stay silent.
    if (free <= 1 && !warning->isVisible()) playSound(Sound::Warning, 0.5f);
    warning->setVisible(free < 2);
}

// The tip and record lists let go of the tile first, because a pooled tile can be borrowed again
// as a different one.
void Model::returnCard(Card* tile) {
    clearTipCardsFor(tile);
    std::erase(recordCards, tile);
    tile->returnToPool();
}

// Returns the current level state while nothing is decided, so the caller can pass the result to
// changeState as it is.
int Model::checkGameOver() const {
    const int s = levelState();
    if (remaindPlace() <= 0) {
        // A full tray is lost only when each tile has settled. One that is still flying or dying
        // may belong to a set that frees slots.
        for (Card* t : collectCards)
            if (t->getState() != Root_Node::Take) return s;
        return game::GotoRevive;
    }
    // A tile flying back from the tray is still in play.
    if (!collectCards.empty() || !returnCards.empty()) return s;
    // A layer may stay in the map with no cells left, so the cells are checked and not the map's
    // size.
    for (const auto& [z, cells] : layerMap)
        if (!cells.empty()) return s;
    return game::GotoWin;
}

void Model::gotoWin() { changeState(game::GotoSuc); }

void Model::stepPlay(float dt) {
    // The step that brings the time to zero or below leaves the combo standing, and the next step
    // clears it. With 0.01 s left and a dt of 0.016 the time becomes -0.006, and the following
    // call takes the second branch.
    if (comboTime > 0) {
        comboTime -= dt;
        showComboBar();
    } else if (combo != 0) {
        combo = 0;
        comboTime = 0;
        if (comboEft) comboEft->setVisible(false);
        showComboBar();
    }
    const int s = checkGameOver();
    changeState(s);
    if (s == game::Playing) {
        autoTipCard(dt);
    }
    dealNoCardOpera();
}

// --- die effects

void Model::playDieEft(Card* tile, engine::Node* parent) {
    if (!tile) return;
    if (tile->isType(Card::Ice)) playSound(Sound::IceBreak, 0.5f);
    else if (tile->isType(Card::Pizza)) playSound(Sound::Die, 0.5f);

    namespace sk = engine::skeletal;
    engine::Node* effect = nullptr;
    // The entry in dbAnims holds a reference to the display until its COMPLETE event reaches
    // animListener, which finds it there by pointer.
    auto listen = [this](sk::ArmatureDisplay* display) {
        display->setEventDispatcherEnabled(true);
        display->addDBEventListener(sk::EventObject::COMPLETE, [this, display](sk::EventObject*) { animListener(display); });
        dbAnims.emplace_back(display);
    };
    const rapidjson::Value* info = JsonTool::findMember(tile->getCardInfo(), "die_eft");
    if (!info) {
        sk::ArmatureDisplay* display = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("StarBomb");
        if (!display) return;
        display->setScale(tile->getScale());
        if (sk::Animation* anim = display->getAnimation()) {
            anim->play("die", 1);
            anim->timeScale = 0.8f;
        }
        listen(display);
        effect = display;
    } else {
        const std::string type = JsonTool::GetString(*info, "type", "");
        const std::string file = JsonTool::GetString(*info, "file", "");
        const float scale = JsonTool::GetFloat(*info, "scale", 1.0f);
        const float timeScale = JsonTool::GetFloat(*info, "time_scale", 1.0f);
        if (type == "skeleton") {
            sk::ArmatureDisplay* display = sk::ArmatureFactory::getInstance()->buildArmatureDisplay(file);
            if (!display) return;
            display->setScale(scale);
            if (sk::Animation* anim = display->getAnimation())
                if (sk::AnimationState* play = anim->play("die", JsonTool::GetInt(*info, "loop", -1)))
                    play->timeScale = timeScale;
            listen(display);
            effect = display;
        } else if (type == "prefab") {
            engine::Node* layout = UITool::loadCsb(file);
            if (!layout) return;
            layout->setScale(scale);
            if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(file)) {
                timeline->setTimeSpeed(timeScale);
                // The layout is not in dbAnims, so it takes itself off the scene on the last frame
                // of its single run.
                timeline->setLastFrameCallFunc([layout] { layout->removeFromParent(); });
                layout->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
            effect = layout;
        } else if (type == "fx") {
            effect = UITool::createPsq(file, true);
            if (!effect) return;
        } else {
            return;
        }
    }
    // The position is copied without conversion here, so the parent passed in must be the tile's
    // own. Without a parent the effect goes on the model at the tile's world position.
    if (parent) {
        effect->setPosition(tile->getPosition());
        parent->addChild(effect, 30);
    } else {
        effect->setPosition(tile->getParent() ? tile->getParent()->convertToWorldSpace(tile->getPosition())
                                              : tile->getPosition());
        addChild(effect, 30);
    }
}

void Model::animListener(engine::skeletal::ArmatureDisplay* display) {
    auto it = std::find_if(dbAnims.begin(), dbAnims.end(), [display](const auto& d) { return d.get() == display; });
    // A display that is no longer listed has been dealt with, so a repeated event does nothing.
    if (it == dbAnims.end()) return;
    // Erasing the entry and leaving the parent both drop references, so this one keeps the display
    // alive until dispose has run.
    engine::RefPtr<engine::skeletal::ArmatureDisplay> keep = *it;
    dbAnims.erase(it);
    display->removeFromParent();
    display->dispose();
}
