/*
 * Reads an SVG file with libxml2 and turns its tree into plain records, either the stroked paths
 * alone or a flat list of shapes with colours, geometry and text. Both routes open the document,
 * walk the elements recursively in document order, copy what they need into the result and then
 * free the document. Presentation values come from the style attribute first and the element's own
 * attribute second, and are not inherited from parent groups. Shapes are classified by their
 * geometry and paint, so a circle or marker drawn as a path is reported like one drawn as a basic
 * element. The remaining functions interpret the results, testing for grey and finding the plot
 * frame.
 */
#include "tests/batch/svg_paths.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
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
        std::string item = style.substr(at, end - at);
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        // The whole name before the colon must match, so "stroke" does not pick up "stroke-width".
        // The first match wins.
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos && item.substr(0, colon) == key)
            return item.substr(colon + 1);
        // Without a final semicolon, end is the string size, so this steps past it and ends the
        // loop.
        at = end + 1;
    }
    return {};
}

std::string attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns an allocated copy that must be released with xmlFree. A missing attribute
    // and an empty one both come back as an empty string.
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (v == nullptr) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool named(xmlNode* node, const char* name) {
    // The type test matters because libxml2 names its character data nodes "text", which would
    // otherwise pass for text elements.
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool hidden_part(xmlNode* n) {
    // The contents of these elements are not drawn where they stand, so both walks skip them with
    // their whole subtree.
    return named(n, "defs") || named(n, "symbol") || named(n, "clipPath");
}

// A presentation property: from the style attribute, else from its own attribute.
std::string property(xmlNode* n, const std::string& key) {
    const std::string v = style_value(attribute(n, "style"), key);
    return v.empty() ? attribute(n, key.c_str()) : v;
}

void collect(xmlNode* node, std::vector<StrokedPath>& out) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (hidden_part(n)) continue;
        if (named(n, "path")) {
            const std::string stroke = property(n, "stroke");
            // A path without a stroke of its own is left out, even if a parent group sets one.
            if (!stroke.empty() && stroke != "none") {
                StrokedPath p;
                p.stroke = stroke;
                p.width = std::atof(property(n, "stroke-width").c_str());
                p.dasharray = property(n, "stroke-dasharray");
                // After this, an empty dasharray means a solid line, whether the property was
                // absent or "none".
                if (p.dasharray == "none") p.dasharray.clear();
                p.d = attribute(n, "d");
                // Counts absolute moves only; a lower-case m adds nothing.
                for (char c : p.d) p.subpaths += c == 'M' ? 1 : 0;
                out.push_back(p);
            }
        }
        collect(n->children, out);
    }
}

// On success the caller owns the document and must free it; root points into it and dies with it.
// On a null result root must not be used.
xmlDoc* read_svg(const std::string& file, xmlNode*& root) {
    // The options forbid network access, keep parser messages off stderr and lift the parser's
    // built-in size limits, which large plots could exceed.
    xmlDoc* doc =
        xmlReadFile(file.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (doc == nullptr) return nullptr;
    root = xmlDocGetRootElement(doc);
    if (root == nullptr || !named(root, "svg")) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

std::vector<double> numbers_of(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p != '\0') {
        // Any character that cannot begin a number is a separator, so "12.5%,40%" gives 12.5 and
        // 40.
        if (std::strchr("0123456789+-.", *p) == nullptr) {
            ++p;
            continue;
        }
        char* end = nullptr;
        out.push_back(std::strtod(p, &end));
        // When strtod consumes nothing, end equals p; stepping one character keeps the loop from
        // running forever.
        p = end == p ? p + 1 : end;
    }
    return out;
}

// The sub-paths of path data with absolute M, L, C and Z commands, as cairo and the plot's
// writer give them; a move after a close that starts nothing is left out.
void read_path_data(const std::string& d, Shape& s) {
    std::size_t i = 0;
    // The command stays in force until the next letter, so further coordinates repeat it. In "M0 0
    // 10 0 L10 5Z" the pair 10 0 is read as a line, giving one piece of three points.
    char command = 0;
    const auto number = [&]() {
        while (i < d.size() && (d[i] == ' ' || d[i] == ',')) ++i;
        char* end = nullptr;
        const double v = std::strtod(d.c_str() + i, &end);
        i = std::size_t(end - d.c_str());
        return v;
    };
    while (i < d.size()) {
        while (i < d.size() && d[i] == ' ') ++i;
        if (i >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) command = d[i++];
        if (command == 'Z') {
            // Closed: the closing segment returns to the start, no point is added.
            command = 0;
            continue;
        }
        if (command == 'M') {
            // Declarators are evaluated left to right, so x is read before y. As function
            // arguments the two calls would have no fixed order.
            const double x = number(), y = number();
            s.pieces.push_back({{x, y}});
            command = 'L';
        } else if (command == 'L') {
            const double x = number(), y = number();
            // Needs a piece already opened by an M.
            s.pieces.back().push_back({x, y});
        } else if (command == 'C') {
            // The two control points are read only to move past them; the piece keeps just the end
            // point of the curve.
            number(), number(), number(), number();
            const double x = number(), y = number();
            s.pieces.back().push_back({x, y});
            s.curved = true;
        } else {
            // Text under any other command is skipped one character at a time until a known letter
            // appears.
            ++i;
        }
    }
    // cairo ends a closed path with a move to its start.
    if (s.pieces.size() > 1 && s.pieces.back().size() == 1) s.pieces.pop_back();
}

// Needs at least one point. The radius is half the width of the box; the height affects only the
// centre.
void box_of(Shape& s) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& piece : s.pieces)
        for (const Point& p : piece) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    s.centre = {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
    s.radius = (x1 - x0) / 2.0;
}

void paint(xmlNode* n, Shape& s) {
    s.cls = attribute(n, "class");
    s.stroke = colour_of(property(n, "stroke"));
    s.fill = colour_of(property(n, "fill"));
    // Without a parsed stroke colour the width keeps its initial value, as do the opacities below
    // when their properties are absent.
    if (s.stroke) s.stroke_width = std::atof(property(n, "stroke-width").c_str());
    const std::string opacity = property(n, "fill-opacity");
    if (!opacity.empty()) s.fill_opacity = std::atof(opacity.c_str());
    const std::string stroke_opacity = property(n, "stroke-opacity");
    if (!stroke_opacity.empty()) s.stroke_opacity = std::atof(stroke_opacity.c_str());
    const std::string dash = property(n, "stroke-dasharray");
    if (!dash.empty() && dash != "none") s.dash = numbers_of(dash);
}

// Unlike collect, this goes down only into elements it does not recognise, so the children of a
// text element do not become shapes of their own.
void collect_shapes(xmlNode* node, std::vector<Shape>& out) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (hidden_part(n) || n->type != XML_ELEMENT_NODE) continue;
        if (named(n, "path")) {
            Shape s{Shape::Kind::path};
            paint(n, s);
            read_path_data(attribute(n, "d"), s);
            const bool one = s.pieces.size() == 1;
            // A circle drawn as four curves has five points, the start and four ends. The points
            // (10,5), (5,10), (0,5), (5,0), (10,5) give centre (5,5) and radius 5.
            if (one && s.curved && s.pieces[0].size() == 5) {
                s.kind = Shape::Kind::circle;
                box_of(s);
            } else if (one && !s.curved && s.pieces[0].size() == 4 && !s.stroke && s.fill) {
                // A small filled square: a marker.
                const auto& q = s.pieces[0];
                // Points 0 and 2 are opposite corners, so the drawing direction does not matter.
                // Corners (2,2) and (6,6) give sides of 4, hence a square with centre (4,4) and
                // radius 2. Larger or unequal boxes stay paths.
                const double w = std::fabs(q[2].x - q[0].x), h = std::fabs(q[2].y - q[0].y);
                if (std::fabs(w - h) < 1e-2 && w < 10.0) {
                    box_of(s);
                    s.kind = Shape::Kind::square;
                }
            }
            out.push_back(std::move(s));
        } else if (named(n, "circle")) {
            Shape s{Shape::Kind::circle};
            paint(n, s);
            s.centre = {std::atof(attribute(n, "cx").c_str()),
                        std::atof(attribute(n, "cy").c_str())};
            s.radius = std::atof(attribute(n, "r").c_str());
            out.push_back(std::move(s));
        } else if (named(n, "rect")) {
            Shape s{Shape::Kind::square};
            paint(n, s);
            // The element is taken as a square, with half the width offsetting both axes: x 10, y
            // 20 and width 4 give centre (12,22) and radius 2.
            const double w = std::atof(attribute(n, "width").c_str());
            s.radius = w / 2.0;
            s.centre = {std::atof(attribute(n, "x").c_str()) + s.radius,
                        std::atof(attribute(n, "y").c_str()) + s.radius};
            out.push_back(std::move(s));
        } else if (named(n, "text")) {
            Shape s{Shape::Kind::text};
            paint(n, s);
            s.at = {std::atof(attribute(n, "x").c_str()), std::atof(attribute(n, "y").c_str())};
            s.anchor = attribute(n, "text-anchor");
            s.font_size = std::atof(property(n, "font-size").c_str());
            // Any non-empty transform sets this; its contents are not examined.
            s.rotated = !attribute(n, "transform").empty();
            // Gathers the text of all descendants, nested spans included, in an allocated string
            // that must be freed.
            xmlChar* content = xmlNodeGetContent(n);
            if (content != nullptr) {
                s.content = reinterpret_cast<const char*>(content);
                xmlFree(content);
            }
            out.push_back(std::move(s));
        } else if (named(n, "g") && n->children != nullptr) {
            // cairo's text: a group of glyphs.
            std::vector<xmlNode*> uses;
            // Only direct children count. One use element makes the whole group a single text
            // shape, placed at its first glyph and with a glyph count instead of content; a group
            // without any is searched further.
            for (xmlNode* c = n->children; c != nullptr; c = c->next)
                if (named(c, "use")) uses.push_back(c);
            if (!uses.empty()) {
                Shape s{Shape::Kind::text};
                paint(n, s);
                s.at = {std::atof(attribute(uses[0], "x").c_str()),
                        std::atof(attribute(uses[0], "y").c_str())};
                s.glyphs = uses.size();
                out.push_back(std::move(s));
            } else {
                collect_shapes(n->children, out);
            }
        } else {
            collect_shapes(n->children, out);
        }
    }
}

}  // namespace

// An unreadable file or a root other than svg gives nullopt, while a valid drawing without stroked
// paths gives an empty vector.
std::optional<std::vector<StrokedPath>> stroked_paths(const std::string& file) {
    xmlNode* root = nullptr;
    xmlDoc* doc = read_svg(file, root);
    if (doc == nullptr) return std::nullopt;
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
    // Without a comma, c1 + 1 wraps to 0 and the second search also fails, so the test below
    // rejects the text.
    const std::size_t c1 = inner.find(','), c2 = inner.find(',', c1 + 1);
    if (c1 == std::string::npos || c2 == std::string::npos) return false;
    const std::string r = inner.substr(0, c1), g = inner.substr(c1 + 1, c2 - c1 - 1),
                      b = inner.substr(c2 + 1);
    // The channels are compared as text, so "50%" and "50.0%" count as different.
    return r == g && g == b;
}

std::optional<Colour> colour_of(const std::string& text) {
    // Other notations, such as "none", colour names, hex values and "rgba(", give nullopt, which
    // callers treat as no paint.
    if (!text.starts_with("rgb(")) return std::nullopt;
    const std::vector<double> v = numbers_of(text.substr(4));
    if (v.size() != 3) return std::nullopt;
    // One percent sign selects the percentage scale for all channels: "rgb(50%,25%,0%)" gives 0.5,
    // 0.25, 0 and "rgb(255,0,51)" gives 1, 0, 0.2.
    const double scale = text.find('%') != std::string::npos ? 100.0 : 255.0;
    return Colour{v[0] / scale, v[1] / scale, v[2] / scale};
}

std::optional<Drawing> read_drawing(const std::string& file) {
    xmlNode* root = nullptr;
    xmlDoc* doc = read_svg(file, root);
    if (doc == nullptr) return std::nullopt;
    Drawing d;
    // The size attributes stay as text, with any units, and must be copied before the document is
    // freed.
    d.width = attribute(root, "width");
    d.height = attribute(root, "height");
    d.view_box = attribute(root, "viewBox");
    collect_shapes(root->children, d.shapes);
    xmlFreeDoc(doc);
    return d;
}

// Picks the largest stroked, unfilled path made of one four-point piece. A rectangle closed with Z
// has four points, since closing adds none. If nothing qualifies, the default Box is returned.
Box frame_of(const Drawing& d) {
    Box best;
    for (const Shape& s : d.shapes) {
        if (s.kind != Shape::Kind::path || !s.stroke || s.fill || s.pieces.size() != 1 ||
            s.pieces[0].size() != 4)
            continue;
        const auto& q = s.pieces[0];
        const Box b{std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x),
                    std::max(q[0].y, q[2].y)};
        // The strict comparison keeps the first of several equally large frames.
        if ((b.right - b.left) * (b.bottom - b.top) >
            (best.right - best.left) * (best.bottom - best.top))
            best = b;
    }
    return best;
}

// Exact comparison works here because channels written alike parse and scale to identical doubles.
bool is_grey(const Colour& c) { return c.r == c.g && c.g == c.b; }

}  // namespace svgtest
