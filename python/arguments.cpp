#include "python/arguments.h"

#include <optional>

namespace python {

namespace {

// Values quoted in messages are cut after this many characters.
constexpr Py_ssize_t kShownLength = 40;

// A numpy error on reading the argument, raised again with the argument named in front.
[[noreturn]] void refuse(const std::string& where, const py::error_already_set& e) {
    const std::string why = where + " is not an array of numbers: " + e.what();
    if (e.matches(PyExc_TypeError)) throw py::type_error(why);
    throw py::value_error(why);
}

// The strides of a in elements; no value when one of them is no whole element.
std::optional<Shape> element_strides(const py::array& a) {
    Shape strides;
    for (py::ssize_t k = 0; k < a.ndim(); ++k) {
        if (a.strides(k) % py::ssize_t(sizeof(double)) != 0) return std::nullopt;
        strides.push_back(a.strides(k) / py::ssize_t(sizeof(double)));
    }
    return strides;
}

}  // namespace

std::string shown(py::handle value) {
    py::str text = py::repr(value);
    if (py::len(text) > static_cast<std::size_t>(kShownLength))
        text = py::str(text[py::slice(0, kShownLength, 1)]) + py::str("...");
    // Lone surrogates, which a repr may hold, escaped rather than failing.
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

namespace {

// True when a Python list or tuple, or an array of objects, holds a boolean anywhere, which
// numpy would read as 0 or 1.
bool holds_boolean(const py::module_& numpy, py::handle value, const py::array& raw) {
    const bool sequence = py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value);
    if (!sequence && raw.dtype().kind() != 'O') return false;
    const py::object boolean = numpy.attr("bool_");
    const py::array objects = numpy.attr("asarray")(value, py::arg("dtype") = "object");
    for (py::handle x : objects.attr("flat"))
        if (PyBool_Check(x.ptr()) || py::isinstance(x, boolean)) return true;
    return false;
}

}  // namespace

Argument convert(const std::string& function, const char* name, py::handle value) {
    const std::string where = function + ": " + name;
    if (value.is_none()) throw py::type_error(where + " must be numbers, not None");
    const py::module_ numpy = py::module_::import("numpy");
    // Its values alone would be read, the masked ones among them.
    if (py::isinstance(value, numpy.attr("ma").attr("MaskedArray")))
        throw py::type_error(where +
                             " is a masked array, whose mask would be lost: give "
                             "numpy.ma.filled(" +
                             name + ", numpy.nan), the masked values as NaN");
    py::array raw;
    try {
        raw = numpy.attr("asarray")(value);
    } catch (const py::error_already_set& e) {
        refuse(where, e);
    }
    const char kind = raw.dtype().kind();
    if (kind == 'b' || holds_boolean(numpy, value, raw))
        throw py::type_error(where + " must be numbers, not booleans (True would be read as 1)");
    if (kind != 'i' && kind != 'u' && kind != 'f' && kind != 'O')
        throw py::type_error(where + " must be numbers, not an array of " +
                             std::string(py::str(raw.dtype())));
    py::array_t<double> array;
    try {
        array = py::array_t<double>(raw);
    } catch (const py::error_already_set& e) {
        refuse(where, e);
    }
    // An array not aligned to its elements, or with strides of no whole element, is copied
    // into a new array, which numpy aligns; any other is read where it lies.
    std::optional<Shape> strides = element_strides(array);
    if (!strides || !(array.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_)) {
        array = py::module_::import("numpy").attr("array")(array, py::arg("dtype") = "float64",
                                                           py::arg("order") = "C");
        strides = element_strides(array);
    }
    Shape shape(array.shape(), array.shape() + array.ndim());
    return {name, array, Operand{array.data(), std::move(shape), std::move(*strides)}};
}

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

// A numpy float for scalar arguments, as numpy's own functions return.
py::object result(const py::array_t<double>& array) {
    if (array.ndim() == 0) return array[py::tuple()];
    return array;
}

}  // namespace python
