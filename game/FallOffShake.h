#pragma once

#include "game/Shake.h"

// A shake that dies away: the factor is the share of the time still left.
class FallOffShake : public Shake {
public:
    static FallOffShake* create(float duration, float strength);
    static FallOffShake* createWithStrength(float duration, float strengthX, float strengthY);

    void update(float t) override;

protected:
    friend class Shake;
    FallOffShake() = default;
};
