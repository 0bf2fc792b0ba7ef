/*
 * Turns seeded random numbers into touches, keys, background spells, video answers and clock
 * jumps, and stops the run at the first rule that no longer holds. The frame hook runs the checks
 * first, then counts down a background spell or a pause, and acts only once both are spent and a
 * home or level scene has been seen. Grants and uses reach the stock check through a listener
 * placed in front of the save data's own, which counts them and passes them on. Several checks
 * compare the current frame with values stored by the last one, so they run on idle frames too.
 */
#include "desktop/Monkey.h"

#include <algorithm>
#include <cstdio>

#include "app/Mgr_App.h"
#include "desktop/AutoPlayer.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/base/RapidJson.h"
#include "platform/base/WallClock.h"
#include "platform/host/HostBridge.h"
#include "platform/io/UserDefault.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/ui/Widget.h"
#include "scene/Mgr_Scene.h"
#include "scene/SingletonScene.h"
#include "scene/UIFlag.h"
#include "scene/UI_Base.h"
#include "storage/Item.h"
#include "storage/StorageData.h"

namespace {

// Apart from the script's and the autoplayer's fingers.
constexpr int kTouchId = 9;
// Records stored as plain text rather than JSON.
const char* const kTextRecords[] = {"lang"};

using Kind = engine::InputCommand::Kind;

// Climbs to the root, since a node can be visible itself while a parent is hidden.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Goes depth first and drops a hidden node with its whole subtree, while a disabled widget still
// has its children searched. Parents above the starting node are not looked at, which is why act
// asks shown before it taps.
void collectButtons(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node || !node->isVisible()) return;
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
        widget && widget->isTouchEnabled() && widget->isEnabled())
        out.push_back(node);
    for (engine::Node* child : node->getChildren()) collectButtons(child, out);
}

// Gives -1 for a name that is no stock item; callers must test for it before they index the
// counters.
int itemIndex(const std::string& name) {
    for (int i = 0; i < kItemCount; ++i)
        if (name == itemName(static_cast<ItemID>(i))) return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- the tap on grants

void Monkey::GrantTap::statsUseItem(const std::string& name, int n) {
    // Counted before it is passed on, so that checkStock can set the use against the fall in
    // stock. A name outside the item table goes on uncounted.
    if (const int i = itemIndex(name); i >= 0) owner.used[i] += n;
    if (next) next->statsUseItem(name, n);
}

void Monkey::GrantTap::statsItem(const std::string& name, int n, int source) {
    owner.onGrant(name, n);
    if (next) next->statsItem(name, n, source);
}

// This report and the three below change no counter. They are forwarded so that the listener the
// tap displaced still hears them; next is null when there was none.
void Monkey::GrantTap::statsTask(int id, int amount) {
    if (next) next->statsTask(id, amount);
}

void Monkey::GrantTap::statsTheme(int n) {
    if (next) next->statsTheme(n);
}

void Monkey::GrantTap::statsChallenge(int index) {
    if (next) next->statsChallenge(index);
}

void Monkey::GrantTap::statsDay(const std::string& text) {
    if (next) next->statsDay(text);
}

// ---------------------------------------------------------------- the monkey

Monkey::Monkey(std::uint32_t seed) : rng(seed), tap(*this) {}

// Puts the former listener back, or the save data would keep a pointer into a destroyed object. If
// someone else has been installed since, that listener is left in place.
Monkey::~Monkey() {
    if (StorageData* data = StorageData::getInstance(); data && data->getEvents() == &tap) data->setEvents(tap.next);
}

engine::Vec2 Monkey::anywhere() {
    // x is drawn in a statement of its own because C++ leaves the order of argument evaluation
    // open, and a swapped order would give another point for the same seed.
    const float x = static_cast<float>(pick(static_cast<int>(kDesignWidth)));
    return engine::Vec2(x, static_cast<float>(pick(static_cast<int>(kDesignHeight))));
}

// Gives 0 to below - 1. With one choice or none it returns 0 without drawing, so whether a number
// is used up depends on the argument, and any added or dropped draw changes the rest of a seed's
// run.
int Monkey::pick(int below) { return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(rng); }

// Starts at the root node, or at the panel itself when it has none; a null panel gives an empty
// list.
std::vector<engine::Node*> Monkey::buttonsOf(UI_Base* panel) {
    std::vector<engine::Node*> out;
    if (panel) collectButtons(panel->getRootNode() ? panel->getRootNode() : panel, out);
    return out;
}

// Gathers tile pointers in a set first, so a tile found in two of the three containers at once,
// say on its way between them, counts once.
std::map<ZType, int> Monkey::facesInPlay(const Model& board) {
    std::set<const Card*> tiles;
    for (const auto& [cell, tile] : board.getCardMap()) tiles.insert(tile);
    for (const Card* tile : board.getCollectCards()) tiles.insert(tile);
    for (const Card* tile : board.getReturnCards()) tiles.insert(tile);
    std::map<ZType, int> faces;
    for (const Card* tile : tiles) {
        // Dying and dead tiles are already out of play though a container may still list them;
        // counting them would hold the face's number too high.
        if (!tile || tile->getState() == Root_Node::Dying || tile->getState() == Root_Node::Dead) continue;
        if (tile->getCardType() == ZType::NONE) continue;
        ++faces[tile->getCardType()];
    }
    return faces;
}

void Monkey::onGrant(const std::string& name, int n) {
    const int i = itemIndex(name);
    if (i < 0) return;
    // Added up whichever panel is open, since checkStock needs the full sum; what follows only
    // looks for repeats.
    granted[i] += n;
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    const UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    // The lucky draw spins again and again in one visit; every other panel
    // hands each of its rewards out once.
    if (!top || top->getUIFlag() == uiflag::Lucky) return;
    // The panel's address is the key and its set holds item indexes, not amounts. Gold and then a
    // hint from one panel pass, while gold in two separate grants is noted whatever the amounts,
    // and checkStock fails on that note at its next run.
    auto entry = std::find_if(grantsByPanel.begin(), grantsByPanel.end(), [top](const auto& e) { return e.first == top; });
    if (entry == grantsByPanel.end()) entry = grantsByPanel.insert(grantsByPanel.end(), {top, {}});
    if (!entry->second.insert(i).second)
        doubleGrants.push_back(std::string(name) + " granted twice by panel " + std::to_string(top->getUIFlag()));
}

std::string Monkey::summary(int frames) const {
    std::string line = "tiletray: monkey frames " + std::to_string(frames) + " actions " + std::to_string(actions) +
                       " panels";
    for (const int flag : panelsSeen) line += " " + std::to_string(flag);
    line += hasFailed() ? " FAILED " + failure : " ok";
    return line;
}

// Only the first failure is kept: later checks in the same frame may call this again, and their
// message would hide the earlier one. Ending the director is what stops the run.
void Monkey::fail(int frame, const std::string& what) {
    if (hasFailed()) return;
    failFrame = frame;
    failure = "frame " + std::to_string(frame) + ": " + what;
    engine::Director::getInstance()->end();
}

void Monkey::onFrame(engine::DesktopHost& host, float) {
    // The state the previous frame left, as this frame begins.
    const int frame = host.getFrameCount() + 1;
    // Runs before the waits below, so the rules are also tested during pauses and in the
    // background.
    check(frame);
    if (hasFailed()) return;
    // A spell of n frames ends on the nth call, and none of those calls acts. The pause drawn
    // together with the spell is counted down only after it.
    if (backgroundFrames > 0) {
        if (--backgroundFrames == 0) host.setInBackground(false);
        return;
    }
    if (cooldown > 0) {
        --cooldown;
        return;
    }
    if (startedUp) act(host);
}

// ---------------------------------------------------------------- checks

void Monkey::check(int frame) {
    // Listen to the save data's grants, in front of whoever listens now.
    if (StorageData* data = StorageData::getInstance(); data && data->getEvents() != &tap) {
        // The current listener is remembered before it is replaced, as the tap forwards to it. The
        // test above keeps the tap from becoming its own next, which would make each report call
        // itself without end.
        tap.next = data->getEvents();
        data->setEvents(&tap);
    }
    // Comes first because it sets startedUp, which checkStock reads. As fail keeps the first
    // message, this order also decides which of several broken rules is reported.
    checkScenes(frame);
    checkStock(frame);
    checkRecords(frame);
    checkBoard(frame);
}

void Monkey::checkScenes(int frame) {
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    // Set once and never cleared, so a later scene with another flag does not suspend the checks
    // and actions that depend on it.
    if (scenes->getSceneFlag() == uiflag::Farm || scenes->getSceneFlag() == uiflag::Game) startedUp = true;
    UI_Base* top = scenes->getTopUI();
    if (top) panelsSeen.insert(top->getUIFlag());
    if (startedUp && !top) fail(frame, "the panel stack is empty");

    // One scene change at a time: one loading panel, and no new target
    // while a change runs.
    int loaders = 0;
    if (const SingletonScene* scene = scenes->getSingletonScene())
        for (engine::Node* child : scene->getChildren())
            if (auto* panel = dynamic_cast<UI_Base*>(child); panel && panel->getUIFlag() == uiflag::Load) ++loaders;
    if (loaders > 1) fail(frame, std::to_string(loaders) + " scene changes at once");
    const int to = scenes->getToUIFlag();
    // The target may go from none to a scene, stay there for many frames and return to none. Going
    // straight from one scene to a different one is the failure.
    if (lastToFlag != uiflag::None && to != uiflag::None && to != lastToFlag)
        fail(frame, "a scene change to " + std::to_string(to) + " began during the one to " + std::to_string(lastToFlag));
    lastToFlag = to;

    // A panel that left no longer owns its grants (its address may come back).
    std::erase_if(grantsByPanel, [scenes](const auto& e) { return !scenes->isStacked(e.first); });
}

void Monkey::checkStock(int frame) {
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    // onGrant only takes a note, as it runs in the middle of the game's own call; the failure is
    // raised here, between frames.
    if (!doubleGrants.empty()) return fail(frame, doubleGrants.front());
    int now[kItemCount];
    for (int i = 0; i < kItemCount; ++i) {
        const auto id = static_cast<ItemID>(i);
        now[i] = data->getItemAmount(id);
        if (now[i] < 0 || data->getFreeItemAmount(id) < 0)
            return fail(frame, std::string(itemName(id)) + " is negative: " + std::to_string(now[i]) + " free " +
                                   std::to_string(data->getFreeItemAmount(id)));
    }
    // The records load during start-up; from then on the stock is watched.
    if (haveStock && startedUp) {
        // Gold and the boosters move only by the grants and uses reported;
        // Gold is also spent on purchases, which report nothing.
        for (const ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
            const int i = static_cast<int>(id);
            // With 100 gold at the last check, a grant of 50 and 120 now, change is 20 and
            // reported is 50: allowed, as 30 may have been spent. For undo, one reported use must
            // give exactly -1.
            const int change = now[i] - stock[i];
            const int reported = granted[i] - used[i];
            const bool matches = id == ItemID::Gold ? change <= reported : change == reported;
            if (!matches)
                return fail(frame, std::string(itemName(id)) + " changed by " + std::to_string(change) +
                                       " with grants " + std::to_string(granted[i]) + " and uses " +
                                       std::to_string(used[i]));
        }
    }
    // Each check becomes the base of the next. The counters are cleared along with it, because
    // they must cover just the time since this stock was taken, and during start-up this discards
    // the changes made by loading.
    haveStock = true;
    std::copy(std::begin(now), std::end(now), std::begin(stock));
    std::fill(std::begin(granted), std::end(granted), 0);
    std::fill(std::begin(used), std::end(used), 0);
}

// Parses a record only when it is new or its text has changed, which keeps a check on every frame
// cheap. The text is stored before it is judged, so each value is looked at once.
void Monkey::checkRecords(int frame) {
    for (const auto& [key, text] : engine::UserDefault::getInstance()->getAllValues()) {
        auto seen = recordsSeen.find(key);
        if (seen != recordsSeen.end() && seen->second == text) continue;
        recordsSeen[key] = text;
        if (std::find(std::begin(kTextRecords), std::end(kTextRecords), key) != std::end(kTextRecords)) continue;
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        // The top level has to be an object: an empty text is a parse error, and a bare number or
        // an array fails as well.
        if (doc.HasParseError() || !doc.IsObject()) return fail(frame, "record " + key + " does not parse: " + text);
    }
}

void Monkey::checkBoard(int frame) {
    const Mgr_Game* game = Mgr_Game::getInstance();
    const Model* model = game ? game->getModel() : nullptr;
    const bool playing = model && game->isPlaying();
    if (!playing) {
        // Leaving play drops the base, so the next start of play takes new counts even if the
        // board has the same address.
        wasPlaying = false;
        return;
    }
    const std::map<ZType, int> faces = facesInPlay(*model);
    // Tiles are dealt before play; from then on they leave only by sets.
    if (!wasPlaying || model != board) {
        board = model;
        facesAtStart = faces;
        wasPlaying = true;
        return;
    }
    // Only a rise is an error. A face that began with 9 tiles may show 6 or be gone, but 10 fails,
    // and so does a single tile of a face that was not there at the start.
    for (const auto& [face, n] : faces) {
        const auto start = facesAtStart.find(face);
        const int before = start == facesAtStart.end() ? 0 : start->second;
        if (n > before)
            return fail(frame, "face " + std::to_string(face.type) + ":" + std::to_string(face.index) + " has " +
                                   std::to_string(n) + " tiles, " + std::to_string(before) + " when play began");
    }
}

// ---------------------------------------------------------------- actions

void Monkey::tapAt(engine::DesktopHost& host, float x, float y) {
    // Both halves go in during the same frame and carry the same touch id, so they form one tap.
    host.inject(engine::InputCommand::touch(Kind::TOUCH_BEGAN, kTouchId, engine::Vec2(x, y)));
    host.inject(engine::InputCommand::touch(Kind::TOUCH_ENDED, kTouchId, engine::Vec2(x, y)));
}

// One roll from 0 to 99 picks the action: below 45 a button, below 70 a tile, below 80 any point,
// below 86 a drag, below 92 the back key, below 95 the background, below 98 a video answer, else
// the clock. A button or tile roll that finds no target falls through to the tap at any point.
void Monkey::act(engine::DesktopHost& host) {
    ++actions;
    // A pause of 1 to 20 frames, so two actions are 2 to 21 frames apart when no background spell
    // comes between.
    cooldown = 1 + pick(20);
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    int roll = pick(100);
    // The quit confirmation would end the run: it is only ever backed out of.
    if (top && top->getUIFlag() == uiflag::Exit) roll = 86;
    if (roll < 45) {
        // A button of the top panel, else of any panel under it.
        std::vector<engine::Node*> buttons = buttonsOf(top);
        // One time in four the panels below are added even though the top one has buttons, which
        // tries whether a covered button can still be reached.
        if (buttons.empty() || pick(4) == 0) {
            if (const SingletonScene* scene = scenes ? scenes->getSingletonScene() : nullptr)
                for (engine::Node* child : scene->getChildren())
                    if (auto* panel = dynamic_cast<UI_Base*>(child); panel && panel != top) {
                        const auto more = buttonsOf(panel);
                        buttons.insert(buttons.end(), more.begin(), more.end());
                    }
        }
        if (!buttons.empty()) {
            const engine::Node* button = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
            // A button from a covered panel may sit under a hidden parent; then the roll ends as a
            // tap at any point.
            if (shown(button)) {
                const engine::Vec2 at = AutoPlayer::centreOf(*button);
                return tapAt(host, at.x, at.y);
            }
        }
    } else if (roll < 70) {
        const Mgr_Game* game = Mgr_Game::getInstance();
        if (const Model* model = game ? game->getModel() : nullptr; model && game->isPlaying()) {
            // Sorting by cell makes the picked index mean the same tile in each replay of a seed.
            std::vector<const Card*> uncovered;
            for (const auto& [face, cells] : model->getActiveTypeMap())
                for (const auto& [cell, tile] : cells)
                    if (tile && tile->canTouched(false)) uncovered.push_back(tile);
            // Map order is by face, which a deal may shuffle: order by cell.
            std::sort(uncovered.begin(), uncovered.end(),
                      [](const Card* a, const Card* b) { return a->getGrid3D() < b->getGrid3D(); });
            if (!uncovered.empty()) {
                const engine::Vec2 at = AutoPlayer::pointOf(
                    *model, *uncovered[static_cast<std::size_t>(pick(static_cast<int>(uncovered.size())))]);
                return tapAt(host, at.x, at.y);
            }
        }
    }
    if (roll < 80) {
        const engine::Vec2 at = anywhere();
        return tapAt(host, at.x, at.y);
    }
    if (roll < 86) {
        // A drag in one frame: down, a few moves, up.
        const engine::Vec2 from = anywhere();
        const engine::Vec2 to = anywhere();
        host.inject(engine::InputCommand::touch(Kind::TOUCH_BEGAN, kTouchId, from));
        // The moves land at a quarter, a half, three quarters and the full way: from (0, 0) to
        // (100, 200) they are (25, 50), (50, 100), (75, 150) and (100, 200).
        for (int step = 1; step <= 4; ++step)
            host.inject(engine::InputCommand::touch(Kind::TOUCH_MOVED, kTouchId, from + (to - from) * (step / 4.0f)));
        host.inject(engine::InputCommand::touch(Kind::TOUCH_ENDED, kTouchId, to));
        return;
    }
    if (roll < 92) {
        // Also reached by the forced roll of 86, which must stay inside this branch's range if the
        // limits are changed.
        const int back = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);
        host.inject(engine::InputCommand::key(Kind::KEY_PRESSED, back));
        host.inject(engine::InputCommand::key(Kind::KEY_RELEASED, back));
        return;
    }
    if (roll < 95) {
        // Away for up to ten seconds of frames, the clock running.
        host.setInBackground(true);
        // Counted down in onFrame, which is also what brings the host back to the foreground.
        backgroundFrames = 1 + pick(600);
        return;
    }
    if (roll < 98) {
        // Every answer the host can give: watched, cancelled, failed, odd
        // numbers, and now, later or never.
        static const int kAnswers[] = {1, 2, 0, 3, -1, 1000, -1000};
        static const int kDelays[] = {1, 5, 30, 120, -1};
        // The bounds 7 and 5 are the lengths of the two tables, so a value added to either needs
        // its bound raised too.
        engine::HostBridge::getInstance()->answerVideosWith(kAnswers[pick(7)], kDelays[pick(5)]);
        return;
    }
    // The clock moves on by up to a day and a half: days change mid-play.
    engine::WallClock::advance(static_cast<double>(pick(36 * 3600)));
}
