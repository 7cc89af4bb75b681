#pragma once
// The isochore plot of a batch drawn with cairo into an SVG, PNG or PDF file: the scene of
// plot/scene.h, glyphs of its font embedded.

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

/// Draws the scene into an open file; returns "" or the reason of a failure.
std::string draw_plot(std::FILE* file, PlotFormat format, const plot::Scene& scene);

}  // namespace batch
