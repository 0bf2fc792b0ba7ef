/*
 * Keeps an ordered list of widgets beside the scroll view's inner container and places them along
 * the scroll direction. The container's parent links decide what is still an item, so the list is
 * pruned against them before it is read or extended. Changes to items, margin, gravity, direction
 * or size end in requestDoLayout, which sizes the container first and then positions the items
 * inside it.
 */
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Const because the getters call it too, which is why _items is mutable.
void ListView::prune() const {
    _items.erase(std::remove_if(_items.begin(), _items.end(),
                                [this](const RefPtr<Widget>& w) { return w->getParent() != getInnerContainer(); }),
                 _items.end());
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<std::ptrdiff_t>(getItemCount())); }

void ListView::insertCustomItem(Widget* item, std::ptrdiff_t index) {
    // A widget that already has a parent is ignored, so an item cannot be listed twice.
    if (!item || item->getParent()) return;
    // Prune before adding: a widget removed elsewhere may still be listed, and its old entry would
    // count again once it is back in the container.
    prune();
    index = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(_items.size()));
    // The item is listed before it has its parent, so a prune between this line and the next would
    // drop it.
    _items.insert(_items.begin() + index, RefPtr<Widget>(item));
    ScrollView::addChild(item, item->getLocalZOrder());
    requestDoLayout();
}

void ListView::addChild(Node* child, int localZOrder) {
    auto* w = dynamic_cast<Widget*>(child);
    // Other nodes still go into the container, but are not listed and so are never placed.
    if (w && !w->getParent()) {
        prune();
        _items.emplace_back(w);
    }
    ScrollView::addChild(child, localZOrder);
    requestDoLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    requestDoLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    // Pruned here as well, because requestDoLayout returns before its own prune while a layout is
    // running.
    prune();
    requestDoLayout();
}

void ListView::removeItem(std::ptrdiff_t index) {
    Widget* item = getItem(index);
    if (!item) return;
    removeChild(item, true);
}

void ListView::removeLastItem() { removeItem(static_cast<std::ptrdiff_t>(getItemCount()) - 1); }

void ListView::removeAllItems() {
    prune();
    // The copy holds its own references, so the widgets stay alive and the loop does not depend on
    // _items.
    std::vector<RefPtr<Widget>> items = _items;
    _inLayout = true;  // one layout at the end, not one per item
    for (auto& w : items) getInnerContainer()->removeChild(w.get(), true);
    _inLayout = false;
    requestDoLayout();
}

Widget* ListView::getItem(std::ptrdiff_t index) const {
    prune();
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(_items.size())) return nullptr;
    return _items[static_cast<std::size_t>(index)].get();
}

std::vector<Widget*> ListView::getItems() const {
    prune();
    std::vector<Widget*> out;
    out.reserve(_items.size());
    for (const auto& w : _items) out.push_back(w.get());
    return out;
}

std::size_t ListView::getItemCount() const {
    prune();
    return _items.size();
}

std::ptrdiff_t ListView::getIndex(Widget* item) const {
    prune();
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    // A negative margin is kept and makes items overlap.
    _margin = std::isfinite(margin) ? margin : 0;
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    requestDoLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    requestDoLayout();
}

// Reached when an item is taken straight from the inner container, so the gap closes then too.
void ListView::onInnerChildRemoved() { requestDoLayout(); }

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    requestDoLayout();
}

void ListView::requestDoLayout() {
    // Placing items moves nodes only, but stay out of re-entry all the same.
    if (_inLayout || !getInnerContainer()) return;
    _inLayout = true;
    prune();
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float total = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Widget* w = _items[i].get();
        total += horizontal ? w->getContentSize().width * std::fabs(w->getScaleX())
                            : w->getContentSize().height * std::fabs(w->getScaleY());
        // Margins count only between items: three of 50 with margin 10 need 170.
        if (i > 0) total += _margin;
    }
    if (horizontal)
        setInnerContainerSize(Size(total, _contentSize.height));
    else
        setInnerContainerSize(Size(_contentSize.width, total));
    // Read the size back, since the container is raised to at least the view's: 170 in a view of
    // 300 gives 300, and the first item starts at the top.
    const Size in = getInnerContainer()->getContentSize();
    float cursor = horizontal ? 0 : in.height;
    for (auto& item : _items) {
        Widget* w = item.get();
        const float iw = w->getContentSize().width * std::fabs(w->getScaleX());
        const float ih = w->getContentSize().height * std::fabs(w->getScaleY());
        const Vec2 a = w->getAnchorPoint();
        if (horizontal) {
            float y;
            switch (_gravity) {
                case Gravity::TOP: y = in.height - ih * (1 - a.y); break;
                case Gravity::BOTTOM: y = ih * a.y; break;
                // Centres the scaled box whatever the anchor: height 40 with anchor 0 in 200 gives
                // y 80.
                default: y = in.height / 2 + ih * (a.y - 0.5f); break;
            }
            w->setPosition(cursor + iw * a.x, y);
            cursor += iw + _margin;
        } else {
            float x;
            switch (_gravity) {
                case Gravity::LEFT: x = iw * a.x; break;
                case Gravity::RIGHT: x = in.width - iw * (1 - a.x); break;
                default: x = in.width / 2 + iw * (a.x - 0.5f); break;
            }
            w->setPosition(x, cursor - ih * (1 - a.y));
            cursor -= ih + _margin;
        }
    }
    _inLayout = false;
}

} // namespace engine::ui
