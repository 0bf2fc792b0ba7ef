#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ZType.h"
#include "platform/base/Geometry.h"
#include "storage/ItemID.h"
#include "storage/StorageEvents.h"

class Model;
class UI_Base;

namespace engine {
class DesktopHost;
class Node;
} // namespace engine

// A hostile player for soak runs: from a seed it taps and drags over the
// screen (mostly on the top panel's buttons and on uncovered tiles, so it
// reaches every panel), presses the back key, leaves for the background
// and comes back, changes the host's video answer and moves the wall clock
// across days. Before each of its frames it checks what must always hold;
// the first broken rule is kept with its frame, and the run stops there.
// Everything it does comes from the seed, so a seed replays exactly.
class Monkey {
public:
    explicit Monkey(std::uint32_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // One frame, from the host's frame hook: the checks, then maybe an action.
    void onFrame(engine::DesktopHost& host, float dt);

    bool hasFailed() const { return !failure.empty(); }
    // "frame F: what broke"; empty while every rule holds.
    const std::string& getFailure() const { return failure; }
    int getFailFrame() const { return failFrame; }
    int getActions() const { return actions; }
    // Panel flags seen on top of the stack so far.
    const std::set<int>& getPanelsSeen() const { return panelsSeen; }
    // One line: seed, frames, actions, panels seen and "ok" or the failure.
    std::string summary(int frames) const;

    // The widgets a finger could press on the panel now.
    static std::vector<engine::Node*> buttonsOf(UI_Base* panel);
    // Tiles per face on the board, in the tray and flying back: every tile
    // still in play, none counted twice.
    static std::map<ZType, int> facesInPlay(const Model& board);

private:
    // Grants and booster uses the save data reports, passed on to the
    // listener that was there before.
    class GrantTap : public StorageEvents {
    public:
        explicit GrantTap(Monkey& owner) : owner(owner) {}
        StorageEvents* next = nullptr;
        void statsUseItem(const std::string& name, int n) override;
        void statsItem(const std::string& name, int n, int source) override;
        void statsTask(int id, int amount) override;
        void statsTheme(int n) override;
        void statsChallenge(int index) override;
        void statsDay(const std::string& text) override;

    private:
        Monkey& owner;
    };

    void check(int frame);
    void fail(int frame, const std::string& what);
    void checkScenes(int frame);
    void checkStock(int frame);
    void checkRecords(int frame);
    void checkBoard(int frame);
    void act(engine::DesktopHost& host);
    void tapAt(engine::DesktopHost& host, float x, float y);
    void onGrant(const std::string& name, int n);
    int pick(int below);
    // A point anywhere on the design screen.
    engine::Vec2 anywhere();

    std::mt19937 rng;
    GrantTap tap;
    std::string failure;
    int failFrame = -1;
    int actions = 0;
    int cooldown = 0;
    int backgroundFrames = 0;
    bool startedUp = false;
    std::set<int> panelsSeen;
    int lastToFlag = -1;

    // Stock at the last check and what the save data reported since.
    bool haveStock = false;
    int stock[kItemCount] = {};
    int granted[kItemCount] = {};
    int used[kItemCount] = {};
    // The panel on top at each grant and the items it granted: a panel
    // that hands the same item out twice in its life granted twice.
    std::vector<std::pair<const UI_Base*, std::set<int>>> grantsByPanel;
    std::vector<std::string> doubleGrants;

    std::map<std::string, std::string> recordsSeen;

    // Tiles per face when play last began, on that board.
    const Model* board = nullptr;
    bool wasPlaying = false;
    std::map<ZType, int> facesAtStart;
};
