#pragma once

#include <string>

#include "platform/scene/Node.h"
#include "platform/base/Ref.h"
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

class Armature;
class Bone;

// A slot of the armature: a node of the armature display that sits on its
// bone, in drawing order. Anything added to the display node moves with the
// slot.
class Slot {
public:
    Slot(Armature* armature, const SkeletonData::Slot& data, Bone* parent, int drawOrder);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& getName() const { return _name; }
    Bone* getParent() const { return _parent; }
    Armature* getArmature() const { return _armature; }

    int getDrawOrder() const { return _drawOrder; }

    // The image the slot shows now (its setup one, or the playing clip's):
    // nullptr when it shows none.
    const SkeletonData::Display* getDisplayData() const;
    int getDisplayIndex() const { return _displayIndex; }
    // The slot's colour multipliers now.
    const SkeletonData::Color& getColor() const { return _color; }

    // A plain node named after the slot until replaced; never nullptr unless
    // set so. While it is that node the slot's image is drawn; a node of the
    // game's shows instead.
    Node* getDisplay() const { return _display.get(); }
    // Replaces the display node: the old one leaves the armature display, the
    // new one joins it at the slot's drawing order and takes the slot's place.
    void setDisplay(Node* display);
    // Whether the display node is still the slot's own.
    bool showsOwnDisplay() const { return _display && _display.get() == _ownDisplay.get(); }

private:
    friend class Armature;
    void updateDisplayTransform();

    // The clip's values, or the setup ones when it has none for this slot.
    void setAnimated(int displayIndex, const SkeletonData::Color& color);

    Armature* _armature;
    const SkeletonData::Slot* _data;
    std::string _name;
    Bone* _parent;
    int _drawOrder;
    int _displayIndex;
    SkeletonData::Color _color;
    RefPtr<Node> _display;
    RefPtr<Node> _ownDisplay;
};

} // namespace engine::skeletal
