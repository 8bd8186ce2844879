// A small XML reader for the engine's own data files (property lists): elements with their
// text and children, and the line each starts on. No namespaces, no DTD processing, no
// external entities; attributes are checked for form and dropped.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct XmlElement {
    std::string name;
    std::string text;  // the character data directly inside, entities and CDATA decoded
    std::vector<XmlElement> children;
    int line = 0;
};

// Parses a whole document into its root element. On failure returns false with the line and a
// description of what is wrong in errorLine and error.
bool parseXml(const std::string& document, XmlElement& root, int& errorLine, std::string& error);

}  // namespace engine
