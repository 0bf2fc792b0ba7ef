// Saved records and configuration files are outside data: any bytes must
// parse or fail quietly, every getter must answer on whatever came out, and a
// parsed value must write back to a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/JsonTool.h"
#include "storage/Timer.h"

namespace {

void probe(const rapidjson::Value& object, const char* name) {
    (void)JsonTool::GetInt(object, name, 1);
    (void)JsonTool::GetInt64(object, name, 1);
    (void)JsonTool::GetDouble(object, name, 1.0);
    const float f = JsonTool::GetFloat(object, name, 1.0f);
    if (f == 0.0f || f != f) std::abort();
    (void)JsonTool::GetBool(object, name, true);
    (void)JsonTool::GetString(object, name, "x");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    rapidjson::Document doc;
    const bool ok = JsonTool::parse(doc, text);
    for (const char* name : {"level", "state", "id", "", "timer"}) probe(doc, name);
    // By index: clang warns on the library's iterator comparison in C++20.
    if (doc.IsObject()) {
        for (rapidjson::SizeType i = 0; i < doc.MemberCount() && i < 64; ++i) {
            const auto& m = *(doc.MemberBegin() + i);
            const std::string name(m.name.GetString());
            probe(doc, name.c_str());
            probe(m.value, "level");
        }
    } else if (doc.IsArray()) {
        for (rapidjson::SizeType i = 0; i < doc.Size() && i < 64; ++i) probe(doc[i], "level");
    }

    if (ok) {
        const std::string once = JsonTool::valueToString(doc);
        if (once.empty()) std::abort();
        rapidjson::Document again;
        if (!JsonTool::parse(again, once)) std::abort();
        if (JsonTool::valueToString(again) != once) std::abort();
    }

    // The same bytes as a saved record.
    zone::Timer timer{3, 1.0, 2.0, 4.0};
    const std::string answer = JsonTool::convertRecord(
        text, [&](rapidjson::Document& root) { JsonTool::addTimerValue(root, timer, root, "timer"); },
        [&](const rapidjson::Value& root) {
            const rapidjson::Value* t = JsonTool::findMember(root, "timer");
            const rapidjson::Value none(rapidjson::kObjectType);
            JsonTool::formatTimer(timer, t ? *t : none);
        });
    if (answer != (ok ? "success" : "error") && !text.empty()) std::abort();
    if (answer == "error" && (timer.state != 3 || timer.end != 4.0)) std::abort();
    return 0;
}
