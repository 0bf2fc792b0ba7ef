#pragma once

namespace engine {
class Node;
}
class UI_Base;

// Skipping a level for gold, shared by the fail and the skip-level panels.
class LevelSkip {
public:
    static constexpr int kPrice = 500;

    LevelSkip() = delete;

    // The price in the "Num" text of the panel's "PassBtn".
    static void showPrice(engine::Node* infoPanel);
    // Spends the price; false, spending nothing, when the gold is short.
    static bool buy();
    // The level counts as won, "next" is handed back and the panel exits.
    static void pass(UI_Base* panel);
};
