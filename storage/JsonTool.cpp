/*
 * Turns saved records into JSON text and back, and holds the lookups the rest of the game uses on
 * JSON values. Parsing goes through ExactReader, which limits nesting and converts numbers itself,
 * into a separate document that replaces the caller's on success. Each record type has one table
 * of fields that serves both directions: writeFields and readFields walk it, and the put and get
 * overloads handle each kind of member. The format methods pass their table to convertFields,
 * where empty text means write the record and other text means read it.
 */
#include "storage/JsonTool.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <span>
#include <string_view>
#include <type_traits>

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

// Why ExactReader stopped the parse. None after a failed parse means the text's structure was
// wrong, and parse relies on that to choose how to record the error.
enum class Refusal { None, TooDeep, NumberOutOfRange };

// The digits of a number beyond the double range tell which side they fall on.
bool overflows(std::string_view number) {
    std::size_t i = number.front() == '-' ? 1 : 0;
    // The place of the first non-zero digit, counted from the decimal point: 123 gives 3, 0.5
    // gives 0 and 0.001 gives -2. Leading zeros before the point add nothing.
    long magnitude = 0;
    bool leading = true;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        if (number[i] != '0') leading = false;
        if (!leading) ++magnitude;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            // Once a non-zero digit has been seen, further decimals cannot move the first one.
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
    // The sign alone decides, because the caller asks just for numbers outside the double range,
    // whose first digit is hundreds of places from the point. 1e400 gives 1 + 400 = 401, too
    // large; 1e-400 gives 1 - 400 = -399, too small.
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
    // With numbers read as strings the parser reports them through RawNumber; these number
    // handlers complete the interface the reader is compiled against.
    bool Int(int i) { return _d.Int(i); }
    bool Uint(unsigned u) { return _d.Uint(u); }
    bool Int64(int64_t i) { return _d.Int64(i); }
    bool Uint64(uint64_t u) { return _d.Uint64(u); }
    bool Double(double v) { return _d.Double(v); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return _d.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return _d.Key(s, n, copy); }
    // The depth is checked before the document hears of the bracket, so a refused one adds
    // nothing. Returning false makes the parser stop.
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
            // Digits are read without their sign, since the unsigned conversion accepts none. One
            // beyond 64 bits, such as 18446744073709551616, fails here and goes on to the double
            // conversion.
            const auto r = std::from_chars(s + (minus ? 1 : 0), end, magnitude);
            if (r.ec == std::errc() && r.ptr == end) {
                // Going through the unsigned kinds loses nothing: the library marks a value with
                // every integer kind it fits, so 5 stored this way still answers IsInt.
                if (!minus) return magnitude <= UINT32_MAX ? _d.Uint(static_cast<unsigned>(magnitude)) : _d.Uint64(magnitude);
                // 2147483648 is the size of the lowest int, which has no positive counterpart, so
                // the sign is put back in 64 bits before narrowing. "-0" becomes the integer 0
                // here, while "-0.0" stays a negative zero double.
                if (magnitude <= 2147483648u) return _d.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
                // The same edge for 64 bits: 2 to the power 63 is the size of the lowest value,
                // and subtracting from 0 in unsigned arithmetic avoids a signed overflow. Larger
                // negative integers become doubles.
                if (magnitude <= (uint64_t{1} << 63)) return _d.Int64(static_cast<int64_t>(0 - magnitude));
            }
        }
        double value = 0.0;
        const auto r = std::from_chars(s, end, value);
        // from_chars reports too large and too small with the same code and leaves `value`
        // unchanged, so the digits have to tell which it was.
        if (r.ec == std::errc::result_out_of_range) {
            if (overflows(text)) {
                _refusal = Refusal::NumberOutOfRange;
                return false;
            }
            // Too small for a double: it is taken as zero with its sign kept, not refused.
            value = text.front() == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != end) {
            _refusal = Refusal::NumberOutOfRange;
            return false;
        }
        return _d.Double(value);
    }

private:
    bool enter() {
        // With a limit of 2, "[[1]]" passes and a third open bracket is refused. The count is not
        // taken back after a refusal, because the parse ends there.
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
    // Asking a value that is not an object is allowed and finds nothing, so the getters below can
    // be given any value. The pointer returned points into `object` and holds just as long as its
    // members stay in place.
    if (!name || !object.IsObject()) return nullptr;
    // Linear from the first member: a repeated name answers with its first occurrence.
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int JsonTool::GetInt(const rapidjson::Value& object, const char* name, int def) {
    const rapidjson::Value* v = findMember(object, name);
    // Nothing is converted: 3.0 and 3000000000 are not ints, so both give the default.
    return v && v->IsInt() ? v->GetInt() : def;
}

int64_t JsonTool::GetInt64(const rapidjson::Value& object, const char* name, int64_t def) {
    const rapidjson::Value* v = findMember(object, name);
    return v && v->IsInt64() ? v->GetInt64() : def;
}

double JsonTool::GetDouble(const rapidjson::Value& object, const char* name, double def) {
    const rapidjson::Value* v = findMember(object, name);
    // Takes only numbers stored as doubles; a plain 5 gives the default. Text from this class's
    // writer suits that, since it writes a whole double as 5.0.
    return v && v->IsDouble() ? v->GetDouble() : def;
}

float JsonTool::GetFloat(const rapidjson::Value& object, const char* name, float def) {
    const rapidjson::Value* v = findMember(object, name);
    // Unlike GetDouble this takes integers as well, so a position may be written as 10 or 10.0.
    if (!v || !v->IsNumber()) return def;
    const double d = v->GetDouble();
    // Beyond the float range the conversion is undefined; such a value is no float.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return def;
    const float f = static_cast<float>(d);
    // A zero counts as not given: 0 with a default of 1 gives 1, and so does a number such as
    // 1e-60 that becomes zero as a float. Callers whose default is 0 see no difference.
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
    // Built apart from `document`, so a failed parse cannot leave half a tree in the caller's
    // hands.
    rapidjson::Document built;
    rapidjson::ParseResult result;
    Refusal refusal = Refusal::None;
    // Given to Populate, which calls it with the document to fill and takes over the finished root
    // when it returns true. Result and refusal go to outer variables because `events` and `reader`
    // end with the call.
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
        // This second parse is there for its error code and offset, which callers can then ask
        // `document` for.
        document.Parse<kReadFlags>(text.c_str());
    } else {
        std::string failing = text;
        // One character is swapped in place, so offsets in the copy are the same as in `text` and
        // the error points at the refused spot.
        failing[result.Offset()] = '#';
        document.Parse<kReadFlags>(failing.c_str());
    }
    return false;
}

void JsonTool::loadJson(const std::string& path, rapidjson::Document& document) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    // A missing file leaves the document as it was, with no error recorded. A file that does not
    // parse leaves its error in the document, since nothing is returned here.
    if (!files || !files->isFileExist(path)) return;
    parse(document, files->getStringFromFile(path));
}

std::string JsonTool::valueToString(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    // The writer refuses NaN and infinities; a half-written text is no text.
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // After a refusal the buffer may already hold the beginning of the text, so an empty string is
    // returned in its place.
    if (!value.Accept(writer) || !writer.IsComplete()) return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JsonTool::docToString(const rapidjson::Document& document) { return valueToString(document); }

// The text chooses the direction. Empty text calls `write` and returns the new JSON; any other
// text is parsed, given to `read`, and answered with kSuccess or kError. On kError `read` has not
// run, so the record is unchanged. Either function may be left empty.
std::string JsonTool::convertRecord(const std::string& text, const RecordWriter& write, const RecordReader& read) {
    rapidjson::Document document;
    if (text.empty()) {
        // A new document holds null, and members can be added only to an object.
        document.SetObject();
        if (write) write(document);
        return valueToString(document);
    }
    if (!parse(document, text)) return kError;
    if (read) {
        if (document.IsObject()) {
            read(document);
        } else {
            // Valid JSON that is no object, such as 5 or [], is read as an object without members,
            // so the fields get their missing values and the answer is still kSuccess.
            const rapidjson::Value noMembers(rapidjson::kObjectType);
            read(noMembers);
        }
    }
    return kSuccess;
}

// ------------------------------------------------------------ record formats

namespace {

using Alloc = rapidjson::Document::AllocatorType;

// One key of a record and how its member is written and read. Each record
// has one table of these, in its key order, that drives both directions.
template <class R>
struct Field {
    // Put into documents by pointer, without a copy, so it has to outlive them; the tables use
    // string literals.
    const char* key;
    // Null for a key that is read but never written.
    void (*write)(rapidjson::Value& object, const char* key, const R& record, Alloc& a);
    void (*read)(R& record, const rapidjson::Value& object, const char* key);
};

// A view of a table, not a copy; the tables are static or at namespace level and so outlive it.
template <class R>
using Fields = std::span<const Field<R>>;

// type_identity_t keeps the last table argument out of type deduction. R comes from the record
// alone, and a plain array of fields then converts to the span.
template <class R>
void writeFields(rapidjson::Value& object, const R& record, std::type_identity_t<Fields<R>> fields, Alloc& a) {
    for (const Field<R>& f : fields)
        if (f.write) f.write(object, f.key, record, a);
}

// Calls every entry's reader even when the key is missing, so that the reader can decide what a
// missing member means for its field.
template <class R>
void readFields(R& record, const rapidjson::Value& object, std::type_identity_t<Fields<R>> fields) {
    for (const Field<R>& f : fields) f.read(record, object, f.key);
}

// `a` has to be the allocator of the document that will hold the result, because the new object's
// memory moves there with it.
template <class R>
rapidjson::Value objectOf(const R& record, std::type_identity_t<Fields<R>> fields, Alloc& a) {
    rapidjson::Value o(rapidjson::kObjectType);
    writeFields(o, record, fields, a);
    return o;
}

const rapidjson::Value& emptyObject() {
    // One shared constant that stands in for a missing object; as a static it stays valid for
    // every reference handed out.
    static const rapidjson::Value object(rapidjson::kObjectType);
    return object;
}

// Each kind of member. A missing member or one of another kind reads as 0,
// false or ""; a list appends one element per array element, or nothing.
void put(rapidjson::Value& o, const char* key, int v, Alloc& a);
void put(rapidjson::Value& o, const char* key, bool v, Alloc& a);
void put(rapidjson::Value& o, const char* key, double v, Alloc& a);
void put(rapidjson::Value& o, const char* key, const std::string& v, Alloc& a);
void put(rapidjson::Value& o, const char* key, const zone::Timer& t, Alloc& a);
// Not a template, so a list of ints picks this one. Other lists go to the template below, which
// needs an elementFields overload for its element type.
void put(rapidjson::Value& o, const char* key, const std::vector<int>& list, Alloc& a);
template <class E>
void put(rapidjson::Value& o, const char* key, const std::vector<E>& list, Alloc& a);
void get(int& v, const rapidjson::Value& o, const char* key);
void get(bool& v, const rapidjson::Value& o, const char* key);
void get(double& v, const rapidjson::Value& o, const char* key);
void get(std::string& v, const rapidjson::Value& o, const char* key);
// A missing nested timer leaves the record's as it is.
void get(zone::Timer& t, const rapidjson::Value& o, const char* key);
void get(std::vector<int>& list, const rapidjson::Value& o, const char* key);
template <class E>
void get(std::vector<E>& list, const rapidjson::Value& o, const char* key);
// The table of the elements of a record's list.
Fields<zone::TaskInfo> elementFields(const zone::TaskInfo*);
// The pointer just selects the overload by its type and is not followed; reading passes null.
Fields<Item> elementFields(const Item*);
Fields<zone::Timer> timerFields();

template <class T>
struct MemberOf;
// Takes the record type out of a member pointer, so a table entry needs to name only the member:
// &zone::Timer::state gives zone::Timer. A member inherited from a base would give the base
// instead.
template <class R, class V>
struct MemberOf<V R::*> {
    using Record = R;
};
template <auto M>
using RecordOf = typename MemberOf<decltype(M)>::Record;

// The member pointer is a template argument, so each member gets its own plain function whose
// address fits into Field. put is chosen by the member's type; its overloads are declared above
// because a call with built-in types finds only those already visible here.
template <auto M>
void writeMember(rapidjson::Value& o, const char* key, const RecordOf<M>& r, Alloc& a) {
    put(o, key, r.*M, a);
}

template <auto M>
void readMember(RecordOf<M>& r, const rapidjson::Value& o, const char* key) {
    get(r.*M, o, key);
}

template <auto M>
void readTimerZeroFilled(RecordOf<M>& r, const rapidjson::Value& o, const char* key) {
    const rapidjson::Value* v = JsonTool::findMember(o, key);
    // Reads even when the timer is missing, which overwrites an old timer with zeros. The plain
    // get for a timer would keep the old one.
    readFields(r.*M, v ? *v : emptyObject(), timerFields());
}

template <auto M>
constexpr Field<RecordOf<M>> field(const char* key) {
    return {key, &writeMember<M>, &readMember<M>};
}

template <auto M>
constexpr Field<RecordOf<M>> readOnly(const char* key) {
    // The null writer makes writeFields skip the key, while reading treats it like any other.
    return {key, nullptr, &readMember<M>};
}

// A nested timer that reads as zeros when it is missing.
template <auto M>
constexpr Field<RecordOf<M>> zeroFilled(const char* key) {
    return {key, &writeMember<M>, &readTimerZeroFilled<M>};
}

// The key order here is the order in the written text. This one table serves nested timers, timers
// added by addTimerValue and timers stored as records of their own.
constexpr Field<zone::Timer> kTimer[] = {field<&zone::Timer::state>("state"), field<&zone::Timer::start>("start"),
                                         field<&zone::Timer::current>("current"), field<&zone::Timer::end>("end")};

constexpr Field<zone::TaskInfo> kTaskInfo[] = {
    field<&zone::TaskInfo::id>("id"), field<&zone::TaskInfo::state>("state"),
    field<&zone::TaskInfo::target>("target"), field<&zone::TaskInfo::amount>("amount")};

// An item inside another record (the wheel's prizes, the day statistics):
// written as its name and amount; a state found with them is read too.
constexpr Field<Item> kPrize[] = {field<&Item::id>("id"), field<&Item::amount>("amount"),
                                  readOnly<&Item::state>("state")};

// A nested item value.
constexpr Field<Item> kItemValue[] = {field<&Item::amount>("amount"), field<&Item::state>("state"),
                                      field<&Item::id>("id")};

// The stored item; its name is the store key.
constexpr Field<Item> kStoredItem[] = {field<&Item::amount>("amount"), field<&Item::state>("state"),
                                       field<&Item::free_amount>("free_amount")};

Fields<zone::TaskInfo> elementFields(const zone::TaskInfo*) { return kTaskInfo; }
// Lists of items inside records use the prize form, with name and amount. formatItems does not
// come through here; it names the fuller table itself.
Fields<Item> elementFields(const Item*) { return kPrize; }
Fields<zone::Timer> timerFields() { return kTimer; }

// StringRef stores the key's address without copying, which the literal keys of the tables allow.
void put(rapidjson::Value& o, const char* key, int v, Alloc& a) { o.AddMember(rapidjson::StringRef(key), v, a); }
void put(rapidjson::Value& o, const char* key, bool v, Alloc& a) { o.AddMember(rapidjson::StringRef(key), v, a); }
void put(rapidjson::Value& o, const char* key, double v, Alloc& a) { o.AddMember(rapidjson::StringRef(key), v, a); }

void put(rapidjson::Value& o, const char* key, const std::string& v, Alloc& a) {
    // Unlike the key, the text is copied into the allocator, so the document does not depend on
    // the record's string. The length is passed along, so a zero character inside does not cut it
    // short.
    o.AddMember(rapidjson::StringRef(key), rapidjson::Value(v.c_str(), static_cast<rapidjson::SizeType>(v.size()), a),
                a);
}

void put(rapidjson::Value& o, const char* key, const zone::Timer& t, Alloc& a) {
    o.AddMember(rapidjson::StringRef(key), objectOf(t, kTimer, a), a);
}

void put(rapidjson::Value& o, const char* key, const std::vector<int>& list, Alloc& a) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (int v : list) array.PushBack(v, a);
    // AddMember moves the array into the object and leaves the local one null.
    o.AddMember(rapidjson::StringRef(key), array, a);
}

template <class E>
void put(rapidjson::Value& o, const char* key, const std::vector<E>& list, Alloc& a) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const E& element : list) array.PushBack(objectOf(element, elementFields(&element), a), a);
    o.AddMember(rapidjson::StringRef(key), array, a);
}

// These assign even when the member is missing, so a value from before the read does not survive.
void get(int& v, const rapidjson::Value& o, const char* key) { v = JsonTool::GetInt(o, key, 0); }
void get(bool& v, const rapidjson::Value& o, const char* key) { v = JsonTool::GetBool(o, key, false); }
void get(double& v, const rapidjson::Value& o, const char* key) { v = JsonTool::GetDouble(o, key, 0.0); }
void get(std::string& v, const rapidjson::Value& o, const char* key) { v = JsonTool::GetString(o, key, ""); }

void get(zone::Timer& t, const rapidjson::Value& o, const char* key) {
    // Only a missing timer is left alone. A member of another kind, such as "timer": 3, has no
    // fields to find and sets them all to their missing values.
    if (const rapidjson::Value* v = JsonTool::findMember(o, key)) readFields(t, *v, kTimer);
}

void get(std::vector<int>& list, const rapidjson::Value& o, const char* key) {
    const rapidjson::Value* v = JsonTool::findMember(o, key);
    if (!v || !v->IsArray()) return;
    // An element that is not an int becomes 0 instead of being dropped, so the others keep their
    // positions. Entries are added behind those already there: a list of 2 that reads an array of
    // 3 ends with 5.
    for (const auto& element : v->GetArray()) list.push_back(element.IsInt() ? element.GetInt() : 0);
}

template <class E>
void appendElements(std::vector<E>& list, const rapidjson::Value& array, std::type_identity_t<Fields<E>> fields) {
    if (!array.IsArray()) return;
    for (const auto& element : array.GetArray()) {
        // A fresh element each time: nothing of the one before leaks in.
        E e;
        // An element that is no object still adds an entry, with each field in the table at its
        // missing value. Fields outside the table keep what E's constructor gave them.
        readFields(e, element, fields);
        list.push_back(e);
    }
}

template <class E>
void get(std::vector<E>& list, const rapidjson::Value& o, const char* key) {
    if (const rapidjson::Value* v = JsonTool::findMember(o, key))
        appendElements(list, *v, elementFields(static_cast<const E*>(nullptr)));
}

// Ties a record and its table to convertRecord. The lambdas capture by reference, which holds
// because they run before this call returns. The record is not const since reading fills it, but
// writing leaves it unchanged.
template <class R>
std::string convertFields(const std::string& text, R& record, std::type_identity_t<Fields<R>> fields) {
    return JsonTool::convertRecord(
        text, [&](rapidjson::Document& d) { writeFields(d, record, fields, d.GetAllocator()); },
        [&](const rapidjson::Value& r) { readFields(record, r, fields); });
}

} // namespace

void JsonTool::addTimerValue(rapidjson::Value& object, const zone::Timer& timer, rapidjson::Document& document,
                             const char* name) {
    if (!name || !object.IsObject()) return;
    auto& a = document.GetAllocator();
    // The name is copied because it may not be a literal. AddMember does not look for an equal
    // key, so adding the same name twice leaves two members, and findMember answers with the
    // first.
    object.AddMember(rapidjson::Value(name, a), objectOf(timer, kTimer, a), a);
}

void JsonTool::formatTimer(zone::Timer& timer, const rapidjson::Value& object) { readFields(timer, object, kTimer); }

void JsonTool::formatTaskInfo(zone::TaskInfo& info, const rapidjson::Value& object) {
    readFields(info, object, kTaskInfo);
}

// Reads the nested form, which carries the item's name; `free_amount` is not part of it and stays
// as it was.
void JsonTool::formatItem(Item& item, const rapidjson::Value& object) { readFields(item, object, kItemValue); }

void JsonTool::formatToItem(Item& item, const rapidjson::Value& object) { formatItem(item, object); }

void JsonTool::formatItems(const rapidjson::Value& array, std::vector<Item>& list) {
    // Adds to the list without clearing it, and adds nothing when `array` is no array.
    appendElements(list, array, kItemValue);
}

void JsonTool::addItemValue(rapidjson::Value& object, const Item& item, rapidjson::Document& document) {
    if (!object.IsObject()) return;
    // Has to be the document that `object` belongs to, since the new member's memory comes from
    // its allocator.
    auto& a = document.GetAllocator();
    object.AddMember("item", objectOf(item, kItemValue, a), a);
}

std::string JsonTool::formatPlayer(zone::Player& p, const std::string& text) {
    using P = zone::Player;
    // A member left out of such a table is neither saved nor loaded. The keys are the saved
    // format: renaming one makes existing saves read that field as missing.
    static constexpr Field<P> fields[] = {
        field<&P::day>("day"), field<&P::version>("version"), field<&P::music>("music"), field<&P::sound>("sound"),
        field<&P::rate>("rate"), field<&P::level>("level"), field<&P::pass_level>("pass_level"),
        field<&P::stats>("stats"), field<&P::reward_rate>("reward_rate"), field<&P::attr>("attr"),
        field<&P::free_pass>("free_pass"), field<&P::version_id>("version_id"), field<&P::star>("star"),
        field<&P::free_gold>("free_gold")};
    return convertFields(text, p, fields);
}

std::string JsonTool::formatLevel(zone::Level& l, const std::string& text) {
    using L = zone::Level;
    static constexpr Field<L> fields[] = {field<&L::state>("state"), field<&L::score>("score"),
                                          field<&L::star>("star"),   field<&L::real_star>("real_star"),
                                          field<&L::shoot>("shoot"), field<&L::fail>("fail")};
    return convertFields(text, l, fields);
}

std::string JsonTool::formatDailyTask(zone::DailyTask& t, const std::string& text) {
    using T = zone::DailyTask;
    // Reading appends to `infos`, so the record should come in with an empty list or its stages
    // pile up.
    static constexpr Field<T> fields[] = {field<&T::state>("state"),   field<&T::id>("id"),
                                          field<&T::index>("index"),   field<&T::amount>("amount"),
                                          field<&T::target>("target"), field<&T::infos>("infos"),
                                          field<&T::timer>("timer")};
    return convertFields(text, t, fields);
}

std::string JsonTool::formatChallenge(zone::Challenge& c, const std::string& text) {
    using C = zone::Challenge;
    static constexpr Field<C> fields[] = {field<&C::state>("state"), field<&C::next>("next"),
                                          field<&C::index>("index"), field<&C::infos>("infos"),
                                          field<&C::timer>("timer")};
    return convertFields(text, c, fields);
}

std::string JsonTool::formatLucky(zone::Lucky& l, const std::string& text) {
    using L = zone::Lucky;
    // Three lists are appended to on reading here: the items in their prize form and two lists of
    // their own.
    static constexpr Field<L> fields[] = {field<&L::state>("state"), field<&L::index>("index"),
                                          field<&L::timer>("timer"), field<&L::items>("items"),
                                          field<&L::randoms>("randoms"), field<&L::muls>("muls")};
    return convertFields(text, l, fields);
}

std::string JsonTool::formatTimer(zone::Timer& t, const std::string& text) { return convertFields(text, t, kTimer); }

std::string JsonTool::formatTheme(zone::Theme& t, const std::string& text) {
    static constexpr Field<zone::Theme> fields[] = {field<&zone::Theme::state>("state")};
    return convertFields(text, t, fields);
}

std::string JsonTool::formatStarReward(zone::StarReward& s, const std::string& text) {
    using S = zone::StarReward;
    static constexpr Field<S> fields[] = {field<&S::state>("state"), field<&S::amount>("amount")};
    return convertFields(text, s, fields);
}

std::string JsonTool::formatGuide(zone::Guide& g, const std::string& text) {
    using G = zone::Guide;
    // Only the progress is stored. `id`, `key`, `level` and `steps` keep the values the record
    // already has, so they have to be set from elsewhere.
    static constexpr Field<G> fields[] = {field<&G::state>("state"), field<&G::step>("step")};
    return convertFields(text, g, fields);
}

std::string JsonTool::formatChristmas(zone::ChristmasEvent& e, const std::string& text) {
    using E = zone::ChristmasEvent;
    // Both timers are reset when the text lacks them, unlike the timers of the daily task and the
    // challenge, which keep their old values.
    static constexpr Field<E> fields[] = {field<&E::state>("state"), zeroFilled<&E::timer>("timer"),
                                          zeroFilled<&E::reward_timer>("reward_timer"), field<&E::infos>("infos")};
    return convertFields(text, e, fields);
}

std::string JsonTool::formatDailyReward(zone::DailyReward& x, const std::string& text) {
    using X = zone::DailyReward;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::day>("day"),
                                          zeroFilled<&X::timer>("timer")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatWinStreak(zone::WinStreak& x, const std::string& text) {
    using X = zone::WinStreak;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::index>("index"),
                                          zeroFilled<&X::timer>("timer")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatFlowerRoom(zone::FlowerRoom& x, const std::string& text) {
    using X = zone::FlowerRoom;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::index>("index"),
                                          field<&X::star>("star")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatFlower(zone::Flower& x, const std::string& text) {
    using X = zone::Flower;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::lvl>("lvl"), field<&X::star>("star"),
                                          zeroFilled<&X::timer>("timer")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatHeart(zone::Heart& x, const std::string& text) {
    using X = zone::Heart;
    // A plain timer field: text without "timer" leaves the record's timer alone while state and
    // amount are set to 0.
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::amount>("amount"),
                                          field<&X::timer>("timer")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatOnline(zone::Online& x, const std::string& text) {
    using X = zone::Online;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::index>("index"),
                                          field<&X::timer>("timer")};
    return convertFields(text, x, fields);
}

// Shares its name with the star reward's version; the type of the record passed decides which
// table is used.
std::string JsonTool::formatStarReward(zone::RewardBox& x, const std::string& text) {
    using X = zone::RewardBox;
    static constexpr Field<X> fields[] = {field<&X::state>("state"), field<&X::index>("index")};
    return convertFields(text, x, fields);
}

std::string JsonTool::formatTaskInfo(zone::TaskInfo& x, const std::string& text) {
    return convertFields(text, x, kTaskInfo);
}

std::string JsonTool::formatItem(Item& x, const std::string& text) {
    // A shorter form than kStoredItem: neither the name nor the free uses are written, and reading
    // leaves both unchanged.
    static constexpr Field<Item> fields[] = {field<&Item::state>("state"), field<&Item::amount>("amount")};
    return convertFields(text, x, fields);
}

// Always writes, whereas the text version of formatItem takes its direction from the text it is
// given.
std::string JsonTool::formatItemToString(const Item& item) {
    rapidjson::Document d(rapidjson::kObjectType);
    writeFields(d, item, kStoredItem, d.GetAllocator());
    return valueToString(d);
}

bool JsonTool::formatStringToItem(const std::string& text, Item& item) {
    rapidjson::Document d;
    // Empty text does not parse either, so it returns false here and leaves the item unchanged.
    if (!parse(d, text)) return false;
    // The cast gives both branches the same type, so the choice yields a reference and no copy.
    // Text that is valid but no object sets the three stored fields to 0 and still returns true;
    // the name is not touched, as it is not in the text.
    readFields(item, d.IsObject() ? static_cast<const rapidjson::Value&>(d) : emptyObject(), kStoredItem);
    return true;
}

std::string JsonTool::formatDayStats(const zone::DayStats& stats) {
    using S = zone::DayStats;
    // Written one way only. The items go out in prize form, so five Gold become
    // {"id":"Gold","amount":5} without state or free uses.
    static constexpr Field<S> fields[] = {field<&S::day>("day"), field<&S::pass_level>("pass_level"),
                                          field<&S::unlock_level>("unlock_level"), field<&S::items>("items")};
    rapidjson::Document d(rapidjson::kObjectType);
    writeFields(d, stats, fields, d.GetAllocator());
    return valueToString(d);
}
