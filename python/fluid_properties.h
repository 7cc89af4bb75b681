#pragma once
// The fluid-property functions of the Python module.

#include <pybind11/pybind11.h>

namespace python {

/// Adds the submodules water, co2 and h2o_nacl and the type Saturation to the module m.
void bind_fluid_properties(pybind11::module_& m);

}  // namespace python
