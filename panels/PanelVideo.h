#pragma once

#include <functional>
#include <string>

class UI_Base;

// A rewarded video asked for by a panel. The answer reaches the panel only
// while it is still on the stack: an answer that comes after a scene change
// removed it, or after it left, calls nothing in it.
class PanelVideo {
public:
    using Answer = std::function<void(int result)>;

    PanelVideo() = delete;

    static void request(UI_Base* panel, const std::string& placement, Answer answer);
};
