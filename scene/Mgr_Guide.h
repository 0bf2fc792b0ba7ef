#pragma once

#include <functional>

#include "platform/base/RapidJson.h"
#include "platform/base/Ref.h"
#include "storage/ItemID.h"

namespace engine {
class Node;
class Touch;
} // namespace engine
namespace zone {
struct Guide;
}
class UI_Guide;

// The step-by-step guide: runs one guide of the save data at a time on its
// overlay panel, with the steps of "data/guide.json". Nothing in the game
// starts a guide.
class Mgr_Guide {
public:
    static Mgr_Guide* getInstance();
    Mgr_Guide(const Mgr_Guide&) = delete;
    Mgr_Guide& operator=(const Mgr_Guide&) = delete;
    virtual ~Mgr_Guide() = default;

    virtual int getState() const { return state; }
    virtual void setState(int s) { state = s; }
    virtual zone::Guide* getGuide() const { return guide; }
    virtual void setGuide(zone::Guide* g) { guide = g; }
    virtual engine::Node* getOperaNode() const { return operaNode; }
    virtual void setOperaNode(engine::Node* node) { operaNode = node; }

    // The guide at `index` of the save data, started when it is ready at
    // `level` (or at any level with -1); true when it started.
    bool checkGuide(int level, int index);
    void startGuide(zone::Guide* g);
    void onStep(std::function<void()> callback);
    void finishGuide();
    // As finishGuide, leaving the guide unfinished.
    void reset();

    // True when the touch may go on to the game.
    bool onTBegan(engine::Touch* touch);
    void onTMoved(engine::Touch*) {}
    void onTEnded(engine::Touch*) {}
    void onInit() {}
    void onPause() {}
    void onResume() {}

    bool isGuiding(int id) const;
    bool isCanTouch(int id) const;
    bool clickGuide(int id, int step) const;
    bool isPropGuide(ItemID, int) const { return false; }
    bool clickPropGuide(ItemID, int) const { return false; }
    int getPropGuideID() const { return -1; }

    UI_Guide* getPanel() const { return panel.get(); }
    const rapidjson::Document& getDocument() const { return document; }
    // Back to a fresh start: no guide, no panel, the document unread.
    void onClear();

private:
    Mgr_Guide() = default;
    static Mgr_Guide* _gInstance;

    rapidjson::Document document;
    bool documentLoaded = false;
    int state = 0;
    engine::RefPtr<UI_Guide> panel;
    zone::Guide* guide = nullptr;
    engine::Node* operaNode = nullptr;
};
