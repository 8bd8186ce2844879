/*
 * Turns the files of the resource folder into plain structs that the asset tests can compare. The
 * sprite sheet is read by walking a libxml2 tree, the font description line by line as key=value
 * words, and pictures through stb_image, whose implementation is compiled into this file. Nothing
 * is thrown for a file that cannot be opened: the sheet and the font carry a message in their
 * error field, while bytes and pictures come back empty. Callers therefore check error, loaded()
 * or the size before they use the rest. No state is kept between calls.
 */
#include "tests/tools/ResourceFiles.h"
#include "engine/platform/FileUtils.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace zvtest {

std::string resourcesDir() {
    return engine::FileUtils::resourceRoot();
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

Picture loadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so at() can rely on four bytes per
    // pixel.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    // A new Picture is returned instead of p, so the width is 0 and loaded() is false whatever the
    // decoder wrote into p.
    if (!data) return Picture{};
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

// The extra %c detects trailing text: "{{1,2},{3,4}}" converts four values and passes, while
// "{{1,2},{3,4}}x" converts five and fails. On failure some fields of out may already have been
// overwritten.
bool parseRect(const std::string& text, Rect& out) {
    char tail = 0;
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}%c", &out.x, &out.y, &out.w, &out.h,
                       &tail) == 4;
}

namespace {

std::string textOf(xmlNode* node) {
    // libxml2 hands over an allocated copy of the text, which has to be copied into the string and
    // then released with xmlFree.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

bool named(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// The element children of a <dict> as (key, value element) pairs.
std::vector<std::pair<std::string, xmlNode*>> entries(xmlNode* dict) {
    // The pointers still belong to the document and are valid only until xmlFreeDoc. A plist dict
    // stores keys and values as alternating siblings, so <key>format</key><integer>2</integer>
    // gives the pair ("format", the integer element).
    std::vector<std::pair<std::string, xmlNode*>> out;
    std::string key;
    for (xmlNode* n = dict->children; n; n = n->next) {
        // The line breaks and indentation between elements are text nodes of their own and must
        // not be taken for values.
        if (n->type != XML_ELEMENT_NODE) continue;
        if (named(n, "key"))
            key = textOf(n);
        else
            out.emplace_back(key, n);
    }
    return out;
}

}  // namespace

Sheet loadSheet(const std::string& path) {
    Sheet sheet;
    // The options keep the parser off the network and stop it printing its own messages; failure
    // is reported through sheet.error alone.
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        sheet.error = path + ": not well-formed XML";
        return sheet;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* top = nullptr;
    if (root && named(root, "plist"))
        for (xmlNode* n = root->children; n; n = n->next)
            if (named(n, "dict")) top = n;
    if (!top) {
        sheet.error = path + ": no top-level dict";
        xmlFreeDoc(doc);
        return sheet;
    }
    for (auto& [key, value] : entries(top)) {
        if (key == "frames" && named(value, "dict")) {
            for (auto& [name, frameDict] : entries(value)) {
                SheetFrame f;
                for (auto& [k, v] : entries(frameDict)) {
                    // A bad rectangle is recorded but reading goes on, so error names the last bad
                    // frame found.
                    if (k == "frame" && !parseRect(textOf(v), f.frame))
                        sheet.error = name + ": bad frame";
                    if (k == "offset") f.offset = textOf(v);
                    if (k == "sourceSize") f.sourceSize = textOf(v);
                    if (k == "sourceColorRect") f.sourceColorRect = textOf(v);
                    // A plist boolean is an element, <true/> or <false/>, so its name is tested
                    // and not its text. Without this key the frame keeps the default, true, and
                    // fails the test for unrotated frames.
                    if (k == "rotated") f.rotated = named(v, "true");
                }
                sheet.frames[name] = f;
            }
        } else if (key == "metadata" && named(value, "dict")) {
            for (auto& [k, v] : entries(value)) {
                if (k == "format") sheet.format = std::atoi(textOf(v).c_str());
                if (k == "textureFileName") sheet.textureFileName = textOf(v);
                if (k == "realTextureFileName") sheet.realTextureFileName = textOf(v);
                if (k == "size") sheet.size = textOf(v);
            }
        }
    }
    // Everything kept in the sheet is a copy by now, so the tree can go.
    xmlFreeDoc(doc);
    return sheet;
}

namespace {

// "key=value key="quoted value"" into a map.
std::map<std::string, std::string> pairs(std::istringstream& words) {
    std::map<std::string, std::string> out;
    std::string word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (!value.empty() && value[0] == '"') {
            // Splitting at spaces also cuts quoted values, so words are joined until one ends in a
            // quote: "my and font" become "my font" again, with a single space between them. The
            // length test keeps a lone opening quote from passing as its own closing one.
            while (value.size() < 2 || value.back() != '"') {
                std::string more;
                if (!(words >> more)) break;
                value += " " + more;
            }
            value = value.substr(1, value.size() >= 2 ? value.size() - 2 : 0);
        }
        out[key] = value;
    }
    return out;
}

int number(const std::map<std::string, std::string>& m, const char* key) {
    auto it = m.find(key);
    // A missing key gives a value far outside any real coordinate, so it cannot be mistaken for a
    // valid 0; as an x or y it makes Rect::inside() fail.
    return it == m.end() ? -99999 : std::atoi(it->second.c_str());
}

}  // namespace

BitmapFont loadBitmapFont(const std::string& path) {
    BitmapFont font;
    std::ifstream in(path);
    if (!in) {
        font.error = path + ": cannot open";
        return font;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        auto values = pairs(words);
        if (tag == "info")
            font.info = values;
        else if (tag == "common")
            font.common = values;
        else if (tag == "page") {
            size_t id = static_cast<size_t>(number(values, "id"));
            // The list grows to fit the id, so pages may be listed in any order: id 1 ahead of id
            // 0 makes two slots, the first empty until its line is read.
            if (font.pages.size() <= id) font.pages.resize(id + 1);
            font.pages[id] = values["file"];
        } else if (tag == "chars")
            font.declaredChars = number(values, "count");
        else if (tag == "char") {
            FontChar c;
            c.rect = {number(values, "x"), number(values, "y"), number(values, "width"),
                      number(values, "height")};
            c.xoffset = number(values, "xoffset");
            c.yoffset = number(values, "yoffset");
            c.xadvance = number(values, "xadvance");
            c.page = number(values, "page");
            font.chars[static_cast<uint32_t>(number(values, "id"))] = c;
        } else if (tag == "kernings")
            font.declaredKernings = number(values, "count");
        else if (tag == "kerning")
            ++font.kerningLines;
    }
    return font;
}

}  // namespace zvtest
