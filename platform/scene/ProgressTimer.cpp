/*
 * Works out which part of a sprite's box a progress display shows, as a polygon. The setters store
 * clamped values and getVisibleShape computes from them on each call, so they may be called in any
 * order. A radial shape is built from rays cast from the midpoint, a bar from a scaled rectangle.
 */
#include "platform/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Infinities and NaN become 0; std::clamp alone would let NaN through into the shape.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new (std::nothrow) ProgressTimer();
    if (p && p->initWithSprite(sprite)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is copied here, so a later change to the sprite's size needs another setSprite
    // call.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = {clamp01(midpoint.x), clamp01(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = {clamp01(rate.x), clamp01(rate.y)}; }

std::vector<Vec2> ProgressTimer::getVisibleShape() const {
    if (_contentSize.width <= 0 || _contentSize.height <= 0) return {};
    return _type == Type::RADIAL ? radialShape() : barShape();
}

std::vector<Vec2> ProgressTimer::radialShape() const {
    if (_percentage <= 0) return {};
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 m(_midpoint.x * w, _midpoint.y * h);
    const float sweep = _percentage / 100.0f * kTwoPi;
    const float side = _reverse ? -1.0f : 1.0f;

    // Angle measured from 12 o'clock in the sweep's direction.
    auto angleOf = [&](const Vec2& p) {
        // With x as the first argument, 0 points up and angles grow towards +x, or -x when
        // reversed. Negative results gain a full turn, giving one rising scale for sorting.
        float a = std::atan2(side * (p.x - m.x), p.y - m.y);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at this angle leaves the box.
    auto hit = [&](float a) {
        const Vec2 d(side * std::sin(a), std::cos(a));
        float t = std::numeric_limits<float>::max();
        // The nearest edge wins. The threshold skips edges the ray runs almost parallel to, where
        // the division would blow up.
        if (d.x > 1e-6f) t = std::min(t, (w - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (h - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        return m + d * t;
    };

    std::vector<Vec2> corners = {{w, h}, {w, 0}, {0, 0}, {0, h}};
    // The midpoint and the direction both change the corners' angles, so the order is worked out
    // each time.
    std::sort(corners.begin(), corners.end(), [&](const Vec2& a, const Vec2& b) { return angleOf(a) < angleOf(b); });
    std::vector<Vec2> shape = {m, hit(0)};
    for (const Vec2& c : corners) {
        const float a = angleOf(c);
        // Corners at angle 0 or at the sweep's end come from the hit points instead. At 50 percent
        // in a centred 100x100 box this gives (50,50), (50,100), (100,100), (100,0), (50,0).
        if (a > 0 && a < sweep) shape.push_back(c);
    }
    shape.push_back(hit(std::min(sweep, kTwoPi)));
    return shape;
}

std::vector<Vec2> ProgressTimer::barShape() const {
    const float w = _contentSize.width, h = _contentSize.height;
    const float alpha = _percentage / 100.0f;
    // At 25 percent a rate of 1 gives 0.25 of the width. With width 200 and midpoint 0.5 the bar
    // runs from 75 to 125.
    const float fx = 1 - _barChangeRate.x * (1 - alpha);
    const float fy = 1 - _barChangeRate.y * (1 - alpha);
    if (fx <= 0 || fy <= 0) return {};
    const Vec2 mid = _reverse ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
    const float x0 = mid.x * (1 - fx) * w, x1 = x0 + fx * w;
    const float y0 = mid.y * (1 - fy) * h, y1 = y0 + fy * h;
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace engine
