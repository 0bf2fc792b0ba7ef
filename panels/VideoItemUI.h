#pragma once

#include <string>

#include "scene/UI_Base.h"
#include "storage/ItemID.h"

// One booster for a rewarded video: the watched video grants it and opens
// the items-received panel; any other answer closes the panel.
class VideoItemUI : public UI_Base {
public:
    static VideoItemUI* create(const std::string& name) { return createPanel<VideoItemUI>(name); }

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    ItemID getItemID() const { return itemID; }

protected:
    friend class UI_Base;
    VideoItemUI() = default;

private:
    void onVideo(int answer);

    ItemID itemID = ItemID::Undo;
};
