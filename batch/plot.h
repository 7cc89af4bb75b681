#pragma once
// The isochore plot of a batch, drawn with cairo: pressure against temperature, one colour
// per inclusion, one line style per equation of state, axes with units and ticks, and a
// legend with the labels. Values a model does not have are left out of its line.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "modes/common/mode.h"

namespace batch {

enum class PlotFormat { Svg, Png, Pdf };

/// The format a file name asks for by its extension (.svg, .png, .pdf, any case).
std::optional<PlotFormat> plot_format(std::string_view file_name);

/// One inclusion of the plot.
struct PlotItem {
    std::string_view label;
    const modes::Inclusion* inclusion;
};

/// Colour of the n-th inclusion (counted from 0), red, green and blue in 0..1: ten
/// well-separated colours first, then hues spaced by the golden angle. Never a grey, which
/// the axes and the legend's line samples use.
struct Rgb {
    double r, g, b;
};
Rgb inclusion_colour(std::size_t n);

/// Room for a label in the legend, in points.
inline constexpr double kLegendTextRoom = 152.0;

/// A label as the legend shows it: drawable UTF-8, and when wider than the room, cut at a
/// character boundary and ended with an ellipsis.
std::string legend_label(std::string_view label);

/// Width in points of a text in the legend's font (its advance, as cairo lays it out).
double legend_text_width(std::string_view text);

/// Draws the plot into an open file; returns "" or the reason of a failure.
std::string draw_plot(std::FILE* file, PlotFormat format, const modes::ModeInfo& mode,
                      std::span<const PlotItem> items);

}  // namespace batch
