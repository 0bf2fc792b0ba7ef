#pragma once

#include <functional>
#include <string>

#include "scene/UI_Base.h"

// The quit confirmation over the home screen: everything is saved as it
// opens, one cross-promotion picture is shown, and "ConfirmBtn" ends the
// application.
class UI_Exit : public UI_Base {
public:
    using AppEnd = std::function<void()>;

    static UI_Exit* create(const std::string& name) { return createPanel<UI_Exit>(name); }
    // The application's end lies above this layer; the shell hands it in.
    static void setAppEnd(AppEnd end) { appEnd() = std::move(end); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;

protected:
    friend class UI_Base;
    UI_Exit() = default;

private:
    static AppEnd& appEnd() {
        static AppEnd end;
        return end;
    }
};
