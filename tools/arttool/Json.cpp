#include "tools/arttool/Json.h"

#include <cmath>

namespace art {

namespace {

// Whole numbers are written as integers, so 1.0 reads back as 1 whatever the
// reader asks for; others are rounded to four decimals.
void normalise(rapidjson::Value& v) {
    if (v.IsDouble()) {
        const double d = v.GetDouble();
        const double r = std::round(d);
        if (std::abs(d - r) < 1e-6 && std::abs(r) < 1e9) {
            v.SetInt(static_cast<int>(r));
        } else {
            // Floats from the tables carry noise below the fourth decimal.
            v.SetDouble(std::round(d * 1e4) / 1e4);
        }
    } else if (v.IsArray()) {
        for (auto& e : v.GetArray()) normalise(e);
    } else if (v.IsObject()) {
        for (rapidjson::SizeType i = 0; i < v.MemberCount(); ++i) normalise((v.MemberBegin() + i)->value);
    }
}

}  // namespace

std::string Json::text(const Value& v) {
    rapidjson::Document copy;
    copy.CopyFrom(v, copy.GetAllocator());
    normalise(copy);
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 2);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.SetMaxDecimalPlaces(4);
    copy.Accept(w);
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

Json::Value Json::array(std::initializer_list<double> items, Alloc& a) {
    Value arr(rapidjson::kArrayType);
    for (double d : items) arr.PushBack(Value(d), a);
    return arr;
}

Json::Value Json::array(std::initializer_list<int> items, Alloc& a) {
    Value arr(rapidjson::kArrayType);
    for (int i : items) arr.PushBack(Value(i), a);
    return arr;
}

void Json::set(Value& obj, const std::string& key, Value v, Alloc& a) {
    if (!obj.IsObject()) obj.SetObject();
    obj.AddMember(str(key, a), v, a);
}

} // namespace art
