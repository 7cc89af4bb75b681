#pragma once
// The inclusion functions of the Python module: the modes, one inclusion's report, and
// quardo-cross on tables held in memory. The package's Python part (quardo/_tables.py) turns
// keyword arguments into their texts and command lines, and their results into DataFrames.

#include <pybind11/pybind11.h>

namespace python {

/// Adds modes, report and cross to the module m.
void bind_tables(pybind11::module_& m);

}  // namespace python
