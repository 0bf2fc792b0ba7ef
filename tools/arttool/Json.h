#pragma once

#include "platform/base/RapidJson.h"

#include <initializer_list>
#include <string>

namespace art {

// Small helpers over RapidJSON for the documents the tool writes. Members
// keep the order they were added in, so the text is the same on every run.
class Json {
public:
    using Value = rapidjson::Value;
    using Alloc = rapidjson::Document::AllocatorType;

    // Pretty text, two-space indent, numbers with at most 4 decimals.
    static std::string text(const Value& v);

    static Value str(const std::string& s, Alloc& a) { return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a); }
    static Value num(double d) { return Value(d); }
    static Value num(int i) { return Value(i); }
    static Value array(std::initializer_list<double> items, Alloc& a);
    static Value array(std::initializer_list<int> items, Alloc& a);
    static void set(Value& obj, const std::string& key, Value v, Alloc& a);
    static void set(Value& obj, const std::string& key, const std::string& s, Alloc& a) { set(obj, key, str(s, a), a); }
    static void set(Value& obj, const std::string& key, const char* s, Alloc& a) { set(obj, key, str(s, a), a); }
    static void set(Value& obj, const std::string& key, int i, Alloc& a) { set(obj, key, Value(i), a); }
    static void set(Value& obj, const std::string& key, double d, Alloc& a) { set(obj, key, Value(d), a); }
    static void set(Value& obj, const std::string& key, bool b, Alloc& a) { set(obj, key, Value(b), a); }
};

} // namespace art
