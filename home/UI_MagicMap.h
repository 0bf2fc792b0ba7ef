#pragma once

#include <string>

#include "scene/UI_Base.h"

// The potion feature's map; its start button leads nowhere yet.
class UI_MagicMap : public UI_Base {
public:
    static UI_MagicMap* create(const std::string& name) { return createPanel<UI_MagicMap>(name); }

    void onTEnd(Widget* widget) override;

protected:
    friend class UI_Base;
    UI_MagicMap() = default;
};
