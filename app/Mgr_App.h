#pragma once

#include <string>

#include "platform/Ref.h"

// The application shell's manager.
class Mgr_App : public engine::Ref {
public:
    ~Mgr_App() override;

    // `pattern` with its "%s" replaced by the language code of the save data
    // ("data/%s/ui.json" -> "data/en/ui.json") and "%%" by "%". The code
    // becomes part of a file path, so one the game does not offer is
    // replaced by the system language's.
    static std::string getGlobalization(const std::string& pattern);

protected:
    Mgr_App() = default;
};
