#pragma once
// The isochore plot of a batch, drawn with cairo: pressure against temperature, one colour
// per inclusion, one line style per equation of state, axes with units and ticks, and a
// legend with the labels. Values a model does not have are left out of its line.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// What the axes and the legend of a plot cover: the extent of the usable points, degrees C
/// and bar, and which of the mode's models have one.
struct PlotExtent {
    double tmin = std::numeric_limits<double>::infinity();
    double tmax = -std::numeric_limits<double>::infinity();
    double pmin = std::numeric_limits<double>::infinity();
    double pmax = -std::numeric_limits<double>::infinity();
    std::vector<bool> models_used;  // by position among the mode's models
    bool empty() const { return !(tmax >= tmin); }
    /// Widens the extent to the usable points of an inclusion.
    void add(const modes::ModeInfo& mode, const modes::Inclusion& inclusion);
};

/// The most inclusions a plot draws; a page shows no more lines apart.
inline constexpr std::size_t kPlotInclusions = 1000;

/// The inclusions a plot draws, gathered one after the other in input order, with bounded
/// memory: every one up to kPlotInclusions, and past that an even selection, every 2nd, 4th,
/// 8th, ... inclusion, so that no more than kPlotInclusions are held. The axes and the count
/// in the title cover every inclusion added; each drawn one keeps its colour.
class PlotSample {
  public:
    explicit PlotSample(const modes::ModeInfo& mode) : mode_(&mode) {}
    /// Adds the next inclusion: its label and isochores are copied when it is kept.
    void add(std::string_view label, const modes::Inclusion& inclusion);

    /// A kept inclusion: its number among those added (from 0), label and isochores.
    struct Kept {
        std::size_t number;
        std::string label;
        modes::Inclusion inclusion;  // its isochores alone
    };
    const modes::ModeInfo& mode() const { return *mode_; }
    /// Every inclusion added.
    std::size_t count() const { return count_; }
    const PlotExtent& extent() const { return extent_; }
    const std::vector<Kept>& kept() const { return kept_; }

  private:
    const modes::ModeInfo* mode_;
    std::size_t count_ = 0;
    std::size_t stride_ = 1;  // the numbers kept are its multiples
    PlotExtent extent_;
    std::vector<Kept> kept_;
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

/// The same for the inclusions of a sample.
std::string draw_plot(std::FILE* file, PlotFormat format, const PlotSample& sample);

}  // namespace batch
