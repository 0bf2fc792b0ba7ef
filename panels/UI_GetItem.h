#pragma once

#include <string>

#include "scene/UI_Base.h"

class Item;

// The items-received popup ("UIGetItem"): shows up to six of the items the
// level-flow manager has just collected, empties that list, and leaves by
// itself 1.5 s after it started entering. It takes no taps and ignores the
// back key.
class UI_GetItem : public UI_Base {
public:
    static constexpr int kMaxShown = 6;
    static constexpr float kLifetime = 1.5f;

    static UI_GetItem* create(const std::string& name) { return createPanel<UI_GetItem>(name); }
    ~UI_GetItem() override;

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onEnterTransitionCallback() override;

    void onEnd(float dt);
    void createItemNode(const Item& item, engine::Node* cell);

protected:
    friend class UI_Base;
    UI_GetItem() = default;
};
