/*
 * Keeps a display node in step with its bone and selects the image the slot shows. The constructor
 * installs the slot's own node through setDisplay(), the path a game's node takes too, and
 * setAnimated() stores the clip's values. The slot points into the skeleton data, which must
 * outlive it.
 */
#include "platform/skeletal/SkeletalSlot.h"

#include <cmath>

#include "platform/skeletal/Armature.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/SkeletalBone.h"

namespace engine::skeletal {

Slot::Slot(Armature* armature, const SkeletonData::Slot& data, Bone* parent, int drawOrder)
    : _armature(armature),
      _data(&data),
      _name(data.name),
      _parent(parent),
      _drawOrder(drawOrder),
      _displayIndex(data.displayIndex),
      _color(data.color) {
    Node* node = Node::create();
    if (node) node->setName(_name);
    _ownDisplay = node;
    setDisplay(node);
}

const SkeletonData::Display* Slot::getDisplayData() const {
    // A clip's index may lie past the end of the list, which shows nothing, just like -1.
    if (_displayIndex < 0 || static_cast<std::size_t>(_displayIndex) >= _data->displays.size()) return nullptr;
    const SkeletonData::Display& d = _data->displays[static_cast<std::size_t>(_displayIndex)];
    return d.name.empty() ? nullptr : &d;
}

void Slot::setAnimated(int displayIndex, const SkeletonData::Color& color) {
    _displayIndex = displayIndex;
    _color = color;
}

void Slot::setDisplay(Node* display) {
    if (display == _display.get()) return;
    ArmatureDisplay* owner = _armature->getDisplay();
    // The armature display itself or one of its ancestors would make a cycle.
    for (const Node* n = owner; n && display; n = n->getParent())
        if (n == display) return;
    // Holds the old node until it has left the owner, since the next line drops the slot's
    // reference.
    RefPtr<Node> old = _display;
    _display = display;
    if (old && owner && old->getParent() == owner) owner->removeChild(old.get(), true);
    if (display && owner) {
        // A node has one parent at a time, so it leaves a foreign one before joining the owner.
        if (display->getParent() && display->getParent() != owner) display->removeFromParentAndCleanup(false);
        if (!display->getParent()) owner->addChild(display, _drawOrder);
    }
    updateDisplayTransform();
}

void Slot::updateDisplayTransform() {
    if (!_display) return;
    const AffineTransform t = _parent ? _parent->getGlobalTransform() : AffineTransform::identity();
    // Splits the matrix into rotation and scale. The determinant carries a mirror into the y
    // scale: a = -2 and d = 3 give sx = 2, a half turn and a y scale of -3. A zero sx skips the
    // division.
    const float sx = std::sqrt(t.a * t.a + t.b * t.b);
    const float det = t.a * t.d - t.b * t.c;
    _display->setPosition(Vec2(t.tx, t.ty));
    _display->setRotation(sx > 0 ? -std::atan2(t.b, t.a) * 180.0f / 3.14159265358979323846f : 0.0f);
    _display->setScale(sx, sx > 0 ? det / sx : 0.0f);
}

} // namespace engine::skeletal
