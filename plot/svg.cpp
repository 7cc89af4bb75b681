/*
 * Turns a finished scene into SVG text, making no layout decisions of its own. svg_document writes
 * the header, then visits the items in their stored order and lets overload resolution pick the
 * write function for each kind. Each write appends one complete element to the same string, taking
 * its class from role_name. Numbers, colours and text content go through the shared helpers num,
 * colour and escaped.
 */
#include "plot/svg.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "plot/text.h"

namespace plot {
namespace {

// A coordinate to a thousandth of a point, without trailing zeros.
std::string num(double v) {
    char buf[64];
    // Values that would round to zero are set to zero first, since a tiny negative such as -0.0002
    // would otherwise print as "-0.000" and be trimmed to "-0".
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    std::string s(buf);
    // Trimming stops at the point, so 12.500 becomes "12.5" and 100.000 becomes "100" with its
    // integer zeros kept.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string colour(const Rgb& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "rgb(%.1f%%,%.1f%%,%.1f%%)", 100.0 * c.r, 100.0 * c.g,
                  100.0 * c.b);
    return buf;
}

// Works byte by byte; the bytes of a multi-byte UTF-8 character never equal these ASCII
// characters, so they pass through unchanged.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each piece starts with its own M, so pieces stay separate sub-paths of one element: a closed
// triangle gives "M 0 0 L 4 0 L 4 3 Z".
void write(std::string& out, const Path& p) {
    out += "<path class=\"";
    out += role_name(p.role);
    out += "\" d=\"";
    for (const std::vector<Point>& piece : p.pieces) {
        for (std::size_t i = 0; i < piece.size(); ++i)
            out += (i == 0 ? "M " : " L ") + num(piece[i].x) + " " + num(piece[i].y);
        out += p.closed ? " Z " : " ";
    }
    // Drops the separator after the last piece; with no pieces the last character is the opening
    // quote, which stays.
    if (out.back() == ' ') out.pop_back();
    out += "\"";
    if (p.fill) {
        out += " fill=\"" + colour(*p.fill) + "\"";
        if (p.fill_opacity < 1.0) out += " fill-opacity=\"" + num(p.fill_opacity) + "\"";
    } else {
        // Must be explicit, because SVG fills a path black by default. A missing stroke needs no
        // such attribute, as its default is none.
        out += " fill=\"none\"";
    }
    if (p.stroke) {
        out += " stroke=\"" + colour(*p.stroke) + "\" stroke-width=\"" + num(p.width) + "\"";
        if (p.stroke_opacity < 1.0) out += " stroke-opacity=\"" + num(p.stroke_opacity) + "\"";
        if (!p.dash.empty()) {
            out += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < p.dash.size(); ++i) out += (i ? "," : "") + num(p.dash[i]);
            out += "\"";
        }
        out += p.round ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                       : " stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
    }
    out += "/>\n";
}

void write(std::string& out, const Marker& m) {
    const std::string paint =
        " fill=\"" + colour(m.fill) + "\"" +
        (m.outline_width > 0.0
             ? " stroke=\"" + colour(m.outline) + "\" stroke-width=\"" + num(m.outline_width) + "\""
             : std::string());
    out += "<";
    if (m.shape == Shape::circle) {
        out += "circle class=\"" + std::string(role_name(m.role)) + "\" cx=\"" + num(m.at.x) +
               "\" cy=\"" + num(m.at.y) + "\" r=\"" + num(m.radius) + "\"";
    } else {
        // A rect is placed by its top left corner, so a square at (10, 20) with radius 3 gets x 7,
        // y 17 and side 6.
        out += "rect class=\"" + std::string(role_name(m.role)) + "\" x=\"" +
               num(m.at.x - m.radius) + "\" y=\"" + num(m.at.y - m.radius) + "\" width=\"" +
               num(2.0 * m.radius) + "\" height=\"" + num(2.0 * m.radius) + "\"";
    }
    out += paint + "/>\n";
}

void write(std::string& out, const Text& t) {
    const char* anchor = t.anchor == Anchor::start    ? "start"
                         : t.anchor == Anchor::middle ? "middle"
                                                      : "end";
    out += "<text class=\"" + std::string(role_name(t.role)) + "\" x=\"" + num(t.at.x) + "\" y=\"" +
           num(t.at.y) + "\" font-size=\"" + num(t.size) + "\" fill=\"" + colour(t.colour) +
           "\" text-anchor=\"" + anchor + "\"";
    // With y pointing down, a negative angle turns anticlockwise. Rotating about the anchor point
    // keeps it in place.
    if (t.vertical) out += " transform=\"rotate(-90 " + num(t.at.x) + " " + num(t.at.y) + ")\"";
    out += ">" + escaped(t.text) + "</text>\n";
}

}  // namespace

std::string svg_document(const Scene& scene) {
    // The size is in millimetres but the viewBox is in points, so item coordinates are written
    // unconverted: a 120 mm page has a viewBox about 340.157 wide.
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        num(scene.width / kPointsPerMm) + "mm\" height=\"" + num(scene.height / kPointsPerMm) +
        "mm\" viewBox=\"0 0 " + num(scene.width) + " " + num(scene.height) + "\" font-family=\"" +
        kFontFamily + ", sans-serif\">\n";
    // Later elements paint over earlier ones, so this order decides what stays visible.
    for (const Item& item : scene.items) std::visit([&](const auto& x) { write(out, x); }, item);
    return out + "</svg>\n";
}

}  // namespace plot
