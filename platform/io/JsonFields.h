#pragma once

#include <string>

#include "platform/base/RapidJson.h"

#include "platform/base/Geometry.h"

namespace engine {

// Typed reads from our asset documents. Every read checks the type first and
// falls back on anything else, so a damaged document never reaches one of
// the library's assertions; non-finite numbers count as missing.
class JsonFields {
public:
    // Iterative parse (deep nesting cannot exhaust the stack). False on a
    // syntax error or when the root is not an object.
    static bool parseObject(const std::string& text, rapidjson::Document& doc);

    static const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);
    static float number(const rapidjson::Value& obj, const char* key, float fallback);
    static bool boolean(const rapidjson::Value& obj, const char* key, bool fallback);
    static std::string string(const rapidjson::Value& obj, const char* key, const std::string& fallback);
    // An array [x, y] of numbers.
    static Vec2 vec2(const rapidjson::Value& obj, const char* key, const Vec2& fallback);
    // A number of any kind as a finite float, or false.
    static bool toFloat(const rapidjson::Value& v, float& out);
    // Channel values 0-255 (clamped) of an array of at least `count` numbers
    // into out[0..count); false leaves `out` untouched.
    static bool channels(const rapidjson::Value& obj, const char* key, int count, float* out);
};

} // namespace engine
