#pragma once
// What every function of the Python module does with its arguments and results: numbers
// or array-likes converted to arrays of doubles, broadcast as numpy does, result arrays of
// that shape (numpy floats for scalar arguments), and the C++ work run in chunks without
// the interpreter's lock. Errors name the function and the argument.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "python/fluid_arrays.h"

namespace python {

namespace py = pybind11;

/// repr(value) as UTF-8, cut after 40 characters, for messages.
std::string shown(py::handle value);

/// A shape as Python writes it: "(3,)", "(2, 3)", "()".
std::string shape_text(const Shape& shape);

/// One argument as an array of doubles, kept alive while the loops read it.
struct Argument {
    const char* name;
    py::array_t<double> array;
    Operand operand;
};

/// The argument `value` named `name` of `function` as an array of doubles: any numeric
/// dtype but bool, and objects numpy reads as numbers; TypeError for text, complex numbers,
/// dates, booleans, masked arrays (whose mask would be lost) and None, the numpy error's
/// type for objects it cannot read.
Argument convert(const std::string& function, const char* name, py::handle value);

/// The shape all arguments broadcast to; ValueError naming the first that does not fit
/// the ones before it.
Shape broadcast(const std::string& function, const std::vector<Argument>& args);

/// A new array of doubles of that shape.
py::array_t<double> allocate(const Shape& shape);

/// The array, or its one element as a numpy float when it has no dimensions.
py::object result(const py::array_t<double>& array);

/// Elements computed between two looks at the interpreter's signals: some milliseconds.
inline constexpr std::ptrdiff_t kChunk = 4096;

/// Runs compute(begin, end) over [0, n) in chunks without the interpreter's lock, and stops
/// with the pending exception when a signal handler (Ctrl-C) raised one between chunks.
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

}  // namespace python
