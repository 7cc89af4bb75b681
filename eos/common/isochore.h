#pragma once
// An isochore as every equation of state gives it and every output reads it: which model,
// which phase, the precision of its values, the points (T, P), each valid or extrapolated,
// and the homogenization state it starts from.

#include <optional>
#include <vector>

#include "eos/common/models.h"
#include "eos/common/phase.h"

namespace eos {

/// The precision in which a model computed its values: single for the classic equations,
/// double for the others. A value written as text takes the shortest form that reads back
/// as the same number in this precision.
enum class Precision { Single, Double };

/// A state in P-T space: temperature (C) and pressure (bar).
struct StatePoint {
    double T;
    double P;
};

/// Where the density an isochore follows comes from: the phase an inclusion homogenized into
/// at its TH, or a measurement of the inclusion's density (its Raman spectrum).
enum class DensitySource { Homogenization, Raman };

/// One point of an isochore.
struct IsochorePoint {
    double T;                 // C
    std::optional<double> P;  // bar; no value where the model has none at T
    bool valid = true;        // in the range the model is stated for; false: extrapolated
};

/// The pressures of one fluid of fixed density (or molar volume) along a ladder of
/// temperatures, from one model.
struct Isochore {
    Model model;
    std::optional<Phase> phase = std::nullopt;  // the phase whose density it follows, where a
                                                // mode has two
    Precision precision = Precision::Double;
    std::vector<IsochorePoint> points = {};    // in the order of the model's temperature ladder
    std::optional<double> rho = std::nullopt;  // g/cm3, the density it follows
    std::optional<double> V = std::nullopt;    // cm3/mol, the molar volume it follows
    /// Where the isochore leaves the phase boundary, the homogenization state (TH, Ph), when
    /// the model gives it.
    std::optional<StatePoint> start = std::nullopt;
    /// The same isochore at closer temperatures, for a plot: from the first point after the
    /// start through every temperature of `points` (their values as they are), the gaps
    /// between filled by the model's own equation; empty when not asked for, and for a model
    /// whose `points` are close enough already.
    std::vector<IsochorePoint> curve = {};
    DensitySource source = DensitySource::Homogenization;
};

}  // namespace eos
