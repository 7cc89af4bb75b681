#pragma once
// The isochore plot as a scene: everything it shows (axes, ticks, the phase boundary,
// isochores, markers, bands and the legend) as paths, markers and texts in page
// coordinates, built from the inclusions of a batch without any drawing library, so that
// every renderer (cairo for files, plain SVG for a web page) draws the same picture.

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "eos/common/isochore.h"
#include "modes/common/mode.h"

namespace plot {

/// A position on the page in points, x to the right and y down from the top left corner.
struct Point {
    double x;
    double y;
};

/// A colour, red, green and blue in 0..1.
struct Rgb {
    double r, g, b;
    bool operator==(const Rgb&) const = default;
};

/// Colour of the n-th inclusion or group (counted from 0): nine well-separated colours first,
/// then hues spaced by the golden angle. Never a grey, which the axes, the liquid-vapour
/// curves and the legend's samples use.
Rgb inclusion_colour(std::size_t n);

/// What an element of the scene shows; a renderer may name it (the SVG class).
enum class Role {
    background,
    frame,
    tick,
    band,            // a translucent range of pressures, such as p05 to p95, with its edges
    boundary,        // a liquid-vapour curve, thin and grey
    critical_point,  // its end
    isochore,        // the part within the model's stated range, in the model's dash pattern
    extrapolated,    // the part beyond it, dotted
    corrected,       // a host-corrected isochore, a double line (a line and its core)
    vapour_marker,   // the open marks along an isochore of the vapour's density
    start,           // the homogenization state: filled to the liquid, open to the vapour
    legend,          // the legend's box, samples and texts
    label,           // tick and axis labels
    geotherm,        // a geotherm's line
    crossing,        // where two isochores cross, with the ranges of their bands
};
std::string_view role_name(Role role);

/// A line or an area: sub-paths of straight segments, stroked and/or filled.
struct Path {
    Role role;
    std::vector<std::vector<Point>> pieces = {};  // each piece a sub-path
    bool closed = false;                          // each piece closed (areas, the frame)
    std::optional<Rgb> stroke = std::nullopt;
    double stroke_opacity = 1.0;
    double width = 0.0;             // stroke width, pt
    std::vector<double> dash = {};  // on and off lengths, pt; empty: solid
    bool round = false;             // round caps and joins; otherwise butt caps and mitre joins
    std::optional<Rgb> fill = std::nullopt;
    double fill_opacity = 1.0;
};

enum class Shape { circle, square };

/// A marker centred on a point: filled (or white) and outlined.
struct Marker {
    Role role;
    Point at;
    double radius;  // pt; half the side of a square
    Shape shape;
    Rgb fill;
    Rgb outline;
    double outline_width;
};

enum class Anchor { start, middle, end };

/// A line of text on a baseline; `left` is where its first character starts as the font's
/// advance widths lay it out (plot/text.h), which a renderer that places glyphs itself uses.
struct Text {
    Role role;
    std::string text;  // drawable UTF-8
    Point at;          // the anchor point on the baseline
    Anchor anchor;
    double size;    // pt
    bool vertical;  // turned a quarter anticlockwise about `at`, reading upwards
    Rgb colour;
    Point left;  // the start of the first character
};

using Item = std::variant<Path, Marker, Text>;

/// One axis: its limits, the values of its ticks and labels, and whether it is logarithmic.
/// A label shows its tick's value in the axis's unit: value * scale + offset.
struct Axis {
    double lo;
    double hi;
    bool log = false;
    std::vector<double> ticks;        // labelled
    std::vector<double> minor_ticks;  // unlabelled (the logarithmic axis)
    double scale = 1.0;
    double offset = 0.0;
};

/// A rectangle on the page.
struct Rect {
    double left, top, right, bottom;
    bool contains(Point p, double tolerance = 1e-9) const {
        return p.x >= left - tolerance && p.x <= right + tolerance && p.y >= top - tolerance &&
               p.y <= bottom + tolerance;
    }
};

/// The plot: page size, plot area, axes and what is drawn, in drawing order.
struct Scene {
    double width;   // pt
    double height;  // pt
    Rect area;      // the plot area inside the frame
    Axis T;         // C
    Axis P;         // bar
    std::vector<Item> items;
    /// Page position of a state (T in C, P in bar); a P at or below zero on a logarithmic
    /// axis lies below the area.
    Point at(double T_C, double P_bar) const;
};

/// Uncertainty of an isochore, as a band between two lines in P-T space.
struct Band {
    std::vector<eos::StatePoint> lower;
    std::vector<eos::StatePoint> upper;
};

/// One inclusion as the plot draws it.
struct PlotInclusion {
    std::string label;
    std::string group = {};                     // its assemblage, where the input names one
    std::vector<eos::Isochore> isochores = {};  // as the mode gave them
    std::vector<eos::Isochore> corrected = {};  // host-corrected, the second line style
    std::vector<Band> bands = {};               // translucent, under the lines
};

/// One inclusion of a mode as the plot draws it: its isochores, each modern isochore with
/// host-corrected pressures as a corrected line (its points' validity kept), and each with
/// percentiles as bands from P_p05 to P_p95, one band per run of points that have both.
PlotInclusion plot_inclusion(std::string label, std::string group, modes::Inclusion&& inclusion);

/// The span of states in P-T space (T in C, P in bar) of points.
struct PlotExtent {
    double tmin = std::numeric_limits<double>::infinity();
    double tmax = -std::numeric_limits<double>::infinity();
    double pmax = -std::numeric_limits<double>::infinity();
    double pmin_positive = std::numeric_limits<double>::infinity();  // for a logarithmic axis
    void add(double T, double P);
    void add(const PlotExtent& other);
    bool empty() const { return !(tmax >= tmin); }
};

/// Most inclusions a plot draws; beyond, an even share of them (every 2nd, 4th, ...).
inline constexpr std::size_t kMaxDrawnInclusions = 1000;
/// Most points kept of one isochore: more are thinned to about this many, keeping the ends
/// and both sides of every change of validity.
inline constexpr std::size_t kMaxIsochorePoints = 256;
/// Up to this many inclusions get a colour and a legend line each; more are coloured by group.
inline constexpr std::size_t kMaxLabelledInclusions = 10;
/// Most groups kept by name; the inclusions of the others are counted and drawn together.
inline constexpr std::size_t kMaxGroups = 256;

/// The inclusions of a plot, gathered one by one in input order with bounded memory: every
/// inclusion is counted (and its group), but only up to kMaxDrawnInclusions are kept, an
/// even share of all of them in their order.
class PlotData {
  public:
    /// `grouped`: the input has a group column, so the plot colours by group.
    explicit PlotData(bool grouped = false, std::size_t capacity = kMaxDrawnInclusions);

    /// Counts the inclusion and keeps it where its position (among rows some of which may
    /// not reach the plot; by default its place among the inclusions added) is a multiple of
    /// the stride.
    void add(PlotInclusion inclusion, std::optional<std::size_t> position = std::nullopt);

    struct Kept {
        std::size_t index;     // among all inclusions added
        std::size_t position;  // as added
        std::size_t group;     // index into groups(); kMaxGroups for the others
        PlotInclusion inclusion;
    };
    struct Group {
        std::string name;
        std::size_t count;
    };
    bool grouped() const { return grouped_; }
    std::size_t total() const { return total_; }
    std::size_t stride() const { return stride_; }  // every stride-th position is kept
    const std::vector<Kept>& kept() const { return kept_; }
    const std::vector<Group>& groups() const { return groups_; }
    /// Inclusions of the groups beyond the first kMaxGroups, drawn in one colour.
    std::size_t other_count() const { return other_count_; }
    /// The axes' span, over every inclusion added, drawn or not: their homogenization states
    /// and the valid parts of the modern isochores where there are any, else the valid parts
    /// of all isochores; all their parts when none is valid.
    PlotExtent extent() const;

  private:
    bool grouped_;
    std::size_t capacity_;
    std::size_t total_ = 0;
    std::size_t stride_ = 1;
    std::vector<Kept> kept_;
    std::vector<Group> groups_;
    std::map<std::string, std::size_t, std::less<>> group_index_;
    std::size_t other_count_ = 0;
    PlotExtent starts_;
    PlotExtent modern_;
    PlotExtent valid_;
    PlotExtent all_;
};

/// How the plot is laid out.
struct PlotOptions {
    double width_mm = 120.0;
    double height_mm = 100.0;    // a legend that does not fit inside goes below, on a taller page
    std::optional<double> tmax;  // C, the right end of the temperature axis
    std::optional<double> pmax;  // bar, the top of the pressure axis
    bool log_p = false;          // a logarithmic pressure axis
    bool legend_below = false;   // the legend below the plot even where it fits inside
    modes::Units units = {};     // of the axes' labels; the limits above stay C and bar
};

/// Points per millimetre.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

/// Room for a label in the legend, in points, and the size of the legend's text.
inline constexpr double kLegendTextRoom = 96.0;
inline constexpr double kLegendFontSize = 7.0;

/// A label as the legend shows it: drawable UTF-8, and when wider than the room, cut at a
/// character boundary and ended with an ellipsis.
std::string legend_label(std::string_view label);

/// The dash pattern of a model wherever it is drawn (on and off lengths in pt; empty: solid),
/// one per model name; and the dots of the parts beyond a model's stated range, which no
/// model has.
const std::vector<double>& model_dash(eos::Model model);
const std::vector<double>& extrapolated_dash();

/// What a plot takes from the modes of its isochores: the models in the order the legend
/// names them, and the liquid-vapour curves to draw.
struct PlotKind {
    std::vector<eos::Model> models;
    std::vector<modes::PhaseBoundary> boundaries;
};

/// The plot kind of one mode.
PlotKind plot_kind(const modes::ModeInfo& mode);

/// A point where two isochores cross (C, bar), with the range of their bands' crossings
/// where they have one, drawn as a cross of the two ranges.
struct CrossingMark {
    eos::StatePoint at;
    std::optional<double> T_p05, T_p95, P_p05, P_p95;
};

/// What a plot draws over the isochores: the crossings, marked, and a geotherm's line
/// (states in C and bar) with its legend text.
struct Overlay {
    std::vector<CrossingMark> crossings;
    std::vector<eos::StatePoint> geotherm;
    std::string geotherm_label;
};

/// The scene of a plot of isochores of the given kind, as build_scene of a mode below, with
/// the overlay's crossings (a ring, and a cross of their band ranges) and geotherm.
Scene build_scene(const PlotKind& kind, const PlotData& data, const PlotOptions& options,
                  const Overlay& overlay = {});

/// The scene of the mode's inclusions: the liquid-vapour curve of the mode's fluid with its
/// critical point, thin and grey; every kept isochore in its inclusion's colour from its
/// homogenization state (a filled mark to the liquid, an open one to the vapour), through
/// its curve where it has one, valid parts in the model's dash pattern, extrapolated parts
/// dotted, nothing below zero pressure or outside the plot area; vapour isochores marked
/// with open circles; and the legend in sections (inclusions, models, curves), in the corner
/// of the plot area where it hides nothing, else below the plot on a taller page.
Scene build_scene(const modes::ModeInfo& mode, const PlotData& data, const PlotOptions& options);

}  // namespace plot
