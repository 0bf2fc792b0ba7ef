#pragma once

#include <string>

#include "tools/arttool/Mesh.h"

namespace art {

// The drawn symbols of the tile faces and icons, each filling the box
// [-1, 1] x [-1, 1] (y downwards) and told apart by outline alone.
class Symbols {
public:
    enum Id {
        Circle, Square, Triangle, Star, Diamond, Heart, Plus, Moon, Drop, Leaf,
        Hexagon, Pentagon, Ring, Arrow, Bolt, Hexagram, Saltire, Octagon, Clover, Flower,
        Crown, House, Sun, Cloud, Hourglass, Shield, Tree, Mushroom, Fish, Sparkle,
        Target, HalfDisc, Trapezoid, Gear, Flag, Cherries, Note, Egg, Bell, Key,
        Spade, Club, Bow, Anchor, Cup,
        Count
    };

    static Mesh shape(Id id);
    static const char* name(Id id);
};

} // namespace art
