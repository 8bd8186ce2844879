/*
 * Turns XML text into a tree of XmlElement in one forward pass by recursive descent. parseXml()
 * builds a Parser over the text, and document() runs the prolog, the root element and the trailing
 * part in that order. The methods share one cursor, _pos: each starts where the last one stopped
 * and moves it past what it has read. A method that meets bad input records the line and a message
 * through fail() and returns false, which its callers pass straight up, so the first error ends
 * the parse.
 */
#include "engine/2d/XmlTree.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Deeper nesting is refused before the recursion can exhaust the stack.
const int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Bytes from 0x80 up count as name characters, so a UTF-8 name is taken whole without being
// decoded. The cast matters where char is signed, since such bytes would be negative there.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Writes a code point as one to four UTF-8 bytes: the lead byte holds the top bits, and each
// following byte holds six more. 0x20AC, for example, becomes E2 82 AC. The caller has already
// ruled out surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Good for one document: the cursor, the line count and the error start fresh only at
// construction.
class Parser {
  public:
    explicit Parser(const std::string& text) : _text(text) {}

    bool document(XmlElement& root) {
        // A UTF-8 byte order mark is neither white space nor markup, so without this skip the
        // check for the root's '<' would fail.
        if (_text.compare(0, 3, "\xEF\xBB\xBF") == 0) _pos = 3;
        if (!misc(true)) return false;
        if (!at("<")) return fail("no root element");
        if (!element(root, 0)) return false;
        if (!misc(false)) return false;
        if (_pos < _text.size()) return fail("text after the root element");
        return true;
    }

    int errorLine() const { return _errorLine; }
    const std::string& error() const { return _error; }

  private:
    // compare() cuts the range at the end of the text, so a tail shorter than s simply doesn't
    // match. _pos may equal the text size but must not pass it, or compare() throws.
    bool at(const char* s) const { return _text.compare(_pos, std::strlen(s), s) == 0; }

    // Counts only the newlines between the previous call and _pos, so repeated calls scan the text
    // once in total. This relies on _pos never moving back.
    int line() {
        for (; _lineScanned < _pos && _lineScanned < _text.size(); ++_lineScanned)
            if (_text[_lineScanned] == '\n') ++_line;
        return _line;
    }

    // Reports the line of the cursor at the time of the call. An unterminated comment is therefore
    // reported where it opens, because skipPast() leaves _pos alone when it finds no end.
    bool fail(const std::string& what) {
        _errorLine = line();
        _error = what;
        return false;
    }

    void skipSpace() {
        while (_pos < _text.size() && isSpace(_text[_pos])) ++_pos;
    }

    // Skips to just after `end`; false when the text ends first.
    bool skipPast(const char* end, const char* what) {
        size_t found = _text.find(end, _pos);
        if (found == std::string::npos) return fail(std::string("unterminated ") + what);
        _pos = found + std::strlen(end);
        return true;
    }

    // White space, comments and processing instructions around the root element (and the
    // document type declaration before it, not interpreted).
    bool misc(bool prolog) {
        for (;;) {
            skipSpace();
            if (at("<?")) {
                if (!skipPast("?>", "processing instruction")) return false;
            } else if (at("<!--")) {
                if (!skipPast("-->", "comment")) return false;
            } else if (prolog && at("<!DOCTYPE")) {
                // An internal subset in brackets has '>' characters of its own. In <!DOCTYPE a
                // [<!ENTITY b "c">]> the first '>' is met at depth 1 and passed over, and the last
                // one, at depth 0, ends the declaration.
                int brackets = 0;
                for (; _pos < _text.size(); ++_pos) {
                    char c = _text[_pos];
                    if (c == '[') ++brackets;
                    if (c == ']') --brackets;
                    if (c == '>' && brackets <= 0) break;
                }
                if (_pos >= _text.size()) return fail("unterminated document type declaration");
                ++_pos;
            } else {
                return true;
            }
        }
    }

    bool name(std::string& out) {
        size_t start = _pos;
        while (_pos < _text.size() && isNameChar(_text[_pos])) ++_pos;
        if (_pos == start) return fail("a name was expected");
        out.assign(_text, start, _pos - start);
        return true;
    }

    // An entity or character reference after '&', appended decoded.
    bool reference(std::string& out) {
        // _pos is still on the '&' here. The limit on the distance stops a stray '&' from pairing
        // with a semicolon far off in the text.
        size_t semicolon = _text.find(';', _pos);
        if (semicolon == std::string::npos || semicolon - _pos > 12)
            return fail("'&' that starts no entity reference");
        std::string ref = _text.substr(_pos + 1, semicolon - _pos - 1);
        static const struct {
            const char* name;
            char value;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& entity : kNamed) {
            if (ref == entity.name) {
                out.push_back(entity.value);
                _pos = semicolon + 1;
                return true;
            }
        }
        if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            uint32_t code = 0;
            size_t digits = 0;
            for (size_t i = hex ? 2 : 1; i < ref.size(); ++i, ++digits) {
                char c = ref[i];
                int v = c >= '0' && c <= '9'          ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
                if (v < 0) return fail("bad character reference &" + ref + ";");
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                // Checked after each digit, so code is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits. &#x41; gives 4, then 4 * 16 + 1 =
                // 65, the letter A.
                if (code > 0x10FFFF) return fail("bad character reference &" + ref + ";");
            }
            // Refuses a reference without digits such as &#x;, the zero character, and the
            // surrogate range, which has no valid UTF-8 form.
            if (digits == 0 || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                return fail("bad character reference &" + ref + ";");
            appendUtf8(out, code);
            _pos = semicolon + 1;
            return true;
        }
        return fail("unknown entity &" + ref + ";");
    }

    // On success the cursor rests on '>' or "/>", unconsumed, and element() tells the two apart.
    bool attributes() {
        for (;;) {
            size_t before = _pos;
            skipSpace();
            if (_pos >= _text.size()) return fail("unterminated start tag");
            if (_text[_pos] == '>' || at("/>")) return true;
            // Nothing was skipped and the tag hasn't ended, as in a="1"b="2", where the second
            // name touches the closing quote.
            if (_pos == before) return fail("white space was expected between attributes");
            std::string attribute;
            if (!name(attribute)) return false;
            skipSpace();
            if (!at("=")) return fail("attribute " + attribute + " has no value");
            ++_pos;
            skipSpace();
            if (_pos >= _text.size() || (_text[_pos] != '"' && _text[_pos] != '\''))
                return fail("the value of attribute " + attribute + " is not quoted");
            char quote = _text[_pos++];
            size_t end = _text.find(quote, _pos);
            if (end == std::string::npos) return fail("unterminated attribute " + attribute);
            // When no '<' is left, find() gives npos, which is larger than any end, so the test
            // passes.
            if (_text.find('<', _pos) < end) return fail("'<' in attribute " + attribute);
            _pos = end + 1;
        }
    }

    // Expects the cursor on '<' and leaves it just after the element's end. Text on both sides of
    // a comment or child is joined in out.text, white space included: a<!--x-->b gives "ab".
    bool element(XmlElement& out, int depth) {
        if (depth > kMaxDepth) return fail("elements nested too deep");
        // Taken before the tag is read, so a start tag spread over several lines gets its first
        // line.
        out.line = line();
        ++_pos;  // '<'
        if (!name(out.name) || !attributes()) return false;
        if (at("/>")) {
            _pos += 2;
            return true;
        }
        ++_pos;  // '>'
        for (;;) {
            if (_pos >= _text.size()) return fail("<" + out.name + "> is not closed");
            char c = _text[_pos];
            if (c == '&') {
                if (!reference(out.text)) return false;
            } else if (c != '<') {
                out.text.push_back(c);
                ++_pos;
            } else if (at("</")) {
                _pos += 2;
                std::string closing;
                if (!name(closing)) return false;
                if (closing != out.name)
                    return fail("</" + closing + "> closes <" + out.name + ">");
                skipSpace();
                if (!at(">")) return fail("unterminated end tag </" + closing);
                ++_pos;
                return true;
            } else if (at("<!--")) {
                if (!skipPast("-->", "comment")) return false;
            } else if (at("<![CDATA[")) {
                // 9 is the length of the opening mark and 3 that of "]]>". The content is copied
                // as it stands, so '&' and '<' inside are plain text.
                size_t start = _pos + 9;
                size_t end = _text.find("]]>", start);
                if (end == std::string::npos) return fail("unterminated CDATA section");
                out.text.append(_text, start, end - start);
                _pos = end + 3;
            } else if (at("<?")) {
                if (!skipPast("?>", "processing instruction")) return false;
            } else {
                out.children.emplace_back();
                // The reference to the new child stays valid during the recursion, which adds only
                // to the child's own list and not to out.children.
                if (!element(out.children.back(), depth + 1)) return false;
            }
        }
    }

    // Held by reference, so the text must outlive the parser and stay unchanged while it runs.
    const std::string& _text;
    size_t _pos = 0;
    size_t _lineScanned = 0;
    int _line = 1;
    int _errorLine = 0;
    std::string _error;
};

}  // namespace

bool parseXml(const std::string& document, XmlElement& root, int& errorLine, std::string& error) {
    Parser parser(document);
    // Clears whatever the caller's root held, since parsing appends to its text and children.
    // After a failure root keeps the part read so far; errorLine and error are written only then.
    root = XmlElement();
    if (parser.document(root)) return true;
    errorLine = parser.errorLine();
    error = parser.error();
    return false;
}

}  // namespace engine
