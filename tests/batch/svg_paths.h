#pragma once
// Reads an SVG file with libxml2: its stroked paths with their style, so a test can find the
// isochores among the axes, the grid and the legend; and every shape it draws with its
// geometry, as cairo writes it (paths of lines and curves, glyphs placed one by one) and as
// the plain SVG writer of the plots does (paths, circles, squares, texts).

#include <optional>
#include <string>
#include <vector>

namespace svgtest {

struct StrokedPath {
    std::string stroke;     // as written, e.g. "rgb(12.2%,46.7%,70.6%)"
    double width = 0.0;     // stroke-width
    std::string dasharray;  // "" for a solid line
    int subpaths = 0;       // number of move-to commands in d
    std::string d;          // the path data
};

/// The stroked paths of a well-formed SVG document (none inside defs, symbols or clip
/// paths), or nothing when the file does not parse as XML with an svg root element.
std::optional<std::vector<StrokedPath>> stroked_paths(const std::string& file);

/// True for a stroke colour whose red, green and blue are equal (the axes, the grid, the
/// legend's samples).
bool is_grey(const std::string& stroke);

struct Point {
    double x;
    double y;
};

struct Colour {
    double r, g, b;  // 0..1
};

/// "rgb(12.2%,46.7%,70.6%)" or "rgb(31,119,180)"; nothing for "none" or another form.
std::optional<Colour> colour_of(const std::string& text);

/// One thing the document draws, in document order.
struct Shape {
    enum class Kind { path, circle, square, text } kind;
    std::string cls = {};  // the class attribute
    std::optional<Colour> stroke = std::nullopt;
    std::optional<Colour> fill = std::nullopt;
    double stroke_width = 0.0;
    double fill_opacity = 1.0;
    double stroke_opacity = 1.0;
    std::vector<double> dash = {};                // stroke-dasharray; empty: solid
    std::vector<std::vector<Point>> pieces = {};  // a path's sub-paths: their points (curve ends)
    bool curved = false;                          // the path has curve segments
    Point centre{0.0, 0.0};                       // a circle or square (cairo's: from its box)
    double radius = 0.0;                          // of a circle, or half the side of a square
    Point at{0.0, 0.0};        // a text: x and y of <text>, or of cairo's first glyph
    std::size_t glyphs = 0;    // cairo's glyphs of a text
    std::string anchor = {};   // text-anchor of <text>
    std::string content = {};  // the characters of <text>
    double font_size = 0.0;    // font-size of <text>
    bool rotated = false;      // <text> with a transform
};

struct Drawing {
    std::string width;  // the root's attributes as written
    std::string height;
    std::string view_box;
    std::vector<Shape> shapes;
};

/// Every shape of a well-formed SVG document outside defs, symbols and clip paths: paths
/// (a path whose sub-path is four curves around a box is a circle, and one of four lines
/// round a square a square, as cairo draws markers), circles, rects, texts, and each group
/// of glyphs cairo places for a text as one text. Nothing when the file is no SVG document.
std::optional<Drawing> read_drawing(const std::string& file);

/// A rectangle on the page.
struct Box {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool contains(Point p, double tolerance) const {
        return p.x >= left - tolerance && p.x <= right + tolerance && p.y >= top - tolerance &&
               p.y <= bottom + tolerance;
    }
};

/// The frame of a plot's area: the largest stroked, unfilled rectangle of the drawing.
Box frame_of(const Drawing& drawing);

/// True for a colour whose red, green and blue are equal.
bool is_grey(const Colour& colour);

}  // namespace svgtest
