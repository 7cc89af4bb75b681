#include "batch/plot.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "driver/fields.h"

namespace batch {
namespace {

// Page and plot area in points (SVG and PDF); a PNG has two pixels per point.
constexpr double kWidth = 800.0;
constexpr double kHeight = 560.0;
constexpr double kPngScale = 2.0;
constexpr double kLeft = 74.0;
constexpr double kTop = 40.0;
constexpr double kBottom = 50.0;
constexpr double kLegendWidth = 206.0;
constexpr double kPlotRight = kWidth - kLegendWidth;
constexpr double kPlotBottom = kHeight - kBottom;
constexpr double kFontSize = 10.0;
constexpr double kLineHeight = 13.0;
constexpr double kCurveWidth = 1.5;
constexpr double kThinCurveWidth = 0.75;  // the vapour isochore where a mode has two
constexpr double kInk = 0.2;              // grey of the axes and of the legend's samples
constexpr double kLegendX = kPlotRight + 16.0;
constexpr double kLegendTextX = kLegendX + 30.0;
static_assert(kLegendTextRoom == kWidth - 8.0 - kLegendTextX, "the legend ends 8 points in");

struct Dash {
    double on_off[4];
    int count;
};
// One line style per equation of state, in the mode's order of models.
constexpr Dash kDashes[] = {
    {{0.0, 0.0, 0.0, 0.0}, 0},
    {{6.0, 3.0, 0.0, 0.0}, 2},
    {{1.5, 2.5, 0.0, 0.0}, 2},
    {{8.0, 3.0, 1.5, 3.0}, 4},
};

// Tableau 10 without its grey.
constexpr Rgb kPalette[] = {
    {0.122, 0.467, 0.706}, {1.000, 0.498, 0.055}, {0.173, 0.627, 0.173},
    {0.839, 0.153, 0.157}, {0.580, 0.404, 0.741}, {0.549, 0.337, 0.294},
    {0.890, 0.467, 0.761}, {0.737, 0.741, 0.133}, {0.090, 0.745, 0.812},
};

struct Axis {
    double lo;
    double hi;
    double step;
};

// An axis from lo to hi with about `target` ticks at 1, 2, 2.5 or 5 times a power of ten.
Axis nice_axis(double lo, double hi, int target) {
    if (!(hi > lo)) {
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    const double raw = (hi - lo) / target;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    const double step = (f <= 1.0   ? 1.0
                         : f <= 2.0 ? 2.0
                         : f <= 2.5 ? 2.5
                         : f <= 5.0 ? 5.0
                                    : 10.0) *
                        magnitude;
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

// A tick value with as many decimals as the step needs.
std::string tick_text(double v, double step) {
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
        ++decimals;
    }
    if (std::fabs(v) < step * 1e-9) v = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The text as cairo can draw it: well-formed UTF-8 (cairo draws nothing after a malformed
// string), with "?" for control characters other than the tab.
std::string drawable_text(std::string_view s) {
    std::string out = driver::repaired_utf8(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = '?';
    return out;
}

double text_width(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

constexpr char kEllipsis[] = "\u2026";

// The text, cut at a character boundary and ended with an ellipsis, to fit a width. The
// glyphs are placed once and the cut found in one pass over them, so the time grows with
// the length of the text and not with its square.
std::string fit_text(cairo_t* cr, const std::string& s, double width) {
    const double whole = text_width(cr, s);
    if (whole <= width) return s;
    const double room = width - text_width(cr, kEllipsis);
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int glyph_count = 0, cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    const cairo_status_t st = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), 0.0, 0.0, s.data(), int(s.size()), &glyphs, &glyph_count,
        &clusters, &cluster_count, &flags);
    std::size_t kept = 0;
    if (st == CAIRO_STATUS_SUCCESS && (flags & CAIRO_TEXT_CLUSTER_FLAG_BACKWARD) == 0) {
        // A cluster's glyphs end where the next cluster's first glyph begins.
        int glyph = 0;
        for (int c = 0; c < cluster_count; ++c) {
            glyph += clusters[c].num_glyphs;
            const double end = glyph < glyph_count ? glyphs[glyph].x : whole;
            if (end > room) break;
            kept += std::size_t(clusters[c].num_bytes);
        }
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    return s.substr(0, kept) + kEllipsis;
}

enum class Align { Left, Centre, Right };

void show_text(cairo_t* cr, const std::string& s, double x, double y, Align align) {
    const double w = text_width(cr, s);
    const double dx = align == Align::Left ? 0.0 : align == Align::Centre ? -w / 2.0 : -w;
    cairo_move_to(cr, x + dx, y);
    cairo_show_text(cr, s.c_str());
}

void set_ink(cairo_t* cr) { cairo_set_source_rgb(cr, kInk, kInk, kInk); }

void set_dash(cairo_t* cr, std::size_t model) {
    const Dash& d = kDashes[model % std::size(kDashes)];
    cairo_set_dash(cr, d.on_off, d.count, 0.0);
}

bool usable(const std::optional<double>& v) { return v && std::isfinite(*v); }
bool usable(double v) { return std::isfinite(v); }

// A plot's inclusions with the colour number of each, and what its title, axes and legend
// cover.
struct Drawing {
    std::span<const PlotItem> items;
    std::vector<std::size_t> numbers;
    std::size_t count;
    PlotExtent extent;
};

class Frame {
  public:
    Frame(Axis x, Axis y) : x_(x), y_(y) {}
    double px(double T) const {
        return kLeft + (T - x_.lo) / (x_.hi - x_.lo) * (kPlotRight - kLeft);
    }
    double py(double P) const {
        return kPlotBottom - (P - y_.lo) / (y_.hi - y_.lo) * (kPlotBottom - kTop);
    }
    const Axis& x() const { return x_; }
    const Axis& y() const { return y_; }

  private:
    Axis x_;
    Axis y_;
};

void draw_axes(cairo_t* cr, const Frame& f) {
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    const double eps_x = f.x().step * 1e-6, eps_y = f.y().step * 1e-6;
    for (double t = f.x().lo; t <= f.x().hi + eps_x; t += f.x().step) {
        cairo_move_to(cr, f.px(t), kTop);
        cairo_line_to(cr, f.px(t), kPlotBottom);
    }
    for (double p = f.y().lo; p <= f.y().hi + eps_y; p += f.y().step) {
        cairo_move_to(cr, kLeft, f.py(p));
        cairo_line_to(cr, kPlotRight, f.py(p));
    }
    cairo_stroke(cr);

    set_ink(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, kLeft, kTop, kPlotRight - kLeft, kPlotBottom - kTop);
    for (double t = f.x().lo; t <= f.x().hi + eps_x; t += f.x().step) {
        cairo_move_to(cr, f.px(t), kPlotBottom);
        cairo_line_to(cr, f.px(t), kPlotBottom + 4.0);
    }
    for (double p = f.y().lo; p <= f.y().hi + eps_y; p += f.y().step) {
        cairo_move_to(cr, kLeft - 4.0, f.py(p));
        cairo_line_to(cr, kLeft, f.py(p));
    }
    cairo_stroke(cr);

    cairo_set_font_size(cr, kFontSize);
    for (double t = f.x().lo; t <= f.x().hi + eps_x; t += f.x().step)
        show_text(cr, tick_text(t, f.x().step), f.px(t), kPlotBottom + 15.0, Align::Centre);
    for (double p = f.y().lo; p <= f.y().hi + eps_y; p += f.y().step)
        show_text(cr, tick_text(p, f.y().step), kLeft - 7.0, f.py(p) + 3.5, Align::Right);

    cairo_set_font_size(cr, kFontSize + 1.0);
    show_text(cr, "T (\u00b0C)", (kLeft + kPlotRight) / 2.0, kPlotBottom + 34.0, Align::Centre);
    cairo_save(cr);
    cairo_translate(cr, 18.0, (kTop + kPlotBottom) / 2.0);
    cairo_rotate(cr, -std::numbers::pi / 2.0);
    show_text(cr, "P (bar)", 0.0, 0.0, Align::Centre);
    cairo_restore(cr);
}

// One path per isochore: its pieces between values the model does not have are separate
// sub-paths, and a lone value shows as a dot.
void draw_curves(cairo_t* cr, const Frame& f, const modes::ModeInfo& mode, const Drawing& d) {
    const std::span<const PlotItem> items = d.items;
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, kPlotRight - kLeft, kPlotBottom - kTop);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rgb c = inclusion_colour(d.numbers[i]);
        for (const eos::Isochore& iso : items[i].inclusion->isochores) {
            std::size_t points = 0, run = 0;
            double last_x = 0.0, last_y = 0.0;
            for (const eos::IsochorePoint& p : iso.points) {
                if (!usable(p.P) || !usable(p.T)) {
                    if (run == 1) cairo_line_to(cr, last_x, last_y);
                    run = 0;
                    continue;
                }
                last_x = f.px(p.T);
                last_y = f.py(*p.P);
                if (run == 0)
                    cairo_move_to(cr, last_x, last_y);
                else
                    cairo_line_to(cr, last_x, last_y);
                ++run;
                ++points;
            }
            if (run == 1) cairo_line_to(cr, last_x, last_y);
            if (points == 0) continue;
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_set_line_width(cr,
                                 iso.phase == eos::Phase::vapour ? kThinCurveWidth : kCurveWidth);
            set_dash(cr, modes::model_index(mode, iso.model));
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

void draw_legend(cairo_t* cr, const modes::ModeInfo& mode, const Drawing& d) {
    const PlotExtent& e = d.extent;
    const std::span<const PlotItem> items = d.items;
    const double x = kLegendX;
    const double text_x = kLegendTextX;
    double y = kTop + 8.0;

    std::size_t models = 0;
    for (bool used : e.models_used) models += used ? 1 : 0;
    const double lower_block =
        double(models + 2) * kLineHeight + (mode.phase_column ? 4 * kLineHeight : 0.0);
    const auto room =
        std::size_t(std::max(1.0, (kPlotBottom - y - lower_block) / kLineHeight - 1.0));

    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_set_font_size(cr, kFontSize);
    auto heading = [&](const char* text) {
        set_ink(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        show_text(cr, text, x, y, Align::Left);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        y += kLineHeight;
    };

    heading(d.count == 0 ? "No inclusions" : "Inclusions");
    const std::size_t shown = d.count <= room ? items.size() : std::min(items.size(), room - 1);
    for (std::size_t i = 0; i < shown; ++i) {
        const Rgb c = inclusion_colour(d.numbers[i]);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, x, y - 7.0, 22.0, 7.0);
        cairo_fill(cr);
        set_ink(cr);
        show_text(cr, fit_text(cr, drawable_text(items[i].label), kLegendTextRoom), text_x, y,
                  Align::Left);
        y += kLineHeight;
    }
    if (shown < d.count) {
        set_ink(cr);
        show_text(cr, "\u2026 and " + std::to_string(d.count - shown) + " more", text_x, y,
                  Align::Left);
        y += kLineHeight;
    }

    y += kLineHeight / 2.0;
    heading("Equations of state");
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (std::size_t m = 0; m < mode.models.size(); ++m) {
        if (!e.models_used[m]) continue;
        set_ink(cr);
        cairo_set_line_width(cr, kCurveWidth);
        set_dash(cr, m);
        cairo_move_to(cr, x, y - 3.5);
        cairo_line_to(cr, x + 22.0, y - 3.5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0.0);
        show_text(cr, std::string(eos::model_name(mode.models[m].model)), text_x, y, Align::Left);
        y += kLineHeight;
    }

    if (mode.phase_column) {
        y += kLineHeight / 2.0;
        heading("Isochores");
        const double widths[] = {kCurveWidth, kThinCurveWidth};
        const char* names[] = {"liquid density", "vapour density"};
        for (int k = 0; k < 2; ++k) {
            set_ink(cr);
            cairo_set_line_width(cr, widths[k]);
            cairo_move_to(cr, x, y - 3.5);
            cairo_line_to(cr, x + 22.0, y - 3.5);
            cairo_stroke(cr);
            show_text(cr, names[k], text_x, y, Align::Left);
            y += kLineHeight;
        }
    }
}

void draw(cairo_t* cr, const modes::ModeInfo& mode, const Drawing& d) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const PlotExtent& e = d.extent;
    const Axis x = e.empty() ? Axis{0.0, 1300.0, 100.0} : nice_axis(e.tmin, e.tmax, 8);
    const Axis y =
        e.empty() ? Axis{0.0, 1000.0, 100.0} : nice_axis(std::min(0.0, e.pmin), e.pmax, 8);
    const Frame f(x, y);

    set_ink(cr);
    cairo_set_font_size(cr, kFontSize + 3.0);
    const std::string title = "Isochores, " + std::string(mode.title) + " (mode " +
                              std::string(mode.code) + ", " + std::to_string(d.count) +
                              (d.count == 1 ? " inclusion)" : " inclusions)");
    show_text(cr, title, kLeft, kTop - 14.0, Align::Left);

    draw_axes(cr, f);
    draw_curves(cr, f, mode, d);
    draw_legend(cr, mode, d);
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

namespace {

// A context with the legend's font, on a surface of its own.
class LegendFont {
  public:
    LegendFont()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)),
          cr_(cairo_create(surface_.get())) {
        cairo_select_font_face(cr_.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_.get(), kFontSize);
    }
    cairo_t* get() const { return cr_.get(); }

  private:
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

}  // namespace

std::string legend_label(std::string_view label) {
    const LegendFont font;
    return fit_text(font.get(), drawable_text(label), kLegendTextRoom);
}

double legend_text_width(std::string_view text) {
    const LegendFont font;
    return text_width(font.get(), std::string(text));
}

std::optional<PlotFormat> plot_format(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view ext = name.substr(dot + 1);
    if (driver::same_word(ext, "svg")) return PlotFormat::Svg;
    if (driver::same_word(ext, "png")) return PlotFormat::Png;
    if (driver::same_word(ext, "pdf")) return PlotFormat::Pdf;
    return std::nullopt;
}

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

namespace {

std::string render(std::FILE* file, PlotFormat format, const modes::ModeInfo& mode,
                   const Drawing& drawing) {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    switch (format) {
        case PlotFormat::Svg:
            surface.reset(
                cairo_svg_surface_create_for_stream(write_to_file, file, kWidth, kHeight));
            break;
        case PlotFormat::Pdf:
            surface.reset(
                cairo_pdf_surface_create_for_stream(write_to_file, file, kWidth, kHeight));
            break;
        case PlotFormat::Png:
            surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth * kPngScale),
                                                     int(kHeight * kPngScale)));
            break;
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(cairo_surface_status(surface.get()));
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        if (format == PlotFormat::Png) cairo_scale(cr.get(), kPngScale, kPngScale);
        draw(cr.get(), mode, drawing);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return cairo_status_to_string(cairo_status(cr.get()));
    }
    if (format == PlotFormat::Png) {
        const cairo_status_t st =
            cairo_surface_write_to_png_stream(surface.get(), write_to_file, file);
        if (st != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(st);
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(cairo_surface_status(surface.get()));
    return {};
}

}  // namespace

void PlotExtent::add(const modes::ModeInfo& mode, const modes::Inclusion& inclusion) {
    if (models_used.size() != mode.models.size()) models_used.resize(mode.models.size(), false);
    for (const eos::Isochore& iso : inclusion.isochores) {
        const std::size_t m = modes::model_index(mode, iso.model);
        for (const eos::IsochorePoint& p : iso.points) {
            if (!usable(p.T) || !usable(p.P)) continue;
            tmin = std::min(tmin, p.T);
            tmax = std::max(tmax, p.T);
            pmin = std::min(pmin, *p.P);
            pmax = std::max(pmax, *p.P);
            if (m < models_used.size()) models_used[m] = true;
        }
    }
}

void PlotSample::add(std::string_view label, const modes::Inclusion& inclusion) {
    extent_.add(*mode_, inclusion);
    const std::size_t number = count_++;
    if (number % stride_ != 0) return;
    if (kept_.size() == kPlotInclusions) {
        // Every other one of those kept goes: the multiples of the doubled stride stay.
        stride_ *= 2;
        std::erase_if(kept_, [this](const Kept& k) { return k.number % stride_ != 0; });
        if (number % stride_ != 0) return;
    }
    Kept k{number, std::string(label), {}};
    k.inclusion.isochores = inclusion.isochores;
    kept_.push_back(std::move(k));
}

std::string draw_plot(std::FILE* file, PlotFormat format, const modes::ModeInfo& mode,
                      std::span<const PlotItem> items) {
    Drawing d{items, {}, items.size(), {}};
    d.extent.models_used.assign(mode.models.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        d.numbers.push_back(i);
        d.extent.add(mode, *items[i].inclusion);
    }
    return render(file, format, mode, d);
}

std::string draw_plot(std::FILE* file, PlotFormat format, const PlotSample& sample) {
    std::vector<PlotItem> items;
    Drawing d{{}, {}, sample.count(), sample.extent()};
    d.extent.models_used.resize(sample.mode().models.size(), false);
    for (const PlotSample::Kept& k : sample.kept()) {
        items.push_back({k.label, &k.inclusion});
        d.numbers.push_back(k.number);
    }
    d.items = items;
    return render(file, format, sample.mode(), d);
}

}  // namespace batch
