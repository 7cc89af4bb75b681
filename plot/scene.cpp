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

constexpr double kInf = std::numeric_limits<double>::infinity();

// Sizes in points. Journal figures are set at their printed size, so text is 7 to 8 points.
constexpr double kTickFontSize = 7.0;
constexpr double kTitleFontSize = 8.0;
constexpr double kTickLength = 3.0;
constexpr double kMinorTickLength = 1.8;
constexpr double kCurveWidth = 0.9;
constexpr double kBoundaryWidth = 0.7;
constexpr double kFrameWidth = 0.6;
constexpr double kTickWidth = 0.5;
constexpr double kStartRadius = 1.9;
constexpr double kVapourRadius = 1.3;
constexpr double kCriticalHalfSide = 1.8;
constexpr double kLegendLine = 9.0;  // baseline to baseline
constexpr double kLegendPad = 3.0;
constexpr double kLegendSample = 16.0;
constexpr double kLegendGap = 3.5;
constexpr double kLegendInset = 4.0;  // from the frame
constexpr double kCorrectedWidth = 2.0;
constexpr double kCorrectedCore = 0.7;
constexpr double kBandOpacity = 0.22;
constexpr double kGeothermWidth = 0.8;
const std::vector<double> kGeothermDash = {1.5, 1.5, 5.0, 1.5};
constexpr double kCrossingRadius = 2.8;
constexpr double kCrossingOutline = 1.0;
constexpr double kCrossingBoxWidth = 0.5;
// Beyond this many isochores the lines thin and fade with their number, so that where they
// crowd the eye sees how many, and the homogenization marks lose their outline.
constexpr double kDenseLines = 40.0;
constexpr double kThinnestCurve = 0.3;
constexpr double kDenseOpacity = 0.55;
// Vapour marks closer than this along a line are left out, so they stay marks.
constexpr double kVapourSpacing = 4.0;
// The share of the lines' length a legend inside the area may hide.
constexpr double kLegendHides = 0.002;
// The narrowest plot area that leaves room for a legend beside it.
constexpr double kMinAreaWidth = 140.0;

constexpr Rgb kInk{0.15, 0.15, 0.15};  // frame, ticks, labels, legend samples
constexpr Rgb kBlack{0.0, 0.0, 0.0};   // the phase boundary and its critical point
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kLegendEdge{0.6, 0.6, 0.6};

// Tableau 10 without its grey.
constexpr Rgb kPalette[] = {
    {0.122, 0.467, 0.706}, {1.000, 0.498, 0.055}, {0.173, 0.627, 0.173},
    {0.839, 0.153, 0.157}, {0.580, 0.404, 0.741}, {0.549, 0.337, 0.294},
    {0.890, 0.467, 0.761}, {0.737, 0.741, 0.133}, {0.090, 0.745, 0.812},
};

// One line style per equation of state, in the mode's order of models; none of them is
// dotted, which marks the extrapolated parts of every model.
const std::vector<double> kDashes[] = {
    {},
    {4.0, 2.5},
    {6.0, 2.0, 1.5, 2.0},
    {9.0, 2.5},
};
const std::vector<double> kDotted = {0.0, 2.0};

// ---- axes ----------------------------------------------------------------------------

double nice_step(double range, int target) {
    const double raw = range / target;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    return (f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 2.5 ? 2.5 : f <= 5.0 ? 5.0 : 10.0) * magnitude;
}

// A linear axis over [lo, hi] with about `target` ticks at 1, 2, 2.5 or 5 times a power of
// ten; the limits widen to a fifth of the tick step (whole steps could waste most of a step
// at either end), except an upper limit the user fixed.
Axis linear_axis(double lo, double hi, int target, bool fixed_hi) {
    if (!(hi > lo)) {
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        if (fixed_hi) {
            lo = hi - 2.0 * pad;
        } else {
            lo -= pad;
            hi += pad;
        }
    }
    const double step = nice_step(hi - lo, target), unit = step / 5.0;
    Axis a;
    a.lo = std::floor(lo / unit + 1e-9) * unit;
    a.hi = fixed_hi ? hi : std::ceil(hi / unit - 1e-9) * unit;
    const double first = std::ceil(a.lo / step - 1e-9);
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
    a.hi = fixed_hi ? hi : std::pow(10.0, std::ceil(std::log10(hi) - 1e-9));
    a.lo = std::pow(10.0, std::floor(std::log10(lo) + 1e-9));
    if (!(a.lo < a.hi)) a.lo = std::pow(10.0, std::floor(std::log10(a.hi) - 1e-9) - 1.0);
    const int first = int(std::floor(std::log10(a.lo) + 1e-9));
    const int last = int(std::floor(std::log10(a.hi) + 1e-9));
    // Every second decade labelled when there are many.
    const int every = last - first > 7 ? 2 : 1;
    for (int e = first; e <= last; ++e) {
        const double decade = std::pow(10.0, e);
        if ((e - first) % every == 0 && decade >= a.lo * (1 - 1e-9) && decade <= a.hi * (1 + 1e-9))
            a.ticks.push_back(decade);
        else if (decade >= a.lo && decade <= a.hi)
            a.minor_ticks.push_back(decade);
        for (int m = 2; m <= 9; ++m) {
            const double v = m * decade;
            if (v > a.lo * (1 + 1e-9) && v < a.hi * (1 - 1e-9)) a.minor_ticks.push_back(v);
        }
    }
    return a;
}

// A tick value with as many decimals as the axis needs, and a minus sign for negatives.
std::string tick_text(double v, const Axis& axis) {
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
        for (double t : axis.ticks) decimals = std::max(decimals, needs(t));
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
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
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

// A point of a line as drawn: a state, and whether the model is stated valid there.
struct LinePoint {
    double T;
    double P;
    bool valid;
    bool ladder;  // a point of the model's own ladder (not the start, not a cut)
};

// The drawable runs of an isochore: its start, then its points with values, broken where a
// value is missing.
std::vector<std::vector<LinePoint>> runs_of(const eos::Isochore& iso) {
    std::vector<std::vector<LinePoint>> runs(1);
    if (iso.start && std::isfinite(iso.start->T) && std::isfinite(iso.start->P)) {
        const bool same = !iso.points.empty() && usable(iso.points.front().P) &&
                          iso.points.front().T <= iso.start->T;
        if (!same) runs.back().push_back({iso.start->T, iso.start->P, true, false});
    }
    for (const eos::IsochorePoint& p : iso.points) {
        if (!usable(p.P) || !std::isfinite(p.T)) {
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        runs.back().push_back({p.T, *p.P, p.valid, true});
    }
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

// The liquid-vapour curve of a fluid from its triple point to its critical point (C, bar),
// closer spaced towards the critical point where it bends most.
std::vector<eos::StatePoint> saturation_curve(const eos::helmholtz::Fluid& f) {
    constexpr int kSteps = 160;
    const double Tt = eos::helmholtz::triple_temperature(f);
    const double Tc = eos::helmholtz::critical_temperature(f);
    std::vector<eos::StatePoint> out;
    for (int k = 0; k < kSteps; ++k) {
        const double u = double(k) / kSteps;
        const double T = Tt + (Tc - Tt) * (1.0 - (1.0 - u) * (1.0 - u));
        const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(f, T);
        if (s) out.push_back({T - eos::kCelsiusToKelvin, 10.0 * s->p});
    }
    out.push_back({Tc - eos::kCelsiusToKelvin, 10.0 * eos::helmholtz::critical_pressure(f)});
    return out;
}

const eos::helmholtz::Fluid* boundary_fluid(modes::PhaseBoundary b) {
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
    return b == modes::PhaseBoundary::co2 ? eos::Model::SpanWagner1996 : eos::Model::Iapws95;
}

// Computed once per fluid, when first drawn: the curve does not depend on the inclusions.
const std::vector<eos::StatePoint>& boundary_curve(modes::PhaseBoundary b) {
    if (b == modes::PhaseBoundary::co2) {
        static const std::vector<eos::StatePoint> co2 = saturation_curve(eos::co2::span_wagner());
        return co2;
    }
    static const std::vector<eos::StatePoint> water = saturation_curve(eos::water::iapws95());
    return water;
}

// ---- building ------------------------------------------------------------------------

class Builder {
  public:
    Builder(const PlotKind& kind, const PlotData& data, const PlotOptions& options,
            const Overlay& overlay)
        : kind_(kind), data_(data), options_(options), overlay_(overlay) {}

    /// Lays out and draws the whole scene, with `legend_room` beside the plot area for the
    /// legend; returns the room the legend asks for there, or 0 when the scene is complete.
    double pass(double legend_room);
    Scene take() { return std::move(scene_); }

  private:
    struct Styled {
        std::vector<std::vector<Point>> pieces;
        void add(Point a, Point b) {
            if (pieces.empty() || !same(pieces.back().back(), a)) pieces.push_back({a});
            pieces.back().push_back(b);
        }
        static bool same(Point p, Point q) { return p.x == q.x && p.y == q.y; }
    };

    void layout(double legend_room);
    void add_line(const std::vector<LinePoint>& run, Styled& valid, Styled& beyond,
                  std::vector<Point>* ladder);
    void add_path(Role role, Styled&& s, Rgb colour, double width, const std::vector<double>& dash,
                  double opacity = 1.0);
    void draw_bands();
    void draw_boundary();
    void draw_boundary_of(modes::PhaseBoundary boundary);
    void draw_isochores();
    void draw_starts();
    void draw_axes();
    // The legend inside the plot area where it hides nothing, else the room it needs to the
    // right of the area (0 when it was drawn).
    double draw_legend(double legend_room);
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
    std::vector<bool> models_used_;
    bool extrapolated_used_ = false;
    bool liquid_used_ = false;
    bool vapour_used_ = false;
    bool start_used_ = false;
    bool corrected_used_ = false;
    bool band_used_ = false;
    bool boundary_used_ = false;
    bool critical_used_ = false;
    bool geotherm_used_ = false;
    bool crossing_used_ = false;
    void draw_overlay();
    // The index of a model among the kind's, or their count.
    std::size_t model_of(eos::Model m) const {
        return std::size_t(std::find(kind_.models.begin(), kind_.models.end(), m) -
                           kind_.models.begin());
    }
};

void Builder::text(Role role, std::string s, Point at, Anchor anchor, double size, bool vertical,
                   Rgb colour) {
    if (s.empty()) return;
    const double w = text_width(s, size);
    const double shift = anchor == Anchor::start ? 0.0 : anchor == Anchor::middle ? w / 2.0 : w;
    const Point left = vertical ? Point{at.x, at.y + shift} : Point{at.x - shift, at.y};
    scene_.items.push_back(Text{role, std::move(s), at, anchor, size, vertical, colour, left});
}

Rgb Builder::colour_of(const PlotData::Kept& k) const {
    if (by_inclusion()) return inclusion_colour(k.index);
    return inclusion_colour(k.group);
}

void Builder::layout(double legend_room) {
    const PlotExtent& e = data_.extent();
    const double floor_T = e.empty() ? 0.0 : e.tmin;
    const double top_T = options_.tmax ? *options_.tmax : e.empty() ? 1000.0 : e.tmax;
    scene_.T = linear_axis(std::min(floor_T, top_T), top_T, 6, options_.tmax.has_value());
    if (options_.log_p) {
        const double lo = e.pmin_positive < kInf ? e.pmin_positive : 1.0;
        const double hi = options_.pmax ? *options_.pmax : e.pmax > 0.0 ? e.pmax : 1000.0;
        scene_.P = log_axis(std::min(lo, hi), hi, options_.pmax.has_value());
    } else {
        const double hi = options_.pmax ? *options_.pmax : e.empty() ? 1000.0 : e.pmax;
        scene_.P = linear_axis(0.0, hi, 6, options_.pmax.has_value());
    }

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
    const double right = std::max(6.0, last_label / 2.0 + 2.0) + legend_room;
    const double bottom = kTickLength + 2.0 + kTickFontSize + 4.0 + kTitleFontSize + 3.0;
    const double top = 6.0;
    scene_.area = {left, top, std::max(left + 1.0, scene_.width - right),
                   std::max(top + 1.0, scene_.height - bottom)};
}

void Builder::add_path(Role role, Styled&& s, Rgb colour, double width,
                       const std::vector<double>& dash, double opacity) {
    if (s.pieces.empty()) return;
    Path p{role};
    p.pieces = std::move(s.pieces);
    p.stroke = colour;
    p.stroke_opacity = opacity;
    p.width = width;
    p.dash = dash;
    p.round = true;
    scene_.items.push_back(std::move(p));
}

// A run of an isochore into the valid and the extrapolated pieces: each segment whole on
// one side, cut where its pressure would fall below the axis (zero, or the lowest decade of
// a logarithmic axis) and at the plot area; `ladder` gets the page positions of the model's
// own points that are drawn.
void Builder::add_line(const std::vector<LinePoint>& run, Styled& valid, Styled& beyond,
                       std::vector<Point>* ladder) {
    const double floor_P = scene_.P.lo;
    const Rect& r = scene_.area;
    const auto draw = [&](LinePoint a, LinePoint b, bool ok) {
        // Cut in P-T space where the pressure crosses the floor.
        if (a.P < floor_P && b.P < floor_P) return;
        if (a.P < floor_P || b.P < floor_P) {
            const double t = (floor_P - a.P) / (b.P - a.P);
            const LinePoint cut{a.T + t * (b.T - a.T), floor_P, ok, false};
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
    for (std::size_t i = 1; i < run.size(); ++i)
        draw(run[i - 1], run[i], run[i - 1].valid && run[i].valid);
    if (ladder != nullptr) {
        for (const LinePoint& p : run) {
            if (!p.ladder || p.P < floor_P) continue;
            const Point q = scene_.at(p.T, p.P);
            if (r.contains(q)) ladder->push_back(q);
        }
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
    for (const eos::StatePoint& s : curve) run.push_back({s.T, s.P, true, false});
    Styled line, unused;
    add_line(run, line, unused, nullptr);
    boundary_used_ = boundary_used_ || !line.pieces.empty();
    add_path(Role::boundary, std::move(line), kBlack, kBoundaryWidth, {});
    const eos::StatePoint& c = curve.back();
    const Point at = scene_.at(c.T, c.P);
    if (c.P >= scene_.P.lo && scene_.area.contains(at)) {
        scene_.items.push_back(Marker{Role::critical_point, at, kCriticalHalfSide, Shape::square,
                                      kBlack, kBlack, 0.0});
        critical_used_ = true;
        marked_.push_back(at);
    }
}

void Builder::draw_isochores() {
    models_used_.assign(kind_.models.size() + 1, false);
    double lines = 0.0;
    for (const PlotData::Kept& k : data_.kept()) lines += double(k.inclusion.isochores.size());
    const bool dense = lines > kDenseLines;
    const double width =
        dense ? std::max(kThinnestCurve, kCurveWidth * std::sqrt(kDenseLines / lines))
              : kCurveWidth;
    const double opacity = dense ? kDenseOpacity : 1.0;
    struct Marks {
        Rgb colour;
        std::vector<Point> at;
    };
    std::vector<Marks> marks;
    for (const PlotData::Kept& k : data_.kept()) {
        const Rgb c = colour_of(k);
        for (const eos::Isochore& iso : k.inclusion.isochores) {
            const std::size_t m = model_of(iso.model);
            const bool vapour = iso.phase == eos::Phase::vapour;
            Styled valid, beyond;
            std::vector<Point> ladder;
            for (const auto& run : runs_of(iso))
                add_line(run, valid, beyond, vapour ? &ladder : nullptr);
            if (valid.pieces.empty() && beyond.pieces.empty()) continue;
            models_used_[std::min(m, kind_.models.size())] = true;
            if (iso.phase) (vapour ? vapour_used_ : liquid_used_) = true;
            add_path(Role::isochore, std::move(valid), c, width, model_dash(m), opacity);
            add_path(Role::extrapolated, std::move(beyond), c, width, kDotted, opacity);
            if (vapour) marks.push_back({c, std::move(ladder)});
        }
        for (const eos::Isochore& iso : k.inclusion.corrected) {
            Styled valid, beyond;
            for (const auto& run : runs_of(iso)) add_line(run, valid, beyond, nullptr);
            if (valid.pieces.empty() && beyond.pieces.empty()) continue;
            corrected_used_ = true;
            // The second line style: a wide line in the inclusion's colour with a white core,
            // which stays a double line in grey.
            for (Styled* s : {&valid, &beyond}) {
                Styled core = *s;
                const std::vector<double>& dash = s == &valid ? kDashes[0] : kDotted;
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
    for (const PlotData::Kept& k : data_.kept()) {
        std::vector<Point> placed;
        for (const eos::Isochore& iso : k.inclusion.isochores) {
            if (!iso.start || !std::isfinite(iso.start->T) || !std::isfinite(iso.start->P))
                continue;
            if (iso.start->P < scene_.P.lo) continue;
            const Point at = scene_.at(iso.start->T, iso.start->P);
            if (!scene_.area.contains(at)) continue;
            // One mark where the models' starts coincide on the page.
            const bool seen = std::any_of(placed.begin(), placed.end(), [&](Point q) {
                return std::hypot(q.x - at.x, q.y - at.y) < 0.5;
            });
            if (seen) continue;
            placed.push_back(at);
            scene_.items.push_back(Marker{Role::start, at,
                                          dense ? kStartRadius * 0.6 : kStartRadius, Shape::circle,
                                          colour_of(k), kInk, dense ? 0.0 : 0.5});
            start_used_ = true;
            marked_.push_back(at);
        }
    }
}

void Builder::draw_overlay() {
    if (!overlay_.geotherm.empty()) {
        std::vector<LinePoint> run;
        for (const eos::StatePoint& g : overlay_.geotherm) run.push_back({g.T, g.P, true, false});
        Styled line, unused;
        add_line(run, line, unused, nullptr);
        geotherm_used_ = !line.pieces.empty();
        add_path(Role::geotherm, std::move(line), kInk, kGeothermWidth, kGeothermDash);
    }
    for (const CrossingMark& c : overlay_.crossings) {
        if (c.T_p05 && c.T_p95 && c.P_p05 && c.P_p95) {
            const Point lo = scene_.at(*c.T_p05, std::max(*c.P_p05, scene_.P.lo));
            const Point hi = scene_.at(*c.T_p95, std::max(*c.P_p95, scene_.P.lo));
            std::vector<Point> box =
                clip_polygon({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}, scene_.area);
            if (box.size() >= 3) {
                Path p{Role::crossing};
                p.pieces.push_back(std::move(box));
                p.closed = true;
                p.stroke = kBlack;
                p.width = kCrossingBoxWidth;
                scene_.items.push_back(std::move(p));
            }
        }
        if (c.at.P < scene_.P.lo) continue;
        const Point at = scene_.at(c.at.T, c.at.P);
        if (!scene_.area.contains(at)) continue;
        scene_.items.push_back(Marker{Role::crossing, at, kCrossingRadius, Shape::circle, kWhite,
                                      kBlack, kCrossingOutline});
        crossing_used_ = true;
        marked_.push_back(at);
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
    text(Role::label, "T (\u00b0C)", {(r.left + r.right) / 2.0, label_y + 4.0 + kTitleFontSize},
         Anchor::middle, kTitleFontSize, false, kInk);
    text(Role::label, "P (bar)", {3.0 + kTitleFontSize * 0.75, (r.top + r.bottom) / 2.0},
         Anchor::middle, kTitleFontSize, true, kInk);
}

// ---- legend --------------------------------------------------------------------------

enum class Sample {
    swatch,
    line,
    vapour,
    start,
    boundary,
    critical,
    band,
    corrected,
    geotherm,
    crossing,
    none
};

struct Entry {
    Sample sample;
    std::string text;
    Rgb colour = kInk;
    std::vector<double> dash = {};
};

// "1 inclusion", "2 inclusions".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

double Builder::draw_legend(double legend_room) {
    std::vector<Entry> colours;
    std::string more;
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
    if (data_.kept().size() < data_.total())
        colours.push_back({Sample::none, std::to_string(data_.kept().size()) + " of " +
                                             std::to_string(data_.total()) + " drawn"});

    std::vector<Entry> rest;
    for (std::size_t m = 0; m < kind_.models.size(); ++m)
        if (models_used_[m])
            rest.push_back(
                {Sample::line, std::string(eos::model_name(kind_.models[m])), kInk, model_dash(m)});
    if (extrapolated_used_) rest.push_back({Sample::line, "extrapolated", kInk, kDotted});
    if (kind_.phase_column && liquid_used_) rest.push_back({Sample::line, "liquid"});
    if (kind_.phase_column && vapour_used_) rest.push_back({Sample::vapour, "vapour"});
    if (corrected_used_) rest.push_back({Sample::corrected, "host-corrected"});
    if (band_used_) rest.push_back({Sample::band, "p05\u2013p95"});
    if (start_used_) rest.push_back({Sample::start, "homogenization"});
    if (boundary_used_) {
        // One legend line for one curve; the fluid named where there are two.
        for (const modes::PhaseBoundary b : kind_.boundaries) {
            const std::string_view name = eos::model_name(boundary_model(b));
            const bool pure = b == modes::PhaseBoundary::pure_water;
            const std::string what =
                kind_.boundaries.size() > 1
                    ? (b == modes::PhaseBoundary::co2 ? "CO2 L\u2013V, " : "water L\u2013V, ")
                : pure ? "water L\u2013V, "
                       : "L\u2013V curve, ";
            rest.push_back({Sample::boundary, what + std::string(name)});
        }
    }
    if (geotherm_used_) rest.push_back({Sample::geotherm, overlay_.geotherm_label});
    if (crossing_used_) rest.push_back({Sample::crossing, "crossing"});
    if (critical_used_) rest.push_back({Sample::critical, "critical point"});

    // No taller than the plot area: the colour lines give way first, to a count of the rest.
    const Rect& r = scene_.area;
    const double room = r.bottom - r.top - 2.0 * kLegendInset - 2.0 * kLegendPad;
    const auto rows = std::size_t(std::max(0.0, std::floor(room / kLegendLine)));
    if (colours.size() + rest.size() > rows) {
        const std::size_t keep = rows > rest.size() + 1 ? rows - rest.size() - 1 : 0;
        std::size_t hidden_inclusions = 0, hidden = 0;
        for (std::size_t i = keep; i < colours.size(); ++i) {
            if (colours[i].sample == Sample::none) continue;
            ++hidden;
            if (data_.grouped() && i < data_.groups().size())
                hidden_inclusions += data_.groups()[i].count;
        }
        colours.resize(keep);
        if (data_.grouped() && data_.other_count() == 0)
            colours.push_back({Sample::none, "\u2026 and " +
                                                 counted(hidden, "more group", "more groups") +
                                                 " (" + std::to_string(hidden_inclusions) + ")"});
        else if (!data_.grouped())
            colours.push_back({Sample::none, "\u2026 and " + std::to_string(hidden) + " more"});
        else
            colours.push_back(
                {Sample::none, "\u2026 and more groups (" +
                                   std::to_string(hidden_inclusions + data_.other_count()) + ")"});
    } else if (data_.other_count() > 0) {
        colours.push_back({Sample::swatch,
                           "other groups (" + std::to_string(data_.other_count()) + ")",
                           inclusion_colour(kMaxGroups)});
    }
    std::vector<Entry> entries = std::move(colours);
    entries.insert(entries.end(), rest.begin(), rest.end());
    if (entries.size() > rows) entries.resize(rows);
    if (entries.empty()) return 0.0;

    double text_room = 0.0;
    for (const Entry& e : entries)
        text_room = std::max(text_room, text_width(e.text, kLegendFontSize));
    const double w = 2.0 * kLegendPad + kLegendSample + kLegendGap + text_room;
    const double h = 2.0 * kLegendPad + double(entries.size()) * kLegendLine;

    // Inside, in the corner where the box hides the least of the lines, if it hides next to
    // nothing and no mark; else beside the area, where a second pass leaves it room.
    const Rect outside{r.right + kLegendInset, r.top, r.right + kLegendInset + w, r.top + h};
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
        for (const Point& p : marked_) hidden += c.contains(p, kStartRadius) ? kInf : 0.0;
        if (hidden < least - 1e-9) {
            least = hidden;
            best = &c;
        }
    }
    const bool fits_inside = least <= kLegendHides * total;
    // Outside only where the area keeps a useful width.
    const bool may_go_outside = scene_.width - (w + kLegendInset) > kMinAreaWidth + r.left;
    if (legend_room == 0.0 && !fits_inside && may_go_outside) return w + kLegendInset;
    const Rect box = legend_room > 0.0 ? outside : *best;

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
    const double x0 = box.left + kLegendPad, x1 = x0 + kLegendSample;
    const auto line_sample = [&](Rgb colour, double width, const std::vector<double>& dash) {
        Path p{Role::legend};
        p.pieces.push_back({{x0, y}, {x1, y}});
        p.stroke = colour;
        p.width = width;
        p.dash = dash;
        p.round = !dash.empty();
        scene_.items.push_back(std::move(p));
    };
    for (const Entry& e : entries) {
        const Point mid{(x0 + x1) / 2.0, y};
        switch (e.sample) {
            case Sample::swatch: {
                Path p{Role::legend};
                p.pieces.push_back({{x0, y - 2.5}, {x1, y - 2.5}, {x1, y + 2.5}, {x0, y + 2.5}});
                p.closed = true;
                p.fill = e.colour;
                scene_.items.push_back(std::move(p));
                break;
            }
            case Sample::line:
                line_sample(e.colour, kCurveWidth, e.dash);
                break;
            case Sample::vapour:
                line_sample(kInk, kCurveWidth, {});
                for (double dx : {-4.0, 4.0})
                    scene_.items.push_back(Marker{Role::legend,
                                                  {mid.x + dx, y},
                                                  kVapourRadius,
                                                  Shape::circle,
                                                  kWhite,
                                                  kInk,
                                                  0.6});
                break;
            case Sample::start:
                scene_.items.push_back(
                    Marker{Role::legend, mid, kStartRadius, Shape::circle, kInk, kInk, 0.5});
                break;
            case Sample::boundary:
                line_sample(kBlack, kBoundaryWidth, {});
                break;
            case Sample::critical:
                scene_.items.push_back(Marker{Role::legend, mid, kCriticalHalfSide, Shape::square,
                                              kBlack, kBlack, 0.0});
                break;
            case Sample::band: {
                Path p{Role::legend};
                p.pieces.push_back({{x0, y - 2.5}, {x1, y - 2.5}, {x1, y + 2.5}, {x0, y + 2.5}});
                p.closed = true;
                p.fill = kInk;
                p.fill_opacity = kBandOpacity;
                scene_.items.push_back(std::move(p));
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
                scene_.items.push_back(Marker{Role::legend, mid, kCrossingRadius, Shape::circle,
                                              kWhite, kBlack, kCrossingOutline});
                break;
            case Sample::none:
                break;
        }
        text(Role::legend, e.text, {x1 + kLegendGap, y + kLegendFontSize * 0.35}, Anchor::start,
             kLegendFontSize, false, kInk);
        y += kLegendLine;
    }
    return 0.0;
}

double Builder::pass(double legend_room) {
    layout(legend_room);
    Path page{Role::background};
    page.pieces.push_back(
        {{0.0, 0.0}, {scene_.width, 0.0}, {scene_.width, scene_.height}, {0.0, scene_.height}});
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
    return draw_legend(legend_room);
}

}  // namespace

Rgb inclusion_colour(std::size_t n) {
    if (n < std::size(kPalette)) return kPalette[n];
    // Hue steps of the golden angle never repeat and keep neighbours apart.
    const double h = std::fmod(double(n - std::size(kPalette)) * 137.50776405, 360.0) / 60.0;
    const double s = 0.75, v = n % 2 == 0 ? 0.80 : 0.62;
    const double c = v * s, xx = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0)), m = v - c;
    const int sector = int(h);
    const double r[] = {c, xx, 0, 0, xx, c}, g[] = {xx, c, c, xx, 0, 0}, b[] = {0, 0, xx, c, c, xx};
    return {r[sector % 6] + m, g[sector % 6] + m, b[sector % 6] + m};
}

std::string_view role_name(Role role) {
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
    const double x = area.left + (T_C - T.lo) / (T.hi - T.lo) * (area.right - area.left);
    double f;
    if (P.log)
        f = P_bar > 0.0
                ? (std::log10(P_bar) - std::log10(P.lo)) / (std::log10(P.hi) - std::log10(P.lo))
                : -kInf;
    else
        f = (P_bar - P.lo) / (P.hi - P.lo);
    return {x, area.bottom - f * (area.bottom - area.top)};
}

PlotData::PlotData(bool grouped, std::size_t capacity)
    : grouped_(grouped), capacity_(std::max<std::size_t>(capacity, 1)) {}

namespace {

constexpr std::size_t kMaxLabelBytes = 1024;

// The isochore with at most about kMaxIsochorePoints points: every k-th, the ends, and the
// points on both sides of a change of validity or of a missing value.
void thin(eos::Isochore& iso) {
    const std::size_t n = iso.points.size();
    if (n <= kMaxIsochorePoints) return;
    const std::size_t k = (n + kMaxIsochorePoints - 1) / kMaxIsochorePoints;
    const auto kind = [&](std::size_t i) {
        return usable(iso.points[i].P) ? (iso.points[i].valid ? 1 : 2) : 0;
    };
    std::vector<eos::IsochorePoint> kept;
    for (std::size_t i = 0; i < n; ++i) {
        const bool change =
            (i > 0 && kind(i) != kind(i - 1)) || (i + 1 < n && kind(i) != kind(i + 1));
        if (i % k == 0 || i + 1 == n || change) kept.push_back(iso.points[i]);
    }
    iso.points = std::move(kept);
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

void PlotExtent::add(double T, double P) {
    tmin = std::min(tmin, T);
    tmax = std::max(tmax, T);
    pmax = std::max(pmax, P);
    if (P > 0.0) pmin_positive = std::min(pmin_positive, P);
}

void PlotData::add(PlotInclusion inclusion) {
    for (const auto* list : {&inclusion.isochores, &inclusion.corrected}) {
        for (const eos::Isochore& iso : *list) {
            for (const auto& run : runs_of(iso)) {
                for (const LinePoint& p : run) {
                    if (p.P < 0.0) continue;
                    all_.add(p.T, p.P);
                    if (p.valid) valid_.add(p.T, p.P);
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
    if (index % stride_ != 0) return;
    // Labels far longer than any legend shows are cut (at a character), so that a long one
    // costs no memory.
    if (inclusion.label.size() > kMaxLabelBytes) {
        std::size_t cut = kMaxLabelBytes;
        while (cut > 0 && (static_cast<unsigned char>(inclusion.label[cut]) & 0xC0) == 0x80) --cut;
        inclusion.label.resize(cut);
    }
    for (eos::Isochore& iso : inclusion.isochores) thin(iso);
    for (eos::Isochore& iso : inclusion.corrected) thin(iso);
    kept_.push_back({index, group, std::move(inclusion)});
    if (kept_.size() > capacity_) {
        stride_ *= 2;
        std::erase_if(kept_, [&](const Kept& k) { return k.index % stride_ != 0; });
    }
}

std::string legend_label(std::string_view label) {
    return fit_text(drawable_text(label), kLegendFontSize, kLegendTextRoom);
}

const std::vector<double>& model_dash(std::size_t model) {
    return kDashes[model % std::size(kDashes)];
}

const std::vector<double>& extrapolated_dash() { return kDotted; }

PlotKind plot_kind(const modes::ModeInfo& mode) {
    PlotKind kind;
    for (const modes::ModelEntry& m : mode.models) kind.models.push_back(m.model);
    if (mode.boundary != modes::PhaseBoundary::none) kind.boundaries.push_back(mode.boundary);
    kind.phase_column = mode.phase_column;
    return kind;
}

Scene build_scene(const PlotKind& kind, const PlotData& data, const PlotOptions& options,
                  const Overlay& overlay) {
    Builder first(kind, data, options, overlay);
    const double room = first.pass(0.0);
    if (room == 0.0) return first.take();
    Builder second(kind, data, options, overlay);
    second.pass(room);
    return second.take();
}

Scene build_scene(const modes::ModeInfo& mode, const PlotData& data, const PlotOptions& options) {
    return build_scene(plot_kind(mode), data, options);
}

}  // namespace plot
