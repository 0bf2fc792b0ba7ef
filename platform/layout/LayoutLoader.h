#pragma once

#include <functional>
#include <string>

namespace engine {

class ActionTimeline;
class Node;
class Ref;

// Builds node trees from layout documents (format: platform/LAYOUTS.md). The
// game names layouts as the phone engine does ("ui/UIPause.csb",
// "prefabs/LoadNode.csb"); AssetNames maps them to our JSON documents.
// A missing or unreadable document gives nullptr; bad values inside one are
// skipped, so a damaged document gives what could be read.
class LayoutLoader {
public:
    using NodeCallback = std::function<void(Ref*)>;

    // Nested layout instances deeper than this (or that would load a file
    // already being loaded) become empty nodes.
    static constexpr int MAX_PREFAB_DEPTH = 8;
    // Children nested deeper than this are left out.
    static constexpr int MAX_NODE_DEPTH = 64;

    // As authored. The callback sees every node built, parents before
    // their children.
    static Node* createNode(const std::string& name);
    static Node* createNode(const std::string& name, const NodeCallback& callback);
    // For a panel: the root takes the director's visible size and children
    // placed relative to their parent follow it (nested layout instances are
    // placed in their parent but keep their own insides as authored).
    static Node* createNodeWithVisibleSize(const std::string& name);
    static Node* createNodeWithVisibleSize(const std::string& name, const NodeCallback& callback);
    // From a document's text (tests, fuzzing); nested instances load by name.
    static Node* createNodeFromString(const std::string& text, bool visibleSize = false,
                                      const NodeCallback& callback = nullptr);

    // The timeline of a layout document (see ActionTimelineCache).
    static ActionTimeline* createTimeline(const std::string& name);
};

} // namespace engine
