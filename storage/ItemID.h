#pragma once

// The stock items. Their names are also their save keys, their keys in the
// defaults and in the language texts, and their icon names.
enum class ItemID : int {
    Gold = 0,
    Heart = 1,
    AddGrid = 2,
    Undo = 3,
    Refresh = 4,
    Hint = 5,
};

inline constexpr int kItemCount = 6;

// The item's name; an id outside the six names Gold.
constexpr const char* itemName(ItemID id) {
    switch (id) {
    case ItemID::Heart: return "Heart";
    case ItemID::AddGrid: return "AddGrid";
    case ItemID::Undo: return "Undo";
    case ItemID::Refresh: return "Refresh";
    case ItemID::Hint: return "Hint";
    case ItemID::Gold: break;
    }
    return "Gold";
}
