/*
 * Reads typed values out of JSON and reports a wrong type as absence. The keyed readers find the
 * member first and then check its type, mostly through the same converters that callers use on
 * bare array elements. RapidJSON asserts on mistyped access, so each getter here comes after its
 * type test.
 */
#include "platform/layout/LayoutJson.h"

#include <algorithm>
#include <cmath>

#include "platform/base/RapidJson.h"

namespace engine {

// The object test comes first because FindMember asserts on other types, which lets callers pass
// any value.
const rapidjson::Value* LayoutJson::member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* LayoutJson::object(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    return v && v->IsObject() ? v : nullptr;
}

const rapidjson::Value* LayoutJson::array(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    return v && v->IsArray() ? v : nullptr;
}

std::optional<float> LayoutJson::toNumber(const rapidjson::Value& v) {
    if (!v.IsNumber()) return std::nullopt;
    const double d = v.GetDouble();
    if (!std::isfinite(d)) return std::nullopt;
    // Clamped while still a double, since narrowing a value outside float's range is undefined.
    // 1e12 becomes 1e9.
    return static_cast<float>(std::clamp(d, -LIMIT, LIMIT));
}

std::optional<float> LayoutJson::number(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    return v ? toNumber(*v) : std::nullopt;
}

// Unlike toNumber this rejects instead of clamping: 3.5 and 3000000000 both count as absent.
std::optional<int> LayoutJson::integer(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return std::nullopt;
    if (v->IsInt()) return v->GetInt();
    // 3.0 is as good as 3; anything else is not an integer.
    if (v->IsNumber()) {
        const double d = v->GetDouble();
        if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int>(d);
    }
    return std::nullopt;
}

std::optional<bool> LayoutJson::boolean(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsBool()) return std::nullopt;
    return v->GetBool();
}

std::optional<std::string> LayoutJson::string(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsString()) return std::nullopt;
    return std::string(v->GetString(), v->GetStringLength());
}

std::optional<Vec2> LayoutJson::toPair(const rapidjson::Value& v, bool allowScalar) {
    if (allowScalar) {
        if (auto n = toNumber(v)) return Vec2(*n, *n);
    }
    // The length must be exactly two; [1, 2, 3] is rejected, not cut short.
    if (!v.IsArray() || v.Size() != 2) return std::nullopt;
    auto x = toNumber(v[0]);
    auto y = toNumber(v[1]);
    if (!x || !y) return std::nullopt;
    return Vec2(*x, *y);
}

std::optional<Vec2> LayoutJson::pair(const rapidjson::Value& obj, const char* key, bool allowScalar) {
    const rapidjson::Value* v = member(obj, key);
    return v ? toPair(*v, allowScalar) : std::nullopt;
}

unsigned char LayoutJson::toByte(double v) {
    if (!std::isfinite(v)) return 0;
    // Clamping before rounding keeps the result within a byte: 127.5 gives 128, 300 gives 255 and
    // -4 gives 0.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

std::optional<Color4B> LayoutJson::color(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsArray() || (v->Size() != 3 && v->Size() != 4)) return std::nullopt;
    // Three channels leave alpha at 255. One channel that is not a number rejects the whole
    // colour.
    unsigned char c[4] = {255, 255, 255, 255};
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        if (!(*v)[i].IsNumber()) return std::nullopt;
        c[i] = toByte((*v)[i].GetDouble());
    }
    return Color4B{c[0], c[1], c[2], c[3]};
}

} // namespace engine
