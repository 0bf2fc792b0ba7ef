#include "storage/JsonTool.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string_view>

#include "platform/RapidJson.h"

#include "platform/FileUtils.h"
#include "storage/Item.h"
#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace {

// RapidJSON reads the structure, iteratively so it never recurses; numbers
// come to us as their text and are converted here, exactly (a double written
// with its shortest digits reads back as the same double). The library's own
// exact number reader in 1.1.0 runs into undefined behaviour on some inputs
// ("0.0e301", very long mantissas near the largest double).
constexpr unsigned kReadFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

enum class Refusal { None, TooDeep, NumberOutOfRange };

// The digits of a number beyond the double range tell which side they fall on.
bool overflows(std::string_view number) {
    std::size_t i = number.front() == '-' ? 1 : 0;
    long magnitude = 0;
    bool leading = true;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        if (number[i] != '0') leading = false;
        if (!leading) ++magnitude;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (!leading) continue;
            if (number[i] != '0') leading = false;
            else --magnitude;
        }
    }
    long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool minus = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000L);
        if (minus) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// Builds the document from the reader's events, as the document itself
// would, with the nesting limit and the exact numbers.
class ExactReader {
public:
    ExactReader(rapidjson::Document& d, int maxDepth) : _d(d), _maxDepth(maxDepth) {}

    Refusal refusal() const { return _refusal; }

    bool Null() { return _d.Null(); }
    bool Bool(bool b) { return _d.Bool(b); }
    bool Int(int i) { return _d.Int(i); }
    bool Uint(unsigned u) { return _d.Uint(u); }
    bool Int64(int64_t i) { return _d.Int64(i); }
    bool Uint64(uint64_t u) { return _d.Uint64(u); }
    bool Double(double v) { return _d.Double(v); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return _d.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return _d.Key(s, n, copy); }
    bool StartObject() { return enter() && _d.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { --_depth; return _d.EndObject(n); }
    bool StartArray() { return enter() && _d.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --_depth; return _d.EndArray(n); }

    // Kinds as the library gives them: an integer is an int, an unsigned,
    // a 64-bit int or unsigned as it fits, else a double; a fraction or an
    // exponent always makes a double.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const std::string_view text(s, n);
        const char* end = s + n;
        if (text.find_first_of(".eE") == std::string_view::npos) {
            const bool minus = text.front() == '-';
            uint64_t magnitude = 0;
            const auto r = std::from_chars(s + (minus ? 1 : 0), end, magnitude);
            if (r.ec == std::errc() && r.ptr == end) {
                if (!minus) return magnitude <= UINT32_MAX ? _d.Uint(static_cast<unsigned>(magnitude)) : _d.Uint64(magnitude);
                if (magnitude <= 2147483648u) return _d.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
                if (magnitude <= (uint64_t{1} << 63)) return _d.Int64(static_cast<int64_t>(0 - magnitude));
            }
        }
        double value = 0.0;
        const auto r = std::from_chars(s, end, value);
        if (r.ec == std::errc::result_out_of_range) {
            if (overflows(text)) {
                _refusal = Refusal::NumberOutOfRange;
                return false;
            }
            value = text.front() == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != end) {
            _refusal = Refusal::NumberOutOfRange;
            return false;
        }
        return _d.Double(value);
    }

private:
    bool enter() {
        if (++_depth <= _maxDepth) return true;
        _refusal = Refusal::TooDeep;
        return false;
    }

    rapidjson::Document& _d;
    int _maxDepth;
    int _depth = 0;
    Refusal _refusal = Refusal::None;
};

} // namespace

JsonTool::~JsonTool() = default;

bool JsonTool::init() { return true; }

const rapidjson::Value* JsonTool::findMember(const rapidjson::Value& object, const char* name) {
    if (!name || !object.IsObject()) return nullptr;
    // Linear from the first member: a repeated name answers with its first occurrence.
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int JsonTool::GetInt(const rapidjson::Value& object, const char* name, int def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsInt() ? v->GetInt() : def;
}

int64_t JsonTool::GetInt64(const rapidjson::Value& object, const char* name, int64_t def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsInt64() ? v->GetInt64() : def;
}

double JsonTool::GetDouble(const rapidjson::Value& object, const char* name, double def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsDouble() ? v->GetDouble() : def;
}

float JsonTool::GetFloat(const rapidjson::Value& object, const char* name, float def) {
    const rapidjson::Value* v = findMember(object, name);
    if (!v || !v->IsNumber()) return def;
    const double d = v->GetDouble();
    // Beyond the float range the conversion is undefined; such a value is no float.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return def;
    const float f = static_cast<float>(d);
    return f == 0.0f ? def : f;
}

bool JsonTool::GetBool(const rapidjson::Value& object, const char* name, bool def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsBool() ? v->GetBool() : def;
}

std::string JsonTool::GetString(const rapidjson::Value& object, const char* name, const std::string& def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsString() ? std::string(v->GetString()) : def;
}

bool JsonTool::parse(rapidjson::Document& document, const std::string& text) {
    rapidjson::Document built;
    rapidjson::ParseResult result;
    Refusal refusal = Refusal::None;
    auto read = [&](rapidjson::Document& target) {
        ExactReader events(target, kMaxDepth);
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text.c_str());
        result = reader.Parse<kReadFlags>(stream, events);
        refusal = events.refusal();
        return !result.IsError();
    };
    built.Populate(read);
    if (!result.IsError()) {
        // The new root with its memory; the old ones leave with `built`.
        document.Swap(built);
        return true;
    }
    // Record the error in the document the way a failed parse does, root kept.
    // Bad structure fails the same way again; a refused bracket or number is
    // replaced by a character no value starts with, failing right there.
    if (refusal == Refusal::None || result.Offset() >= text.size()) {
        document.Parse<kReadFlags>(text.c_str());
    } else {
        std::string failing = text;
        failing[result.Offset()] = '#';
        document.Parse<kReadFlags>(failing.c_str());
    }
    return false;
}

void JsonTool::loadJson(const std::string& path, rapidjson::Document& document) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files || !files->isFileExist(path)) return;
    parse(document, files->getStringFromFile(path));
}

std::string JsonTool::valueToString(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    // The writer refuses NaN and infinities; a half-written text is no text.
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer) || !writer.IsComplete()) return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JsonTool::docToString(const rapidjson::Document& document) { return valueToString(document); }

std::string JsonTool::convertRecord(const std::string& text, const RecordWriter& write, const RecordReader& read) {
    rapidjson::Document document;
    if (text.empty()) {
        document.SetObject();
        if (write) write(document);
        return valueToString(document);
    }
    if (!parse(document, text)) return kError;
    if (read) {
        if (document.IsObject()) {
            read(document);
        } else {
            const rapidjson::Value noMembers(rapidjson::kObjectType);
            read(noMembers);
        }
    }
    return kSuccess;
}

void JsonTool::addTimerValue(rapidjson::Value& object, const zone::Timer& timer, rapidjson::Document& document,
                             const char* name) {
    if (!name || !object.IsObject()) return;
    auto& a = document.GetAllocator();
    rapidjson::Value t(rapidjson::kObjectType);
    t.AddMember("state", timer.state, a);
    t.AddMember("start", timer.start, a);
    t.AddMember("current", timer.current, a);
    t.AddMember("end", timer.end, a);
    object.AddMember(rapidjson::Value(name, a), t, a);
}

void JsonTool::formatTimer(zone::Timer& timer, const rapidjson::Value& object) {
    timer.state = GetInt(object, "state", 0);
    timer.start = GetDouble(object, "start", 0.0);
    timer.current = GetDouble(object, "current", 0.0);
    timer.end = GetDouble(object, "end", 0.0);
}

void JsonTool::formatTaskInfo(zone::TaskInfo& info, const rapidjson::Value& object) {
    info.id = GetInt(object, "id", 0);
    info.state = GetInt(object, "state", 0);
    info.target = GetInt(object, "target", 0);
    info.amount = GetInt(object, "amount", 0);
}

void JsonTool::formatItem(Item& item, const rapidjson::Value& object) {
    item.amount = GetInt(object, "amount", 0);
    item.state = GetInt(object, "state", 0);
    item.id = GetString(object, "id", "");
}

void JsonTool::formatToItem(Item& item, const rapidjson::Value& object) { formatItem(item, object); }

void JsonTool::formatItems(const rapidjson::Value& array, std::vector<Item>& list) {
    if (!array.IsArray()) return;
    for (const auto& element : array.GetArray()) {
        Item item;
        item.free_amount = 0;
        formatToItem(item, element);
        list.push_back(item);
    }
}

void JsonTool::addItemValue(rapidjson::Value& object, const Item& item, rapidjson::Document& document) {
    if (!object.IsObject()) return;
    auto& a = document.GetAllocator();
    rapidjson::Value v(rapidjson::kObjectType);
    v.AddMember("amount", item.amount, a);
    v.AddMember("state", item.state, a);
    v.AddMember("id", rapidjson::Value(item.id.c_str(), static_cast<rapidjson::SizeType>(item.id.size()), a), a);
    object.AddMember("item", v, a);
}
