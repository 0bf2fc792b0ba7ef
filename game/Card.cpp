/*
 * Builds the look of one tile from its table entry, keeps the overlays lying on it and runs its
 * moves. An entry is read into a Look, and init() turns that into a sprite, a skeleton or a
 * prefab. The moves set the state and finish in callbacks that set the next one, such as Collect
 * to Arrive or Dying to Dead. Overlays are tiles too: ons lists them from bottom to top, and each
 * points back through relyOn. Tiles are pooled, so onClear() has to undo whatever the other
 * methods leave behind.
 */
#include "game/Card.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/scene/actions/Actions.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Label.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/scene/Sprite.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"

using engine::Vec2;

namespace {

// Indexed by the tile type, so the order must follow the values of Type; a key is also the name
// under which the type's entry is looked up.
const char* const kTypeKeys[Card::kTypeCount] = {
    "normal", "ice",   "back",  "unknown", "box",    "grass",  "insect", "poker",
    "fork",   "pizza", "color", "missile", "shadow", "stone",  "hammer", "light",
};

constexpr float kDefaultLookScale = 0.8f;
// A tile's cells lie next to its anchor; the board adds them to its anchor
// coordinates, so the table's offsets are held well inside the int range.
constexpr int kMaxCellOffset = 1000;
// Out of 255, so a covered tile is dimmed by a mask at about 59 percent.
constexpr unsigned char kMaskOpacity = 150;

// A plain comparison, since std::isdigit is undefined for a negative char, which non-ASCII text
// can contain.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

const char* Card::typeKey(int type) { return type >= 0 && type < kTypeCount ? kTypeKeys[type] : ""; }

// Replaces the first integer placeholder and copies the rest. With 7, "a_%02d.png" gives
// "a_07.png" and "%d/%d" gives "7/%d"; a placeholder of another kind, such as "%s", stays as text.
// The pattern itself never reaches snprintf.
std::string Card::formatNumber(const std::string& pattern, int value) {
    std::string out;
    bool done = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision](d|i); widths are kept small so the
        // text stays bounded whatever the data says.
        std::size_t j = i + 1;
        std::string flags;
        while (j < pattern.size() && std::string_view("-+ 0#").find(pattern[j]) != std::string_view::npos) {
            // '#' is accepted but dropped, because C leaves its use with an integer conversion
            // undefined.
            if (pattern[j] != '#') flags += pattern[j];
            ++j;
        }
        // Leading zeros were already taken as flags, so "%02d" has the flag 0 and the width 2.
        std::string width;
        while (j < pattern.size() && isDigit(pattern[j])) width += pattern[j++];
        std::string precision;
        bool hasPrecision = false;
        if (j < pattern.size() && pattern[j] == '.') {
            hasPrecision = true;
            ++j;
            while (j < pattern.size() && isDigit(pattern[j])) precision += pattern[j++];
        }
        const bool conversion = j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 'i');
        if (done || !conversion || width.size() > 2 || precision.size() > 2) {
            // Only the '%' is copied here; the characters after it go through the loop as ordinary
            // text, so "%100d" comes out unchanged.
            out += c;
            ++i;
            continue;
        }
        // Put together from checked parts only, so it holds exactly one conversion, matching the
        // one int passed.
        std::string format = "%" + flags + width + (hasPrecision ? "." + precision : std::string()) + "d";
        char buffer[128];
        const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
        // snprintf returns the length it wanted, not what it wrote, so the count is capped at the
        // buffer. Two-digit widths and precisions need at most 100 characters with the sign.
        if (n > 0) out.append(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
        done = true;
        i = j + 1;
    }
    return out;
}

Card::Card() { onClear(true); }

// The overlays may outlive this tile; their back pointers are cleared so that none is left
// pointing at freed memory.
Card::~Card() {
    for (Card* on : ons) on->setRelyOn(nullptr);
}

bool Card::init() { return Node::init(); }

Root_Object::TypeKey Card::getClassTypeIndex() const { return typeKeyOf<Card>(); }

void Card::returnToPool() {
    // Kept alive to the end: a full pool destroys what it cannot keep.
    engine::RefGuard keep(this);
    // Tells onClear() that the tile is on its way out. It is written again after the base call,
    // which is why the tile has to be kept alive until then.
    returning = true;
    Root_Node::returnToPool();
    returning = false;
}

// Serves both the constructor, where the pointers hold nothing yet, and reuse. On reuse the sprite
// and the mask are kept and hidden for the next tile, while the skeleton, the prefab and the label
// are removed, as they depend on the tile's type.
void Card::onClear(bool construct) {
    Root_Node::onClear(construct);
    if (construct) {
        sprite = nullptr;
        mask = nullptr;
        hpLabel = nullptr;
        armature = nullptr;
        prefab = nullptr;
    } else {
        stopAllActions();
        setCascadeOpacityEnabled(true);
        setOpacity(0);
        // Off the scene on the way to the pool, a fade would never step:
        // borrowing stops it and starts its own.
        if (!returning) runAction(engine::FadeTo::create(0.01f, 255));
        disposeArmature();
    }
    grid3D = ZGrid3D::INVALID;
    cardType = ZType::NONE;
    placeIndex = -1;
    touchAmount = 0;
    checkMark = false;
    opened = true;
    relyOn = nullptr;
    locked = false;
    change = false;
    hp = 0;
    realHp = 0;
    grids.clear();
    file.clear();
    setScale(1.0f);
    if (mask) {
        mask->stopAllActions();
        mask->setOpacity(0);
        mask->setVisible(false);
    }
    if (sprite) sprite->setVisible(false);
    if (prefab) {
        prefab->removeFromParent();
        prefab = nullptr;
    }
    if (hpLabel) {
        hpLabel->removeFromParent();
        hpLabel = nullptr;
    }
    setPosition(Vec2::ZERO);
    setVisible(true);
    // Taken out first: a returned overlay must not be met again.
    std::vector<Card*> overlays;
    overlays.swap(ons);
    for (Card* on : overlays) {
        // The link is cut before the overlay goes back, so it doesn't reach the pool still
        // pointing at this tile.
        on->setRelyOn(nullptr);
        on->returnToPool();
    }
}

const rapidjson::Value& Card::cardInfo(int type) {
    if (LocalData* data = LocalData::getInstance()) return data->getCardInfo(typeKey(type));
    return LocalData::nullValue();
}

const rapidjson::Value& Card::getCardInfo() const { return cardInfo(cardType.type); }

// Copies what drawing needs out of the entry, so one Look can serve many tiles without searching
// the table again. Missing values get defaults, and an unrecognised "type" leaves the kind a new
// Look starts with.
Card::Look Card::Look::read(int type, const rapidjson::Value& entry) {
    Look look;
    look.type = type;
    if (const rapidjson::Value* cells = JsonTool::findMember(entry, "grid"); cells && cells->IsArray()) {
        for (const rapidjson::Value& cell : cells->GetArray())
            look.grids.emplace_back(std::clamp(JsonTool::GetInt(cell, "x", 0), -kMaxCellOffset, kMaxCellOffset),
                                    std::clamp(JsonTool::GetInt(cell, "y", 0), -kMaxCellOffset, kMaxCellOffset),
                                    std::clamp(JsonTool::GetInt(cell, "z", 0), -kMaxCellOffset, kMaxCellOffset));
    }
    if (const rapidjson::Value* info = JsonTool::findMember(entry, "hp"); info && info->IsObject()) {
        look.hasHp = true;
        look.hpAmount = JsonTool::GetInt(*info, "amount", 0);
        look.hpFont = JsonTool::GetString(*info, "file", "");
        look.hpOffset = Vec2(JsonTool::GetFloat(*info, "offset_x", 0), JsonTool::GetFloat(*info, "offset_y", 0));
        look.hpScale = JsonTool::GetFloat(*info, "scale", 0);
    }
    look.scale = JsonTool::GetFloat(entry, "scale", kDefaultLookScale);
    look.offset = Vec2(JsonTool::GetFloat(entry, "offset_x", 0), JsonTool::GetFloat(entry, "offset_y", 0));
    const std::string kind = JsonTool::GetString(entry, "type", "");
    if (kind == "frame") look.kind = Frame;
    else if (kind == "skeleton") look.kind = Skeleton;
    else if (kind == "prefab") look.kind = Prefab;
    // Keeps a missing key apart from an empty string: frameName() picks its source by which of
    // these are present.
    auto text = [&entry](const char* key) -> std::optional<std::string> {
        const rapidjson::Value* v = JsonTool::findMember(entry, key);
        if (v && v->IsString()) return std::string(v->GetString());
        return std::nullopt;
    };
    look.file = text("file");
    look.format = text("format");
    look.formatHp = text("format_hp");
    // The sheets number their pictures from "format_base" (0 unless given).
    look.formatBase = JsonTool::GetInt(entry, "format_base", 0);
    return look;
}

// "format" wins over "file", and "file" over "format_hp". With a base of 1, index 3 and
// "a_%02d.png" give "a_04.png". Names made from "format" are remembered by number, so the format
// must not change once the Look is in use; those made from hit points are built anew on each call.
std::string Card::Look::frameName(int index, int hitPoints) {
    if (format) {
        const int number = index + formatBase;
        auto it = names.find(number);
        if (it == names.end()) it = names.emplace(number, formatNumber(*format, number)).first;
        return it->second;
    }
    if (file) return *file;
    if (formatHp) return formatNumber(*formatHp, hitPoints);
    return {};
}

// Reads the entry afresh for this one tile. A caller drawing many tiles of a type can hold on to a
// Look and use the other overload, which also keeps the remembered names.
Card* Card::init(int type, int index, bool full) {
    Look look = Look::read(type, cardInfo(type));
    return init(look, index, full);
}

// With full false only the cells and the look are renewed; hit points, mask and idle animation
// stay as they are.
Card* Card::init(Look& look, int index, bool full) {
    cardType = ZType(look.type, index);
    grids = look.grids;
    // Comes before the drawing, since a "format_hp" picture is chosen by realHp, which is set
    // here.
    if (full) initHp(look);

    if (look.kind != Look::Frame && sprite) sprite->setVisible(false);
    if (look.kind == Look::Skeleton) {
        // Without a "file" in the entry the tile keeps the name from its last look; onClear()
        // empties it.
        if (look.file) file = *look.file;
        if (!file.empty()) {
            disposeArmature();
            armature = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay(file, "", "", "");
            if (armature) {
                armature->setEventDispatcherEnabled(true);
                armature->addDBEventListener(engine::skeletal::EventObject::COMPLETE, [](engine::skeletal::EventObject*) {});
                armature->setPosition(look.offset);
                armature->setScale(look.scale);
                addChild(armature, 0);
            }
        }
    } else if (look.kind == Look::Prefab) {
        if (look.file) file = *look.file;
        if (!file.empty()) {
            if (prefab) prefab->removeFromParent();
            prefab = UITool::loadCsb(file);
            if (prefab) {
                prefab->setPosition(look.offset);
                prefab->setScale(look.scale);
                addChild(prefab, 0);
            }
        }
    } else if (look.kind == Look::Frame) {
        setFrameLook(look);
    }

    if (full) {
        initMask();
        playAnim("idle");
    }
    return this;
}

void Card::setFrameLook(Look& look) {
    const std::string name = look.frameName(cardType.index, realHp);
    // The sprite is made once and then reused, also by later tiles drawn from the pool, so its
    // visibility, place and scale are set again every time.
    if (!sprite) {
        sprite = engine::Sprite::create();
        if (!sprite) return;
        addChild(sprite, 0);
    }
    sprite->setVisible(true);
    sprite->setPosition(look.offset);
    sprite->setScale(look.scale);
    sprite->setLocalZOrder(0);
    sprite->setSpriteFrame(name);
}

void Card::initHp(const Look& look) {
    // One label at most: a redraw replaces it.
    if (hpLabel) {
        hpLabel->removeFromParent();
        hpLabel = nullptr;
    }
    if (!look.hasHp) return;
    // Both counts start equal and then fall separately: lossHp() lowers the one on the label,
    // lossRealHp() the one that picks the picture.
    hp = realHp = look.hpAmount;
    if (look.hpFont.empty()) return;
    hpLabel = engine::Label::createWithBMFont(look.hpFont, std::to_string(hp));
    if (!hpLabel) return;
    hpLabel->setPosition(look.hpOffset);
    hpLabel->setScale(look.hpScale);
    addChild(hpLabel, kHpTag, kHpTag);
}

void Card::initMask() {
    // Pooled tiles keep their mask. It starts clear and hidden, which is the state hideMask()
    // recognises as needing no work.
    if (mask) return;
    mask = engine::Sprite::createWithSpriteFrameName("CardMask.png");
    if (!mask) return;
    mask->setOpacity(0);
    mask->setScale(0.85f);
    mask->setPosition(Vec2::ZERO);
    addChild(mask, 11);
    mask->setVisible(false);
}

// The name is a key in the tile's table entry, not yet the clip: the entry may give another clip
// name, a time scale and a loop count. A type without that key plays nothing, so callers may ask
// for "die" or "open" on any tile. cardType must be set first, as it selects the entry.
void Card::playAnim(const char* name) {
    if (!armature || !name) return;
    const rapidjson::Value* clip = JsonTool::findMember(getCardInfo(), name);
    if (!clip) return;
    engine::skeletal::Animation* animation = armature->getAnimation();
    if (!animation) return;
    animation->timeScale = JsonTool::GetFloat(*clip, "time_scale", 1.0f);
    animation->fadeIn(JsonTool::GetString(*clip, "name", name), 0.02f, JsonTool::GetInt(*clip, "loop", -1), 0, "");
}

void Card::doChange(const ZType& face, bool full) {
    init(face.type, face.index, full);
    change = false;
}

void Card::disposeArmature() {
    if (!armature) return;
    // The parent may hold the last reference: disposed before it lets go.
    armature->dispose();
    armature->removeFromParent();
    armature = nullptr;
}

// Gives the tile's position in the space of another node. The detour through world space is
// skipped when both share that space, or when there is no space or parent to convert with.
engine::Vec2 Card::positionIn(const engine::Node* space) const {
    if (!space || !getParent() || space == getParent()) return getPosition();
    return space->convertToNodeSpace(getParent()->convertToWorldSpace(getPosition()));
}

// force lets a covered or blocked tile be picked, but not one that is changing or locked.
bool Card::canTouched(bool force) const {
    if (change || locked) return false;
    if (const Card* top = visibleOn()) {
        switch (top->cardType.type) {
        case Ice:
        case Grass:
        case Insect:
        case Box:
            // A blocking overlay decides alone, without a look at the state; other overlays fall
            // through to the state check below.
            return force;
        default:
            break;
        }
    } else if (isType(Pizza)) {
        // A Pizza with no visible overlay refuses even a forced touch.
        return false;
    }
    if (getState() == Active) return true;
    if (getState() == Inactive) return force;
    return false;
}

bool Card::canUndo() const {
    const State s = getState();
    return s != Idle && s != Dying && s != Dead;
}

bool Card::needReplace(int slot) const { return canUndo() && placeIndex != slot; }

Card* Card::topOn() const { return ons.empty() ? nullptr : ons.back(); }

// The topmost overlay that still counts: an opened Box is passed over, so what lies beneath it
// decides. topOn() makes no such exception.
Card* Card::visibleOn() const {
    for (auto it = ons.rbegin(); it != ons.rend(); ++it)
        if (!((*it)->isType(Box) && (*it)->opened)) return *it;
    return nullptr;
}

Card* Card::isOn(Type type) const {
    for (Card* on : ons)
        if (on->isType(type)) return on;
    return nullptr;
}

Card* Card::isBackOrUnknowOn() const {
    for (Card* on : ons)
        if (on->isType(Back) || on->isType(Unknown)) return on;
    return nullptr;
}

// Grass counts here as well, though the name leaves it out. The search runs from the bottom, so
// the lowest match is returned.
Card* Card::isIceOrInsectOn() const {
    for (Card* on : ons)
        if (on->isType(Ice) || on->isType(Grass) || on->isType(Insect)) return on;
    return nullptr;
}

void Card::doActive() {
    setState(Active);
    if (!isType(Pizza)) hideMask(true);
}

void Card::doInactive() {
    setState(Inactive);
    if (!isType(Pizza)) showMask();
}

void Card::showMask() {
    if (!mask) return;
    // Stops a running hide as well; otherwise its last step would make the mask invisible again
    // after this fade has begun.
    mask->stopActionByTag(kTagMask);
    mask->setVisible(true);
    engine::Action* fade = engine::FadeTo::create(0.2f, kMaskOpacity);
    fade->setTag(kTagMask);
    mask->runAction(fade);
}

void Card::hideMask(bool animated) {
    if (!mask) return;
    // Already hidden and clear with no fade of its own running: a new fade
    // would change nothing on any frame (a tile taken while uncovered).
    if (!mask->isVisible() && mask->getOpacity() == 0 && !mask->getActionByTag(kTagMask)) return;
    mask->stopActionByTag(kTagMask);
    if (!animated) {
        mask->setOpacity(0);
        mask->setVisible(false);
        return;
    }
    // Hidden once clear, so the mask of an uncovered tile isn't drawn at zero opacity.
    engine::Action* fade = engine::Sequence::create(engine::FadeTo::create(0.15f, 0), engine::Hide::create());
    fade->setTag(kTagMask);
    mask->runAction(fade);
}

// A zero target stands for "don't move". To animate to the origin itself, call the other overload
// with animate set.
void Card::doTouch(bool press, const Vec2& target) { doTouch(press, target, target != Vec2::ZERO); }

void Card::doTouch(bool press, const Vec2& target, bool animate) {
    bool moved = false;
    if (press) {
        // A second press while the tile is held is ignored, so a single release is enough to end
        // it. The count is updated even when nothing is animated.
        if (touchAmount > 0) return;
        ++touchAmount;
        moved = true;
    } else {
        --touchAmount;
        moved = touchAmount <= 0;
    }
    if (!moved || !animate) return;
    stopActionByTag(kTagPress);
    engine::Action* move = engine::Spawn::create(engine::MoveTo::create(0.1f, target), engine::ScaleTo::create(0.1f, 1.0f));
    move->setTag(kTagPress);
    runAction(move);
}

void Card::doCollect(int slot, const Vec2& point, bool emphasise) {
    // A repeated call for the same slot must not restart the flight.
    if (placeIndex == slot) return;
    placeIndex = slot;
    setLocalZOrder(slot);
    // The press move also drives position and scale, so it would pull against the flight if left
    // running.
    stopActionByTag(kTagPress);
    stopActionByTag(kTagCollect);
    setState(Collect);
    engine::FiniteTimeAction* move =
        engine::Spawn::create(engine::MoveTo::create(0.2f, point), engine::ScaleTo::create(0.2f, 0.8f));
    engine::FiniteTimeAction* land = engine::CallFunc::create([this] { setState(Arrive); });
    // With emphasis the tile swells to 1.2 before it leaves, so Arrive comes after 0.4 s instead
    // of 0.2 s.
    engine::Action* flight = emphasise ? engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), move, land)
                                       : engine::Sequence::create(move, land);
    flight->setTag(kTagCollect);
    runAction(flight);
}

void Card::doReplace(int slot, const Vec2& point) {
    // A tile still in flight is sent to the new slot by a fresh collect, which ends in Arrive as
    // usual. One that has landed only slides over, and its state doesn't change.
    if (getState() == Collect) {
        doCollect(slot, point, false);
        return;
    }
    if (placeIndex == slot) return;
    placeIndex = slot;
    setLocalZOrder(slot);
    stopActionByTag(kTagReplace);
    engine::Action* shift = engine::MoveTo::create(0.2f, point);
    shift->setTag(kTagReplace);
    runAction(shift);
}

void Card::doReturn(const Vec2& worldPoint, engine::FiniteTimeAction* done) {
    // Marks the tile as being in no slot, so that it can be collected into the same slot again
    // later.
    placeIndex = -1;
    stopActionByTag(kTagPress);
    stopActionByTag(kTagCollect);
    // The state stays Return when the move ends; what follows is up to the action passed as done.
    setState(Return);
    const Vec2 target = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.2f, target), engine::ScaleTo::create(0.2f, 1.0f)), done));
}

void Card::doDying(float delay, bool stopActions) {
    if (hpLabel) hpLabel->setVisible(false);
    // Must come before the sequence below is started, or it would stop that too and the tile would
    // never become Dead.
    if (stopActions) stopAllActions();
    playAnim("die");
    setState(Dying);
    // Dead follows the delay, not the end of the clip, so the delay has to be long enough for
    // "die" to be seen.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { setState(Dead); })));
}

// Waits first and fades afterwards, although the fade time is the first argument: (0.3, 0.5)
// reaches Dead after 0.8 s.
void Card::doDieFade(float fadeTime, float delay) {
    setCascadeOpacityEnabled(true);
    setOpacity(255);
    setState(Dying);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(fadeTime, 0),
                                       engine::CallFunc::create([this] { setState(Dead); })));
}

// Two pulses of 0.4 s each, relative to the present size: a tile at 0.8 swells to 0.96 and comes
// back. Sharing the press tag lets a press or a collect cut the hint short.
void Card::doTip() {
    stopActionByTag(kTagPress);
    const float s = getScale();
    engine::Action* pulse = engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f * s), engine::ScaleTo::create(0.2f, s),
                                                     engine::ScaleTo::create(0.2f, 1.2f * s), engine::ScaleTo::create(0.2f, s));
    pulse->setTag(kTagPress);
    runAction(pulse);
}

void Card::doMoveDown(const Vec2& point) {
    stopActionByTag(kTagMoveDown);
    engine::Action* move = engine::EaseBackInOut::create(engine::MoveTo::create(0.4f, point));
    move->setTag(kTagMoveDown);
    runAction(move);
}

void Card::doFly(Card* target) {
    if (!target) return;
    stopActionByTag(kTagFly);
    if (hpLabel) hpLabel->setVisible(false);
    setState(Fly);
    playAnim("fly");
    // The target's position belongs to its own parent's space and is brought into this tile's. It
    // is read once, so a target that moves during the flight isn't followed.
    Vec2 to = target->getPosition();
    if (target->getParent() && getParent())
        to = getParent()->convertToNodeSpace(target->getParent()->convertToWorldSpace(to));
    // Keeps the target alive until the landing step, which uses it.
    engine::RefPtr<Card> onto(target);
    // The jump takes 0.3 s but the two scalings take 0.4 s, so the landing step runs 0.1 s after
    // the tile has reached the target.
    engine::Action* fly = engine::Sequence::create(
        engine::Spawn::create(engine::JumpTo::create(0.3f, to, 100, 1),
                              engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1.0f))),
        engine::CallFunc::create([this, onto] {
            playAnim("idle");
            if (hpLabel) hpLabel->setVisible(true);
            // Changes only the scene parent; the entry in the target's ons and the back pointer
            // are the work of addOn().
            UITool::changeParent(this, onto.get(), static_cast<int>(onto->getOns().size()) + 1);
            setState(Active);
        }));
    fly->setTag(kTagFly);
    runAction(fly);
}

void Card::doFlip(bool open, Card* overlay) {
    // Without an overlay given, the one on show is flipped; a tile with none doesn't turn at all.
    Card* on = overlay ? overlay : visibleOn();
    if (!on) return;
    on->setOpened(open);
    engine::RefPtr<Card> flipped(on);
    stopActionByTag(kTagFlip);
    // The overlay is switched at 0.15 s, when the tile stands edge-on at 90 degrees, so the swap
    // isn't seen. The second half turns it on from the other side.
    engine::Action* flip = engine::Sequence::create(engine::OrbitCamera::create(0.15f, 1, 0, 0, -90, 0, 0),
                                                    engine::CallFunc::create([flipped, open] { flipped->setVisible(!open); }),
                                                    engine::OrbitCamera::create(0.15f, 1, 0, 90, -90, 0, 0));
    flip->setTag(kTagFlip);
    runAction(flip);
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::CardFlip, 0.5f);
}

void Card::doOpen() {
    playAnim("open");
    // Set at once, not when the clip ends: from now on visibleOn() passes over an opened Box.
    opened = true;
}

void Card::doClose() {
    playAnim("close");
    opened = false;
}

void Card::delayOpen(float delay) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] { doOpen(); })));
}

void Card::addOn(Card* overlay, bool show) {
    if (!overlay || overlay == this) return;
    // The z-order is the overlay's place in ons counted from 1, so the first one lies just above
    // the picture at 0.
    const int z = static_cast<int>(ons.size()) + 1;
    ons.push_back(overlay);
    overlay->setRelyOn(this);
    // With show false only the links are made; the overlay keeps its state and its present parent.
    if (!show) return;
    overlay->setState(Active);
    if (overlay->getParent() == this) {
        reorderChild(overlay, z);
        return;
    }
    // The old parent may hold the last reference, and removal would destroy the overlay before it
    // is added here.
    engine::RefGuard keep(overlay);
    if (overlay->getParent()) overlay->removeFromParent();
    addChild(overlay, z);
}

// Null means the top overlay, and one that isn't listed here is ignored. With toPool false the
// overlay is only unlinked and stays where it is in the scene.
void Card::removeOn(Card* overlay, bool toPool) {
    if (ons.empty()) return;
    Card* on = overlay ? overlay : ons.back();
    auto it = std::find(ons.begin(), ons.end(), on);
    if (it == ons.end()) return;
    // Unlinked on both sides before it goes to the pool, after which it isn't touched again.
    ons.erase(it);
    on->setRelyOn(nullptr);
    if (toPool) on->returnToPool();
    renumberOns();
}

// Closes the gap after a removal: of overlays at 1, 2 and 3, losing the first leaves 1 and 2. An
// overlay with another parent uses up its number without being reordered.
void Card::renumberOns() {
    int z = 1;
    for (Card* on : ons)
        if (on->getParent() == this) reorderChild(on, z++);
        else ++z;
}

void Card::delayRemoveOn(Card* overlay, float delay) {
    if (!overlay) return;
    // The delay is the fade time here, so the overlay turns clear just as the timer on this tile
    // takes it off. The held reference keeps it valid until then.
    overlay->doDieFade(delay, 0);
    engine::RefPtr<Card> on(overlay);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this, on] { removeOn(on.get(), true); })));
}

// True while points remain: from 3, losing 1 shows "2" and returns true; from 1 it gives 0, hides
// the label and returns false.
bool Card::lossHp(int n) {
    hp -= n;
    if (hp <= 0) {
        hp = 0;
        if (hpLabel) hpLabel->setVisible(false);
        return false;
    }
    if (hpLabel) hpLabel->setString(std::to_string(hp));
    return true;
}

bool Card::lossRealHp(int n) {
    // Held at 0 or above, and the label isn't touched. A "format_hp" picture changes only when the
    // look is next drawn.
    realHp = std::max(0, realHp - n);
    return realHp > 0;
}
