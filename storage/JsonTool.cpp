#include "storage/JsonTool.h"

#include <cfloat>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include "platform/FileUtils.h"
#include "storage/Item.h"
#include "storage/TaskInfo.h"
#include "storage/Timer.h"

namespace {

// Iterative, so parsing never recurses; full precision, so a double written
// with its shortest digits reads back as the same double.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

// Offset of the first bracket nested deeper than the limit, or npos. Counts
// only outside strings and stops at a NUL, as the parser does, so on any text
// the parser would accept it sees the parser's own nesting.
std::size_t firstTooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') break;
        if (inString) {
            if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\0') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}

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
    const std::size_t cut = firstTooDeep(text, kMaxDepth);
    if (cut != std::string::npos) {
        // Parsing up to and including the bracket that is too deep always
        // fails there, which records the error and keeps the root.
        document.Parse<kParseFlags>(text.c_str(), cut + 1);
        return false;
    }
    document.Parse<kParseFlags>(text.c_str());
    return !document.HasParseError();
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
