/*
 * Turns property-list XML into a tree of PlistValue. Both entry points let libxml2 build a
 * document and hand it to parseWith, which reports malformed XML or lets a Reader walk the
 * elements recursively. Text is copied into the values, so the result does not depend on the
 * libxml2 document, which is freed before returning. The first problem is logged where it is
 * found, and false then travels up through the callers, so a failure yields one log line.
 */
#include "engine/2d/PropertyList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Compares the case-sensitive element name. The type test comes first because libxml2 gives text
// nodes a name too ("text").
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// xmlNodeGetContent returns an allocated copy of the text below the node, which has to be freed
// with xmlFree once it is in the string.
std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// Decodes base64 text, skipping the white space that property lists wrap it with; false on
// any other character outside the alphabet, or on text after the padding.
bool decodeBase64(const std::string& text, std::string& out) {
    // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting; count is the number
    // of bits not yet output. For "TWFu", T (19) and W (22) make 19 * 64 + 22 = 1238 with count
    // 12, so 1238 >> 4 = 77, 'M', is output and 4 bits wait for the next character. Older bits
    // shift out of the top of the unsigned value harmlessly.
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
    // Fewer than 8 bits left over are dropped: "TQ==" gives 'M' and 4 unused bits.
    return true;
}

// Walks one document; the name serves only to label log lines.
class Reader {
  public:
    explicit Reader(const std::string& name) : _name(name) {}

    bool fail(const xmlNode* node, const std::string& what) {
        log("property list %s, line %ld: %s", _name.c_str(), node ? xmlGetLineNo(node) : 0L,
            what.c_str());
        return false;
    }

    // Fills a fresh PlistValue from one element, calling itself for dict and array members. On
    // failure the tree keeps what was read up to that point, so callers must not use it after
    // false.
    bool readValue(const xmlNode* node, PlistValue& out, int depth) {
        // Bounds the recursion, and with it the stack: the top value has depth 0, and depth 65 is
        // refused.
        if (depth > 64) return fail(node, "nested too deep");
        out.line = static_cast<int>(xmlGetLineNo(node));
        if (named(node, "dict")) {
            out.type = PlistValue::Type::DICT;
            const xmlNode* child = firstElement(node->children);
            // Keys and values are siblings, so each round consumes two elements. Of two keys in a
            // row, the second is taken as the value and fails as an unknown element.
            while (child) {
                if (!named(child, "key")) return fail(child, "a dict entry without a <key>");
                std::string key = textOf(child);
                const xmlNode* valueNode = firstElement(child->next);
                if (!valueNode) return fail(child, "key \"" + key + "\" has no value");
                // Appended before it is read, so the value is filled in place. The reference stays
                // valid because the nested call grows only the containers inside that value.
                // Repeated keys are all kept.
                out.dict.emplace_back(key, PlistValue());
                if (!readValue(valueNode, out.dict.back().second, depth + 1)) return false;
                child = firstElement(valueNode->next);
            }
            return true;
        }
        if (named(node, "array")) {
            out.type = PlistValue::Type::ARRAY;
            for (const xmlNode* c = firstElement(node->children); c; c = firstElement(c->next)) {
                out.array.emplace_back();
                if (!readValue(c, out.array.back(), depth + 1)) return false;
            }
            return true;
        }
        if (named(node, "string")) {
            out.type = PlistValue::Type::STRING;
            out.string = textOf(node);
            return true;
        }
        if (named(node, "integer") || named(node, "real")) {
            out.type = named(node, "integer") ? PlistValue::Type::INTEGER : PlistValue::Type::REAL;
            out.string = textOf(node);
            char* end = nullptr;
            // strtod skips leading white space and the loop below skips trailing white space, so "
            // 12 " is accepted while "12px" stops at 'p' and fails. Integers pass through a double
            // as well, which is exact up to 2^53; the text keeps all the digits.
            out.number = std::strtod(out.string.c_str(), &end);
            while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
            if (out.string.empty() || !end || *end != '\0')
                return fail(node, "\"" + out.string + "\" is not a number");
            return true;
        }
        if (named(node, "date")) {
            out.type = PlistValue::Type::DATE;
            out.string = textOf(node);
            return true;
        }
        if (named(node, "data")) {
            out.type = PlistValue::Type::DATA;
            if (!decodeBase64(textOf(node), out.string))
                return fail(node, "<data> holds no base64 text");
            return true;
        }
        if (named(node, "true") || named(node, "false")) {
            out.type = PlistValue::Type::BOOLEAN;
            out.boolean = named(node, "true");
            return true;
        }
        return fail(node, std::string("unknown element <") +
                              reinterpret_cast<const char*>(node->name) + ">");
    }

    // Returns the node itself or its next element sibling, passing over the indentation and
    // comments between elements; null at the end of the list.
    static const xmlNode* firstElement(const xmlNode* node) {
        while (node && node->type != XML_ELEMENT_NODE) node = node->next;
        return node;
    }

    bool readDocument(xmlDoc* doc, PlistValue& root) {
        const xmlNode* top = xmlDocGetRootElement(doc);
        if (!top) return fail(nullptr, "the document is empty");
        // The plist wrapper is optional: a bare value as the root element is read the same way.
        if (named(top, "plist")) {
            top = firstElement(top->children);
            if (!top) return fail(nullptr, "<plist> holds no value");
        }
        return readValue(top, root, 0);
    }

  private:
    std::string _name;
};

// Takes ownership of doc. With a null doc, root is left untouched; otherwise it is cleared first,
// so values from an earlier parse do not mix with the new ones.
bool parseWith(xmlDoc* doc, const std::string& name, PlistValue& root) {
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        log("property list %s, line %d: not well-formed XML: %s", name.c_str(),
            error ? error->line : 0, error && error->message ? error->message : "unreadable\n");
        return false;
    }
    root = PlistValue();
    bool ok = Reader(name).readDocument(doc, root);
    xmlFreeDoc(doc);
    return ok;
}

// NONET forbids network access while parsing. The other two stop libxml2 from printing messages
// itself, since parseWith logs the last error.
const int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

// A linear search in file order, so the first of several equal keys wins. A value that is not a
// dict has no entries and gives null.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& entry : dict)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

bool parsePropertyListFile(const std::string& path, PlistValue& root) {
    // Opened only to tell a file that cannot be opened from one with bad XML in the log; libxml2
    // opens it again by path.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log("property list %s: cannot open the file", path.c_str());
        return false;
    }
    std::fclose(f);
    // Clears the error of an earlier parse, so that parseWith cannot report a stale one.
    xmlResetLastError();
    return parseWith(xmlReadFile(path.c_str(), nullptr, kParseOptions), path, root);
}

bool parsePropertyListData(const std::string& xml, const std::string& name, PlistValue& root) {
    xmlResetLastError();
    return parseWith(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), name.c_str(), nullptr,
                                   kParseOptions),
                     name, root);
}

}  // namespace engine
