#include "plot/scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"
#include "plot/text.h"

namespace plot {
namespace {

// Marks "no positive pressure seen" in the extents and a corner the legend should not take.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sizes in points. Journal figures are set at their printed size, so text is 7 to 8 points.
constexpr double kTickFontSize = 7.0;
constexpr double kTitleFontSize = 8.0;
constexpr double kCurveLabelFontSize = 6.5;
constexpr double kTickLength = 3.0;
constexpr double kMinorTickLength = 1.8;
constexpr double kCurveWidth = 0.9;
constexpr double kBoundaryWidth = 0.55;
constexpr double kFrameWidth = 0.6;
constexpr double kTickWidth = 0.5;
constexpr double kStartRadius = 1.9;
constexpr double kStartOutline = 0.5;
constexpr double kOpenOutline = 0.8;
// An open mark around a filled one where an inclusion's liquid and vapour start together.
constexpr double kRingRadius = 3.3;
constexpr double kVapourRadius = 1.3;
constexpr double kCriticalHalfSide = 1.6;
constexpr double kLegendLine = 9.0;  // baseline to baseline
constexpr double kLegendPad = 3.0;
constexpr double kLegendSample = 22.0;  // long enough for a whole period of every dash pattern
constexpr double kLegendGap = 3.5;
constexpr double kLegendInset = 4.0;       // from the frame
constexpr double kLegendColumnGap = 10.0;  // between columns of the legend below the plot
constexpr double kLegendRowsBelow = 14.0;  // the most rows of the legend below the plot
constexpr double kCorrectedWidth = 1.6;
constexpr double kCorrectedCore = 0.55;
constexpr double kBandOpacity = 0.2;
constexpr double kBandEdgeWidth = 0.3;
constexpr double kBandEdgeOpacity = 0.7;
constexpr double kGeothermWidth = 1.0;
const std::vector<double> kGeothermDash = {6.0, 2.5};
constexpr double kCrossingRadius = 2.8;
constexpr double kCrossingOutline = 1.0;
constexpr double kCrossingRangeWidth = 0.6;
constexpr double kCrossingCap = 1.8;  // half the length of the ends of a range
// Beyond this many isochores the lines thin and fade with their number, so that where they
// crowd the eye sees how many, and the homogenization marks lose their outline.
constexpr double kDenseLines = 40.0;
constexpr double kThinnestCurve = 0.3;
constexpr double kDenseOpacity = 0.55;
// Vapour marks closer than this along a line are left out, so they stay marks.
constexpr double kVapourSpacing = 10.0;
// The share of the lines' length a legend inside the area may hide.
constexpr double kLegendHides = 0.002;
// Decades of a logarithmic axis in one straight step of a line, and the most steps between
// two of its points.
constexpr double kLogStep = 0.02;
constexpr double kMaxLogSteps = 400.0;
// The margin of the axes around the states they span, as a share of the span.
constexpr double kAxisMargin = 0.03;

constexpr Rgb kInk{0.15, 0.15, 0.15};        // frame, ticks, labels, legend samples
constexpr Rgb kCurveGrey{0.55, 0.55, 0.55};  // the liquid-vapour curves, their critical points
constexpr Rgb kTitleGrey{0.4, 0.4, 0.4};     // the titles of the legend's sections
constexpr Rgb kBlack{0.0, 0.0, 0.0};         // crossings
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kLegendEdge{0.6, 0.6, 0.6};

// Tableau 10 without its grey.
constexpr Rgb kPalette[] = {
    {0.122, 0.467, 0.706}, {1.000, 0.498, 0.055}, {0.173, 0.627, 0.173},
    {0.839, 0.153, 0.157}, {0.580, 0.404, 0.741}, {0.549, 0.337, 0.294},
    {0.890, 0.467, 0.761}, {0.737, 0.741, 0.133}, {0.090, 0.745, 0.812},
};

// One dash pattern per model, the same in every plot; the three modified Redlich-Kwong
// equations share theirs as they share their name. Lines have round caps, which lengthen
// each dash by the line's width, so no gap is shorter than 2 pt. None is dotted: the dots
// mark the extrapolated parts of every model.
struct ModelDash {
    eos::Model model;
    std::vector<double> dash;
};
const ModelDash kModelDashes[] = {
    {eos::Model::Kkhm1969, {8.0, 2.2, 1.0, 2.2}},
    {eos::Model::WaterMrk, {4.0, 2.5}},
    {eos::Model::Iupac1976, {8.0, 2.2, 1.0, 2.2, 1.0, 2.2}},
    {eos::Model::Co2Mrk, {4.0, 2.5}},
    {eos::Model::PotterBrown1977, {1.5, 3.0}},
    {eos::Model::BowersHelgeson1983, {4.0, 2.2, 1.0, 2.2}},
    {eos::Model::Co2WaterMrk, {4.0, 2.5}},
    {eos::Model::Greenwood, {2.5, 2.2, 2.5, 4.5}},
    {eos::Model::Iapws95, {}},
    {eos::Model::SpanWagner1996, {10.0, 2.5}},
    {eos::Model::Driesner2007, {10.0, 2.2, 4.0, 2.2}},
    {eos::Model::DuanZhang2006, {12.0, 2.2, 4.0, 2.2, 4.0, 2.2}},
};
static_assert(std::size(kModelDashes) == std::size(eos::kModelNames), "one pattern per model");
const std::vector<double> kDotted = {0.0, 2.0};
// The liquid-vapour curve of CO2 where that of water may be drawn beside it.
const std::vector<double> kCo2CurveDash = {3.0, 2.0};

// ---- axes ----------------------------------------------------------------------------

double nice_step(double range, int target) {
    // Splits range / target into a power of ten and a factor f from 1 up to 10, then rounds f up
    // to the next allowed factor, so that the steps do not outnumber the target. A range of 730
    // with target 6 gives raw 121.7, magnitude 100 and f 1.217, hence a step of 200. The range
    // must be positive, since the logarithm of zero is not finite.
    const double raw = range / target;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    return (f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0) * magnitude;
}

// A linear axis over [lo, hi] with about `target` ticks at 1, 2, 2.5 or 5 times a power of
// ten; the limits widen to a fifth of the tick step (whole steps could waste most of a step
// at either end), except an upper limit the user fixed.
Axis linear_axis(double lo, double hi, int target, bool fixed_hi) {
    // Equal limits, as from a single value, would hand nice_step a range of zero. 300 and 300
    // become 270 to 330, or 240 to 300 when the top is fixed; 0 and 0 become -1 to 1.
    if (!(hi > lo)) {
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        if (fixed_hi) {
            lo = hi - 2.0 * pad;
        } else {
            lo -= pad;
            hi += pad;
        }
    }
    // For 20 to 615 with target 6 the step is 100 and the unit 20, so the axis runs from 20 to 620
    // with ticks at 100 to 600. The margins of 1e-9 below keep a limit that already lies on a
    // multiple from moving a whole unit further through rounding.
    const double step = nice_step(hi - lo, target), unit = step / 5.0;
    Axis a;
    a.lo = std::floor(lo / unit + 1e-9) * unit;
    a.hi = fixed_hi ? hi : std::ceil(hi / unit - 1e-9) * unit;
    const double first = std::ceil(a.lo / step - 1e-9);
    // The count is bounded, so the loop ends whatever the limits are. Each tick is a whole number
    // times the step and not a running sum, so rounding errors do not pile up along the axis.
    for (int k = 0; k <= 4 * target; ++k) {
        const double v = (first + k) * step;
        if (v > a.hi + step * 1e-9) break;
        a.ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return a;
}

// A logarithmic axis over whole decades (the top at the user's limit when fixed), ticks at
// the decades and minor ticks at 2 to 9 times them.
Axis log_axis(double lo, double hi, bool fixed_hi) {
    Axis a;
    a.log = true;
    // Both limits must be positive. 35 and 2400 give 10 to 10000; with the top fixed at 2500 the
    // axis ends there, in the middle of a decade. The margins keep a limit that is already a power
    // of ten in its place.
    a.hi = fixed_hi ? hi : std::pow(10.0, std::ceil(std::log10(hi) - 1e-9));
    a.lo = std::pow(10.0, std::floor(std::log10(lo) + 1e-9));
    // Reached when both limits are the same power of ten: 100 and 100 become 1 to 100. Without it
    // Scene::at would divide by a difference of logarithms of zero.
    if (!(a.lo < a.hi)) a.lo = std::pow(10.0, std::floor(std::log10(a.hi) - 1e-9) - 1.0);
    const int first = int(std::floor(std::log10(a.lo) + 1e-9));
    const int last = int(std::floor(std::log10(a.hi) + 1e-9));
    // Every second decade labelled when there are many.
    const int every = last - first > 7 ? 2 : 1;
    for (int e = first; e <= last; ++e) {
        // Exponents -3 to 5 span 8, so -3, -1, 1, 3 and 5 get labels, and the decades between them
        // fall to the second branch as minor ticks.
        const double decade = std::pow(10.0, e);
        if ((e - first) % every == 0 && decade >= a.lo * (1 - 1e-9) && decade <= a.hi * (1 + 1e-9))
            a.ticks.push_back(decade);
        else if (decade >= a.lo && decade <= a.hi)
            a.minor_ticks.push_back(decade);
        // Values on the axis ends are left out. With a fixed top of 2500 the decade 1000 gives the
        // minor tick 2000, while 3000 and up lie beyond the axis.
        for (int m = 2; m <= 9; ++m) {
            const double v = m * decade;
            if (v > a.lo * (1 + 1e-9) && v < a.hi * (1 - 1e-9)) a.minor_ticks.push_back(v);
        }
    }
    return a;
}

// A tick value in the axis's unit with as many decimals as the axis needs, and a minus sign
// for negatives.
std::string tick_text(double value, const Axis& axis) {
    const auto shown = [&](double x) { return x * axis.scale + axis.offset; };
    const double v = shown(value);
    int decimals = 0;
    const auto needs = [](double x) {
        int d = 0;
        while (d < 6) {
            const double scaled = x * std::pow(10.0, d);
            if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, std::fabs(scaled)))
                break;
            ++d;
        }
        return d;
    };
    if (axis.log) {
        decimals = needs(v);
    } else {
        for (double t : axis.ticks) decimals = std::max(decimals, needs(shown(t)));
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    return (v < 0.0 ? "\u2212" : "") + std::string(buf);
}

// ---- geometry ------------------------------------------------------------------------

struct Segment {
    Point a;
    Point b;
};

// The part of segment ab inside the rectangle (Liang and Barsky 1984), or none.
std::optional<Segment> clip_segment(Point a, Point b, const Rect& r) {
    // t runs from 0 at a to 1 at b. An edge with negative p is crossed on the way in and raises
    // t0; one with positive p is crossed on the way out and lowers t1; the segment is gone once
    // they pass each other. From (0, 5) to (10, 5) in a rectangle from x 2 to 8, the left edge
    // gives t0 = 0.2 and the right edge t1 = 0.8, so (2, 5) to (8, 5) remains.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this edge, so it lies wholly inside or outside it. A
        // segment of no length takes this way for all four edges and survives if its point is
        // inside, which is how add_line gets its lone dots through.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            if (t > t1) return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    const auto at = [&](double t) {
        Point p_{a.x + t * dx, a.y + t * dy};
        // Exactly on the edge where the clip put it, whatever the rounding.
        p_.x = std::clamp(p_.x, r.left, r.right);
        p_.y = std::clamp(p_.y, r.top, r.bottom);
        return p_;
    };
    // Ends that were not cut go back unchanged to the last bit, because Styled::add joins segments
    // only where their end points are exactly equal.
    return Segment{t0 == 0.0 ? a : at(t0), t1 == 1.0 ? b : at(t1)};
}

// The length of the part of segment ab inside the rectangle.
double length_inside(const Segment& s, const Rect& r) {
    const std::optional<Segment> c = clip_segment(s.a, s.b, r);
    if (!c) return 0.0;
    return std::hypot(c->b.x - c->a.x, c->b.y - c->a.y);
}

// Polygon clipped to the rectangle (Sutherland and Hodgman 1974).
std::vector<Point> clip_polygon(std::vector<Point> poly, const Rect& r) {
    struct Edge {
        bool (*inside)(Point, const Rect&);
        Point (*cross)(Point, Point, const Rect&);
    };
    // One row per edge: a test and a crossing. A crossing is computed only when one end passes the
    // test and the other fails it, so the two coordinates differ and the division has a divisor
    // other than zero.
    const Edge edges[] = {
        {[](Point p, const Rect& q) { return p.x >= q.left; },
         [](Point a, Point b, const Rect& q) {
             return Point{q.left, a.y + (b.y - a.y) * (q.left - a.x) / (b.x - a.x)};
         }},
        {[](Point p, const Rect& q) { return p.x <= q.right; },
         [](Point a, Point b, const Rect& q) {
             return Point{q.right, a.y + (b.y - a.y) * (q.right - a.x) / (b.x - a.x)};
         }},
        {[](Point p, const Rect& q) { return p.y >= q.top; },
         [](Point a, Point b, const Rect& q) {
             return Point{a.x + (b.x - a.x) * (q.top - a.y) / (b.y - a.y), q.top};
         }},
        {[](Point p, const Rect& q) { return p.y <= q.bottom; },
         [](Point a, Point b, const Rect& q) {
             return Point{a.x + (b.x - a.x) * (q.bottom - a.y) / (b.y - a.y), q.bottom};
         }},
    };
    // What one edge leaves is the input of the next. The first corner is paired with the last,
    // which closes the ring. A rectangle from x -2 to 4 cut at a left edge of 0 loses its two left
    // corners and gains two at x = 0, with the order round the ring kept.
    for (const Edge& e : edges) {
        if (poly.empty()) break;
        std::vector<Point> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point cur = poly[i], prev = poly[(i + poly.size() - 1) % poly.size()];
            const bool in_cur = e.inside(cur, r), in_prev = e.inside(prev, r);
            if (in_cur) {
                if (!in_prev) out.push_back(e.cross(prev, cur, r));
                out.push_back(cur);
            } else if (in_prev) {
                out.push_back(e.cross(prev, cur, r));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// ---- data ----------------------------------------------------------------------------

bool usable(const std::optional<double>& v) { return v && std::isfinite(*v); }

bool finite(const std::optional<eos::StatePoint>& s) {
    return s && std::isfinite(s->T) && std::isfinite(s->P);
}

// A point of a line as drawn: a state, and whether the model is stated valid there.
struct LinePoint {
    double T;
    double P;
    bool valid;
};

// The drawable runs of an isochore: its start, then the points of its curve (of its table
// where it has no curve) with values, broken where a value is missing.
std::vector<std::vector<LinePoint>> runs_of(const eos::Isochore& iso) {
    const std::vector<eos::IsochorePoint>& points = iso.curve.empty() ? iso.points : iso.curve;
    std::vector<std::vector<LinePoint>> runs(1);
    if (finite(iso.start)) {
        const bool same =
            !points.empty() && usable(points.front().P) && points.front().T <= iso.start->T;
        if (!same) runs.back().push_back({iso.start->T, iso.start->P, true});
    }
    for (const eos::IsochorePoint& p : points) {
        if (!usable(p.P) || !std::isfinite(p.T)) {
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        runs.back().push_back({p.T, *p.P, p.valid});
    }
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

const eos::helmholtz::Fluid* boundary_fluid(modes::PhaseBoundary b) {
    // Both kinds of water share one fluid and so one curve; what sets them apart is the wording in
    // the legend. A null result tells draw_boundary_of to draw nothing.
    switch (b) {
        case modes::PhaseBoundary::water:
        case modes::PhaseBoundary::pure_water:
            return &eos::water::iapws95();
        case modes::PhaseBoundary::co2:
            return &eos::co2::span_wagner();
        case modes::PhaseBoundary::none:
            break;
    }
    return nullptr;
}

eos::Model boundary_model(modes::PhaseBoundary b) {
    // Supplies the name printed beside the curve, so its choice has to agree with boundary_fluid
    // and boundary_curve, or the legend would name another equation than the one drawn.
    return b == modes::PhaseBoundary::co2 ? eos::Model::SpanWagner1996 : eos::Model::Iapws95;
}

// The liquid-vapour curve of a fluid in C and bar, its critical point last.
std::vector<eos::StatePoint> curve_of(const eos::helmholtz::Fluid& f) {
    constexpr int kSteps = 160;
    std::vector<eos::StatePoint> out;
    for (const eos::helmholtz::Saturation& s : eos::helmholtz::saturation_curve(f, kSteps))
        out.push_back({s.T - eos::kCelsiusToKelvin, 10.0 * s.p});
    return out;
}

// Computed once per fluid, when first drawn: the curve does not depend on the inclusions.
const std::vector<eos::StatePoint>& boundary_curve(modes::PhaseBoundary b) {
    if (b == modes::PhaseBoundary::co2) {
        static const std::vector<eos::StatePoint> co2 = curve_of(eos::co2::span_wagner());
        return co2;
    }
    static const std::vector<eos::StatePoint> water = curve_of(eos::water::iapws95());
    return water;
}

const std::vector<double>& boundary_dash(modes::PhaseBoundary b) {
    static const std::vector<double> solid;
    return b == modes::PhaseBoundary::co2 ? kCo2CurveDash : solid;
}

// The fluid a liquid-vapour curve is of, as its label and its legend line name it.
std::string_view fluid_word(modes::PhaseBoundary b) {
    return b == modes::PhaseBoundary::co2 ? "CO\u2082" : "water";
}

// ---- building ------------------------------------------------------------------------

// What the legend shows of one entry.
enum class Sample {
    swatch,     // an inclusion's or a group's colour
    line,       // a model's dash pattern, or the dots of the extrapolated parts
    liquid,     // a filled homogenization mark
    vapour,     // an open one on a line: the start and the marks of a vapour isochore
    start,      // a filled homogenization mark, where the phase is not told
    boundary,   // a liquid-vapour curve
    critical,   // its end
    band,       // the translucent range of pressures with its edges
    corrected,  // the double line of a host-corrected isochore
    geotherm,
    crossing,
    none,  // a note: text alone
};

enum class Section { inclusions, models, curves };

struct Entry {
    // The sample decides which of the other fields matter: the colour is read for swatches and
    // lines, the dashes for lines alone, and the remaining samples have fixed looks.
    Sample sample;
    std::string text;
    Rgb colour = kInk;
    std::vector<double> dash = {};
};

// "1 inclusion", "2 inclusions".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

class Builder {
  public:
    // Keeps references, so the four arguments must outlive the builder. A pass adds to the items,
    // segments and flags without clearing earlier ones, so each builder serves for one pass.
    Builder(const PlotKind& kind, const PlotData& data, const PlotOptions& options,
            const Overlay& overlay)
        : kind_(kind), data_(data), options_(options), overlay_(overlay) {}

    /// Lays out and draws the whole scene.
    Scene build();

  private:
    struct Styled {
        // A segment that begins exactly where the last piece ends extends it; otherwise it opens a
        // new piece. A line that leaves the area or changes its style thus falls into several
        // pieces, while within a piece the dash pattern can run on across the points.
        std::vector<std::vector<Point>> pieces;
        void add(Point a, Point b) {
            if (pieces.empty() || !same(pieces.back().back(), a)) pieces.push_back({a});
            pieces.back().push_back(b);
        }
        static bool same(Point p, Point q) { return p.x == q.x && p.y == q.y; }
    };
    struct Legend {
        std::vector<Entry> inclusions, models, curves;
        std::string inclusions_title;
    };

    void layout();
    void add_line(const std::vector<LinePoint>& run, Styled& valid, Styled& beyond);
    void add_path(Role role, Styled&& s, Rgb colour, double width, const std::vector<double>& dash,
                  double opacity = 1.0);
    void draw_bands();
    void draw_boundary();
    void draw_boundary_of(modes::PhaseBoundary boundary);
    void draw_isochores();
    void draw_starts();
    void draw_overlay();
    void draw_axes();
    Legend legend_entries() const;
    std::vector<Entry> colour_entries(std::size_t keep) const;
    // The legend inside the plot area where it hides nothing, else below the plot on a page
    // made taller by its height.
    void draw_legend();
    bool legend_inside(const Legend& legend);
    void legend_below(Legend legend);
    void draw_entry(const Entry& e, double x0, double y);
    Rgb colour_of(const PlotData::Kept& k) const;
    bool by_inclusion() const {
        return !data_.grouped() && data_.total() <= kMaxLabelledInclusions;
    }
    void text(Role role, std::string s, Point at, Anchor anchor, double size, bool vertical,
              Rgb colour);

    const PlotKind& kind_;
    const PlotData& data_;
    const PlotOptions& options_;
    const Overlay& overlay_;
    Scene scene_{};
    std::vector<Segment> drawn_;  // every data segment, for placing the legend
    std::vector<Point> marked_;   // every start and the critical point, likewise
    std::vector<eos::Model> models_used_;
    std::vector<modes::PhaseBoundary> boundaries_drawn_;
    bool extrapolated_used_ = false;
    bool liquid_used_ = false;
    bool vapour_used_ = false;
    bool start_used_ = false;
    bool corrected_used_ = false;
    bool band_used_ = false;
    bool critical_used_ = false;
    bool geotherm_used_ = false;
    bool crossing_used_ = false;
};

void Builder::text(Role role, std::string s, Point at, Anchor anchor, double size, bool vertical,
                   Rgb colour) {
    if (s.empty()) return;
    const double w = text_width(s, size);
    // Works out where the text begins: a text 20 wide, anchored by its middle at x = 100, begins
    // at 90. Vertical text reads upwards, so it begins below its anchor and the shift is added to
    // y.
    const double shift = anchor == Anchor::start ? 0.0 : anchor == Anchor::middle ? w / 2.0 : w;
    const Point left = vertical ? Point{at.x, at.y + shift} : Point{at.x - shift, at.y};
    scene_.items.push_back(Text{role, std::move(s), at, anchor, size, vertical, colour, left});
}

Rgb Builder::colour_of(const PlotData::Kept& k) const {
    // In the ungrouped case with too many inclusions to name, the group is 0 for all of them, so
    // they share the first colour, which the legend's single swatch uses as well.
    if (by_inclusion()) return inclusion_colour(k.index);
    return inclusion_colour(k.group);
}

void Builder::layout() {
    const PlotExtent e = data_.extent();
    // A small margin on both sides of the states drawn, none beyond a limit the user set.
    const double floor_T = e.empty() ? 0.0 : e.tmin;
    const double top_T = options_.tmax ? *options_.tmax : e.empty() ? 1000.0 : e.tmax;
    const double margin_T = kAxisMargin * std::max(0.0, top_T - floor_T);
    // The ticks fall on round values of the unit the labels show.
    const double T_offset = modes::above_celsius(options_.units.temperature);
    scene_.T = linear_axis(std::min(floor_T, top_T) - margin_T + T_offset,
                           (options_.tmax ? top_T : top_T + margin_T) + T_offset, 6,
                           options_.tmax.has_value());
    if (T_offset != 0.0) {
        scene_.T.lo -= T_offset;
        scene_.T.hi -= T_offset;
        for (double& t : scene_.T.ticks) t -= T_offset;
        scene_.T.offset = T_offset;
    }
    if (options_.log_p) {
        const double lo = e.pmin_positive < kInf ? e.pmin_positive : 1.0;
        const double hi = options_.pmax ? *options_.pmax : e.pmax > 0.0 ? e.pmax : 1000.0;
        scene_.P = log_axis(std::min(lo, hi), hi, options_.pmax.has_value());
    } else {
        const double hi = options_.pmax                  ? *options_.pmax
                          : e.empty() || !(e.pmax > 0.0) ? 1000.0
                                                         : e.pmax * (1.0 + kAxisMargin);
        scene_.P = linear_axis(0.0, hi, 6, options_.pmax.has_value());
    }
    // A power of ten keeps the ticks of bar round in the other units.
    scene_.P.scale = 1.0 / modes::bar_per_unit(options_.units.pressure);

    scene_.width = options_.width_mm * kPointsPerMm;
    scene_.height = options_.height_mm * kPointsPerMm;
    double label_width = 0.0;
    for (double v : scene_.P.ticks)
        label_width = std::max(label_width, text_width(tick_text(v, scene_.P), kTickFontSize));
    const double left = 3.0 + kTitleFontSize + 4.0 + label_width + 2.0 + kTickLength;
    const double last_label =
        scene_.T.ticks.empty()
            ? 0.0
            : text_width(tick_text(scene_.T.ticks.back(), scene_.T), kTickFontSize);
    const double right = std::max(6.0, last_label / 2.0 + 2.0);
    const double bottom = kTickLength + 2.0 + kTickFontSize + 4.0 + kTitleFontSize + 3.0;
    const double top = 6.0;
    scene_.area = {left, top, std::max(left + 1.0, scene_.width - right),
                   std::max(top + 1.0, scene_.height - bottom)};
}

void Builder::add_path(Role role, Styled&& s, Rgb colour, double width,
                       const std::vector<double>& dash, double opacity) {
    // Nothing is added for a line without pieces, so callers pass both styles of a line without
    // asking which of them has any. The pieces are moved out, so flags that depend on them must be
    // set before the call.
    if (s.pieces.empty()) return;
    Path p{role};
    p.pieces = std::move(s.pieces);
    p.stroke = colour;
    p.stroke_opacity = opacity;
    p.width = width;
    p.dash = dash;
    // Round ends also make the lone dots of add_line visible, whose two points coincide.
    p.round = true;
    scene_.items.push_back(std::move(p));
}

// A run of an isochore into the valid and the extrapolated pieces: each segment whole on
// one side, cut where its pressure would fall below the axis (zero, or the lowest decade of
// a logarithmic axis) and at the plot area.
void Builder::add_line(const std::vector<LinePoint>& run, Styled& valid, Styled& beyond) {
    const double floor_P = scene_.P.lo;
    const Rect& r = scene_.area;
    const auto draw = [&](LinePoint a, LinePoint b, bool ok) {
        // Cut in P-T space where the pressure crosses the floor.
        if (a.P < floor_P && b.P < floor_P) return;
        if (a.P < floor_P || b.P < floor_P) {
            const double t = (floor_P - a.P) / (b.P - a.P);
            const LinePoint cut{a.T + t * (b.T - a.T), floor_P, ok};
            (a.P < floor_P ? a : b) = cut;
        }
        const std::optional<Segment> s = clip_segment(scene_.at(a.T, a.P), scene_.at(b.T, b.P), r);
        if (!s) return;
        (ok ? valid : beyond).add(s->a, s->b);
        drawn_.push_back(*s);
        if (!ok) extrapolated_used_ = true;
    };
    if (run.size() == 1) {
        // A lone value: a dot.
        if (run[0].P >= floor_P) draw(run[0], run[0], run[0].valid);
    }
    for (std::size_t i = 1; i < run.size(); ++i) {
        const LinePoint a = run[i - 1], b = run[i];
        const bool ok = a.valid && b.valid;
        // Between two points the pressure goes linearly with temperature, which is a curve
        // on a logarithmic axis: drawn through points of that line evenly spaced in log P, at
        // most a fiftieth of a decade apart.
        const double decades =
            scene_.P.log && a.P > 0.0 && b.P > 0.0 ? std::fabs(std::log10(b.P / a.P)) : 0.0;
        const int steps = int(std::min(kMaxLogSteps, std::ceil(decades / kLogStep)));
        LinePoint from = a;
        for (int k = 1; k < steps; ++k) {
            const double P = a.P * std::pow(b.P / a.P, double(k) / double(steps));
            const LinePoint to{a.T + (P - a.P) / (b.P - a.P) * (b.T - a.T), P, ok};
            draw(from, to, ok);
            from = to;
        }
        draw(from, b, ok);
    }
}

void Builder::draw_bands() {
    for (const PlotData::Kept& k : data_.kept()) {
        for (const Band& b : k.inclusion.bands) {
            if (b.lower.empty() || b.upper.empty()) continue;
            // In P-T space first, so that nothing below the axis floor is filled.
            std::vector<Point> poly;
            const auto add = [&](const eos::StatePoint& s) {
                if (std::isfinite(s.T) && std::isfinite(s.P))
                    poly.push_back(scene_.at(s.T, std::max(s.P, scene_.P.lo)));
            };
            for (const eos::StatePoint& s : b.lower) add(s);
            for (auto it = b.upper.rbegin(); it != b.upper.rend(); ++it) add(*it);
            poly = clip_polygon(std::move(poly), scene_.area);
            if (poly.size() < 3) continue;
            Path p{Role::band};
            p.pieces.push_back(std::move(poly));
            p.closed = true;
            p.fill = colour_of(k);
            p.fill_opacity = kBandOpacity;
            scene_.items.push_back(std::move(p));
            // Its edges, thin lines that show a band narrower than the line it lies under.
            Styled edges, unused;
            for (const std::vector<eos::StatePoint>* edge : {&b.lower, &b.upper}) {
                std::vector<LinePoint> run;
                for (const eos::StatePoint& s : *edge)
                    if (std::isfinite(s.T) && std::isfinite(s.P)) run.push_back({s.T, s.P, true});
                add_line(run, edges, unused);
            }
            add_path(Role::band, std::move(edges), colour_of(k), kBandEdgeWidth, {},
                     kBandEdgeOpacity);
            band_used_ = true;
        }
    }
}

void Builder::draw_boundary() {
    for (const modes::PhaseBoundary b : kind_.boundaries) draw_boundary_of(b);
}

void Builder::draw_boundary_of(modes::PhaseBoundary boundary) {
    if (boundary_fluid(boundary) == nullptr) return;
    const std::vector<eos::StatePoint>& curve = boundary_curve(boundary);
    std::vector<LinePoint> run;
    for (const eos::StatePoint& s : curve) run.push_back({s.T, s.P, true});
    Styled line, unused;
    add_line(run, line, unused);
    if (!line.pieces.empty()) boundaries_drawn_.push_back(boundary);
    add_path(Role::boundary, std::move(line), kCurveGrey, kBoundaryWidth, boundary_dash(boundary));
    const eos::StatePoint& c = curve.back();
    const Point at = scene_.at(c.T, c.P);
    if (c.P >= scene_.P.lo && scene_.area.contains(at)) {
        scene_.items.push_back(Marker{Role::critical_point, at, kCriticalHalfSide, Shape::square,
                                      kCurveGrey, kCurveGrey, 0.0});
        critical_used_ = true;
        marked_.push_back(at);
        // Two fluids' curves are named where they end.
        if (kind_.boundaries.size() > 1)
            text(Role::label, std::string(fluid_word(boundary)),
                 {at.x + kCriticalHalfSide + 1.5, at.y - kCriticalHalfSide - 1.0}, Anchor::start,
                 kCurveLabelFontSize, false, kCurveGrey);
    }
}

void Builder::draw_isochores() {
    double lines = 0.0;
    for (const PlotData::Kept& k : data_.kept()) lines += double(k.inclusion.isochores.size());
    const bool dense = lines > kDenseLines;
    const double width =
        dense ? std::max(kThinnestCurve, kCurveWidth * std::sqrt(kDenseLines / lines))
              : kCurveWidth;
    const double opacity = dense ? kDenseOpacity : 1.0;
    const auto used = [&](eos::Model m) {
        if (std::find(models_used_.begin(), models_used_.end(), m) == models_used_.end())
            models_used_.push_back(m);
    };
    struct Marks {
        Rgb colour;
        std::vector<Point> at;
    };
    std::vector<Marks> marks;
    for (const PlotData::Kept& k : data_.kept()) {
        const Rgb c = colour_of(k);
        for (const eos::Isochore& iso : k.inclusion.isochores) {
            const bool vapour = iso.phase == eos::Phase::vapour;
            Styled valid, beyond;
            for (const auto& run : runs_of(iso)) add_line(run, valid, beyond);
            if (valid.pieces.empty() && beyond.pieces.empty()) continue;
            used(iso.model);
            if (vapour) vapour_used_ = true;
            add_path(Role::isochore, std::move(valid), c, width, model_dash(iso.model), opacity);
            add_path(Role::extrapolated, std::move(beyond), c, width, kDotted, opacity);
            if (!vapour) continue;
            // Open marks at the table's points of a vapour isochore.
            Marks m{c, {}};
            for (const eos::IsochorePoint& p : iso.points) {
                if (!usable(p.P) || *p.P < scene_.P.lo) continue;
                const Point q = scene_.at(p.T, *p.P);
                if (scene_.area.contains(q)) m.at.push_back(q);
            }
            marks.push_back(std::move(m));
        }
        for (const eos::Isochore& iso : k.inclusion.corrected) {
            Styled valid, beyond;
            for (const auto& run : runs_of(iso)) add_line(run, valid, beyond);
            if (valid.pieces.empty() && beyond.pieces.empty()) continue;
            used(iso.model);
            corrected_used_ = true;
            // A double line: a wide line in the inclusion's colour with a white core, in the
            // model's dash pattern, which stays a double line in grey.
            for (Styled* s : {&valid, &beyond}) {
                Styled core = *s;
                const std::vector<double>& dash = s == &valid ? model_dash(iso.model) : kDotted;
                add_path(Role::corrected, std::move(*s), c, kCorrectedWidth, dash);
                add_path(Role::corrected, std::move(core), kWhite, kCorrectedCore, dash);
            }
        }
    }
    for (const Marks& m : marks) {
        std::optional<Point> last;
        for (const Point& p : m.at) {
            if (last && std::hypot(p.x - last->x, p.y - last->y) < kVapourSpacing) continue;
            scene_.items.push_back(Marker{Role::vapour_marker, p, kVapourRadius, Shape::circle,
                                          kWhite, m.colour, 0.6});
            last = p;
        }
    }
}

void Builder::draw_starts() {
    const bool dense = data_.kept().size() > std::size_t(kDenseLines / 2.0);
    const double radius = dense ? kStartRadius * 0.6 : kStartRadius;
    for (const PlotData::Kept& k : data_.kept()) {
        // One mark where the models' starts coincide on the page: filled where an isochore of
        // the liquid (or of no stated phase) starts, open where one of the vapour does, and
        // an open ring around a filled mark where both do.
        struct Start {
            Point at;
            bool filled = false;
            bool open = false;
        };
        std::vector<Start> starts;
        for (const eos::Isochore& iso : k.inclusion.isochores) {
            if (!finite(iso.start) || iso.start->P < scene_.P.lo) continue;
            const Point at = scene_.at(iso.start->T, iso.start->P);
            if (!scene_.area.contains(at)) continue;
            auto it = std::find_if(starts.begin(), starts.end(), [&](const Start& s) {
                return std::hypot(s.at.x - at.x, s.at.y - at.y) < 0.5;
            });
            if (it == starts.end()) it = starts.insert(starts.end(), Start{at});
            (iso.phase == eos::Phase::vapour ? it->open : it->filled) = true;
            if (iso.phase == eos::Phase::vapour)
                vapour_used_ = true;
            else
                (iso.phase ? liquid_used_ : start_used_) = true;
        }
        const Rgb c = colour_of(k);
        for (const Start& s : starts) {
            if (s.open)
                scene_.items.push_back(Marker{Role::start, s.at, s.filled ? kRingRadius : radius,
                                              Shape::circle, kWhite, c, kOpenOutline});
            if (s.filled)
                scene_.items.push_back(Marker{Role::start, s.at, radius, Shape::circle, c, kInk,
                                              dense ? 0.0 : kStartOutline});
            marked_.push_back(s.at);
        }
    }
}

void Builder::draw_overlay() {
    if (!overlay_.geotherm.empty()) {
        std::vector<LinePoint> run;
        for (const eos::StatePoint& g : overlay_.geotherm) run.push_back({g.T, g.P, true});
        Styled line, unused;
        add_line(run, line, unused);
        geotherm_used_ = !line.pieces.empty();
        add_path(Role::geotherm, std::move(line), kInk, kGeothermWidth, kGeothermDash);
    }
    for (const CrossingMark& c : overlay_.crossings) {
        // The ranges of the crossing's temperature and pressure, as a cross with short ends.
        Path range{Role::crossing};
        const auto add = [&](Point a, Point b) {
            if (const std::optional<Segment> s = clip_segment(a, b, scene_.area))
                range.pieces.push_back({s->a, s->b});
        };
        if (c.T_p05 && c.T_p95 && *c.T_p95 > *c.T_p05 && c.at.P >= scene_.P.lo) {
            const Point a = scene_.at(*c.T_p05, c.at.P), b = scene_.at(*c.T_p95, c.at.P);
            add(a, b);
            for (const Point& e : {a, b}) add({e.x, e.y - kCrossingCap}, {e.x, e.y + kCrossingCap});
        }
        if (c.P_p05 && c.P_p95 && *c.P_p95 > *c.P_p05) {
            const Point a = scene_.at(c.at.T, std::max(*c.P_p05, scene_.P.lo));
            const Point b = scene_.at(c.at.T, std::max(*c.P_p95, scene_.P.lo));
            add(a, b);
            for (const Point& e : {a, b}) add({e.x - kCrossingCap, e.y}, {e.x + kCrossingCap, e.y});
        }
        const Point at = scene_.at(c.at.T, c.at.P);
        if (c.at.P >= scene_.P.lo && scene_.area.contains(at)) {
            scene_.items.push_back(Marker{Role::crossing, at, kCrossingRadius, Shape::circle,
                                          kWhite, kBlack, kCrossingOutline});
            crossing_used_ = true;
            marked_.push_back(at);
        }
        // Over the ring, so that a range narrower than the ring still shows.
        if (!range.pieces.empty()) {
            range.stroke = kBlack;
            range.width = kCrossingRangeWidth;
            scene_.items.push_back(std::move(range));
        }
    }
}

void Builder::draw_axes() {
    const Rect& r = scene_.area;
    Path frame{Role::frame};
    frame.pieces.push_back(
        {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
    frame.closed = true;
    frame.stroke = kInk;
    frame.width = kFrameWidth;
    scene_.items.push_back(std::move(frame));

    Path ticks{Role::tick};
    ticks.stroke = kInk;
    ticks.width = kTickWidth;
    for (double t : scene_.T.ticks) {
        const double x = scene_.at(t, scene_.P.hi).x;
        ticks.pieces.push_back({{x, r.bottom}, {x, r.bottom + kTickLength}});
    }
    for (double p : scene_.P.ticks) {
        const double y = scene_.at(scene_.T.lo, p).y;
        ticks.pieces.push_back({{r.left - kTickLength, y}, {r.left, y}});
    }
    for (double p : scene_.P.minor_ticks) {
        const double y = scene_.at(scene_.T.lo, p).y;
        ticks.pieces.push_back({{r.left - kMinorTickLength, y}, {r.left, y}});
    }
    scene_.items.push_back(std::move(ticks));

    const double label_y = r.bottom + kTickLength + 2.0 + kTickFontSize * 0.75;
    for (double t : scene_.T.ticks)
        text(Role::label, tick_text(t, scene_.T), {scene_.at(t, scene_.P.hi).x, label_y},
             Anchor::middle, kTickFontSize, false, kInk);
    for (double p : scene_.P.ticks)
        text(Role::label, tick_text(p, scene_.P),
             {r.left - kTickLength - 2.0, scene_.at(scene_.T.lo, p).y + kTickFontSize * 0.35},
             Anchor::end, kTickFontSize, false, kInk);
    const modes::Units& u = options_.units;
    const std::string T_unit = u.temperature == modes::TemperatureUnit::C
                                   ? std::string("\u00b0C")
                                   : std::string(modes::unit_info(u.temperature).name);
    text(Role::label, "T (" + T_unit + ")",
         {(r.left + r.right) / 2.0, label_y + 4.0 + kTitleFontSize}, Anchor::middle, kTitleFontSize,
         false, kInk);
    text(Role::label, "P (" + std::string(modes::unit_info(u.pressure).name) + ")",
         {3.0 + kTitleFontSize * 0.75, (r.top + r.bottom) / 2.0}, Anchor::middle, kTitleFontSize,
         true, kInk);
}

// ---- legend --------------------------------------------------------------------------

// The colour lines of the legend, the first `keep` of them (all: kInf) and, where some are
// left out, a line that counts them.
std::vector<Entry> Builder::colour_entries(std::size_t keep) const {
    std::vector<Entry> colours;
    if (by_inclusion()) {
        for (const PlotData::Kept& k : data_.kept())
            colours.push_back(
                {Sample::swatch, legend_label(k.inclusion.label), inclusion_colour(k.index)});
    } else if (data_.grouped()) {
        for (std::size_t g = 0; g < data_.groups().size(); ++g) {
            const PlotData::Group& group = data_.groups()[g];
            const std::string count = " (" + std::to_string(group.count) + ")";
            const std::string name = group.name.empty() ? "no group" : drawable_text(group.name);
            colours.push_back({Sample::swatch,
                               fit_text(name, kLegendFontSize,
                                        kLegendTextRoom - text_width(count, kLegendFontSize)) +
                                   count,
                               inclusion_colour(g)});
        }
    } else {
        colours.push_back({Sample::swatch, counted(data_.total(), "inclusion", "inclusions"),
                           inclusion_colour(0)});
    }
    const bool others = data_.grouped() && data_.other_count() > 0;
    if (keep < colours.size() + (others ? 1 : 0)) {
        std::size_t hidden_inclusions = 0, hidden = 0;
        for (std::size_t i = keep; i < colours.size(); ++i) {
            ++hidden;
            if (data_.grouped() && i < data_.groups().size())
                hidden_inclusions += data_.groups()[i].count;
        }
        colours.resize(std::min(keep, colours.size()));
        if (data_.grouped() && !others)
            colours.push_back({Sample::none, "\u2026 and " +
                                                 counted(hidden, "more group", "more groups") +
                                                 " (" + std::to_string(hidden_inclusions) + ")"});
        else if (!data_.grouped())
            colours.push_back({Sample::none, "\u2026 and " + std::to_string(hidden) + " more"});
        else
            colours.push_back(
                {Sample::none, "\u2026 and more groups (" +
                                   std::to_string(hidden_inclusions + data_.other_count()) + ")"});
    } else if (others) {
        colours.push_back({Sample::swatch,
                           "other groups (" + std::to_string(data_.other_count()) + ")",
                           inclusion_colour(kMaxGroups)});
    }
    if (data_.kept().size() < data_.total())
        colours.push_back({Sample::none, std::to_string(data_.kept().size()) + " of " +
                                             std::to_string(data_.total()) + " drawn"});
    return colours;
}

Builder::Legend Builder::legend_entries() const {
    Legend legend;
    legend.inclusions_title = data_.grouped() ? "Groups" : "Inclusions";
    legend.inclusions = colour_entries(std::numeric_limits<std::size_t>::max());
    // The models in the kind's order, then any other drawn; one line per name.
    std::vector<eos::Model> models;
    for (const eos::Model m : kind_.models)
        if (std::find(models_used_.begin(), models_used_.end(), m) != models_used_.end())
            models.push_back(m);
    for (const eos::Model m : models_used_)
        if (std::find(models.begin(), models.end(), m) == models.end()) models.push_back(m);
    std::vector<std::string_view> named;
    for (const eos::Model m : models) {
        const std::string_view name = eos::model_name(m);
        if (std::find(named.begin(), named.end(), name) != named.end()) continue;
        named.push_back(name);
        legend.models.push_back({Sample::line, std::string(name), kInk, model_dash(m)});
    }
    std::vector<Entry>& curves = legend.curves;
    if (extrapolated_used_) curves.push_back({Sample::line, "extrapolated", kInk, kDotted});
    if (corrected_used_) curves.push_back({Sample::corrected, "host-corrected"});
    if (band_used_) curves.push_back({Sample::band, "p05\u2013p95"});
    // A start of no stated phase is a liquid's (the brines' and the water-salt inclusions'):
    // named so beside starts whose phase is told, which a plot of pure fluids has.
    const bool told = liquid_used_ || vapour_used_;
    if (liquid_used_ || (told && start_used_))
        curves.push_back({Sample::liquid, "homogenized to liquid"});
    if (vapour_used_) curves.push_back({Sample::vapour, "homogenized to vapour"});
    if (start_used_ && !told) curves.push_back({Sample::start, "homogenization"});
    for (const modes::PhaseBoundary b : boundaries_drawn_) {
        // The fluid named where it is not the inclusions' own, or where there are two.
        const std::string_view model = eos::model_name(boundary_model(b));
        const std::string what =
            kind_.boundaries.size() > 1 || b == modes::PhaseBoundary::pure_water
                ? std::string(fluid_word(b)) + " L\u2013V, "
                : "L\u2013V curve, ";
        curves.push_back(
            {Sample::boundary, what + std::string(model), kCurveGrey, boundary_dash(b)});
    }
    if (critical_used_) curves.push_back({Sample::critical, "critical point", kCurveGrey});
    if (geotherm_used_) curves.push_back({Sample::geotherm, overlay_.geotherm_label});
    if (crossing_used_) curves.push_back({Sample::crossing, "crossing"});
    return legend;
}

void Builder::draw_entry(const Entry& e, double x0, double y) {
    const double x1 = x0 + kLegendSample;
    const Point mid{(x0 + x1) / 2.0, y};
    const auto line_sample = [&](Rgb colour, double width, const std::vector<double>& dash,
                                 double opacity = 1.0) {
        Path p{Role::legend};
        p.pieces.push_back({{x0, y}, {x1, y}});
        p.stroke = colour;
        p.stroke_opacity = opacity;
        p.width = width;
        p.dash = dash;
        p.round = !dash.empty();
        scene_.items.push_back(std::move(p));
    };
    const auto box = [&](Rgb colour, double opacity) {
        Path p{Role::legend};
        p.pieces.push_back({{x0, y - 2.5}, {x1, y - 2.5}, {x1, y + 2.5}, {x0, y + 2.5}});
        p.closed = true;
        p.fill = colour;
        p.fill_opacity = opacity;
        scene_.items.push_back(std::move(p));
    };
    const auto marker = [&](Point at, double radius, Shape shape, Rgb fill, Rgb outline,
                            double width) {
        scene_.items.push_back(Marker{Role::legend, at, radius, shape, fill, outline, width});
    };
    switch (e.sample) {
        case Sample::swatch:
            box(e.colour, 1.0);
            break;
        case Sample::line:
            line_sample(e.colour, kCurveWidth, e.dash);
            break;
        case Sample::liquid:
        case Sample::start:
            marker(mid, kStartRadius, Shape::circle, kInk, kInk, kStartOutline);
            break;
        case Sample::vapour:
            line_sample(kInk, kCurveWidth, {});
            marker(mid, kStartRadius, Shape::circle, kWhite, kInk, kOpenOutline);
            break;
        case Sample::boundary:
            line_sample(e.colour, kBoundaryWidth, e.dash);
            break;
        case Sample::critical:
            marker(mid, kCriticalHalfSide, Shape::square, e.colour, e.colour, 0.0);
            break;
        case Sample::band: {
            box(kInk, kBandOpacity);
            Path edges{Role::legend};
            edges.pieces = {{{x0, y - 2.5}, {x1, y - 2.5}}, {{x0, y + 2.5}, {x1, y + 2.5}}};
            edges.stroke = kInk;
            edges.stroke_opacity = kBandEdgeOpacity;
            edges.width = kBandEdgeWidth;
            scene_.items.push_back(std::move(edges));
            break;
        }
        case Sample::corrected:
            line_sample(kInk, kCorrectedWidth, {});
            line_sample(kWhite, kCorrectedCore, {});
            break;
        case Sample::geotherm:
            line_sample(kInk, kGeothermWidth, kGeothermDash);
            break;
        case Sample::crossing:
            marker(mid, kCrossingRadius, Shape::circle, kWhite, kBlack, kCrossingOutline);
            break;
        case Sample::none:
            break;
    }
    text(Role::legend, e.text, {x1 + kLegendGap, y + kLegendFontSize * 0.35}, Anchor::start,
         kLegendFontSize, false, kInk);
}

// The width of an entry's sample and text, and of a section's title.
double entry_width(const Entry& e) {
    return kLegendSample + kLegendGap + text_width(e.text, kLegendFontSize);
}

double title_width(std::string_view title) { return text_width(title, kLegendFontSize); }

// The sections that have entries, with their titles.
struct LegendSection {
    std::string_view title;
    const std::vector<Entry>* entries;
};

bool Builder::legend_inside(const Legend& legend) {
    const LegendSection sections[] = {{legend.inclusions_title, &legend.inclusions},
                                      {"Models", &legend.models},
                                      {"Curves", &legend.curves}};
    double text_room = 0.0;
    std::size_t rows = 0;
    for (const LegendSection& s : sections) {
        if (s.entries->empty()) continue;
        rows += 1 + s.entries->size();
        text_room = std::max(text_room, title_width(s.title));
        for (const Entry& e : *s.entries) text_room = std::max(text_room, entry_width(e));
    }
    if (rows == 0) return true;
    const Rect& r = scene_.area;
    const double w = 2.0 * kLegendPad + text_room;
    const double h = 2.0 * kLegendPad + double(rows) * kLegendLine;
    if (w > r.right - r.left - 2.0 * kLegendInset || h > r.bottom - r.top - 2.0 * kLegendInset)
        return false;

    // In the corner where the box hides the least of the lines, if it hides next to nothing
    // and no mark.
    const Rect corners[] = {
        {r.left + kLegendInset, r.top + kLegendInset, r.left + kLegendInset + w,
         r.top + kLegendInset + h},
        {r.right - kLegendInset - w, r.top + kLegendInset, r.right - kLegendInset,
         r.top + kLegendInset + h},
        {r.right - kLegendInset - w, r.bottom - kLegendInset - h, r.right - kLegendInset,
         r.bottom - kLegendInset},
        {r.left + kLegendInset, r.bottom - kLegendInset - h, r.left + kLegendInset + w,
         r.bottom - kLegendInset},
    };
    const Rect* best = &corners[0];
    double least = kInf, total = 0.0;
    for (const Segment& s : drawn_) total += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
    for (const Rect& c : corners) {
        double hidden = 0.0;
        for (const Segment& s : drawn_) hidden += length_inside(s, c);
        for (const Point& p : marked_) hidden += c.contains(p, kRingRadius) ? kInf : 0.0;
        if (hidden < least - 1e-9) {
            least = hidden;
            best = &c;
        }
    }
    if (!(least <= kLegendHides * total)) return false;

    const Rect box = *best;
    Path frame{Role::legend};
    frame.pieces.push_back({{box.left, box.top},
                            {box.right, box.top},
                            {box.right, box.bottom},
                            {box.left, box.bottom}});
    frame.closed = true;
    frame.fill = kWhite;
    frame.stroke = kLegendEdge;
    frame.width = 0.4;
    scene_.items.push_back(std::move(frame));
    double y = box.top + kLegendPad + kLegendLine * 0.5;  // middle of the first line
    const double x0 = box.left + kLegendPad;
    for (const LegendSection& s : sections) {
        if (s.entries->empty()) continue;
        text(Role::legend, std::string(s.title), {x0, y + kLegendFontSize * 0.35}, Anchor::start,
             kLegendFontSize, false, kTitleGrey);
        y += kLegendLine;
        for (const Entry& e : *s.entries) {
            draw_entry(e, x0, y);
            y += kLegendLine;
        }
    }
    return true;
}

// The legend below the plot: its sections one after the other, each under its title, set in
// as many columns side by side as the page's width takes, as few rows high as that allows;
// a title never ends a column. No more than kLegendRowsBelow rows: the colour lines give way
// first, to a count of the rest.
void Builder::legend_below(Legend legend) {
    const double left = scene_.area.left, room = scene_.width - 6.0 - left;
    // One line of the legend: a section's title (entry null) or an entry.
    struct Line {
        std::string_view title;
        const Entry* entry;
    };
    struct Column {
        std::vector<Line> lines;
        double width = 0.0;
    };
    const auto lines_of = [](const Legend& l) {
        std::vector<Line> lines;
        const LegendSection sections[] = {
            {l.inclusions_title, &l.inclusions}, {"Models", &l.models}, {"Curves", &l.curves}};
        for (const LegendSection& s : sections) {
            if (s.entries->empty()) continue;
            lines.push_back({s.title, nullptr});
            for (const Entry& e : *s.entries) lines.push_back({{}, &e});
        }
        return lines;
    };
    // The columns of at most `rows` lines each; none when they are wider than the page. A
    // section that fits in a column of its own starts one rather than run over into the next.
    const auto columns_of = [&](const std::vector<Line>& lines, std::size_t rows) {
        std::vector<Column> columns(1);
        double width = 0.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool title = lines[i].entry == nullptr;
            const std::size_t used = columns.back().lines.size();
            std::size_t section = 1;
            while (title && i + section < lines.size() && lines[i + section].entry != nullptr)
                ++section;
            const bool move = title && used > 0 && used + section > rows && section <= rows;
            if (used == rows || move || (title && used > 0 && used + 1 == rows)) {
                width += columns.back().width + kLegendColumnGap;
                columns.emplace_back();
            }
            Column& c = columns.back();
            c.lines.push_back(lines[i]);
            c.width = std::max(c.width,
                               title ? title_width(lines[i].title) : entry_width(*lines[i].entry));
        }
        if (width + columns.back().width > room) columns.clear();
        return columns;
    };
    // The fewest rows with which the lines fit the page's width, up to kLegendRowsBelow.
    const auto fit = [&](const Legend& l) {
        const std::vector<Line> lines = lines_of(l);
        const auto most = std::size_t(kLegendRowsBelow);
        for (std::size_t rows = 2; rows <= std::min(most, lines.size() + 1); ++rows)
            if (!columns_of(lines, rows).empty()) return rows;
        return std::size_t(0);
    };
    std::size_t rows = fit(legend);
    if (rows == 0) {
        // The most colour lines, down to none, with which the rest fits: the legend needs
        // more room with more of them, so the count is found by halving.
        std::size_t fits = 0, fails = legend.inclusions.size();
        while (fails - fits > 1) {
            const std::size_t mid = fits + (fails - fits) / 2;
            Legend fewer = legend;
            fewer.inclusions = colour_entries(mid);
            (fit(fewer) > 0 ? fits : fails) = mid;
        }
        legend.inclusions = colour_entries(fits);
        rows = fit(legend);
        if (rows == 0) return;
    }
    const std::vector<Line> lines = lines_of(legend);
    const std::vector<Column> columns = columns_of(lines, rows);
    const double top = scene_.height;
    double x = left;
    std::size_t tallest = 0;
    for (const Column& c : columns) {
        double y = top + kLegendLine * 0.5;
        for (const Line& line : c.lines) {
            if (line.entry == nullptr)
                text(Role::legend, std::string(line.title), {x, y + kLegendFontSize * 0.35},
                     Anchor::start, kLegendFontSize, false, kTitleGrey);
            else
                draw_entry(*line.entry, x, y);
            y += kLegendLine;
        }
        tallest = std::max(tallest, c.lines.size());
        x += c.width + kLegendColumnGap;
    }
    scene_.height = top + double(tallest) * kLegendLine + 4.0;
}

void Builder::draw_legend() {
    Legend legend = legend_entries();
    if (options_.legend_below || !legend_inside(legend)) legend_below(std::move(legend));
}

Scene Builder::build() {
    layout();
    Path page{Role::background};
    page.closed = true;
    page.fill = kWhite;
    scene_.items.push_back(std::move(page));
    // The data over the axes, so that no frame line crosses a mark.
    draw_axes();
    draw_bands();
    draw_boundary();
    draw_isochores();
    draw_starts();
    draw_overlay();
    draw_legend();
    // The page as tall as the legend below the plot made it.
    std::get<Path>(scene_.items.front())
        .pieces.push_back(
            {{0.0, 0.0}, {scene_.width, 0.0}, {scene_.width, scene_.height}, {0.0, scene_.height}});
    return std::move(scene_);
}

}  // namespace

Rgb inclusion_colour(std::size_t n) {
    // Past the palette, colours are made from hue, saturation and brightness. n = 9 gives hue 0 at
    // brightness 0.62, which is the dark red 0.62, 0.155, 0.155.
    if (n < std::size(kPalette)) return kPalette[n];
    // Hue steps of the golden angle never repeat and keep neighbours apart.
    const double h = std::fmod(double(n - std::size(kPalette)) * 137.50776405, 360.0) / 60.0;
    // Brightness alternates between even and odd n, which sets neighbours apart by more than their
    // hue.
    const double s = 0.75, v = n % 2 == 0 ? 0.80 : 0.62;
    const double c = v * s, xx = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0)), m = v - c;
    const int sector = int(h);
    const double r[] = {c, xx, 0, 0, xx, c}, g[] = {xx, c, c, xx, 0, 0}, b[] = {0, 0, xx, c, c, xx};
    return {r[sector % 6] + m, g[sector % 6] + m, b[sector % 6] + m};
}

std::string_view role_name(Role role) {
    // There is no default branch, so a compiler can warn when a role is added without a name. A
    // value outside the enumeration gives an empty name.
    switch (role) {
        case Role::background:
            return "background";
        case Role::frame:
            return "frame";
        case Role::tick:
            return "tick";
        case Role::band:
            return "band";
        case Role::boundary:
            return "boundary";
        case Role::critical_point:
            return "critical-point";
        case Role::isochore:
            return "isochore";
        case Role::extrapolated:
            return "extrapolated";
        case Role::corrected:
            return "corrected";
        case Role::vapour_marker:
            return "vapour";
        case Role::start:
            return "start";
        case Role::legend:
            return "legend";
        case Role::label:
            return "label";
        case Role::geotherm:
            return "geotherm";
        case Role::crossing:
            return "crossing";
    }
    return {};
}

Point Scene::at(double T_C, double P_bar) const {
    // Nothing is clamped: values beyond the axes map to places beyond the area, and callers clip
    // or test them. With an axis from 0 to 600 and an area from x 40 to 240, 150 °C lands at 90.
    // Both axes need limits that differ.
    const double x = area.left + (T_C - T.lo) / (T.hi - T.lo) * (area.right - area.left);
    double f;
    // On an axis from 1 to 1000 bar, 10 bar lies a third of the way up. Pressures without a
    // logarithm go infinitely far below the area, so callers must cut or lift them to the floor
    // before they compute with the position.
    if (P.log)
        f = P_bar > 0.0
                ? (std::log10(P_bar) - std::log10(P.lo)) / (std::log10(P.hi) - std::log10(P.lo))
                : -kInf;
    else
        f = (P_bar - P.lo) / (P.hi - P.lo);
    return {x, area.bottom - f * (area.bottom - area.top)};
}

// A capacity of zero is raised to one, since inclusion 0 is a multiple of every stride and is not
// dropped.
PlotData::PlotData(bool grouped, std::size_t capacity)
    : grouped_(grouped), capacity_(std::max<std::size_t>(capacity, 1)) {}

namespace {

constexpr std::size_t kMaxLabelBytes = 1024;

// At most about kMaxIsochorePoints points: every k-th, the ends, and the points on both sides
// of a change of validity or of a missing value.
void thin(std::vector<eos::IsochorePoint>& points) {
    const std::size_t n = points.size();
    if (n <= kMaxIsochorePoints) return;
    const std::size_t k = (n + kMaxIsochorePoints - 1) / kMaxIsochorePoints;
    const auto kind = [&](std::size_t i) {
        return usable(points[i].P) ? (points[i].valid ? 1 : 2) : 0;
    };
    std::vector<eos::IsochorePoint> kept;
    for (std::size_t i = 0; i < n; ++i) {
        const bool change =
            (i > 0 && kind(i) != kind(i - 1)) || (i + 1 < n && kind(i) != kind(i + 1));
        if (i % k == 0 || i + 1 == n || change) kept.push_back(points[i]);
    }
    points = std::move(kept);
}

void thin(eos::Isochore& iso) {
    thin(iso.points);
    thin(iso.curve);
}

}  // namespace

PlotInclusion plot_inclusion(std::string label, std::string group, modes::Inclusion&& inclusion) {
    PlotInclusion out{std::move(label), std::move(group)};
    for (const modes::IsochoreResult& r : inclusion.results) {
        const modes::IsochoreInterpretation& it = r.interpretation;
        const eos::Isochore& iso = r.isochore;
        if (!it.P_host.empty()) {
            eos::Isochore corrected = iso;
            for (std::size_t i = 0; i < corrected.points.size() && i < it.P_host.size(); ++i)
                corrected.points[i].P = it.P_host[i];
            out.corrected.push_back(std::move(corrected));
        }
        Band band;
        const auto close = [&] {
            if (!band.lower.empty()) out.bands.push_back(std::move(band));
            band = {};
        };
        for (std::size_t i = 0; i < it.band.size() && i < iso.points.size(); ++i) {
            const modes::PointBand& b = it.band[i];
            if (!usable(b.p05) || !usable(b.p95)) {
                close();
                continue;
            }
            band.lower.push_back({iso.points[i].T, *b.p05});
            band.upper.push_back({iso.points[i].T, *b.p95});
        }
        close();
    }
    out.isochores.reserve(inclusion.results.size());
    for (modes::IsochoreResult& r : inclusion.results)
        out.isochores.push_back(std::move(r.isochore));
    return out;
}

// The smallest positive pressure is kept for the logarithmic axis, where a zero has no place.
void PlotExtent::add(double T, double P) {
    tmin = std::min(tmin, T);
    tmax = std::max(tmax, T);
    pmax = std::max(pmax, P);
    if (P > 0.0) pmin_positive = std::min(pmin_positive, P);
}

void PlotExtent::add(const PlotExtent& o) {
    tmin = std::min(tmin, o.tmin);
    tmax = std::max(tmax, o.tmax);
    pmax = std::max(pmax, o.pmax);
    pmin_positive = std::min(pmin_positive, o.pmin_positive);
}

PlotExtent PlotData::extent() const {
    const PlotExtent& valid = !modern_.empty() ? modern_ : valid_;
    if (valid.empty() && starts_.empty()) return all_;
    PlotExtent e = starts_;
    e.add(valid);
    return e;
}

void PlotData::add(PlotInclusion inclusion, std::optional<std::size_t> position) {
    for (const auto* list : {&inclusion.isochores, &inclusion.corrected}) {
        for (const eos::Isochore& iso : *list) {
            if (finite(iso.start) && iso.start->P >= 0.0) starts_.add(iso.start->T, iso.start->P);
            const bool modern = eos::is_modern(iso.model);
            for (const auto& run : runs_of(iso)) {
                for (const LinePoint& p : run) {
                    if (p.P < 0.0) continue;
                    all_.add(p.T, p.P);
                    if (!p.valid) continue;
                    valid_.add(p.T, p.P);
                    if (modern) modern_.add(p.T, p.P);
                }
            }
        }
    }
    std::size_t group = 0;
    if (grouped_) {
        const auto it = group_index_.find(inclusion.group);
        if (it != group_index_.end()) {
            group = it->second;
            ++groups_[group].count;
        } else if (groups_.size() < kMaxGroups) {
            group = groups_.size();
            group_index_.emplace(inclusion.group, group);
            groups_.push_back({inclusion.group, 1});
        } else {
            group = kMaxGroups;
            ++other_count_;
        }
    }
    const std::size_t index = total_++;
    const std::size_t at = position.value_or(index);
    if (at % stride_ != 0) return;
    // Labels far longer than any legend shows are cut (at a character), so that a long one
    // costs no memory.
    if (inclusion.label.size() > kMaxLabelBytes) {
        std::size_t cut = kMaxLabelBytes;
        while (cut > 0 && (static_cast<unsigned char>(inclusion.label[cut]) & 0xC0) == 0x80) --cut;
        inclusion.label.resize(cut);
    }
    for (eos::Isochore& iso : inclusion.isochores) thin(iso);
    for (eos::Isochore& iso : inclusion.corrected) thin(iso);
    kept_.push_back({index, at, group, std::move(inclusion)});
    while (kept_.size() > capacity_) {
        stride_ *= 2;
        std::erase_if(kept_, [&](const Kept& k) { return k.position % stride_ != 0; });
    }
}

std::string legend_label(std::string_view label) {
    // The text is made drawable first, because its width has to be measured on what will be
    // printed.
    return fit_text(drawable_text(label), kLegendFontSize, kLegendTextRoom);
}

const std::vector<double>& model_dash(eos::Model model) {
    for (const ModelDash& m : kModelDashes)
        if (m.model == model) return m.dash;
    return kModelDashes[0].dash;
}

const std::vector<double>& extrapolated_dash() { return kDotted; }

PlotKind plot_kind(const modes::ModeInfo& mode) {
    PlotKind kind;
    for (const modes::ModelEntry& m : mode.models) kind.models.push_back(m.model);
    if (mode.boundary != modes::PhaseBoundary::none) kind.boundaries.push_back(mode.boundary);
    return kind;
}

Scene build_scene(const PlotKind& kind, const PlotData& data, const PlotOptions& options,
                  const Overlay& overlay) {
    return Builder(kind, data, options, overlay).build();
}

Scene build_scene(const modes::ModeInfo& mode, const PlotData& data, const PlotOptions& options) {
    return build_scene(plot_kind(mode), data, options);
}

}  // namespace plot
