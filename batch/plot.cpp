/*
 * Turns a plot scene into the bytes of an SVG, PNG or PDF file. write_plot settles the format from
 * the file name, opens an Output, hands its stream to draw_plot, then flushes and commits.
 * draw_plot writes an SVG as text and passes the other formats to draw_with_cairo, which sends
 * each scene item to the draw overload of its type. Items are painted in scene order on one shared
 * cairo context, so later ones cover earlier ones and pen settings carry over until set again.
 * Failures come back as strings, the empty string meaning success.
 */
#include "batch/plot.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <type_traits>

#include "batch/files.h"
#include "driver/fields.h"
#include "plot/svg.h"
#include "plot/text.h"

namespace batch {
namespace {

// These deleters let unique_ptr release cairo's reference-counted objects on each return path. A
// context holds its own reference to its surface, so destroying one before the other is no error.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct OptionsDeleter {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

// The font as the scene measures it: unhinted advances, so that glyphs land where the
// scene's table of advance widths puts them at any resolution.
void select_font(cairo_t* cr, double size) {
    cairo_select_font_face(cr, plot::kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    const std::unique_ptr<cairo_font_options_t, OptionsDeleter> options(
        cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    // cairo copies the options into the context, so they may be freed when this function returns.
    cairo_set_font_options(cr, options.get());
}

void set_colour(cairo_t* cr, const plot::Rgb& c, double opacity = 1.0) {
    if (opacity < 1.0)
        cairo_set_source_rgba(cr, c.r, c.g, c.b, opacity);
    else
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The pieces are gathered into one current path before painting, so a single fill and a single
// stroke cover them together and a translucent colour does not build up where pieces overlap.
void draw(cairo_t* cr, const plot::Path& p) {
    cairo_new_path(cr);
    for (const std::vector<plot::Point>& piece : p.pieces) {
        // An empty piece has no first point to move to.
        if (piece.empty()) continue;
        cairo_move_to(cr, piece[0].x, piece[0].y);
        for (std::size_t i = 1; i < piece.size(); ++i) cairo_line_to(cr, piece[i].x, piece[i].y);
        if (p.closed) cairo_close_path(cr);
    }
    if (p.fill) {
        set_colour(cr, *p.fill, p.fill_opacity);
        // A plain cairo_fill would clear the path and leave nothing for the stroke below. The
        // stroke comes second, so the inner half of the line covers the edge of the fill.
        if (p.stroke)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (p.stroke) {
        set_colour(cr, *p.stroke, p.stroke_opacity);
        cairo_set_line_width(cr, p.width);
        // An empty dash list passes a count of 0, which turns dashing off, so a solid path is not
        // drawn with the dashes of the path before it.
        cairo_set_dash(cr, p.dash.data(), int(p.dash.size()), 0.0);
        cairo_set_line_cap(cr, p.round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, p.round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
}

// A circle as four quarter arcs, each one cubic Bezier segment, starting at angle zero.
void circle(cairo_t* cr, plot::Point c, double r) {
    // Distance of the control points from the ends of each quarter arc, about 0.5523 r, which puts
    // the middle of the arc exactly on the circle. A radius of 10 gives 5.523.
    const double k = 4.0 / 3.0 * (std::numbers::sqrt2 - 1.0) * r;
    cairo_move_to(cr, c.x + r, c.y);
    cairo_curve_to(cr, c.x + r, c.y + k, c.x + k, c.y + r, c.x, c.y + r);
    cairo_curve_to(cr, c.x - k, c.y + r, c.x - r, c.y + k, c.x - r, c.y);
    cairo_curve_to(cr, c.x - r, c.y - k, c.x - k, c.y - r, c.x, c.y - r);
    cairo_curve_to(cr, c.x + k, c.y - r, c.x + r, c.y - k, c.x + r, c.y);
    cairo_close_path(cr);
}

// For a shape other than a circle the radius is half the side of a square: at (5, 5) with radius 2
// it starts at (3, 3) and is 4 wide.
void draw(cairo_t* cr, const plot::Marker& m) {
    cairo_new_path(cr);
    if (m.shape == plot::Shape::circle)
        circle(cr, m.at, m.radius);
    else
        cairo_rectangle(cr, m.at.x - m.radius, m.at.y - m.radius, 2.0 * m.radius, 2.0 * m.radius);
    set_colour(cr, m.fill);
    if (m.outline_width > 0.0) {
        cairo_fill_preserve(cr);
        set_colour(cr, m.outline);
        cairo_set_line_width(cr, m.outline_width);
        // The context still holds the dashes of the last stroked path, which would break up the
        // outline.
        cairo_set_dash(cr, nullptr, 0, 0.0);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The text starts at t.left on its baseline. Since y grows downwards, the turn by minus a quarter
// circle makes a vertical text read from bottom to top.
void draw(cairo_t* cr, const plot::Text& t) {
    select_font(cr, t.size);
    set_colour(cr, t.colour);
    // Save and restore confine the shift and the turn to this text; without them the next item
    // would be placed in turned coordinates. The shift comes before the turn, so the text turns
    // about its own starting point.
    cairo_save(cr);
    cairo_translate(cr, t.left.x, t.left.y);
    if (t.vertical) cairo_rotate(cr, -std::numbers::pi / 2.0);
    cairo_move_to(cr, 0.0, 0.0);
    cairo_show_text(cr, t.text.c_str());
    cairo_restore(cr);
}

// Output callback for cairo, with the open FILE as its closure. A short write becomes an error
// status, through which draw_with_cairo learns of it.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// Nothing is painted, so one pixel is surface enough. The result is the advance, not the inked
// width, so spaces at the ends count too. The text is copied into a string because cairo needs a
// terminating zero, which a string_view need not have.
double cairo_text_width(std::string_view text, double size) {
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    const std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    select_font(cr.get(), size);
    cairo_text_extents_t e;
    cairo_text_extents(cr.get(), std::string(text).c_str(), &e);
    return e.x_advance;
}

double legend_text_width(std::string_view text) {
    return cairo_text_width(text, plot::kLegendFontSize);
}

std::optional<PlotFormat> plot_format(std::string_view name) {
    // The last dot counts: "a.b.svg" is an SVG and "a.svg.gz" has no format.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view ext = name.substr(dot + 1);
    if (driver::same_word(ext, "svg")) return PlotFormat::Svg;
    if (driver::same_word(ext, "png")) return PlotFormat::Png;
    if (driver::same_word(ext, "pdf")) return PlotFormat::Pdf;
    return std::nullopt;
}

std::string draw_plot(std::FILE* file, PlotFormat format, const plot::Scene& scene) {
    if (format != PlotFormat::Svg) return draw_with_cairo(file, format, scene);
    const std::string svg = plot::svg_document(scene);
    // Cleared so that an old error is not reported as this one; if the failed write sets none, EIO
    // stands in.
    errno = 0;
    if (std::fwrite(svg.data(), 1, svg.size(), file) != svg.size())
        return std::strerror(errno != 0 ? errno : EIO);
    return {};
}

std::string write_plot(const std::string& file_name, const plot::Scene& scene) {
    const std::optional<PlotFormat> format = plot_format(file_name);
    // Checked before the output is opened, so a wrong extension touches no file.
    if (!format) return "the plot file name must end in .svg, .png or .pdf";
    Output out;
    if (std::string why = out.open(file_name); !why.empty()) return why;
    if (std::string why = draw_plot(out.stream(), *format, scene); !why.empty()) return why;
    // The stream buffers, so a full disk may show only here. Each failure returns before commit.
    if (std::string why = out.flush(); !why.empty()) return why;
    return out.commit();
}

std::string draw_with_cairo(std::FILE* file, PlotFormat format, const plot::Scene& scene) {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    switch (format) {
        case PlotFormat::Svg:
            surface.reset(cairo_svg_surface_create_for_stream(write_to_file, file, scene.width,
                                                              scene.height));
            break;
        case PlotFormat::Pdf:
            surface.reset(cairo_pdf_surface_create_for_stream(write_to_file, file, scene.width,
                                                              scene.height));
            break;
        case PlotFormat::Png:
            // An image is sized in pixels, the other surfaces in points: 72 points become 300
            // pixels. A new image of this format is black, so a light background has to come from
            // the scene.
            surface.reset(cairo_image_surface_create(
                CAIRO_FORMAT_RGB24, int(std::lround(scene.width * kPngPixelsPerPoint)),
                int(std::lround(scene.height * kPngPixelsPerPoint))));
            break;
    }
    // cairo reports a failed creation through the status of the surface it returns, not by a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(cairo_surface_status(surface.get()));
    {
        // The block ends the context before the surface is finished. An error sticks to the
        // context, so one check after the loop covers the whole drawing.
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        // Lets the scene's coordinates in points serve for the pixels too.
        if (format == PlotFormat::Png)
            cairo_scale(cr.get(), kPngPixelsPerPoint, kPngPixelsPerPoint);
        for (const plot::Item& item : scene.items)
            std::visit([&](const auto& x) { draw(cr.get(), x); }, item);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return cairo_status_to_string(cairo_status(cr.get()));
    }
    if (format == PlotFormat::Png) {
        const cairo_status_t st =
            cairo_surface_write_to_png_stream(surface.get(), write_to_file, file);
        if (st != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(st);
    }
    // Finishing writes what cairo still holds back, such as the end of a PDF, so the file must
    // still be open and the status is read afterwards. Left to the deleter, a write error here
    // would go unseen.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(cairo_surface_status(surface.get()));
    return {};
}

}  // namespace batch
