// The compiled part of the Python package quardo: fluid properties over numpy arrays. Each
// function converts its arguments to arrays of doubles, broadcasts them as numpy does, and
// runs the loops of fluid_arrays.h with the interpreter's lock released, in chunks between
// which a keyboard interrupt is seen. Argument errors raise ValueError or TypeError naming
// the function and the argument; a value outside a model is NaN.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/water/iapws95.h"
#include "python/fluid_arrays.h"

namespace py = pybind11;

namespace {

using eos::helmholtz::Fluid;
using python::Operand;
using python::Shape;

// Values quoted in messages are cut after this many characters.
constexpr Py_ssize_t kShownLength = 40;

// Elements computed between two looks at the interpreter's signals: some milliseconds.
constexpr std::ptrdiff_t kChunk = 4096;

// repr(value), cut to kShownLength characters, as UTF-8 with anything unencodable escaped.
std::string shown(py::handle value) {
    py::str text = py::repr(value);
    if (py::len(text) > static_cast<std::size_t>(kShownLength))
        text = py::str(text[py::slice(0, kShownLength, 1)]) + py::str("...");
    const py::bytes utf8 = py::reinterpret_steal<py::bytes>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
    if (!utf8) throw py::error_already_set();
    return std::string(utf8);
}

std::string shape_text(const Shape& shape) {
    std::string text = "(";
    for (std::size_t k = 0; k < shape.size(); ++k) {
        if (k > 0) text += ", ";
        text += std::to_string(shape[k]);
    }
    return text + (shape.size() == 1 ? ",)" : ")");
}

// One argument as an array of doubles, kept alive while the loops read it.
struct Argument {
    const char* name;
    py::array_t<double> array;
    Operand operand;
};

// The argument `value` named `name` of `function` as an array of doubles. Numbers of any
// numeric dtype (and objects numpy reads as numbers) are converted; text, complex numbers,
// dates and None are refused with TypeError.
Argument convert(const std::string& function, const char* name, py::handle value) {
    const std::string where = function + ": " + name;
    if (value.is_none()) throw py::type_error(where + " must be numbers, not None");
    py::array raw;
    try {
        raw = py::module_::import("numpy").attr("asarray")(value);
    } catch (py::error_already_set& e) {
        const std::string why = where + " is not an array of numbers: " + e.what();
        if (e.matches(PyExc_TypeError)) throw py::type_error(why);
        throw py::value_error(why);
    }
    const char kind = raw.dtype().kind();
    if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f' && kind != 'O')
        throw py::type_error(where + " must be numbers, not an array of " +
                             std::string(py::str(raw.dtype())));
    py::array_t<double> array;
    try {
        array = py::array_t<double>(raw);
    } catch (py::error_already_set& e) {
        const std::string why = where + " is not an array of numbers: " + e.what();
        if (e.matches(PyExc_TypeError)) throw py::type_error(why);
        throw py::value_error(why);
    }
    // Element strides; an array that is not aligned to its elements, or whose strides are
    // not whole elements, is copied into a new array, which numpy aligns.
    const auto byte_strides = [](const py::array& a) {
        Shape strides;
        for (py::ssize_t k = 0; k < a.ndim(); ++k) {
            if (a.strides(k) % py::ssize_t(sizeof(double)) != 0) return std::optional<Shape>();
            strides.push_back(a.strides(k) / py::ssize_t(sizeof(double)));
        }
        return std::optional<Shape>(strides);
    };
    std::optional<Shape> strides = byte_strides(array);
    if (!strides || !(array.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_)) {
        array = py::module_::import("numpy").attr("array")(array, py::arg("dtype") = "float64",
                                                           py::arg("order") = "C");
        strides = byte_strides(array);
    }
    Shape shape(array.shape(), array.shape() + array.ndim());
    return {name, array, Operand{array.data(), std::move(shape), std::move(*strides)}};
}

// The shape all arguments broadcast to; ValueError naming the first that does not fit the
// ones before it.
Shape broadcast(const std::string& function, const std::vector<Argument>& args) {
    Shape shape = args.front().operand.shape;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::optional<Shape> joint = python::broadcast_shapes(shape, args[k].operand.shape);
        if (!joint) {
            std::string before = args[0].name;
            for (std::size_t j = 1; j < k; ++j)
                before += (j + 1 == k ? " and " : ", ") + std::string(args[j].name);
            const std::string with = k == 1 ? before + " of shape " + shape_text(shape)
                                            : "the shape " + shape_text(shape) + " of " + before;
            throw py::value_error(function + ": " + args[k].name + " of shape " +
                                  shape_text(args[k].operand.shape) + " does not broadcast with " +
                                  with);
        }
        shape = *joint;
    }
    return shape;
}

py::array_t<double> allocate(const Shape& shape) {
    return py::array_t<double>(std::vector<py::ssize_t>(shape.begin(), shape.end()));
}

// A result array, or its one element as a numpy scalar when every argument was a scalar,
// as numpy's own functions return.
py::object result(const py::array_t<double>& array) {
    if (array.ndim() == 0) return array[py::tuple()];
    return array;
}

// Runs compute(begin, end) over [0, n) in chunks without the interpreter's lock, and stops
// with the pending exception when a signal handler (Ctrl-C) raised one between chunks.
template <class Compute>
void in_chunks(std::ptrdiff_t n, Compute&& compute) {
    for (std::ptrdiff_t begin = 0; begin < n; begin += kChunk) {
        const std::ptrdiff_t end = std::min(n, begin + kChunk);
        {
            py::gil_scoped_release unlocked;
            compute(begin, end);
        }
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
}

python::Branch branch_of(const std::string& function, py::handle phase) {
    if (phase.is_none()) return python::Branch::stable;
    if (py::isinstance<py::str>(phase)) {
        if (phase.equal(py::str("liquid"))) return python::Branch::liquid;
        if (phase.equal(py::str("vapour"))) return python::Branch::vapour;
    }
    const std::string why =
        function + ": phase must be None, 'liquid' or 'vapour', not " + shown(phase);
    if (!py::isinstance<py::str>(phase)) throw py::type_error(why);
    throw py::value_error(why);
}

// The named tuple that saturation() returns.
py::object saturation_type() {
    static py::object* type = [] {
        py::object t = py::module_::import("collections")
                           .attr("namedtuple")("Saturation",
                                               py::make_tuple("p_bar", "rho_liquid", "rho_vapour"),
                                               py::arg("module") = "quardo");
        t.attr("__doc__") =
            "Liquid-vapour saturation: p_bar, the vapour pressure (bar); rho_liquid and "
            "rho_vapour, the densities (g/cm3) of the coexisting liquid and vapour.";
        return new py::object(std::move(t));  // lives as long as the interpreter
    }();
    return *type;
}

py::object saturation(const std::string& function, const Fluid& fluid, py::handle T_C) {
    const std::vector<Argument> args = {convert(function, "T_C", T_C)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> p = allocate(shape);
    py::array_t<double> rho_l = allocate(shape);
    py::array_t<double> rho_v = allocate(shape);
    double* p_out = p.mutable_data();
    double* l_out = rho_l.mutable_data();
    double* v_out = rho_v.mutable_data();
    in_chunks(p.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        python::saturation_over(fluid, args[0].operand, shape, begin, end, p_out, l_out, v_out);
    });
    return saturation_type()(result(p), result(rho_l), result(rho_v));
}

py::object density(const std::string& function, const Fluid& fluid, py::handle T_C,
                   py::handle P_bar, py::handle phase) {
    const python::Branch branch = branch_of(function, phase);
    const std::vector<Argument> args = {convert(function, "T_C", T_C),
                                        convert(function, "P_bar", P_bar)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        python::density_over(fluid, branch, args[0].operand, args[1].operand, shape, begin, end,
                             data);
    });
    return result(out);
}

py::object ice_salinity(py::handle Tm_C) {
    const std::string function = "quardo.h2o_nacl.salinity_ice";
    const std::vector<Argument> args = {convert(function, "Tm_C", Tm_C)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        python::ice_salinity_over(args[0].operand, shape, begin, end, data);
    });
    return result(out);
}

py::object brine_density(py::handle T_C, py::handle P_bar, py::handle W) {
    const std::string function = "quardo.h2o_nacl.density";
    const std::vector<Argument> args = {convert(function, "T_C", T_C),
                                        convert(function, "P_bar", P_bar),
                                        convert(function, "W", W)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        python::brine_density_over(args[0].operand, args[1].operand, args[2].operand, shape,
                                   begin, end, data);
    });
    return result(out);
}

constexpr const char* kArrays =
    "Arguments are numbers or array-likes of numbers (numpy arrays, lists, pandas Series)\n"
    "that broadcast together as in numpy; the results are numpy arrays of the broadcast\n"
    "shape, or numpy floats when every argument is a scalar. A state outside the model's\n"
    "range gives NaN, as does a NaN argument. Arguments that do not broadcast raise\n"
    "ValueError; text, complex numbers or None raise TypeError.\n";

const std::string kWaterSaturationDoc = std::string(R"(saturation(T_C)
--

Liquid-vapour saturation of water.

T_C: temperature, C.

Returns Saturation(p_bar, rho_liquid, rho_vapour): the vapour pressure (bar) and the
densities (g/cm3) of the coexisting liquid and vapour, from the Maxwell condition (equal
pressure and Gibbs energy) of IAPWS-95, Wagner & Pruss (2002), J. Phys. Chem. Ref. Data 31,
387-535. NaN outside 0.01 C (the triple point) to 373.946 C (the critical point, itself
excluded).

)") + kArrays;

const std::string kWaterDensityDoc = std::string(R"(density(T_C, P_bar, phase=None)
--

Density of water, g/cm3.

T_C: temperature, C. P_bar: pressure, bar. phase: None for the stable phase (the liquid at
and above the saturation pressure, the vapour below it); 'liquid' or 'vapour' for that
branch of the isotherm, stable or metastable (NaN where the branch has no root, as for
vapour above its spinodal pressure). Above the critical temperature (373.946 C) every
phase is the one fluid.

IAPWS-95, Wagner & Pruss (2002), J. Phys. Chem. Ref. Data 31, 387-535. NaN outside the
range of validity: 0.01 C to 999.85 C (1273 K), above 0 and up to 10000 bar, and in the
ices above the melting curves of Wagner, Riethmann, Feistel & Harvey (2011).

)") + kArrays;

const std::string kCO2SaturationDoc = std::string(R"(saturation(T_C)
--

Liquid-vapour saturation of carbon dioxide.

T_C: temperature, C.

Returns Saturation(p_bar, rho_liquid, rho_vapour): the vapour pressure (bar) and the
densities (g/cm3) of the coexisting liquid and vapour, from the Maxwell condition (equal
pressure and Gibbs energy) of Span & Wagner (1996), J. Phys. Chem. Ref. Data 25, 1509-1596.
NaN outside -56.558 C (the triple point) to 30.978 C (the critical point, itself excluded).

)") + kArrays;

const std::string kCO2DensityDoc = std::string(R"(density(T_C, P_bar, phase=None)
--

Density of carbon dioxide, g/cm3.

T_C: temperature, C. P_bar: pressure, bar. phase: None for the stable phase (the liquid at
and above the saturation pressure, the vapour below it); 'liquid' or 'vapour' for that
branch of the isotherm, stable or metastable (NaN where the branch has no root). Above the
critical temperature (30.978 C) every phase is the one fluid.

Span & Wagner (1996), J. Phys. Chem. Ref. Data 25, 1509-1596. NaN outside the range of
validity: -56.558 C (the triple point) to 826.85 C (1100 K), above 0 and up to 8000 bar, and
in the solid above the melting curve (Span & Wagner 1996, eq. 3.10).

)") + kArrays;

const std::string kIceSalinityDoc = std::string(R"(salinity_ice(Tm_C)
--

Salinity from the final melting of ice, mass % NaCl.

Tm_C: final melting temperature of ice, C.

Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684: W = 1.78 d - 0.0442 d^2 + 0.000557 d^3
with d = -Tm_C the freezing-point depression. NaN outside -21.2 C (the eutectic) to 0 C.

)") + kArrays;

const std::string kBrineDensityDoc = std::string(R"(density(T_C, P_bar, W)
--

Density of an H2O-NaCl liquid, g/cm3.

T_C: temperature, C. P_bar: pressure, bar. W: salinity, mass % NaCl.

Driesner (2007), Geochim. Cosmochim. Acta 71, 4902-4919, eqs. 7 and 17: the molar volume of
pure water (IAPWS-95) at the same pressure and a scaled temperature; where that temperature
lies above the boiling point of water at P (below the critical pressure of water), eq. 17
continues the liquid. The value is that of the liquid (above the critical curve, of the one
fluid) whether or not it is the stable phase at (T, P): the model does not tell where that
brine boils or precipitates halite, and at W = 0 it continues the liquid into the vapour
region of water. NaN
outside 0 to 1000 C, above 0 and up to 5000 bar, 0 to 100 mass %, where the water state
behind the value lies outside IAPWS-95's range, and at high temperatures and low pressures
on the liquid side (above about 595 C and below the vapour + liquid + halite pressure),
where the model's extrapolation (eq. 18) is not given.

)") + kArrays;

}  // namespace

PYBIND11_MODULE(_quardo, m) {
    // Each docstring starts with its own signature, which help() and inspect read.
    py::options options;
    options.disable_function_signatures();
    m.doc() = "Fluid properties of quardo over numpy arrays (the compiled part of quardo).";

    py::module_ water = m.def_submodule(
        "water", "Water: IAPWS-95 (Wagner & Pruss 2002). Temperatures in C, pressures in bar, "
                 "densities in g/cm3.");
    water.def(
        "saturation",
        [](py::handle T_C) {
            return saturation("quardo.water.saturation", eos::water::iapws95(), T_C);
        },
        py::arg("T_C"), kWaterSaturationDoc.c_str());
    water.def(
        "density",
        [](py::handle T_C, py::handle P_bar, py::handle phase) {
            return density("quardo.water.density", eos::water::iapws95(), T_C, P_bar, phase);
        },
        py::arg("T_C"), py::arg("P_bar"), py::arg("phase") = py::none(), kWaterDensityDoc.c_str());

    py::module_ co2 = m.def_submodule(
        "co2", "Carbon dioxide: Span & Wagner (1996). Temperatures in C, pressures in bar, "
               "densities in g/cm3.");
    co2.def(
        "saturation",
        [](py::handle T_C) {
            return saturation("quardo.co2.saturation", eos::co2::span_wagner(), T_C);
        },
        py::arg("T_C"), kCO2SaturationDoc.c_str());
    co2.def(
        "density",
        [](py::handle T_C, py::handle P_bar, py::handle phase) {
            return density("quardo.co2.density", eos::co2::span_wagner(), T_C, P_bar, phase);
        },
        py::arg("T_C"), py::arg("P_bar"), py::arg("phase") = py::none(), kCO2DensityDoc.c_str());

    py::module_ brine = m.def_submodule(
        "h2o_nacl", "Water-NaCl: Bodnar (1993) and Driesner (2007). Temperatures in C, pressures "
                    "in bar, salinity in mass % NaCl, densities in g/cm3.");
    brine.def("salinity_ice", &ice_salinity, py::arg("Tm_C"), kIceSalinityDoc.c_str());
    brine.def("density", &brine_density, py::arg("T_C"), py::arg("P_bar"), py::arg("W"),
              kBrineDensityDoc.c_str());

    m.attr("Saturation") = saturation_type();
    m.attr("__version__") = QUARDO_VERSION;
}
