#include "game/platform/Utils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <limits>

namespace Utils {

bool Serialize::write(rapidjson::Value&, rapidjson::MemoryPoolAllocator<>&) const {
    return false;
}

bool read(const std::string& json, rapidjson::Document& doc) {
    // A JSON text holds no NUL byte. RapidJSON's streams take one for the end of the text, so
    // "123\0" would read as 123: such a text is refused before parsing.
    if (json.find('\0') != std::string::npos) return false;
    // A whole byte-order mark is skipped. The string stream below does not skip one byte by
    // byte as RapidJSON's encoded streams do, so a cut mark stays in the text and fails it.
    const char* text = json.c_str();
    if (json.compare(0, 3, "\xEF\xBB\xBF") == 0) text += 3;
    // Iterative parsing accepts the same texts as the recursive default, with its nesting on
    // the heap: a document of any depth cannot overflow the stack of the calling thread.
    doc.Parse<rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag>(text);
    return !doc.HasParseError();
}

bool read(const rapidjson::Value& v, bool& out) {
    if (!v.IsBool()) return false;
    out = v.GetBool();
    return true;
}

bool read(const rapidjson::Value& v, int& out) {
    if (!v.IsInt()) return false;
    out = v.GetInt();
    return true;
}

bool read(const rapidjson::Value& v, short& out) {
    if (!v.IsInt()) return false;
    out = static_cast<short>(static_cast<uint16_t>(v.GetInt()));
    return true;
}

bool read(const rapidjson::Value& v, unsigned int& out) {
    if (!v.IsUint()) return false;
    out = v.GetUint();
    return true;
}

bool read(const rapidjson::Value& v, unsigned short& out) {
    if (!v.IsUint()) return false;
    out = static_cast<unsigned short>(v.GetUint());
    return true;
}

bool read(const rapidjson::Value& v, long& out) {
    if (!v.IsUint()) return false;
    out = static_cast<long>(v.GetUint64());
    return true;
}

bool read(const rapidjson::Value& v, unsigned long& out) {
    if (!v.IsUint()) return false;
    out = static_cast<unsigned long>(v.GetUint64());
    return true;
}

bool read(const rapidjson::Value& v, double& out) {
    if (!v.IsDouble()) return false;
    out = v.GetDouble();
    return true;
}

bool read(const rapidjson::Value& v, float& out) {
    if (!v.IsDouble()) return false;
    const double value = v.GetDouble();
    const double limit = std::numeric_limits<float>::max();
    if (value > limit || value < -limit) return false;
    out = static_cast<float>(value);
    return true;
}

bool read(const rapidjson::Value& v, std::string& out) {
    if (!v.IsString()) return false;
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool read(const rapidjson::Value& v, Serialize& record) {
    if (v.IsNull()) return true;
    if (!v.IsObject()) return false;
    return record.read(v);
}

bool read_name(const rapidjson::Value& v, int& out) {
    if (!v.IsString()) return false;
    const char* text = v.GetString();
    const size_t length = v.GetStringLength();
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == length) return false;
    int64_t value = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool read_name(const rapidjson::Value& v, std::string& out) {
    return read(v, out);
}

bool write(rapidjson::Value& v, const bool& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetBool(in);
    return true;
}

bool write(rapidjson::Value& v, const short& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetInt(in);
    return true;
}

bool write(rapidjson::Value& v, const int& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetInt(in);
    return true;
}

bool write(rapidjson::Value& v, const long& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetInt64(in);
    return true;
}

bool write(rapidjson::Value& v, const unsigned short& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetUint(in);
    return true;
}

bool write(rapidjson::Value& v, const unsigned int& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetUint(in);
    return true;
}

bool write(rapidjson::Value& v, const unsigned long& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetUint64(in);
    return true;
}

bool write(rapidjson::Value& v, const float& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetDouble(in);
    return true;
}

bool write(rapidjson::Value& v, const double& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetDouble(in);
    return true;
}

bool write(rapidjson::Value& v, const std::string& in, rapidjson::MemoryPoolAllocator<>& a) {
    v.SetString(in.data(), static_cast<rapidjson::SizeType>(in.size()), a);
    return true;
}

bool write(std::string& out, const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!v.Accept(writer)) return false;
    out.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

bool write(std::string& out, const rapidjson::Document& doc) {
    return write(out, static_cast<const rapidjson::Value&>(doc));
}

}  // namespace Utils
