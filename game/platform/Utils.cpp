#include "game/platform/Utils.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Utils {

bool Serialize::write(rapidjson::Value&, rapidjson::MemoryPoolAllocator<>&) const {
    return false;
}

namespace {

// Builds the document from the parser's events, taking numbers as their literal text: RapidJSON
// holds an integer literal too large for 64 bits as a double, which would let the floating-point
// readers accept "18446744073709551616". Such a literal becomes the nearest 64-bit integer of its
// sign, which no scalar reader accepts; every other number is converted by RapidJSON itself.
class LiteralNumbers {
  public:
    explicit LiteralNumbers(rapidjson::Document& doc) : doc(doc) {}

    // Parses the literal a second time with default flags and hands the result to the document.
    // 18446744073709551616 has no point or exponent yet arrives as a double, so it is stored as
    // 18446744073709551615; 1e3 stays the double 1000.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const bool integerLiteral = std::none_of(
            text, text + length, [](char c) { return c == '.' || c == 'e' || c == 'E'; });
        Converted converted;
        rapidjson::Reader reader;
        rapidjson::MemoryStream literal(text, length);
        // A false from a handler ends the outer parse with an error, so one number beyond double
        // range, such as 1e400, makes the whole document fail.
        if (!reader.Parse(literal, converted)) return false;
        if (integerLiteral && converted.isDouble) {
            return text[0] == '-' ? doc.Int64(std::numeric_limits<int64_t>::min())
                                  : doc.Uint64(std::numeric_limits<uint64_t>::max());
        }
        return converted.forward(doc);
    }

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool StartObject() { return doc.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return doc.EndObject(n); }
    bool StartArray() { return doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return doc.EndArray(n); }
    // Never called while numbers arrive as text.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }

  private:
    // One number as RapidJSON's default parsing converts it.
    struct Converted : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Converted> {
        // Records which event the inner parser raised, so that forward can repeat the same one.
        // RapidJSON reports 5 as Uint and -5 as Int; a value set from Uint 5 also counts as an
        // int, which is why the int reader takes it.
        enum Kind { kInt, kUint, kInt64, kUint64, kDouble } kind = kInt;
        int64_t i = 0;
        uint64_t u = 0;
        double d = 0;
        bool isDouble = false;

        bool Int(int v) { return keep(kInt, v); }
        bool Uint(unsigned v) { return keepUnsigned(kUint, v); }
        bool Int64(int64_t v) { return keep(kInt64, v); }
        bool Uint64(uint64_t v) { return keepUnsigned(kUint64, v); }
        bool Double(double v) {
            kind = kDouble;
            d = v;
            isDouble = true;
            return true;
        }
        bool Default() { return false; }
        bool keep(Kind k, int64_t v) {
            kind = k;
            i = v;
            return true;
        }
        bool keepUnsigned(Kind k, uint64_t v) {
            kind = k;
            u = v;
            return true;
        }
        bool forward(rapidjson::Document& to) const {
            switch (kind) {
                case kInt:
                    return to.Int(static_cast<int>(i));
                case kUint:
                    return to.Uint(static_cast<unsigned>(u));
                case kInt64:
                    return to.Int64(i);
                case kUint64:
                    return to.Uint64(u);
                case kDouble:
                    return to.Double(d);
            }
            return false;
        }
    };

    rapidjson::Document& doc;
};

}  // namespace

// Replaces whatever doc held. An empty text fails, and so does anything but whitespace after the
// root value. Strings are copied into the document, so json need not outlive the call.
bool read(const std::string& json, rapidjson::Document& doc) {
    // A JSON text holds no NUL byte. RapidJSON takes one for the end of the text, so "123\0"
    // would read as 123: such a text is refused before parsing.
    if (json.find('\0') != std::string::npos) return false;
    // A whole byte-order mark is skipped. The memory stream below does not skip one byte by
    // byte as RapidJSON's encoded streams do, so a cut mark stays in the text and fails it.
    size_t start = json.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    rapidjson::Reader reader;
    rapidjson::MemoryStream input(json.data() + start, json.size() - start);
    LiteralNumbers handler(doc);
    bool parsed = false;
    // Iterative parsing accepts the same texts as the recursive default, with its nesting on
    // the heap: a document of any depth cannot overflow the stack of the calling thread.
    auto generate = [&](rapidjson::Document&) {
        parsed =
            !reader
                 .Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(
                     input, handler)
                 .IsError();
        return parsed;
    };
    doc.Populate(generate);
    // Populate takes over the new root only when the generator returns true; after a failure a
    // reused document would still show its earlier content.
    if (!parsed) doc.SetNull();
    return parsed;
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

// The detour through uint16_t drops the high bits: 70000 becomes 4464 and 40000 becomes -25536.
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
    // Where long has 32 bits (32-bit ARM), the upper half of the uint range does not fit.
    if (!v.IsUint() || v.GetUint64() > static_cast<uint64_t>(std::numeric_limits<long>::max()))
        return false;
    out = static_cast<long>(v.GetUint64());
    return true;
}

bool read(const rapidjson::Value& v, unsigned long& out) {
    if (!v.IsUint()) return false;
    out = static_cast<unsigned long>(v.GetUint64());
    return true;
}

// 5 is refused here because it is held as an integer; 5.0 and 5e0 pass.
bool read(const rapidjson::Value& v, double& out) {
    if (!v.IsDouble()) return false;
    out = v.GetDouble();
    return true;
}

bool read(const rapidjson::Value& v, float& out) {
    if (!v.IsDouble()) return false;
    const double value = v.GetDouble();
    const double limit = std::numeric_limits<float>::max();
    // Checked before the cast, since converting a double outside float range is undefined
    // behaviour; 1e39 is refused.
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

// The digits must run to the end of the string: 007 gives 7, while a space, a point or a lone sign
// is refused.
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
        // One past the int maximum is let through because -2147483648 needs the magnitude
        // 2147483648. Stopping here also keeps the 64-bit value from overflowing, however many
        // digits follow.
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    // Catches the one magnitude the loop let through, 2147483648, when it has no minus sign.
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

// The float is widened, so 0.1f serialises as 0.10000000149011612; narrowing it on reading gives
// the same float back. 2.0f stays a double and comes out as 2.0, which the float reader accepts.
bool write(rapidjson::Value& v, const float& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetDouble(in);
    return true;
}

bool write(rapidjson::Value& v, const double& in, rapidjson::MemoryPoolAllocator<>&) {
    v.SetDouble(in);
    return true;
}

// The bytes go into memory owned by the allocator, so the source string may go at once, but v must
// not be used after the allocator is gone.
bool write(rapidjson::Value& v, const std::string& in, rapidjson::MemoryPoolAllocator<>& a) {
    v.SetString(in.data(), static_cast<rapidjson::SizeType>(in.size()), a);
    return true;
}

bool write(std::string& out, const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Accept stops with false at the first NaN or infinity, when the buffer may already hold part
    // of the text; out is therefore assigned only after it succeeds.
    if (!v.Accept(writer)) return false;
    out.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

bool write(std::string& out, const rapidjson::Document& doc) {
    // The cast selects the overload for Value; without it the call would pick this function again
    // and recurse without end.
    return write(out, static_cast<const rapidjson::Value&>(doc));
}

}  // namespace Utils
