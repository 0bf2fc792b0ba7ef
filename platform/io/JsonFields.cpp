/*
 * Pulls typed values out of parsed JSON whatever shape the document has. Each read by key goes
 * through member(), which gives null for a non-object or an absent key, then checks the type and
 * returns the caller's fallback, or false, when it does not fit. Single numbers, vectors and
 * channel arrays share toFloat() as the one rule for a usable number.
 */
#include "platform/io/JsonFields.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool JsonFields::parseObject(const std::string& text, rapidjson::Document& doc) {
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

const rapidjson::Value* JsonFields::member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool JsonFields::toFloat(const rapidjson::Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    // The bound sits just below the largest float, about 3.4e38, so the cast cannot overflow: 1e39
    // is a finite double but is refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out = static_cast<float>(d);
    return true;
}

float JsonFields::number(const rapidjson::Value& obj, const char* key, float fallback) {
    const rapidjson::Value* v = member(obj, key);
    float f = fallback;
    if (v && toFloat(*v, f)) return f;
    return fallback;
}

bool JsonFields::boolean(const rapidjson::Value& obj, const char* key, bool fallback) {
    const rapidjson::Value* v = member(obj, key);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

std::string JsonFields::string(const rapidjson::Value& obj, const char* key, const std::string& fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsString()) return fallback;
    return std::string(v->GetString(), v->GetStringLength());
}

Vec2 JsonFields::vec2(const rapidjson::Value& obj, const char* key, const Vec2& fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsArray() || v->Size() < 2) return fallback;
    Vec2 r;
    // One bad entry discards both: [3, "x"] gives the fallback, not (3, 0).
    if (!toFloat((*v)[0], r.x) || !toFloat((*v)[1], r.y)) return fallback;
    return r;
}

bool JsonFields::channels(const rapidjson::Value& obj, const char* key, int count, float* out) {
    const rapidjson::Value* v = member(obj, key);
    if (!v || !v->IsArray() || v->Size() < static_cast<rapidjson::SizeType>(count)) return false;
    // Values gather here first, so a bad entry halfway through leaves the caller's array as it
    // was.
    float tmp[4] = {0, 0, 0, 0};
    for (int i = 0; i < count && i < 4; ++i) {
        if (!toFloat((*v)[static_cast<rapidjson::SizeType>(i)], tmp[i])) return false;
        tmp[i] = std::clamp(tmp[i], 0.0f, 255.0f);
    }
    std::copy(tmp, tmp + std::min(count, 4), out);
    return true;
}

} // namespace engine
