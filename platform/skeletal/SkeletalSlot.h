#pragma once

#include <string>

#include "platform/scene/Node.h"
#include "platform/base/Ref.h"

namespace engine::skeletal {

class Armature;
class Bone;

// A slot of the armature: a node of the armature display that sits on its
// bone, in drawing order. Anything added to the display node moves with the
// slot.
class Slot {
public:
    Slot(Armature* armature, std::string name, Bone* parent, int drawOrder);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& getName() const { return _name; }
    Bone* getParent() const { return _parent; }
    Armature* getArmature() const { return _armature; }

    // A plain node named after the slot until replaced; never nullptr unless
    // set so.
    Node* getDisplay() const { return _display.get(); }
    // Replaces the display node: the old one leaves the armature display, the
    // new one joins it at the slot's drawing order and takes the slot's place.
    void setDisplay(Node* display);

private:
    friend class Armature;
    void updateDisplayTransform();

    Armature* _armature;
    std::string _name;
    Bone* _parent;
    int _drawOrder;
    RefPtr<Node> _display;
};

} // namespace engine::skeletal
