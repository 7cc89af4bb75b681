#pragma once
// Text as the plots lay it out: the width of a string in the plots' font from the table of
// its advance widths (no font library), and labels made drawable and cut to a width.

#include <string>
#include <string_view>

namespace plot {

/// The family every renderer of a plot asks for; its advance widths are in font_metrics.h.
inline constexpr char kFontFamily[] = "DejaVu Sans";

/// Width in points of UTF-8 text at `size` points, the sum of its characters' advances as
/// a renderer lays them out without kerning; a character the table lacks counts one em.
double text_width(std::string_view text, double size);

/// The text as a renderer can draw it: well-formed UTF-8 (U+FFFD for malformed bytes), with
/// "?" for control characters other than the tab.
std::string drawable_text(std::string_view text);

/// Drawable text cut at a character boundary and ended with an ellipsis when it is wider than
/// `width` points at `size` points: the longest prefix that fits with the ellipsis.
std::string fit_text(std::string_view drawable, double size, double width);

}  // namespace plot
