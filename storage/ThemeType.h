#pragma once

namespace zone {

// Chooses a theme's store key: "theme_%d", "bg_%d", "event_tile_%d", "event_bg_%d".
enum class ThemeType : int {
    Tile = 0,
    Bg = 1,
    EventTile = 2,
    EventBg = 3,
};

} // namespace zone
