#include "storage/JsonTool.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string_view>

#include "platform/base/RapidJson.h"

#include "platform/io/FileUtils.h"
#include "storage/Challenge.h"
#include "storage/ChristmasEvent.h"
#include "storage/DailyReward.h"
#include "storage/DailyTask.h"
#include "storage/DayStats.h"
#include "storage/Flower.h"
#include "storage/FlowerRoom.h"
#include "storage/Guide.h"
#include "storage/Heart.h"
#include "storage/Item.h"
#include "storage/Level.h"
#include "storage/Lucky.h"
#include "storage/Online.h"
#include "storage/Player.h"
#include "storage/RewardBox.h"
#include "storage/StarReward.h"
#include "storage/TaskInfo.h"
#include "storage/Theme.h"
#include "storage/Timer.h"
#include "storage/WinStreak.h"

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

// ------------------------------------------------------------ record formats

namespace {

// Adds members to a record's root in write order.
class Out {
public:
    Out(rapidjson::Document& d, rapidjson::Value& object) : _d(d), _o(object) {}
    explicit Out(rapidjson::Document& d) : _d(d), _o(d) {}

    Out& i(const char* key, int v) {
        _o.AddMember(rapidjson::StringRef(key), v, _d.GetAllocator());
        return *this;
    }
    Out& b(const char* key, bool v) {
        _o.AddMember(rapidjson::StringRef(key), v, _d.GetAllocator());
        return *this;
    }
    Out& s(const char* key, const std::string& v) {
        _o.AddMember(rapidjson::StringRef(key), text(v), _d.GetAllocator());
        return *this;
    }
    Out& timer(const char* key, const zone::Timer& t) {
        JsonTool::addTimerValue(_o, t, _d, key);
        return *this;
    }
    Out& stages(const char* key, const std::vector<zone::TaskInfo>& infos) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const auto& info : infos) {
            rapidjson::Value o(rapidjson::kObjectType);
            Out(_d, o).i("id", info.id).i("state", info.state).i("target", info.target).i("amount", info.amount);
            list.PushBack(o, _d.GetAllocator());
        }
        _o.AddMember(rapidjson::StringRef(key), list, _d.GetAllocator());
        return *this;
    }
    Out& items(const char* key, const std::vector<Item>& items) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const auto& item : items) {
            rapidjson::Value o(rapidjson::kObjectType);
            Out(_d, o).s("id", item.id).i("amount", item.amount);
            list.PushBack(o, _d.GetAllocator());
        }
        _o.AddMember(rapidjson::StringRef(key), list, _d.GetAllocator());
        return *this;
    }
    Out& ints(const char* key, const std::vector<int>& values) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (int v : values) list.PushBack(v, _d.GetAllocator());
        _o.AddMember(rapidjson::StringRef(key), list, _d.GetAllocator());
        return *this;
    }

private:
    rapidjson::Value text(const std::string& v) {
        return rapidjson::Value(v.c_str(), static_cast<rapidjson::SizeType>(v.size()), _d.GetAllocator());
    }

    rapidjson::Document& _d;
    rapidjson::Value& _o;
};

const rapidjson::Value& emptyObject() {
    static const rapidjson::Value object(rapidjson::kObjectType);
    return object;
}

// Nested timers: zero-filled reads a missing one as an object without
// members; kept leaves the record's timer when the key is missing.
void readTimerZeroFilled(zone::Timer& timer, const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* v = JsonTool::findMember(root, key);
    JsonTool::formatTimer(timer, v ? *v : emptyObject());
}

void readTimerKept(zone::Timer& timer, const rapidjson::Value& root, const char* key) {
    if (const rapidjson::Value* v = JsonTool::findMember(root, key)) JsonTool::formatTimer(timer, *v);
}

void appendStages(std::vector<zone::TaskInfo>& infos, const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* v = JsonTool::findMember(root, key);
    if (!v || !v->IsArray()) return;
    for (const auto& element : v->GetArray()) {
        zone::TaskInfo info;
        JsonTool::formatTaskInfo(info, element);
        infos.push_back(info);
    }
}

void appendInts(std::vector<int>& list, const rapidjson::Value& root, const char* key) {
    const rapidjson::Value* v = JsonTool::findMember(root, key);
    if (!v || !v->IsArray()) return;
    for (const auto& element : v->GetArray()) list.push_back(element.IsInt() ? element.GetInt() : 0);
}

int I(const rapidjson::Value& root, const char* key) { return JsonTool::GetInt(root, key, 0); }

} // namespace

std::string JsonTool::formatPlayer(zone::Player& p, const std::string& text) {
    return convertRecord(
        text,
        [&p](rapidjson::Document& d) {
            Out(d).i("day", p.day).s("version", p.version).b("music", p.music).b("sound", p.sound).b("rate", p.rate)
                .i("level", p.level).i("pass_level", p.pass_level).b("stats", p.stats).b("reward_rate", p.reward_rate)
                .i("attr", p.attr).i("free_pass", p.free_pass).i("version_id", p.version_id).i("star", p.star)
                .i("free_gold", p.free_gold);
        },
        [&p](const rapidjson::Value& r) {
            p.day = I(r, "day");
            p.version = GetString(r, "version", "");
            p.music = GetBool(r, "music", false);
            p.sound = GetBool(r, "sound", false);
            p.rate = GetBool(r, "rate", false);
            p.level = I(r, "level");
            p.pass_level = I(r, "pass_level");
            p.stats = GetBool(r, "stats", false);
            p.reward_rate = GetBool(r, "reward_rate", false);
            p.attr = I(r, "attr");
            p.free_pass = I(r, "free_pass");
            p.version_id = I(r, "version_id");
            p.star = I(r, "star");
            p.free_gold = I(r, "free_gold");
        });
}

std::string JsonTool::formatLevel(zone::Level& l, const std::string& text) {
    return convertRecord(
        text,
        [&l](rapidjson::Document& d) {
            Out(d).i("state", l.state).i("score", l.score).i("star", l.star).i("real_star", l.real_star)
                .i("shoot", l.shoot).i("fail", l.fail);
        },
        [&l](const rapidjson::Value& r) {
            l.state = I(r, "state");
            l.star = I(r, "star");
            l.real_star = I(r, "real_star");
            l.score = I(r, "score");
            l.shoot = I(r, "shoot");
            l.fail = I(r, "fail");
        });
}

std::string JsonTool::formatDailyTask(zone::DailyTask& t, const std::string& text) {
    return convertRecord(
        text,
        [&t](rapidjson::Document& d) {
            Out(d).i("state", t.state).i("id", t.id).i("index", t.index).i("amount", t.amount).i("target", t.target)
                .stages("infos", t.infos).timer("timer", t.timer);
        },
        [&t](const rapidjson::Value& r) {
            t.state = I(r, "state");
            t.id = I(r, "id");
            t.index = I(r, "index");
            t.target = I(r, "target");
            t.amount = I(r, "amount");
            readTimerKept(t.timer, r, "timer");
            appendStages(t.infos, r, "infos");
        });
}

std::string JsonTool::formatChallenge(zone::Challenge& c, const std::string& text) {
    return convertRecord(
        text,
        [&c](rapidjson::Document& d) {
            Out(d).i("state", c.state).i("next", c.next).i("index", c.index).stages("infos", c.infos)
                .timer("timer", c.timer);
        },
        [&c](const rapidjson::Value& r) {
            c.state = I(r, "state");
            c.next = I(r, "next");
            c.index = I(r, "index");
            readTimerKept(c.timer, r, "timer");
            appendStages(c.infos, r, "infos");
        });
}

std::string JsonTool::formatLucky(zone::Lucky& l, const std::string& text) {
    return convertRecord(
        text,
        [&l](rapidjson::Document& d) {
            Out(d).i("state", l.state).i("index", l.index).timer("timer", l.timer).items("items", l.items)
                .ints("randoms", l.randoms).ints("muls", l.muls);
        },
        [&l](const rapidjson::Value& r) {
            l.state = I(r, "state");
            l.index = I(r, "index");
            readTimerKept(l.timer, r, "timer");
            if (const rapidjson::Value* items = findMember(r, "items")) formatItems(*items, l.items);
            appendInts(l.randoms, r, "randoms");
            appendInts(l.muls, r, "muls");
        });
}

std::string JsonTool::formatTimer(zone::Timer& t, const std::string& text) {
    return convertRecord(
        text,
        [&t](rapidjson::Document& d) {
            rapidjson::Value& root = d;
            root.AddMember("state", t.state, d.GetAllocator());
            root.AddMember("start", t.start, d.GetAllocator());
            root.AddMember("current", t.current, d.GetAllocator());
            root.AddMember("end", t.end, d.GetAllocator());
        },
        [&t](const rapidjson::Value& r) { formatTimer(t, r); });
}

std::string JsonTool::formatTheme(zone::Theme& t, const std::string& text) {
    return convertRecord(
        text, [&t](rapidjson::Document& d) { Out(d).i("state", t.state); },
        [&t](const rapidjson::Value& r) { t.state = I(r, "state"); });
}

std::string JsonTool::formatStarReward(zone::StarReward& s, const std::string& text) {
    return convertRecord(
        text, [&s](rapidjson::Document& d) { Out(d).i("state", s.state).i("amount", s.amount); },
        [&s](const rapidjson::Value& r) {
            s.state = I(r, "state");
            s.amount = I(r, "amount");
        });
}

std::string JsonTool::formatGuide(zone::Guide& g, const std::string& text) {
    return convertRecord(
        text, [&g](rapidjson::Document& d) { Out(d).i("state", g.state).i("step", g.step); },
        [&g](const rapidjson::Value& r) {
            g.state = I(r, "state");
            g.step = I(r, "step");
        });
}

std::string JsonTool::formatChristmas(zone::ChristmasEvent& e, const std::string& text) {
    return convertRecord(
        text,
        [&e](rapidjson::Document& d) {
            Out(d).i("state", e.state).timer("timer", e.timer).timer("reward_timer", e.reward_timer)
                .stages("infos", e.infos);
        },
        [&e](const rapidjson::Value& r) {
            e.state = I(r, "state");
            readTimerZeroFilled(e.timer, r, "timer");
            readTimerZeroFilled(e.reward_timer, r, "reward_timer");
            appendStages(e.infos, r, "infos");
        });
}

std::string JsonTool::formatDailyReward(zone::DailyReward& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("day", x.day).timer("timer", x.timer); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.day = I(r, "day");
            readTimerZeroFilled(x.timer, r, "timer");
        });
}

std::string JsonTool::formatWinStreak(zone::WinStreak& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("index", x.index).timer("timer", x.timer); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.index = I(r, "index");
            readTimerZeroFilled(x.timer, r, "timer");
        });
}

std::string JsonTool::formatFlowerRoom(zone::FlowerRoom& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("index", x.index).i("star", x.star); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.star = I(r, "star");
            x.index = I(r, "index");
        });
}

std::string JsonTool::formatFlower(zone::Flower& x, const std::string& text) {
    return convertRecord(
        text,
        [&x](rapidjson::Document& d) {
            Out(d).i("state", x.state).i("lvl", x.lvl).i("star", x.star).timer("timer", x.timer);
        },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.lvl = I(r, "lvl");
            x.star = I(r, "star");
            readTimerZeroFilled(x.timer, r, "timer");
        });
}

std::string JsonTool::formatHeart(zone::Heart& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("amount", x.amount).timer("timer", x.timer); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.amount = I(r, "amount");
            readTimerKept(x.timer, r, "timer");
        });
}

std::string JsonTool::formatOnline(zone::Online& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("index", x.index).timer("timer", x.timer); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.index = I(r, "index");
            readTimerKept(x.timer, r, "timer");
        });
}

std::string JsonTool::formatStarReward(zone::RewardBox& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("index", x.index); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.index = I(r, "index");
        });
}

std::string JsonTool::formatTaskInfo(zone::TaskInfo& x, const std::string& text) {
    return convertRecord(
        text,
        [&x](rapidjson::Document& d) {
            Out(d).i("id", x.id).i("state", x.state).i("target", x.target).i("amount", x.amount);
        },
        [&x](const rapidjson::Value& r) { formatTaskInfo(x, r); });
}

std::string JsonTool::formatItem(Item& x, const std::string& text) {
    return convertRecord(
        text, [&x](rapidjson::Document& d) { Out(d).i("state", x.state).i("amount", x.amount); },
        [&x](const rapidjson::Value& r) {
            x.state = I(r, "state");
            x.amount = I(r, "amount");
        });
}

std::string JsonTool::formatItemToString(const Item& item) {
    rapidjson::Document d(rapidjson::kObjectType);
    Out(d).i("amount", item.amount).i("state", item.state).i("free_amount", item.free_amount);
    return valueToString(d);
}

bool JsonTool::formatStringToItem(const std::string& text, Item& item) {
    rapidjson::Document d;
    if (!parse(d, text)) return false;
    const rapidjson::Value& r = d.IsObject() ? static_cast<const rapidjson::Value&>(d) : emptyObject();
    item.amount = I(r, "amount");
    item.state = I(r, "state");
    item.free_amount = I(r, "free_amount");
    return true;
}

std::string JsonTool::formatDayStats(const zone::DayStats& stats) {
    rapidjson::Document d(rapidjson::kObjectType);
    Out(d).i("day", stats.day).i("pass_level", stats.pass_level).i("unlock_level", stats.unlock_level)
        .items("items", stats.items);
    return valueToString(d);
}
