#pragma once

namespace zone {

// A flower room of the world map (a feature not built).
struct FlowerRoom {
    int state = -1;
    int index = 0;
    int star = 0;
};

} // namespace zone
