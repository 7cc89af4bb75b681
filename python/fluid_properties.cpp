// The fluid-property functions of the Python module: quardo.water, quardo.co2 and
// quardo.h2o_nacl and quardo.h2o_co2, over the loops of fluid_arrays.h.

#include "python/fluid_properties.h"

#include <string>
#include <vector>

#include "eos/co2/span_wagner.h"
#include "eos/water/iapws95.h"
#include "python/arguments.h"
#include "python/fluid_arrays.h"

namespace python {

namespace {

using eos::helmholtz::Fluid;

// The branch that the phase argument names: ValueError for another word, TypeError for
// anything but a word or None.
Branch branch_of(const std::string& function, py::handle phase) {
    // None is tested first because it is the default and stands for the stable phase, not for a
    // missing argument.
    if (phase.is_none()) return Branch::stable;
    if (py::isinstance<py::str>(phase)) {
        // The comparison is exact, so 'Liquid' or 'vapor' falls through to the ValueError below.
        if (phase.equal(py::str("liquid"))) return Branch::liquid;
        if (phase.equal(py::str("vapour"))) return Branch::vapour;
    }
    // Built once for both error types; phase='gas' on water ends the message with: not 'gas'.
    const std::string why =
        function + ": phase must be None, 'liquid' or 'vapour', not " + shown(phase);
    if (!py::isinstance<py::str>(phase)) throw py::type_error(why);
    throw py::value_error(why);
}

// The named tuple that saturation() returns.
py::object saturation_type() {
    // Made on the first call and shared from then on, so the results of water and carbon dioxide
    // have the same class. The object is held through a pointer that is not deleted: a static
    // py::object would drop its reference at process exit, when the interpreter may already be
    // gone. Pickle looks a class up by module and name, which is why the module is set to quardo
    // and the name must be reachable there.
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

// Converts, broadcasts, allocates, computes in chunks and wraps, the same path the other array
// functions take, but with three outputs filled in one pass because a single equilibrium solve
// yields all three values.
py::object saturation_arrays(const std::string& function, const Fluid& fluid, py::handle T_C) {
    const std::vector<Argument> args = {convert(function, "T_C", T_C)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> p = allocate(shape);
    py::array_t<double> rho_l = allocate(shape);
    py::array_t<double> rho_v = allocate(shape);
    // The raw pointers are taken while the interpreter's lock is still held; the chunks below run
    // without it and must not touch a Python object.
    double* p_out = p.mutable_data();
    double* l_out = rho_l.mutable_data();
    double* v_out = rho_v.mutable_data();
    // begin and end are flat indices into the whole result, and the output pointers stay at its
    // start. With 10000 elements the calls cover 0 to 4096, 4096 to 8192 and 8192 to 10000. An
    // empty array makes no call and is returned empty.
    in_chunks(p.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        saturation_over(fluid, args[0].operand, shape, begin, end, p_out, l_out, v_out);
    });
    // The order must match the field names given in saturation_type(), since the tuple is filled
    // by position.
    return saturation_type()(result(p), result(rho_l), result(rho_v));
}

py::object density_arrays(const std::string& function, const Fluid& fluid, py::handle T_C,
                          py::handle P_bar, py::handle phase) {
    // The phase is one word for the whole call and is not broadcast. It is checked before the
    // arrays are converted, so a wrong phase is reported ahead of a wrong T_C or P_bar.
    const Branch branch = branch_of(function, phase);
    // Elements of a braced list are evaluated left to right, so when both arguments are bad the
    // error names T_C. The vector also keeps the converted arrays alive while the loops read
    // through their operands.
    const std::vector<Argument> args = {convert(function, "T_C", T_C),
                                        convert(function, "P_bar", P_bar)};
    // With T_C of shape (3, 1) and P_bar of shape (4,) this is (3, 4), and the loop fills 12
    // densities.
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        density_over(fluid, branch, args[0].operand, args[1].operand, shape, begin, end, data);
    });
    // Two scalar arguments broadcast to the empty shape, which holds one element; result() hands
    // it back as a numpy float.
    return result(out);
}

py::object ice_salinity_arrays(py::handle Tm_C) {
    // The full name appears in error messages and repeats the one bound below; a renamed function
    // needs both changed.
    const std::string function = "quardo.h2o_nacl.salinity_ice";
    const std::vector<Argument> args = {convert(function, "Tm_C", Tm_C)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        ice_salinity_over(args[0].operand, shape, begin, end, data);
    });
    return result(out);
}

// The loop of a function of three arguments over broadcast arrays.
using ThreeOver = void (*)(const Operand&, const Operand&, const Operand&, const Shape&,
                           std::ptrdiff_t, std::ptrdiff_t, double*);

// A function of three arguments named `names`, each a number or an array, into a new array.
py::object three_arrays(const std::string& function, const char* const (&names)[3], py::handle a,
                        py::handle b, py::handle c, ThreeOver over) {
    // names[k] must belong to the k-th argument, because it is what an error message reports.
    const std::vector<Argument> args = {convert(function, names[0], a),
                                        convert(function, names[1], b),
                                        convert(function, names[2], c)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        // The function pointer is called once per chunk, not per element. Its three operands have
        // the same type, so the compiler cannot notice a swapped pair: a, b and c must come in the
        // order the loop expects.
        over(args[0].operand, args[1].operand, args[2].operand, shape, begin, end, data);
    });
    return result(out);
}

// The order T, P, W is that of brine_density_over.
py::object brine_density_arrays(py::handle T_C, py::handle P_bar, py::handle W) {
    return three_arrays("quardo.h2o_nacl.density", {"T_C", "P_bar", "W"}, T_C, P_bar, W,
                        brine_density_over);
}

// The second argument is the molar volume here, and the pressure in the function after it; both
// loops have the same signature, so exchanging them would still compile.
py::object h2o_co2_pressure_arrays(py::handle T_C, py::handle V_cm3mol, py::handle XCO2) {
    return three_arrays("quardo.h2o_co2.pressure", {"T_C", "V_cm3mol", "XCO2"}, T_C, V_cm3mol, XCO2,
                        h2o_co2_pressure_over);
}

// Takes its arguments in the order T, P, XCO2 of h2o_co2_volume_over.
py::object h2o_co2_volume_arrays(py::handle T_C, py::handle P_bar, py::handle XCO2) {
    return three_arrays("quardo.h2o_co2.volume", {"T_C", "P_bar", "XCO2"}, T_C, P_bar, XCO2,
                        h2o_co2_volume_over);
}

// Common ending of the docstrings below. It describes what convert(), broadcast() and result() do,
// so a change to the types they accept or return belongs here too. Being a plain pointer, it can
// be appended only to a std::string, which is why each text is wrapped in one first.
constexpr const char* kArrays =
    "Arguments are numbers or array-likes of numbers (numpy arrays, lists, pandas Series)\n"
    "that broadcast together as in numpy; the results are numpy arrays of the broadcast\n"
    "shape, or numpy floats when every argument is a scalar. A state outside the model's\n"
    "range gives NaN, as does a NaN argument. Arguments that do not broadcast raise\n"
    "ValueError; text, complex numbers, booleans, None, or a masked array (give\n"
    "numpy.ma.filled(x, numpy.nan)) raise TypeError.\n";

// The first line, the two dashes and the blank line have the form CPython reads as a text
// signature when they open a docstring. The name and parameters there should therefore stay equal
// to those bound in bind_helmholtz_fluid().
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

// The limits are typed by hand, not read from the fluid's data, so they must follow any change
// there: 1273 K less 273.15 is 999.85 C, and 10000 bar is 1000 MPa in the engine's units.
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

// Same layout as the water text, with the limits of carbon dioxide; both functions are bound by
// the same code and return the same tuple type.
const std::string kCO2SaturationDoc = std::string(R"(saturation(T_C)
--

Liquid-vapour saturation of carbon dioxide.

T_C: temperature, C.

Returns Saturation(p_bar, rho_liquid, rho_vapour): the vapour pressure (bar) and the
densities (g/cm3) of the coexisting liquid and vapour, from the Maxwell condition (equal
pressure and Gibbs energy) of Span & Wagner (1996), J. Phys. Chem. Ref. Data 25, 1509-1596.
NaN outside -56.558 C (the triple point) to 30.978 C (the critical point, itself excluded).

)") + kArrays;

// The upper limit is again converted by hand: 1100 K less 273.15 is 826.85 C.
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

// A worked value of the formula: Tm_C = -10 gives d = 10 and W = 17.8 - 4.42 + 0.557 = 13.937 mass
// %.
const std::string kIceSalinityDoc = std::string(R"(salinity_ice(Tm_C)
--

Salinity from the final melting of ice, mass % NaCl.

Tm_C: final melting temperature of ice, C.

Bodnar (1993), Geochim. Cosmochim. Acta 57, 683-684: W = 1.78 d - 0.0442 d^2 + 0.000557 d^3
with d = -Tm_C the freezing-point depression. NaN outside -21.2 C (the eutectic) to 0 C.

)") + kArrays;

// The causes of NaN listed at the end correspond to the three exits of brine_density(): the limits
// of W, the halite liquidus, and a molar volume that is absent or flagged out of range.
const std::string kBrineDensityDoc = std::string(R"(density(T_C, P_bar, W)
--

Density of an H2O-NaCl fluid, g/cm3.

T_C: temperature, C. P_bar: pressure, bar. W: salinity, mass % NaCl.

Driesner (2007), Geochim. Cosmochim. Acta 71, 4902-4919, eqs. 7 and 17: the molar volume of
pure water (IAPWS-95) at the same pressure and a scaled temperature T*. Where T* lies above
the boiling point of water at P (below the critical pressure of water), a brine with no more
NaCl than the vapour that coexists there with liquid or halite (Driesner & Heinrich 2007,
Geochim. Cosmochim. Acta 71, 4880-4901) is a vapour, with the density of water vapour at T*;
any other brine is the liquid (above the critical curve, the one fluid), which eq. 17
continues there, whether or not it is the stable phase at (T, P): the model does not tell
where that liquid boils. At W = 0 the value is pure water in its stable phase. NaN outside
0 to 1000 C, above 0 and up to 5000 bar, 0 to 100 mass %, beyond halite saturation (more
NaCl than the halite liquidus of Driesner & Heinrich 2007 at T and P: 26.5 mass % at 25 C),
where the water state behind the value lies outside IAPWS-95's range, and at high
temperatures and low pressures on the liquid side (above about 595 C and below the vapour +
liquid + halite pressure), where the model's extrapolation (eq. 18) is not given.

)") + kArrays;

// What the two H2O-CO2 functions share in their texts.
constexpr const char* kH2oCo2 = R"(
Duan & Zhang (2006), Geochim. Cosmochim. Acta 70, 2311-2324, fitted to 10 GPa and 2573.15 K,
in the virial form of Duan, Møller & Weare (1992), with its parameters for 0 to 2000 bar and
for 2000 bar to 10 GPa and the 2006 binary parameters at every temperature. A state takes the
low-pressure set's pressure where that is at most 2000 bar and falls with volume, else the
high-pressure set's: an isochore steps by a few per cent where it crosses 2000 bar. The
mixture is taken as valid from 400 C up (below it the binary parameters give dense
water-rich mixtures pressures of many kilobars). NaN outside 400 to 2300 C, XCO2 outside 0
to 1, and pressures not above 0 or beyond 10 GPa (100000 bar).

)";

// The pieces join with blank lines between them because kH2oCo2 begins with a line break and ends
// with an empty line; trimming either would run paragraphs together.
const std::string kH2oCo2PressureDoc = std::string(R"(pressure(T_C, V_cm3mol, XCO2)
--

Pressure of an H2O-CO2 fluid, bar.

T_C: temperature, C. V_cm3mol: molar volume, cm3/mol. XCO2: mole fraction of CO2, 0 (water)
to 1 (carbon dioxide). Explicit in the volume: no root is sought.
)") + kH2oCo2 + kArrays;

// NaN also results where the solve finds no volume or does not converge, since h2o_co2_volume()
// returns nothing in both cases.
const std::string kH2oCo2VolumeDoc = std::string(R"(volume(T_C, P_bar, XCO2)
--

Molar volume of an H2O-CO2 fluid, cm3/mol.

T_C: temperature, C. P_bar: pressure, bar. XCO2: mole fraction of CO2, 0 to 1. Of the
volumes where the parameter set of P_bar (0 to 2000 bar, or above) has that pressure and the
pressure falls with volume, the one of lowest Gibbs energy: the stable phase. Where the two
sets' pressures differ at 2000 bar, pressure() at that volume can give the other set's, in
a band of a few per cent above 2000 bar.
)") + kH2oCo2 + kArrays;

// The submodule `name` of m with saturation() and density() of a Helmholtz-energy fluid.
void bind_helmholtz_fluid(py::module_& m, const char* name, const char* doc,
                          const Fluid& (*fluid)(), const std::string& saturation_doc,
                          const std::string& density_doc) {
    // The submodule's name also forms the prefix of the error messages, so for "water" the errors
    // begin with quardo.water.saturation or quardo.water.density.
    py::module_ sub = m.def_submodule(name, doc);
    const std::string prefix = std::string("quardo.") + name;
    // The lambda owns its copy of the function name, which must outlive this call. It holds the
    // pointer that yields the fluid and calls it at each use, so binding does not ask for the
    // fluid's data.
    sub.def(
        "saturation",
        [fluid, function = prefix + ".saturation"](py::handle T_C) {
            return saturation_arrays(function, fluid(), T_C);
        },
        py::arg("T_C"), saturation_doc.c_str());
    // The parameters are bare handles so that convert() and branch_of() see the caller's own
    // objects. Typed parameters would let pybind11 convert or refuse them first, with its own
    // messages, and a boolean could arrive already turned into a number.
    sub.def(
        "density",
        [fluid, function = prefix + ".density"](py::handle T_C, py::handle P_bar,
                                                py::handle phase) {
            return density_arrays(function, fluid(), T_C, P_bar, phase);
        },
        py::arg("T_C"), py::arg("P_bar"), py::arg("phase") = py::none(), density_doc.c_str());
}

}  // namespace

// Adds the four submodules and the Saturation type to m. The texts "quardo." in the error names
// are fixed and not derived from m.
void bind_fluid_properties(py::module_& m) {
    bind_helmholtz_fluid(m, "water",
                         "Water: IAPWS-95 (Wagner & Pruss 2002). Temperatures in C, pressures "
                         "in bar, densities in g/cm3.",
                         eos::water::iapws95, kWaterSaturationDoc, kWaterDensityDoc);
    bind_helmholtz_fluid(m, "co2",
                         "Carbon dioxide: Span & Wagner (1996). Temperatures in C, pressures in "
                         "bar, densities in g/cm3.",
                         eos::co2::span_wagner, kCO2SaturationDoc, kCO2DensityDoc);

    // Bound directly rather than through bind_helmholtz_fluid(): this mixture has no Fluid, no
    // phase argument and no saturation().
    py::module_ brine = m.def_submodule(
        "h2o_nacl",
        "Water-NaCl: Bodnar (1993) and Driesner (2007). Temperatures in C, pressures "
        "in bar, salinity in mass % NaCl, densities in g/cm3.");
    // The keyword names given to py::arg repeat those passed to convert() and those in the
    // docstring; nothing checks that the three agree.
    brine.def("salinity_ice", &ice_salinity_arrays, py::arg("Tm_C"), kIceSalinityDoc.c_str());
    brine.def("density", &brine_density_arrays, py::arg("T_C"), py::arg("P_bar"), py::arg("W"),
              kBrineDensityDoc.c_str());

    py::module_ mixture = m.def_submodule(
        "h2o_co2",
        "Water-carbon dioxide: Duan & Zhang (2006). Temperatures in C, pressures in bar, molar "
        "volumes in cm3/mol, XCO2 the mole fraction of CO2.");
    // V_cm3mol is a keyword here and P_bar in volume(), so a call by keyword cannot confuse the
    // two quantities.
    mixture.def("pressure", &h2o_co2_pressure_arrays, py::arg("T_C"), py::arg("V_cm3mol"),
                py::arg("XCO2"), kH2oCo2PressureDoc.c_str());
    mixture.def("volume", &h2o_co2_volume_arrays, py::arg("T_C"), py::arg("P_bar"), py::arg("XCO2"),
                kH2oCo2VolumeDoc.c_str());

    // Publishes the very type that saturation() returns, so isinstance checks work on its results.
    // It also creates the type while the module is being set up, so later calls find it ready.
    m.attr("Saturation") = saturation_type();
}

}  // namespace python
