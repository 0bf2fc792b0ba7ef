#pragma once

// The life-cycle state held in every saved record's "state" field. Records
// keep it as an int, so these convert to int.
struct CState {
    enum Value : int {
        None = -1,
        Normal = 0,
        Active = 1,
        Complete = 7,
        Opened = 8,
        Received = 9,
        Finished = 10,
        Locked = 12,
        Unlocked = 13,
        Available = 14,
        Cooldown = 15,
        New = 16,
        Ready = 17,
    };
};
