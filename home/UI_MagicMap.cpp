/*
 * Closes the panel when a tap ends on "ExitBtn".
 */
#include "home/UI_MagicMap.h"

void UI_MagicMap::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}
