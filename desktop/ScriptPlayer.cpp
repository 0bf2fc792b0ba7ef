/*
 * Turns the steps of a parsed script into touches, keys, background switches and screenshot
 * requests injected into the host. onFrame hands the current step to run, whose outcome decides
 * what follows: the same step resumed next frame, the next step in the next frame, or the next
 * step still in this frame. The counters framesIn and secondsIn belong to the current step and are
 * cleared when it ends, so a drag or wait starts from zero.
 */
#include "desktop/ScriptPlayer.h"

#include "game/Mgr_Game.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/sdl/DesktopHost.h"
#include "scene/Mgr_Scene.h"
#include "scene/UIFlag.h"

namespace {

// Apart from the mouse's touch, so a click in the window during a replay
// does not end a scripted drag.
constexpr int kTouchId = 7;
// Frame times add up inexactly: 60 steps of 1/60 s are a second.
constexpr double kTimeSlack = 1e-6;

using Kind = engine::InputCommand::Kind;

void touch(engine::DesktopHost& host, Kind kind, const engine::Vec2& at) {
    host.inject(engine::InputCommand::touch(kind, kTouchId, at));
}

} // namespace

ScriptPlayer::Probe ScriptPlayer::gameProbe() {
    return Probe{[] {
                     const Mgr_Scene* scenes = Mgr_Scene::getInstance();
                     // While a change is under way None is reported, so a wait cannot pass on the
                     // scene being left.
                     if (!scenes || scenes->getToUIFlag() != uiflag::None) return uiflag::None;
                     return scenes->getSceneFlag();
                 },
                 [] {
                     const Mgr_Game* game = Mgr_Game::getInstance();
                     // Without a manager the state reads 0, so a wait for state 0 passes then.
                     return game ? game->getState() : 0;
                 }};
}

ScriptPlayer::ScriptPlayer(Script played, Probe gameProbe) : script(std::move(played)), probe(std::move(gameProbe)) {}

const Script::Step* ScriptPlayer::current() const { return isDone() ? nullptr : &script.getSteps()[next]; }

void ScriptPlayer::onFrame(engine::DesktopHost& host, float dt) {
    while (!isDone()) {
        const Outcome outcome = run(script.getSteps()[next], host, dt);
        if (outcome == Outcome::Running) return;
        ++next;
        framesIn = 0;
        secondsIn = 0;
        if (outcome == Outcome::Over) return;
    }
}

ScriptPlayer::Outcome ScriptPlayer::run(const Script::Step& step, engine::DesktopHost& host, float dt) {
    using StepKind = Script::Step::Kind;
    switch (step.kind) {
    case StepKind::Tap:
        touch(host, Kind::TOUCH_BEGAN, step.from);
        touch(host, Kind::TOUCH_ENDED, step.from);
        return Outcome::Over;
    case StepKind::Drag: {
        if (framesIn++ == 0) {
            touch(host, Kind::TOUCH_BEGAN, step.from);
            return Outcome::Running;
        }
        // With count 10, call 1 touches down, calls 2 to 10 move to 1/10 up to 9/10 of the way,
        // and call 11 goes to the end and lifts.
        const float part = static_cast<float>(framesIn - 1) / static_cast<float>(step.count);
        if (framesIn <= step.count) {
            touch(host, Kind::TOUCH_MOVED, step.from + (step.to - step.from) * part);
            return Outcome::Running;
        }
        touch(host, Kind::TOUCH_MOVED, step.to);
        touch(host, Kind::TOUCH_ENDED, step.to);
        return Outcome::Over;
    }
    case StepKind::Back: {
        const int back = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);
        host.inject(engine::InputCommand::key(Kind::KEY_PRESSED, back));
        host.inject(engine::InputCommand::key(Kind::KEY_RELEASED, back));
        return Outcome::Over;
    }
    case StepKind::Background:
    case StepKind::Foreground: host.setInBackground(step.kind == StepKind::Background); return Outcome::Over;
    case StepKind::Shot: host.requestScreenshot(step.path); return Outcome::Over;
    case StepKind::Frames:
        // This frame is the first of those waited.
        if (step.count == 0) return Outcome::OverAtOnce;
        return ++framesIn >= step.count ? Outcome::Over : Outcome::Running;
    case StepKind::Seconds:
        if (step.seconds <= 0) return Outcome::OverAtOnce;
        // A negative dt counts as nothing, so the waited time cannot shrink.
        secondsIn += dt > 0 ? dt : 0;
        return secondsIn + kTimeSlack >= step.seconds ? Outcome::Over : Outcome::Running;
    case StepKind::UntilScene:
        // An empty probe function never satisfies the wait, which then holds the script until the
        // run ends.
        return probe.settledScene && probe.settledScene() == step.count ? Outcome::OverAtOnce : Outcome::Running;
    case StepKind::UntilState:
        return probe.levelState && probe.levelState() == step.count ? Outcome::OverAtOnce : Outcome::Running;
    }
    return Outcome::Over;
}
