#pragma once

// The start-up loading steps, in the order the logo panel runs them.
enum class LoadFlag : int {
    None = -1,
    LocalData = 0,
    StorageData = 1,
    Theme = 2,
    TextureMain = 3,
    TextureCommon = 4,
    TextureMap = 5,
    TextureGame = 6,
    FramesBegin = 7,
    FramesCommon = 8,
    FramesMain = 9,
    FramesMap = 10,
    FramesGame = 11,
    Wait = 12,
    ArmatureBegin = 13,
    ArmatureMain = 14,
    ArmatureCommon = 15,
    ArmatureMap = 16,
    ArmatureGame = 17,
    Finish = 18,
};
