// The compiled part of the Python package quardo. Each function converts its arguments to
// arrays of doubles, broadcasts them as numpy does, and runs its C++ loop without the
// interpreter's lock, in chunks between which a keyboard interrupt is seen. Argument errors
// raise ValueError or TypeError naming the function and the argument; a value outside a
// model is NaN.

#include <pybind11/pybind11.h>

#include "python/fluid_properties.h"
#include "python/raman.h"
#include "python/tables.h"

namespace py = pybind11;

PYBIND11_MODULE(_quardo, m) {
    // Each docstring starts with its own signature, which help() and inspect read.
    py::options options;
    options.disable_function_signatures();
    m.doc() =
        "The compiled part of quardo: fluid properties over numpy arrays, the modes'\n"
        "reports and the batch programs on tables held in memory.";
    m.attr("__version__") = QUARDO_VERSION;
    python::bind_fluid_properties(m);
    python::bind_raman(m);
    python::bind_tables(m);
}
