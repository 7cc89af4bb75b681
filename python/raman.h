#pragma once
// The Raman densimeters of the Python module: quardo.co2.density_from_raman over arrays and
// the densimeter handle that quardo.Densimeter (quardo/_raman.py) wraps, a preset or a
// calibration fitted to standards by the batch's own reader of standards.

#include <pybind11/pybind11.h>

#include <memory>

#include "eos/co2/densimeter.h"

namespace python {

/// The densimeter a handle holds.
struct DensimeterHandle {
    std::shared_ptr<const eos::co2::Densimeter> densimeter;
};

/// Adds the handle type, preset_densimeter, calibrate_densimeter and co2._density_from_raman
/// to the module m (after bind_fluid_properties, which makes m.co2).
void bind_raman(pybind11::module_& m);

}  // namespace python
