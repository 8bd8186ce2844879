// The game's JSON helpers on RapidJSON: records that fill themselves from a JSON object
// (`Utils::Serialize`), strict readers that accept a value only when it has the right kind
// and leave the output alone otherwise, keyed readers, writers and a compact serialiser.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <type_traits>

namespace Utils {

// A record that can be read from a JSON object.
class Serialize {
  public:
    virtual ~Serialize() = default;
    // Fills the record from the object `v`.
    virtual bool read(const rapidjson::Value& v) = 0;
    // Records that can write themselves override this; the base writes nothing.
    virtual bool write(rapidjson::Value& value, rapidjson::MemoryPoolAllocator<>& allocator) const;
};

// Parses `json` strictly, without recursion (any depth of nesting is safe); true when there is
// no parse error. A text holding a NUL byte, or starting with a cut byte-order mark, is no
// JSON; a whole byte-order mark at the start is skipped.
bool read(const std::string& json, rapidjson::Document& doc);

// Scalar readers: false, with `out` unchanged, unless the value has the right kind.
bool read(const rapidjson::Value& v, bool& out);
bool read(const rapidjson::Value& v, int& out);
bool read(const rapidjson::Value& v, short& out);  // low 16 bits of a 32-bit int
bool read(const rapidjson::Value& v, unsigned int& out);
bool read(const rapidjson::Value& v, unsigned short& out);  // low 16 bits of a 32-bit uint
bool read(const rapidjson::Value& v, long& out);            // an unsigned 32-bit integer that fits
bool read(const rapidjson::Value& v, unsigned long& out);   // an unsigned 32-bit integer
bool read(const rapidjson::Value& v, double& out);          // a number with fraction/exponent
bool read(const rapidjson::Value& v, float& out);           // the same, within float range
bool read(const rapidjson::Value& v, std::string& out);

// A record member: null leaves the record untouched (true), an object fills it, any other
// kind is refused.
bool read(const rapidjson::Value& v, Serialize& record);

// Reads the member `key` of the object `obj` into `out`; false when `obj` is no object, has
// no such member, or the member is refused.
template <typename T>
bool read(const rapidjson::Value& obj, const char* key, T& out) {
    if (!obj.IsObject()) return false;
    const auto member = obj.FindMember(key);
    if (member == obj.MemberEnd()) return false;
    return read(member->value, out);
}

// Parses `json` into a fresh document and fills `record` from it: a parse error returns false
// and a JSON null returns true, both leaving the record untouched; an object is read by the
// record; any other kind returns false.
template <typename T, typename = std::enable_if_t<std::is_base_of_v<Serialize, T>>>
bool read(const std::string& json, T& record) {
    rapidjson::Document doc;
    if (!read(json, doc)) return false;
    if (doc.IsNull()) return true;
    if (!doc.IsObject()) return false;
    return static_cast<Serialize&>(record).read(doc);
}

// A string holding a decimal integer (optional sign, digits only, within int range).
bool read_name(const rapidjson::Value& v, int& out);
// Any string.
bool read_name(const rapidjson::Value& v, std::string& out);

// Writers: set `v` to the value (strings are copied with `a`).
bool write(rapidjson::Value& v, const bool& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const short& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const int& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const long& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const unsigned short& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const unsigned int& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const unsigned long& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const float& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const double& in, rapidjson::MemoryPoolAllocator<>& a);
bool write(rapidjson::Value& v, const std::string& in, rapidjson::MemoryPoolAllocator<>& a);

// Compact JSON text of `v`. A value that JSON cannot hold (NaN, infinity) returns false and
// leaves `out` unchanged.
bool write(std::string& out, const rapidjson::Value& v);
bool write(std::string& out, const rapidjson::Document& doc);

}  // namespace Utils
