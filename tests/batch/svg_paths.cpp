#include "tests/batch/svg_paths.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

namespace svgtest {
namespace {

// The value of one property in a style attribute "a:b;c:d;".
std::string style_value(const std::string& style, const std::string& key) {
    std::size_t at = 0;
    while (at < style.size()) {
        std::size_t end = style.find(';', at);
        if (end == std::string::npos) end = style.size();
        const std::string item = style.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos && item.substr(0, colon) == key)
            return item.substr(colon + 1);
        at = end + 1;
    }
    return {};
}

std::string attribute(xmlNode* node, const char* name) {
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (v == nullptr) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool named(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

void collect(xmlNode* node, std::vector<StrokedPath>& out) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (named(n, "defs") || named(n, "symbol") || named(n, "clipPath")) continue;
        if (named(n, "path")) {
            const std::string style = attribute(n, "style");
            const std::string stroke = style_value(style, "stroke");
            if (!stroke.empty() && stroke != "none") {
                StrokedPath p;
                p.stroke = stroke;
                p.width = std::atof(style_value(style, "stroke-width").c_str());
                p.dasharray = style_value(style, "stroke-dasharray");
                if (p.dasharray == "none") p.dasharray.clear();
                p.d = attribute(n, "d");
                for (char c : p.d) p.subpaths += c == 'M' ? 1 : 0;
                out.push_back(p);
            }
        }
        collect(n->children, out);
    }
}

}  // namespace

std::optional<std::vector<StrokedPath>> stroked_paths(const std::string& file) {
    xmlDoc* doc =
        xmlReadFile(file.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (doc == nullptr) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr || !named(root, "svg")) {
        xmlFreeDoc(doc);
        return std::nullopt;
    }
    std::vector<StrokedPath> out;
    collect(root->children, out);
    xmlFreeDoc(doc);
    return out;
}

bool is_grey(const std::string& stroke) {
    // "rgb(r%,g%,b%)"
    const std::size_t open = stroke.find('('), close = stroke.find(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    const std::string inner = stroke.substr(open + 1, close - open - 1);
    const std::size_t c1 = inner.find(','), c2 = inner.find(',', c1 + 1);
    if (c1 == std::string::npos || c2 == std::string::npos) return false;
    const std::string r = inner.substr(0, c1), g = inner.substr(c1 + 1, c2 - c1 - 1),
                      b = inner.substr(c2 + 1);
    return r == g && g == b;
}

}  // namespace svgtest
