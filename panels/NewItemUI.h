#pragma once

#include <string>

#include "scene/UI_Base.h"
#include "storage/ItemID.h"

// A newly available booster: its icon, name and how it helps; "ConfirmBtn"
// closes it.
class NewItemUI : public UI_Base {
public:
    static NewItemUI* create(const std::string& name) { return createPanel<NewItemUI>(name); }

    void onEnterTransitionCallback() override;
    void onTEnd(Widget* widget) override;

    // "Icon", "Name" and (with info) "Info" under the panel show the item.
    static void showItem(engine::Node* panel, ItemID id, bool info);

    ItemID getItemID() const { return itemID; }

protected:
    friend class UI_Base;
    NewItemUI() = default;

    ItemID itemID = ItemID::Undo;
};
