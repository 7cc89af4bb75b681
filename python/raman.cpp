/*
 * Makes CO2 densimeters available to Python as read-only handles and evaluates them over arrays. A
 * handle comes either from a published name or from a fit to CSV standards; both routes end in a
 * shared pointer to a const densimeter, so copies of a handle share one object that is not changed
 * afterwards. The array function reads that object once per element, and the properties read its
 * fields. The long-running work is done without the interpreter's lock, on C++ data alone.
 */
#include "python/raman.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_input.h"
#include "batch/densimeter.h"
#include "driver/fields.h"
#include "python/arguments.h"

namespace python {

namespace {

namespace py = pybind11;

DensimeterHandle preset(const std::string& name) {
    std::optional<eos::co2::Densimeter> d = eos::co2::preset_densimeter(name);
    if (!d)
        throw py::value_error("no densimeter " + driver::quoted_value(name) +
                              "; the published ones are " + eos::co2::preset_names());
    // The handle is never empty: an unknown name has thrown above. The getters and density_arrays
    // dereference the pointer without a check and rely on this.
    return {std::make_shared<const eos::co2::Densimeter>(std::move(*d))};
}

// The calibration of `degree` fitted to the standards of a CSV text, named `name`; ValueError
// with the reasons the batch gives for standards it cannot use.
DensimeterHandle calibrate(const std::string& text, const std::string& name, int degree) {
    // Checked before the text is read, so a bad degree is reported ahead of faults in the
    // standards. The message spells the range out and has to change together with the two
    // constants.
    if (degree < batch::kMinDensimeterDegree || degree > batch::kMaxDensimeterDegree)
        throw py::value_error("degree must be 1, 2 or 3, not " + std::to_string(degree));
    batch::CsvReader reader(text);
    batch::ChosenDensimeter chosen;
    {
        // The text and name are C++ strings by now, so the fit touches no Python object. The block
        // ends before any throw below, because building a Python exception needs the lock back.
        py::gil_scoped_release unlocked;
        chosen = batch::calibration_from_standards(reader, name, degree);
    }
    if (!chosen.densimeter) {
        // The standards that cannot be used, each on its line, then the fault.
        std::string why;
        // The newline goes before every reason but the first: reasons a and b give "a\nb", with
        // none trailing.
        for (const batch::Message& m : chosen.problems)
            why += (why.empty() ? "" : "\n") + batch::message_words(m, batch::Words::python);
        throw py::value_error(why);
    }
    return {chosen.densimeter};
}

py::object density_arrays(py::handle delta, const DensimeterHandle& handle) {
    // The caller's handle keeps the densimeter alive for the whole call, so a plain pointer is
    // enough inside the loop.
    const eos::co2::Densimeter* d = handle.densimeter.get();
    const std::string function = "quardo.co2.density_from_raman";
    const std::vector<Argument> args = {convert(function, "delta", delta)};
    const Shape shape = broadcast(function, args);
    py::array_t<double> out = allocate(shape);
    double* data = out.mutable_data();
    in_chunks(out.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        // Each chunk starts its own cursor at its first flat index, so i and the cursor stay in
        // step: a chunk from 4 to 6 reads and writes elements 4 and 5.
        BroadcastCursor at(shape, std::span(&args[0].operand, 1), begin);
        for (std::ptrdiff_t i = begin; i < end; ++i, at.advance()) {
            const double x = at[0];
            // A splitting out of range costs only its own element; the rest of the array is still
            // computed.
            data[i] = eos::co2::in_range(*d, x) ? eos::co2::density(*d, x)
                                                : std::numeric_limits<double>::quiet_NaN();
        }
    });
    return result(out);
}

}  // namespace

void bind_raman(py::module_& m) {
    using eos::co2::Densimeter;
    // Each property of the densimeter a handle holds.
    const auto of = [](auto get) {
        // The getter is captured by copy because the property outlives bind_raman. Values are
        // returned by copy too, so Python cannot alter the shared densimeter through them.
        return [get](const DensimeterHandle& h) { return get(*h.densimeter); };
    };
    py::class_<DensimeterHandle>(m, "DensimeterHandle",
                                 "A CO2 densimeter held by quardo.Densimeter.")
        .def_property_readonly("name", of([](const Densimeter& d) { return d.name; }))
        .def_property_readonly("delta_min", of([](const Densimeter& d) { return d.delta_min; }))
        .def_property_readonly("delta_max", of([](const Densimeter& d) { return d.delta_max; }))
        .def_property_readonly("published",
                               of([](const Densimeter& d) { return d.published != nullptr; }))
        .def_property_readonly("source", of([](const Densimeter& d) {
                                   return d.published ? std::string(d.published->citation) + ", " +
                                                            std::string(d.published->calibration)
                                                      : std::string();
                               }))
        .def_property_readonly("degree", of([](const Densimeter& d) -> std::optional<int> {
                                   // The stated return type lets both returns agree, and
                                   // pybind11/stl.h turns nullopt into None.
                                   if (!d.fit) return std::nullopt;
                                   return d.fit->degree;
                               }))
        .def_property_readonly("centre", of([](const Densimeter& d) -> std::optional<double> {
                                   if (!d.fit) return std::nullopt;
                                   return d.fit->x0;
                               }))
        .def_property_readonly("coefficients", of([](const Densimeter& d) {
                                   // Without a fit the lists are empty, whereas the single numbers
                                   // of a fit are None.
                                   return d.fit ? d.fit->c : std::vector<double>{};
                               }))
        .def_property_readonly("covariance", of([](const Densimeter& d) {
                                   return d.fit ? d.fit->covariance : std::vector<double>{};
                               }))
        .def_property_readonly("residual_sd", of([](const Densimeter& d) -> std::optional<double> {
                                   if (!d.fit) return std::nullopt;
                                   return d.fit->residual_sd;
                               }))
        .def_property_readonly("standards",
                               of([](const Densimeter& d) -> std::optional<std::size_t> {
                                   if (!d.fit) return std::nullopt;
                                   return d.fit->points;
                               }));
    m.def("preset_densimeter", &preset, py::arg("name"),
          "preset_densimeter(name) -> DensimeterHandle\n\n"
          "A published densimeter by its name (any case); ValueError naming the presets.");
    m.def("calibrate_densimeter", &calibrate, py::arg("text"), py::arg("name"), py::arg("degree"),
          "calibrate_densimeter(text, name, degree) -> DensimeterHandle\n\n"
          "The least-squares polynomial fitted to the standards of a CSV text (delta,rho or\n"
          "delta,T_C,P_bar); ValueError with every standard that cannot be used.");
    // Looking up co2 raises AttributeError if the submodule is not there yet, which would make the
    // import fail.
    py::module_ co2 = m.attr("co2");
    co2.def("_density_from_raman", &density_arrays, py::arg("delta"), py::arg("densimeter"),
            "_density_from_raman(delta, handle): the densities (g/cm3) of the splittings\n"
            "delta (cm-1); NaN outside the densimeter's range.");
}

}  // namespace python
