#pragma once

// A panel's state. The same values passed with a push say what the pusher
// does meanwhile: stays beneath as the new panel's parent (Cover, Idle,
// CoverHide), keeps no link (HandOver), exits (Exit) or hides (Hide).
enum class UIState : int {
    None = -1,
    Init = 0,
    Cover = 1,      // stays visible beneath the pushed panel, its parent
    HandOver = 2,   // pushes a panel that keeps no link to it
    Enter = 3,      // "enter" playing
    Exit = 4,       // exit clip playing; leaves the stack at its end
    Hide = 5,       // hide clip playing; stays on the stack
    Show = 6,       // re-show clip playing
    Idle = 7,       // the only state in which widgets and the back key act
    CoverHide = 9,  // like Cover, made invisible once the pushed panel has entered
    Busy = 11,      // waiting for a request, an animation or a grant
};
