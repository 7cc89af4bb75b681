#pragma once
// A plot scene as an SVG document, with no drawing library: the same geometry a cairo
// rendering of the scene has, with texts left to the viewer's copy of the font. Each element
// carries the role it plays as its class, for a page's style sheet.

#include <string>

#include "plot/scene.h"

namespace plot {

/// The scene as a standalone SVG document, its size in millimetres.
std::string svg_document(const Scene& scene);

}  // namespace plot
