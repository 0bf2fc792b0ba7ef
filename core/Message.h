#pragma once

#include <string>

#include "core/Root_Object.h"

// A small pooled record handed between the scene and its panels.
class Message : public Root_Object {
public:
    Message() { onClear(true); }
    ~Message() override;

    void onClear(bool construct) override;
    // Only a message whose status is 0 is to be acted on.
    bool isAvailable() const { return status == 0; }

    std::string text;
    int firstId = -1;
    int secondId = -1;
    int code = 0;
    int value = 0;
    int status = -1;
    int extra = 0;
};
