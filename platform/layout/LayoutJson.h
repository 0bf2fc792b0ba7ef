#pragma once

#include <optional>
#include <string>

#include "platform/base/RapidJsonFwd.h"

#include "platform/base/Geometry.h"

namespace engine {

// Type-checked reads from layout documents: a member of the wrong type counts
// as absent, numbers are clamped to a sane finite range before conversion, so
// no document value can assert, overflow or turn into undefined behaviour.
class LayoutJson {
public:
    static constexpr double LIMIT = 1e9;

    static const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);
    static const rapidjson::Value* object(const rapidjson::Value& obj, const char* key);
    static const rapidjson::Value* array(const rapidjson::Value& obj, const char* key);

    static std::optional<float> number(const rapidjson::Value& obj, const char* key);
    static std::optional<float> toNumber(const rapidjson::Value& v);
    static std::optional<int> integer(const rapidjson::Value& obj, const char* key);
    static std::optional<bool> boolean(const rapidjson::Value& obj, const char* key);
    static std::optional<std::string> string(const rapidjson::Value& obj, const char* key);
    // [x, y]; a single number gives (n, n) when allowScalar.
    static std::optional<Vec2> pair(const rapidjson::Value& obj, const char* key, bool allowScalar = false);
    static std::optional<Vec2> toPair(const rapidjson::Value& v, bool allowScalar = false);
    // [r, g, b] or [r, g, b, a], each clamped to 0-255.
    static std::optional<Color4B> color(const rapidjson::Value& obj, const char* key);
    static unsigned char toByte(double v);
};

} // namespace engine
