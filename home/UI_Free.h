#pragma once

#include <string>

#include "scene/UI_Base.h"

// Free Gold: 150, or 300 after a watched video, for one of the player's
// daily free-gold uses. Only the buttons grant; the back key just leaves.
class UI_Free : public UI_Base {
public:
    static constexpr int kGold = 150;

    static UI_Free* create(const std::string& name) { return createPanel<UI_Free>(name); }

    void onTEnd(Widget* widget) override;

    // Grants and spends a use only when idle and a use is left; true when granted.
    bool getGold(bool doubled);

protected:
    friend class UI_Base;
    UI_Free() = default;
};
