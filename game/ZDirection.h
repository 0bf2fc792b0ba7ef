#pragma once

// A side or corner of the board's border (6 and values above 9 never occur).
enum class ZDirection : int {
    Left = 0,
    LeftUp = 1,
    RightUp = 2,
    Right = 3,
    RightDown = 4,
    LeftDown = 5,
    Up = 7,
    Down = 8,
    Inside = 9,
};
