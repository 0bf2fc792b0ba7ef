/*
 * Binds the panel's widgets, writes the refill price and starts an effect on both offer buttons.
 * The exit button is the one touch acted on, while showGetUI leaves by way of the items-received
 * panel.
 */
#include "panels/UI_Heart.h"

#include "scene/UITool.h"

void UI_Heart::initWidgets() {
    UI_Base::initWidgets();
    if (!infoPanel) return;
    heartTimer = infoPanel->seekByName("HeartTimer");
    engine::Node* refill = infoPanel->seekByName("RefillBtn");
    if (refill) {
        UITool::setText(refill->seekByName("Price"), std::to_string(price));
        UITool::playJellyEffectA(refill, 2.0f, 0.05f);
    }
    if (engine::Node* video = infoPanel->seekByName("VideoBtn")) UITool::playJellyEffectA(video, 2.2f, 0.05f);
}

void UI_Heart::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}

void UI_Heart::showGetUI() { exitOpening(uiflag::GetItem); }
