#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/ui/ScrollView.h"

namespace engine::ui {

// A scroll view that lines up its items: vertical lists from the top down,
// horizontal ones from the left, with a margin between items (sizes are the
// items' scaled sizes). The inner container grows to hold them all and is
// never smaller than the view. Widgets added as children become items; an
// item removed from its parent by other means drops out of the list.
class ListView : public ScrollView {
public:
    // Across the list: LEFT, RIGHT or CENTER_HORIZONTAL for vertical lists,
    // TOP, BOTTOM or CENTER_VERTICAL for horizontal ones (the centre when the
    // gravity does not fit the direction).
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    ENGINE_CREATE_FUNC(ListView)

    void pushBackCustomItem(Widget* item);
    // At index (clamped to the end).
    void insertCustomItem(Widget* item, std::ptrdiff_t index);
    // Removes the item and its children; a bad index does nothing.
    void removeItem(std::ptrdiff_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(std::ptrdiff_t index) const;
    std::vector<Widget*> getItems() const;
    std::size_t getItemCount() const;
    // -1 when the widget is not an item.
    std::ptrdiff_t getIndex(Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setDirection(Direction direction) override;

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Places the items and sizes the inner container now.
    void requestDoLayout() override;

protected:
    ListView() = default;
    void onSizeChanged() override;
    void onInnerChildRemoved() override;
    void prune() const;

    mutable std::vector<RefPtr<Widget>> _items;
    float _margin = 0;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    bool _inLayout = false;
};

} // namespace engine::ui
