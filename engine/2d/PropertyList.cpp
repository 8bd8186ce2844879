/*
 * Turns XML property list text into a tree of PlistValue. Both entry points, for a file and for
 * text in memory, end in parseWith, which first has parseXml build an element tree and then lets a
 * Reader convert it recursively. The first error is logged with the list's name and stops the
 * work, the false passing up through every level. The root may then hold a partly built tree, so
 * callers must go by the returned bool.
 */
#include "engine/2d/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/2d/XmlTree.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Decodes base64 text, skipping the white space that property lists wrap it with; false on
// any other character outside the alphabet, or on text after the padding.
bool decodeBase64(const std::string& text, std::string& out) {
    // Each character adds 6 bits and a byte leaves as soon as 8 are waiting, so at most 12 bits
    // matter and older ones may shift out of the top. For "TQ==", T is 19 and Q is 16: bits become
    // 1232 with count 12, and 1232 >> 4 gives 77, 'M'. The 4 bits left over are dropped.
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        if (v < 0 || padded) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return true;
}

class Reader {
  public:
    explicit Reader(const std::string& name) : _name(name) {}

    // Returns false so that callers can log and leave in one statement.
    bool fail(int line, const std::string& what) {
        log("property list %s, line %d: %s", _name.c_str(), line, what.c_str());
        return false;
    }

    bool readValue(const XmlElement& node, PlistValue& out, int depth) {
        // Bounds the recursion: the root value is at depth 0, so depth 64 is still read and 65
        // refused.
        if (depth > 64) return fail(node.line, "nested too deep");
        out.line = node.line;
        const std::string& name = node.name;
        if (name == "dict") {
            out.type = PlistValue::Type::DICT;
            const auto& children = node.children;
            // Children come in pairs of key and value. With three children, i reaches 2, i + 1
            // equals the size, and the last key is reported as having no value.
            for (size_t i = 0; i < children.size(); i += 2) {
                const XmlElement& key = children[i];
                if (key.name != "key") return fail(key.line, "a dict entry without a <key>");
                if (i + 1 == children.size())
                    return fail(key.line, "key \"" + key.text + "\" has no value");
                // The entry is appended first and its value filled in place. The recursive call
                // grows only the new value's own containers, so the reference from back() stays
                // valid. Entries keep file order, and a repeated key is stored again.
                out.dict.emplace_back(key.text, PlistValue());
                if (!readValue(children[i + 1], out.dict.back().second, depth + 1)) return false;
            }
            return true;
        }
        if (name == "array") {
            out.type = PlistValue::Type::ARRAY;
            for (const XmlElement& child : node.children) {
                out.array.emplace_back();
                if (!readValue(child, out.array.back(), depth + 1)) return false;
            }
            return true;
        }
        if (name == "string") {
            out.type = PlistValue::Type::STRING;
            out.string = node.text;
            return true;
        }
        if (name == "integer" || name == "real") {
            out.type = name == "integer" ? PlistValue::Type::INTEGER : PlistValue::Type::REAL;
            out.string = node.text;
            char* end = nullptr;
            // strtod skips leading white space itself and the loop below skips what trails, so "
            // 12\n" reads as 12, while "12px" stops at 'p' and is refused. The text stays in
            // out.string beside the number.
            out.number = std::strtod(out.string.c_str(), &end);
            while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
            if (out.string.empty() || !end || *end != '\0')
                return fail(node.line, "\"" + out.string + "\" is not a number");
            return true;
        }
        if (name == "date") {
            // The date is kept as written, without checking its form.
            out.type = PlistValue::Type::DATE;
            out.string = node.text;
            return true;
        }
        if (name == "data") {
            out.type = PlistValue::Type::DATA;
            // The decoded bytes go into out.string and may include zero bytes, so use its size
            // rather than treating it as a C string.
            if (!decodeBase64(node.text, out.string))
                return fail(node.line, "<data> holds no base64 text");
            return true;
        }
        if (name == "true" || name == "false") {
            out.type = PlistValue::Type::BOOLEAN;
            out.boolean = name == "true";
            return true;
        }
        return fail(node.line, "unknown element <" + name + ">");
    }

    bool readDocument(const XmlElement& top, PlistValue& root) {
        // A document without the <plist> wrapper is read as the value itself, so a bare <dict>
        // works as the top element.
        if (top.name != "plist") return readValue(top, root, 0);
        if (top.children.empty()) return fail(top.line, "<plist> holds no value");
        return readValue(top.children.front(), root, 0);
    }

  private:
    std::string _name;
};

bool parseWith(const std::string& xml, const std::string& name, PlistValue& root) {
    XmlElement top;
    int line = 0;
    std::string error;
    if (!parseXml(xml, top, line, error)) {
        log("property list %s, line %d: not well-formed XML: %s", name.c_str(), line,
            error.c_str());
        return false;
    }
    // Clears what an earlier parse left, since dict and array entries are appended. It comes after
    // the XML check, so text that is not well-formed leaves the caller's root untouched.
    root = PlistValue();
    return Reader(name).readDocument(top, root);
}

}  // namespace

// A linear search in which the first of several equal keys wins. A value that is not a dict has no
// entries and gives null. The pointer refers into this value and lasts only while its dict is
// unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& entry : dict)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

bool parsePropertyListFile(const std::string& path, PlistValue& root) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("property list %s: cannot open the file", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();  // an empty file stays empty and is refused as XML
    return parseWith(text.str(), path, root);
}

// The name serves only to label log messages; no file is opened.
bool parsePropertyListData(const std::string& xml, const std::string& name, PlistValue& root) {
    return parseWith(xml, name, root);
}

}  // namespace engine
