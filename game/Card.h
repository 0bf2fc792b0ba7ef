#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Root_Node.h"
#include "game/ZGrid3D.h"
#include "game/ZType.h"
#include "platform/base/Geometry.h"
#include "platform/base/RapidJson.h"

namespace engine {
class Label;
class Sprite;
class FiniteTimeAction;
namespace skeletal {
class ArmatureDisplay;
}
} // namespace engine

// A tile of the board, or an overlay lying on one. It knows its cell, its
// face, its tray slot and its state, and how it looks and moves; the board
// files it and drives its states. Pooled: borrow it, init it, return it.
class Card : public Root_Node {
public:
    // Tile kinds; the key names are those of "data/cardInfo.json".
    enum Type : int {
        Normal = 0,
        Ice = 1,
        Back = 2,
        Unknown = 3,
        Box = 4,
        Grass = 5,
        Insect = 6,
        Poker = 7,
        Fork = 8,
        Pizza = 9,
        Color = 10,
        Missile = 11,
        Shadow = 12,
        Stone = 13,
        Hammer = 14,
        Light = 15,
    };
    static constexpr int kTypeCount = 16;

    // Action tags: a new move of a kind replaces the running one.
    static constexpr int kTagCollect = 1000;
    static constexpr int kTagMask = 1001;
    static constexpr int kTagBoardScale = 1002;
    static constexpr int kTagMoveDown = 1003;
    static constexpr int kTagReplace = 1004;
    static constexpr int kTagPress = 1005;
    static constexpr int kTagFlip = 1006;
    static constexpr int kTagFly = 1007;
    // The hit-point label's tag and local z.
    static constexpr int kHpTag = 10;

    // The key of a kind ("normal", "ice" ...); "" outside 0 to 15.
    static const char* typeKey(int type);
    // `pattern` with its first integer conversion (%d or %i, with flags,
    // width and precision) replaced by `value`, "%%" by "%", and everything
    // else, other conversions included, kept as written: the pattern comes
    // from data and is never handed to printf.
    static std::string formatNumber(const std::string& pattern, int value);

    Card();
    ~Card() override;

    bool init() override;
    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;
    void returnToPool() override;

    virtual const ZGrid3D& getGrid3D() const { return grid3D; }
    virtual void setGrid3D(const ZGrid3D& cell) { grid3D = cell; }
    virtual const ZType& getCardType() const { return cardType; }
    virtual void setCardType(const ZType& face) { cardType = face; }
    virtual int getPlaceIndex() const { return placeIndex; }
    virtual void setPlaceIndex(int slot) { placeIndex = slot; }
    virtual int getTouchAmount() const { return touchAmount; }
    virtual void setTouchAmount(int n) { touchAmount = n; }
    virtual bool getCheckMark() const { return checkMark; }
    virtual void setCheckMark(bool on) { checkMark = on; }
    virtual bool getOpened() const { return opened; }
    virtual void setOpened(bool on) { opened = on; }
    virtual Card* getRelyOn() const { return relyOn; }
    virtual void setRelyOn(Card* tile) { relyOn = tile; }
    virtual bool getLocked() const { return locked; }
    virtual void setLocked(bool on) { locked = on; }
    virtual bool getChange() const { return change; }
    virtual void setChange(bool on) { change = on; }
    virtual int getHp() const { return hp; }
    virtual void setHp(int n) { hp = n; }
    virtual int getRealHp() const { return realHp; }
    virtual void setRealHp(int n) { realHp = n; }

    // --- building and look
    // A kind's entry as the tiles read it. A build places hundreds of tiles
    // of a few kinds, so it reads each entry once and names each face once.
    struct Look {
        static Look read(int type, const rapidjson::Value& entry);
        enum Kind { Other, Frame, Skeleton, Prefab };
        int type = Normal;
        Kind kind = Other;
        std::vector<ZGrid3D> grids;
        float scale = 0;
        engine::Vec2 offset;
        std::optional<std::string> file;
        std::optional<std::string> format;
        int formatBase = 0;
        std::optional<std::string> formatHp;
        bool hasHp = false;
        int hpAmount = 0;
        std::string hpFont;
        engine::Vec2 hpOffset;
        float hpScale = 0;
        // The frame picture of a face; `hitPoints` counts only for a kind
        // numbered by hit points.
        std::string frameName(int index, int hitPoints);

    private:
        std::map<int, std::string> names;
    };

    // Sets the face, reads the kind's entry and builds the look; `full` adds
    // the hit-point label and the dark mask and plays "idle". The cells and
    // the label are replaced, never added to, so a redraw keeps one of each.
    Card* init(int type, int index, bool full);
    Card* init(Look& look, int index, bool full);
    static const rapidjson::Value& cardInfo(int type);
    const rapidjson::Value& getCardInfo() const;
    void initHp(const Look& look);
    void initMask();
    void playAnim(const char* name);
    // Redraws the tile for another face (the theme changed).
    void doChange(const ZType& face, bool full);
    void updateGrid3d(const ZGrid3D& cell) { grid3D = cell; }
    const std::vector<ZGrid3D>& getGrids() const { return grids; }
    const std::vector<Card*>& getOns() const { return ons; }
    const std::string& getFile() const { return file; }
    engine::Sprite* getSprite() const { return sprite; }
    engine::Sprite* getMask() const { return mask; }
    engine::Label* getHpLabel() const { return hpLabel; }
    engine::skeletal::ArmatureDisplay* getArmature() const { return armature; }

    // Where the tile is, in the space of another node (a piece's parent).
    engine::Vec2 positionIn(const engine::Node* space) const;

    // --- questions
    bool isActive() const { return getState() == Active; }
    bool isInactive() const { return getState() == Inactive; }
    bool isTouched() const { return touchAmount > 0; }
    bool canTouched(bool force) const;
    bool canEliminate() const { return getState() == Arrive || getState() == Take; }
    bool canUndo() const;
    bool needReplace(int slot) const;
    bool isType(Type type) const { return cardType.type == type; }
    bool isSameType(const Card* other) const { return other && other->cardType.type == cardType.type; }
    bool isSameCard(const Card* other) const { return other && other->cardType == cardType; }
    int differPoint(const Card* other) const { return other ? other->cardType.index - cardType.index : 0; }
    Card* topOn() const;
    Card* visibleOn() const;
    Card* isOn(Type type) const;
    Card* isBackOrUnknowOn() const;
    Card* isIceOrInsectOn() const;

    // --- moves and states
    void doActive();
    void doInactive();
    void showMask();
    void hideMask(bool animated);
    // Counts the press; moves to `target` when the count starts or ends,
    // unless `target` is (0, 0), which only counts (the level board's calls).
    void doTouch(bool press, const engine::Vec2& target);
    // The same with the move said outright, for boards whose cell (0, 0)
    // lies at (0, 0).
    void doTouch(bool press, const engine::Vec2& target, bool animate);
    void doCollect(int slot, const engine::Vec2& point, bool emphasise);
    void doReplace(int slot, const engine::Vec2& point);
    void doReturn(const engine::Vec2& worldPoint, engine::FiniteTimeAction* done);
    void doDying(float delay, bool stopActions);
    void doDieFade(float fadeTime, float delay);
    void doTip();
    void doMoveDown(const engine::Vec2& point);
    void doFly(Card* target);
    void doFlip(bool open, Card* overlay);
    void doOpen();
    void doClose();
    void delayOpen(float delay);

    // --- overlays
    void addOn(Card* overlay, bool show);
    void removeOn(Card* overlay, bool toPool);
    void delayRemoveOn(Card* overlay, float delay);

    // --- hit points
    bool lossHp(int n);
    bool lossRealHp(int n);

private:
    void setFrameLook(Look& look);
    void disposeArmature();
    void renumberOns();

    // Set while going back to the pool.
    bool returning = false;
    ZGrid3D grid3D = ZGrid3D::INVALID;
    ZType cardType = ZType::NONE;
    int placeIndex = -1;
    int touchAmount = 0;
    bool checkMark = false;
    bool opened = true;
    Card* relyOn = nullptr;
    bool locked = false;
    bool change = false;
    int hp = 0;
    int realHp = 0;
    std::vector<ZGrid3D> grids;
    std::vector<Card*> ons;
    // Children of the tile; the sprite and the mask are made once and reused.
    engine::Sprite* sprite = nullptr;
    engine::Sprite* mask = nullptr;
    std::string file;
    engine::Label* hpLabel = nullptr;
    engine::skeletal::ArmatureDisplay* armature = nullptr;
    engine::Node* prefab = nullptr;
};
