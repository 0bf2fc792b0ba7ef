#pragma once

namespace engine {
class Node;
}

// The cross-promotion picture of the offer panels: "CD" / "Ads" / "Icon"
// under the panel's "UIPanel". The picture index is kept as the tag of
// "Ads", so a tap opens the store page of the app shown.
class CrossPromo {
public:
    // The next picture in turn; nothing without the nodes.
    static void show(engine::Node* uiPanel);
    // The store page of the picture on the tapped "Ads".
    static void open(const engine::Node* ads);
};
