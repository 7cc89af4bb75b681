#pragma once
// The isochores of a table with a liquid and a vapour column per model ("h2o", "co2"): one
// isochore per column, its points the rows' temperatures t (C) and the column's pressures.

#include <limits>
#include <span>
#include <vector>

#include "eos/common/isochore.h"

namespace modes {

/// One pressure column of the table: the model, the phase whose density it follows, that
/// density (g/cm3) and molar volume (cm3/mol), the member of the row that holds it, and the
/// highest pressure (bar) at which the model is stated valid.
template <class Row, class Pressure>
struct PhaseColumn {
    eos::Model model;
    eos::Phase phase;
    double rho;
    double V;
    Pressure Row::*P;
    double valid_up_to = std::numeric_limits<double>::infinity();
};

/// The isochores of the columns, in their order, with the values in `precision`, each
/// starting from the saturation state `start` (TH in C, Ph in bar) of the table.
template <class Row, class Pressure>
std::vector<eos::Isochore> phase_isochores(const std::vector<Row>& rows,
                                           std::span<const PhaseColumn<Row, Pressure>> columns,
                                           eos::Precision precision, eos::StatePoint start) {
    std::vector<eos::Isochore> out;
    for (const PhaseColumn<Row, Pressure>& c : columns) {
        eos::Isochore iso{c.model, c.phase, precision, {}, c.rho, c.V, start};
        iso.points.reserve(rows.size());
        for (const Row& row : rows) {
            const double P = double(row.*c.P);
            iso.points.push_back({double(row.t), P, P <= c.valid_up_to});
        }
        out.push_back(std::move(iso));
    }
    return out;
}

/// The point of the row's column of the isochore's model and phase (T from the row, its
/// validity from the column's limit); no pressure when the columns have none of them.
template <class Row, class Pressure>
eos::IsochorePoint phase_point(const Row& row, std::span<const PhaseColumn<Row, Pressure>> columns,
                               const eos::Isochore& iso) {
    for (const PhaseColumn<Row, Pressure>& c : columns) {
        if (c.model != iso.model || c.phase != iso.phase) continue;
        const double P = double(row.*c.P);
        return {double(row.t), P, P <= c.valid_up_to};
    }
    return {double(row.t), std::nullopt, false};
}

}  // namespace modes
