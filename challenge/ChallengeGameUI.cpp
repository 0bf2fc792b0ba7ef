/*
 * Runs a board of rising tiles on which three of one face are picked to clear them and count
 * toward the challenge's targets. While gameState is Playing, onUpdate lifts parentNode, adds rows
 * at the bottom, takes dead tiles off and compares the top tile's height with limitY. A tap passes
 * from touchMap through dealTouch to selectMap; a set of three moves to removeCards, and its tiles
 * leave cardMap once they are Dead. Their effects fly to the counters and score there, which is
 * where a win is decided, while a loss comes from the height check.
 */
#include "challenge/ChallengeGameUI.h"

#include <algorithm>
#include <cmath>

#include "bridge/Mgr_Ads.h"
#include "core/Root_Object.h"
#include "game/Card.h"
#include "platform/base/Random.h"
#include "platform/scene/Touch.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/Challenge.h"
#include "storage/StorageData.h"

namespace {

namespace sk = engine::skeletal;

const char* const kTargetFile = "prefabs/ChallengeTarget.csb";
const char* const kWarningFile = "prefabs/ChallengeWarning.csb";
const char* const kTutorialClip = "challenge";
constexpr float kParentScale = 0.9f;
constexpr float kLimitAbove = 390;
constexpr float kWarningBelow = 200;
constexpr int kEffectZ = 30;

void playSound(int index) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(index, 0.5f);
}

engine::Node* child(engine::Node* node, const char* name) { return node ? node->seekByName(name) : nullptr; }

// The index comes from a counter's tag, so it is checked against the list before use.
zone::TaskInfo* targetAt(zone::Challenge* challenge, int i) {
    if (!challenge || i < 0 || i >= static_cast<int>(challenge->infos.size())) return nullptr;
    return &challenge->infos[static_cast<std::size_t>(i)];
}

void returnTile(Card* tile) {
    if (tile && !tile->isInPool()) tile->returnToPool();
}

} // namespace

// touchOn retains the touches it stores, so a board destroyed with fingers still down has to give
// them back.
ChallengeGameUI::~ChallengeGameUI() { releaseTouches(); }

void ChallengeGameUI::onExit() {
    UI_Base::onExit();
    resetData();
}

void ChallengeGameUI::initWidgets() {
    UI_Base::initWidgets();
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    resetData();
    // Targets come before cards: initTarget sets typeCount, from which createCard draws faces, and
    // limitY, which updateWarning compares against.
    initTarget();
    initCards();
    updateWarning();
}

void ChallengeGameUI::onEnterTransitionCallback() { UI_Base::onEnterTransitionCallback(); }

void ChallengeGameUI::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    // Set before gotoUi, which starts play by itself only if it finds InitGame here.
    gameState = game::InitGame;
    gotoUi(uiflag::ChallengeStart, "");
}

void ChallengeGameUI::onShowUI(const UiIntent& intent) {
    UI_Base::onShowUI(intent);
    // The flag tells which panel the board returns from: the loss panel leads to a fresh board,
    // the start banner to play. Other flags, such as the tutorial's, leave gameState as it was.
    if (intent.flag == uiflag::ChallengeFail) {
        Mgr_Ads::getInstance()->showBannerAds();
        gameState = game::GotoReplay;
        gotoReplay();
    } else if (intent.flag == uiflag::ChallengeStart) {
        Mgr_Ads::getInstance()->showBannerAds();
        gameState = game::Playing;
    }
}

// ---------------------------------------------------------------- set-up

void ChallengeGameUI::resetData() {
    curRow = 0;
    topCard = nullptr;
    gameState = game::None;
    // Starting full makes the first playing frame add a row at once: after initCards has laid rows
    // 0, -1 and -2, that is row -3.
    riseSum = kRowRise;
    selectMap.clear();
    releaseTouches();
    // The list is swapped out first, so anything that runs during the removal finds dbAnims
    // already empty, while the local references keep the displays alive through the loop.
    std::vector<engine::RefPtr<sk::ArmatureDisplay>> effects;
    effects.swap(dbAnims);
    for (auto& display : effects) {
        display->removeFromParent();
        display->dispose();
    }
    std::vector<Card*> dying;
    dying.swap(removeCards);
    std::map<ZGrid3D, Card*> tiles;
    tiles.swap(cardMap);
    // A dying tile is in both lists and goes back once.
    for (Card* tile : dying) returnTile(tile);
    for (auto& [cell, tile] : tiles) returnTile(tile);
}

void ChallengeGameUI::releaseTouches() {
    std::map<engine::Touch*, Card*> held;
    held.swap(touchMap);
    for (auto& [touch, tile] : held) touch->release();
}

void ChallengeGameUI::initTarget() {
    StorageData* data = StorageData::getInstance();
    // A pointer to the save data's own challenge, not a copy: the amounts counted on this board
    // are written there directly.
    challenge = data ? &data->getChallenge() : nullptr;
    // Later stages mix more faces: index 0 draws from 8, index 3 from 11.
    typeCount = (challenge ? challenge->index : 0) + 8;
    engine::Node* top = child(child(uiPanel, "CU"), "Top");
    stageNode = child(uiPanel, "Stage");
    // The loss line, compared with world heights. With Stage at y 500 it lies at 890.
    limitY = stageNode ? static_cast<int>(stageNode->getPositionY() + kLimitAbove) : 0;
    auto* gamePanel = dynamic_cast<engine::ui::Layout*>(child(stageNode, "GamePanel"));
    warning = child(stageNode, "Warning");
    if (warning) UITool::playAnimation(kWarningFile, "idle", warning, nullptr, true);
    parentNode = gamePanel ? gamePanel->getChildByName("Parent") : nullptr;
    if (gamePanel) {
        // Touch locations are in world coordinates, so the panel's corner is converted to match
        // them.
        const engine::Vec2 origin = gamePanel->getParent()
                                        ? gamePanel->getParent()->convertToWorldSpace(gamePanel->getPosition())
                                        : gamePanel->getPosition();
        gameRect = engine::Rect(origin, gamePanel->getContentSize());
    }
    if (parentNode) parentNode->setScale(kParentScale);

    targetMap.clear();
    const int n = challenge ? static_cast<int>(challenge->infos.size()) : 0;
    // The counter shows the same picture as the face's tiles.
    Card::Look look = Card::Look::read(Card::Normal, Card::cardInfo(Card::Normal));
    for (int i = 0; i < n; ++i) {
        zone::TaskInfo& target = challenge->infos[static_cast<std::size_t>(i)];
        target.amount = 0;
        engine::Node* counter = UITool::loadCsb(kTargetFile);
        if (!counter) continue;
        counter->setScale(0.55f);
        // The tag is the target's index in infos; countTarget and gotoReplay find the target again
        // through it.
        counter->setTag(i);
        // Centres the row of counters on x 0, 100 apart: three of them stand at -100, 0 and 100.
        counter->setPosition(engine::Vec2(50.0f * static_cast<float>(1 - n) + 100.0f * static_cast<float>(i), -18));
        if (top) top->addChild(counter);
        const int face = Mgr_Game::getInstance()->getChallengeType(target.id);
        if (engine::Node* icon = child(counter, "Icon")) UITool::loadImageView(icon, look.frameName(face, 0), true);
        updateTarget(counter, target);
        targetMap.emplace(face, counter);
    }
}

void ChallengeGameUI::updateTarget(engine::Node* counter, const zone::TaskInfo& target) {
    if (!counter) return;
    // Tiles clear in threes and can overshoot: with a target of 4, six pieces show 0 left, not -2.
    const int remaining = target.amount < target.target ? target.target - target.amount : 0;
    if (auto* amount = dynamic_cast<engine::ui::Text*>(child(counter, "Amount"))) {
        amount->setString(std::to_string(remaining));
        amount->setVisible(remaining > 0);
    }
    if (engine::Node* img = child(counter, "Img")) UITool::loadImageView(img, remaining > 0 ? "common(11).png" : "star(5).png", false);
}

void ChallengeGameUI::initCards() {
    // The parent has climbed during play, so a replay must put it back before new rows are laid.
    if (parentNode) parentNode->setPosition(engine::Vec2(62, 220));
    createCards(0);
    createCards(-1);
    createCards(-2);
    // Row 0 is the highest row and its tiles share one height, so the one in column 0 can stand
    // for the top.
    auto it = cardMap.find(ZGrid3D(0, 0, 0));
    topCard = it != cardMap.end() ? it->second : nullptr;
}

// Lays one row of tiles at the given row number. Rows are added downwards with falling numbers, so
// a new row does not replace an existing topCard.
void ChallengeGameUI::createCards(int row) {
    curRow = row;
    for (int x = 0; x < kColumns; ++x) {
        Card* tile = createCard();
        if (!tile) continue;
        tile->updateGrid3d(ZGrid3D(x, row, row));
        addCardToStage(tile);
    }
    // A board cleared to its last tile has no top until a row comes.
    if (!topCard) topCard = findTopCard();
}

Card* ChallengeGameUI::createCard() {
    const float r = static_cast<float>(engine::Random::rand()) / 2147483648.0f;
    // A draw of 0.5 with 8 types gives slot 4. getChallengeType turns slots into faces here just
    // as it does for target ids in initTarget, which is what makes tiles and targets match.
    const int slot = static_cast<int>(r * static_cast<float>(typeCount));
    return createCard(Card::Normal, Mgr_Game::getInstance()->getChallengeType(slot));
}

Card* ChallengeGameUI::createCard(int type, int index) {
    Card* tile = Root_Object::borrowObject<Card>();
    if (!tile) return nullptr;
    tile->init(type, index, true);
    tile->doActive();
    tile->setState(Card::Active);
    return tile;
}

// The tile's cell must be set beforehand: draw order, position and map key are all taken from it.
void ChallengeGameUI::addCardToStage(Card* tile) {
    const ZGrid3D& cell = tile->getGrid3D();
    tile->setLocalZOrder(grid3dToZ(cell));
    tile->setPosition(gridToVec2(cell));
    if (parentNode) parentNode->addChild(tile);
    addCardToMap(tile, cardMap);
}

void ChallengeGameUI::addCardToMap(Card* tile, std::map<ZGrid3D, Card*>& map) {
    if (tile) map[tile->getGrid3D()] = tile;
}

void ChallengeGameUI::removeCardFromMap(const ZGrid3D& cell, std::map<ZGrid3D, Card*>& map) { map.erase(cell); }

// ---------------------------------------------------------------- state

void ChallengeGameUI::setGameState(game::State state) {
    // Stores the state and runs its entry action. onUpdate passes Playing through here each
    // playing frame, so Playing must stay without an action; code that sets gameState directly
    // skips the action on purpose of its own flow.
    gameState = state;
    switch (state) {
    case game::InitGame: gotoUi(uiflag::ChallengeStart, ""); break;
    case game::GotoReplay: gotoReplay(); break;
    case game::GotoFail:
        Mgr_Ads::getInstance()->hideBannerAds();
        gotoUi(uiflag::ChallengeFail, "");
        break;
    case game::GotoSuc:
        Mgr_Ads::getInstance()->hideBannerAds();
        gotoUi(uiflag::ChallengeSuc, "");
        break;
    default: break;
    }
}

void ChallengeGameUI::gotoUi(UIFlag flag, const std::string& data) {
    UiIntent intent;
    intent.data = data;
    intent.zOrder = 1000;
    intent.globalZOrder = 0;
    intent.flag = flag;
    intent.mode = PushMode::AtOnce;
    pushUI(intent, UIState::Cover);
    // A push that opened nothing leaves the board idle: without a start
    // banner to wait for, play starts at once.
    if (flag == uiflag::ChallengeStart && gameState == game::InitGame && uiState == UIState::Idle) {
        Mgr_Ads::getInstance()->showBannerAds();
        gameState = game::Playing;
    }
}

void ChallengeGameUI::gotoReplay() {
    resetData();
    // Counters are kept from initTarget and only their amounts start over; the challenge and its
    // faces stay the same.
    for (auto& [face, counter] : targetMap)
        if (zone::TaskInfo* target = targetAt(challenge, counter->getTag())) {
            target->amount = 0;
            updateTarget(counter, *target);
        }
    initCards();
    updateWarning();
    gameState = game::InitGame;
    gotoUi(uiflag::ChallengeStart, "");
}

void ChallengeGameUI::onUpdate(float dt) {
    UI_Base::onUpdate(dt);
    if (gameState == game::Playing) {
        // The whole board climbs by moving the parent; the tiles keep their cells and their
        // positions within it.
        if (parentNode) parentNode->setPositionY(parentNode->getPositionY() + kRisePerFrame);
        riseSum += kRisePerFrame;
        if (riseSum >= kRowRise) {
            createCards(curRow - 1);
            riseSum = 0;
        }
        for (auto it = removeCards.begin(); it != removeCards.end();) {
            Card* tile = *it;
            if (tile->getState() == Card::Dead) {
                // Taken off the list first, because removeCardFromStage returns the tile to the
                // pool and it must not be looked at here again.
                it = removeCards.erase(it);
                removeCardFromStage(tile);
            } else {
                ++it;
            }
        }
        // Tested after the dead tiles are off, so topCard no longer names one of them.
        setGameState(checkState());
        updateWarning();
    } else if (gameState == game::WaitEffects) {
        // A board with no targets is never won: it fails once its effects end.
        const bool noTargets = !challenge || challenge->infos.empty();
        if (dbAnims.empty() && (noTargets || !isComplete())) setGameState(game::GotoFail);
    }
}

game::State ChallengeGameUI::checkState() const {
    if (!topCard || worldHeight(topCard) < static_cast<float>(limitY)) return game::Playing;
    // Effects still in flight may complete the targets, so the loss is held back until they have
    // ended.
    return dbAnims.empty() ? game::GotoFail : game::WaitEffects;
}

void ChallengeGameUI::updateWarning() {
    if (!warning) return;
    // With the limit at 890 the warning shows from 690 up. The sound plays only on the change from
    // hidden to visible, not on each frame.
    if (topCard && worldHeight(topCard) >= static_cast<float>(limitY) - kWarningBelow) {
        if (!warning->isVisible()) playSound(Sound::Warning);
        warning->setVisible(true);
    } else {
        warning->setVisible(false);
    }
}

bool ChallengeGameUI::isComplete() const {
    // No challenge and an empty target list both count as complete, so a caller that must not
    // treat them as a win has to test for them, as onUpdate does.
    if (!challenge) return true;
    return std::all_of(challenge->infos.begin(), challenge->infos.end(),
                       [](const zone::TaskInfo& t) { return t.amount >= t.target; });
}

float ChallengeGameUI::worldHeight(const Card* tile) const {
    if (!tile) return 0;
    const engine::Node* parent = tile->getParent();
    // The climb is in the parent's position, so only the converted height shows how far a tile has
    // risen.
    return parent ? parent->convertToWorldSpace(tile->getPosition()).y : tile->getPositionY();
}

void ChallengeGameUI::onTEnd(Widget* widget) {
    UI_Base::onTEnd(widget);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "BackBtn") {
        Mgr_Ads::getInstance()->hideBannerAds();
        Mgr_Scene::getInstance()->changeUI(uiflag::Load, uiflag::ChallengeGame, uiflag::Farm);
    } else if (name == "HelpBtn") {
        gotoUi(uiflag::Tutorial, kTutorialClip);
    }
}

void ChallengeGameUI::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    Mgr_Ads::getInstance()->hideBannerAds();
    Mgr_Scene::getInstance()->changeUI(uiflag::Load, uiflag::ChallengeGame, uiflag::Farm);
}

// ---------------------------------------------------------------- touch

bool ChallengeGameUI::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || gameState != game::Playing || !isInGameRect(touch->getLocation())) return false;
    touchOn(touch);
    return true;
}

void ChallengeGameUI::onTouchMoved(engine::Touch*, engine::Event*) {}

void ChallengeGameUI::onTouchEnded(engine::Touch* touch, engine::Event*) { touchOff(touch, true); }

void ChallengeGameUI::onTouchCancelled(engine::Touch* touch, engine::Event*) { touchOff(touch, false); }

void ChallengeGameUI::touchOn(engine::Touch* touch) {
    Card* tile = findTouchCard(touch->getLocation());
    if (!tile || !tile->isActive() || touchMap.count(touch)) return;
    // Retained because the map keeps the bare pointer as its key; touchOff or releaseTouches gives
    // it back.
    touch->retain();
    touchMap.emplace(touch, tile);
}

void ChallengeGameUI::touchOff(engine::Touch* touch, bool tap) {
    auto it = touchMap.find(touch);
    if (it == touchMap.end()) return;
    Card* pressed = it->second;
    touchMap.erase(it);
    // The lookup is repeated on release because the board climbs under a resting finger: the tap
    // counts only if the pressed tile is still the one below it.
    if (tap && findTouchCard(touch->getLocation()) == pressed) dealTouch(pressed);
    touch->release();
}

Card* ChallengeGameUI::findTouchCard(const engine::Vec2& worldPoint) const {
    if (!parentNode) return nullptr;
    auto it = cardMap.find(vec2ToGrid(parentNode->convertToNodeSpace(worldPoint)));
    return it != cardMap.end() ? it->second : nullptr;
}

// Rounds negative values down where a plain cast rounds toward zero: -0.3 gives -1, not 0. Without
// this, points in row -1 would be taken for row 0.
int ChallengeGameUI::correctFloat(float v) {
    const int whole = static_cast<int>(v);
    return v < 0 ? whole - 1 : whole;
}

bool ChallengeGameUI::isInGameRect(const engine::Vec2& worldPoint) const { return gameRect.containsPoint(worldPoint); }

void ChallengeGameUI::dealTouch(Card* tile) {
    if (!tile) return;
    // A second tap on a selected tile puts it back. A tap on another face clears the old selection
    // first, so selectMap holds one face only and comparing with its first tile is enough.
    if (tile->isTouched()) {
        selectOff(tile);
        return;
    }
    while (!selectMap.empty() && !selectMap.begin()->second->isSameCard(tile)) selectOff(selectMap.begin()->second);
    selectOn(tile);
    dealSelectCards();
}

void ChallengeGameUI::selectOn(Card* tile) {
    playSound(Sound::Select);
    const ZGrid3D& cell = tile->getGrid3D();
    tile->doTouch(true, gridToVec2(cell) + engine::Vec2(-6, 8), true);
    // The highlight is itself a card borrowed from the pool, laid on top of the tile; selectOff
    // takes it off again as the topmost one.
    if (Card* marker = createCard(Card::Light, 0)) tile->addOn(marker, true);
    addCardToMap(tile, selectMap);
}

void ChallengeGameUI::selectOff(Card* tile) {
    playSound(Sound::Select);
    const ZGrid3D cell = tile->getGrid3D();
    tile->doTouch(false, gridToVec2(cell), true);
    tile->removeOn(tile->topOn(), true);
    removeCardFromMap(cell, selectMap);
}

void ChallengeGameUI::dealSelectCards() {
    // A tap adds at most one tile, so the selection reaches three before it could pass it.
    if (selectMap.size() != 3) return;
    std::map<ZGrid3D, Card*> chosen;
    // Emptied at once, so the next tap starts a new set. The three stay in cardMap while they die,
    // and onUpdate takes them off when they are Dead.
    chosen.swap(selectMap);
    for (auto& [cell, tile] : chosen) {
        tile->doDying(0.1f, false);
        removeCards.push_back(tile);
    }
}

// ---------------------------------------------------------------- removal

void ChallengeGameUI::removeCardFromStage(Card* tile) {
    // The order matters from here on: the effect needs the tile's parent and position, dealAround
    // needs a fresh topCard and the tile's cell, and only then may the tile go back to the pool.
    removeCardFromMap(tile->getGrid3D(), cardMap);
    const int face = tile->getCardType().index;
    if (targetMap.count(face)) {
        // The tile is gone by the time its effect lands, so the display carries the face in its
        // tag for flyToTarget.
        if (sk::ArmatureDisplay* display = playRemoveEft(tile, "show")) display->setTag(face);
        // No effect to carry the piece: it counts where it was.
        else countTarget(targetMap[face]);
    } else {
        playRemoveEft(tile, "die");
    }
    if (tile == topCard) topCard = findTopCard();
    dealAround(tile);
    returnTile(tile);
}

sk::ArmatureDisplay* ChallengeGameUI::playRemoveEft(Card* tile, const std::string& animation) {
    playSound(Sound::Collect);
    sk::ArmatureDisplay* display = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("StarBomb", "", "", "");
    if (!display) return nullptr;
    // Being in this list keeps the display alive and marks the effect as unfinished for checkState
    // and onUpdate.
    dbAnims.emplace_back(display);
    display->setScale(tile->getScale() - 0.3f);
    if (sk::Animation* anim = display->getAnimation()) anim->play(animation, 1);
    display->setEventDispatcherEnabled(true);
    display->addDBEventListener(sk::EventObject::COMPLETE, [this, display](sk::EventObject* event) {
        animListener(display, event ? event->animationName : "");
    });
    const engine::Vec2 world = tile->getParent() ? tile->getParent()->convertToWorldSpace(tile->getPosition())
                                                 : tile->getPosition();
    // The effect hangs on the panel, not on parentNode, so it does not climb with the tiles.
    display->setPosition(convertToNodeSpace(world));
    addChild(display, kEffectZ);
    return display;
}

void ChallengeGameUI::animListener(sk::ArmatureDisplay* display, const std::string& animation) {
    // Reached twice by a scoring effect: the end of "show" sends it flying, and the end of "die",
    // started on landing, removes it. A tile without a target plays "die" straight away.
    if (animation != "die") {
        flyToTarget(display);
        return;
    }
    auto it = std::find_if(dbAnims.begin(), dbAnims.end(), [display](const auto& d) { return d.get() == display; });
    if (it == dbAnims.end()) return;
    // Erasing drops the list's reference; this one keeps the display alive for the two calls
    // below.
    engine::RefPtr<sk::ArmatureDisplay> keep = *it;
    dbAnims.erase(it);
    display->removeFromParent();
    display->dispose();
}

void ChallengeGameUI::flyToTarget(sk::ArmatureDisplay* display) {
    playSound(Sound::TargetFly);
    engine::Node* counter = findTargetNode(display->getTag());
    if (!counter) return;
    const engine::Vec2 world = counter->getParent() ? counter->getParent()->convertToWorldSpace(counter->getPosition())
                                                    : counter->getPosition();
    // The piece counts when it lands after half a second, not when its tile dies, so a win can
    // still arrive while the board waits in WaitEffects.
    display->runAction(engine::Sequence::create(
        engine::JumpTo::create(0.5f, convertToNodeSpace(world), 500, 1), engine::CallFunc::create([this, display, counter] {
            if (sk::Animation* anim = display->getAnimation()) anim->play("die", 1);
            countTarget(counter);
        })));
}

void ChallengeGameUI::countTarget(engine::Node* counter) {
    zone::TaskInfo* target = counter ? targetAt(challenge, counter->getTag()) : nullptr;
    if (!target) return;
    ++target->amount;
    updateTarget(counter, *target);
    playSound(Sound::TargetHit);
    // More pieces may land after the targets are met; without the state test each of them would
    // open the win panel again.
    if (isComplete() && gameState != game::GotoSuc) {
        playSound(Sound::ChallengeWin);
        setGameState(game::GotoSuc);
    }
}

// Closes the column above a removed tile. With row 2 removed and tiles in rows 3 and 5, the first
// moves to 2 and the second to 3: gap advances only when a tile fills it, so empty cells are
// skipped.
void ChallengeGameUI::dealAround(Card* removed) {
    // A board without an Active tile has nothing above the gap.
    if (!topCard) return;
    const int x = removed->getGrid3D().x;
    int gap = removed->getGrid3D().y;
    const int top = topCard->getGrid3D().y;
    for (int i = removed->getGrid3D().y; i < top; ++i) {
        auto it = cardMap.find(ZGrid3D(x, i + 1, i + 1));
        if (it == cardMap.end()) continue;
        Card* tile = it->second;
        const ZGrid3D from = tile->getGrid3D();
        const ZGrid3D to(x, gap, gap);
        // The old key goes before the cell changes, since the map's key must equal the tile's own
        // cell.
        cardMap.erase(it);
        tile->updateGrid3d(to);
        tile->setLocalZOrder(grid3dToZ(to));
        addCardToMap(tile, cardMap);
        // The selection is keyed by cell too, so a selected tile that falls must be entered again;
        // otherwise selectOff would not find it.
        if (selectMap.erase(from)) addCardToMap(tile, selectMap);
        tile->doMoveDown(gridToVec2(to));
        ++gap;
        // The top tile has itself dropped, and another column may now stand higher.
        if (tile == topCard) topCard = findTopCard();
    }
}

// ---------------------------------------------------------------- lookups

Card* ChallengeGameUI::findTopCard() const {
    // Searches from the map's end, so the result rests on ZGrid3D's ordering. Dying tiles are
    // passed over.
    for (auto it = cardMap.rbegin(); it != cardMap.rend(); ++it)
        if (it->second->isActive()) return it->second;
    return nullptr;
}

Card* ChallengeGameUI::findBottomCard() const {
    for (const auto& [cell, tile] : cardMap)
        if (tile->isActive()) return tile;
    return nullptr;
}

ZGrid3D ChallengeGameUI::findZGrid3D(const ZGrid3D& cell, ZDirection direction) {
    switch (direction) {
    case ZDirection::Left: return ZGrid3D(cell.x - 1, cell.y, cell.z);
    case ZDirection::Right: return ZGrid3D(cell.x + 1, cell.y, cell.z);
    case ZDirection::Up: return ZGrid3D(cell.x, cell.y + 1, cell.z);
    case ZDirection::Down: return ZGrid3D(cell.x, cell.y - 1, cell.z);
    default: return cell;
    }
}

Card* ChallengeGameUI::findCard(const ZGrid3D& cell, ZDirection direction) const {
    auto it = cardMap.find(findZGrid3D(cell, direction));
    return it != cardMap.end() ? it->second : nullptr;
}

engine::Vec2 ChallengeGameUI::gridToVec2(const ZGrid3D& cell) {
    return engine::Vec2(kCellWidth * static_cast<float>(cell.x), kCellHeight * static_cast<float>(cell.y));
}

ZGrid3D ChallengeGameUI::vec2ToGrid(const engine::Vec2& p) {
    // The offsets place each cell around its tile's position: column 2 takes x from 1.43 up to
    // 2.43 cell widths, row 0 takes y from -0.45 up to 0.55 cell heights. Row serves as both y and
    // z, as in createCards.
    const int column = correctFloat(p.x / kCellWidth + 0.57f);
    const int row = correctFloat(p.y / kCellHeight + 0.45f);
    return ZGrid3D(column, row, row);
}

// Lower rows draw over higher ones and each column over the one to its left: cell (2, 3) gets 597,
// (2, 2) gets 598 and (3, 3) gets 797.
int ChallengeGameUI::grid3dToZ(const ZGrid3D& cell) { return 200 * cell.x - cell.y + 200; }

engine::Node* ChallengeGameUI::findTargetNode(int face) const {
    auto it = targetMap.find(face);
    return it != targetMap.end() ? it->second : nullptr;
}
