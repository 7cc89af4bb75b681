#pragma once
// Reads an SVG file with libxml2 and lists its stroked paths with their style, so a test can
// find the isochores among the axes, the grid and the legend.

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

}  // namespace svgtest
