#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Moves a progress timer's percentage from `from` to `to`, whatever it was.
// On any other node it does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);

    // The same progress run backwards.
    ProgressFromTo* reverse() const;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    float _from = 0;
    float _to = 0;
};

} // namespace engine
