#pragma once
// The isochore plot of a batch in an SVG, PNG or PDF file: the scene of plot/scene.h, as plain
// SVG with its texts as texts (plot/svg.h), and drawn by cairo into a PNG or a PDF with the
// glyphs of its font embedded.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "plot/scene.h"

namespace batch {

enum class PlotFormat { Svg, Png, Pdf };

/// The format a file name asks for by its extension (.svg, .png, .pdf, any case).
std::optional<PlotFormat> plot_format(std::string_view file_name);

/// Pixels of a PNG per point of the page: 300 dots per inch.
inline constexpr double kPngPixelsPerPoint = 300.0 / 72.0;

/// Width in points of a text in the plot's font at `size` points, as cairo lays it out.
double cairo_text_width(std::string_view text, double size);

/// Width in points of a text in the legend's font, as cairo lays it out.
double legend_text_width(std::string_view text);

/// Writes the scene into an open file: an SVG document as plot::svg_document writes it, a PNG
/// or a PDF drawn by cairo; returns "" or the reason of a failure.
std::string draw_plot(std::FILE* file, PlotFormat format, const plot::Scene& scene);

/// Writes the scene into the file of that name in the format its extension asks for, under a
/// temporary name renamed over it when whole; "" or the reason it cannot be written.
std::string write_plot(const std::string& file_name, const plot::Scene& scene);

/// Draws the scene with cairo into an open file in any of the formats (an SVG of cairo's,
/// whose texts are outlines, the same geometry the PNG and the PDF have); returns "" or the
/// reason of a failure.
std::string draw_with_cairo(std::FILE* file, PlotFormat format, const plot::Scene& scene);

}  // namespace batch
