/*
 * Computes fluid properties for single states, then over broadcast arrays. The scalar functions
 * take C and bar, convert where an equation needs other units, and return an empty optional when
 * the state lies outside the model or a solve fails. The loops place a BroadcastCursor at flat
 * index begin, read one element per operand, call the scalar function and write NaN for an empty
 * result. Each loop builds its own cursor and writes just the indices [begin, end), so a long
 * array can be computed in separate pieces. No Python object is touched, which lets the caller
 * release the interpreter's lock.
 */
#include "python/fluid_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eos/h2o_co2/duan_zhang2006.h"
#include "eos/h2o_nacl/bodnar1993.h"
#include "eos/h2o_nacl/composition.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "eos/h2o_nacl/driesner_heinrich2007.h"

namespace python {

namespace {

using eos::Phase;
using eos::helmholtz::Fluid;

constexpr double kCelsiusToKelvin = 273.15;
constexpr double kBarToMPa = 0.1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double or_nan(const std::optional<double>& x) { return x ? *x : kNaN; }

}  // namespace

// The engine works in K, MPa and kg/m3: a pressure of 0.5 MPa leaves as 0.5 / 0.1 = 5 bar, a
// density of 950 kg/m3 as 0.95 g/cm3.
std::optional<SaturationValues> saturation(const Fluid& fluid, double T) {
    const std::optional<eos::helmholtz::Saturation> s =
        eos::helmholtz::saturation(fluid, T + kCelsiusToKelvin);
    if (!s) return std::nullopt;
    return SaturationValues{s->p / kBarToMPa, s->rho_liquid * 1e-3, s->rho_vapour * 1e-3};
}

std::optional<double> density(const Fluid& fluid, double T, double P, Branch branch) {
    const double TK = T + kCelsiusToKelvin;
    const double p = P * kBarToMPa;
    if (!eos::helmholtz::in_range(fluid, TK, p)) return std::nullopt;
    // For Branch::stable, liquid is a provisional choice that stands at and above Tc, where there
    // is no saturation pressure to compare with.
    Phase phase = branch == Branch::vapour ? Phase::vapour : Phase::liquid;
    // stable_phase takes the pressure in bar with the factor to MPa, unlike the calls around it,
    // which take p already converted.
    if (branch == Branch::stable && TK < fluid.Tc)
        phase = eos::helmholtz::stable_phase(fluid, TK, P, kBarToMPa);
    const std::optional<double> rho = eos::helmholtz::density(fluid, TK, p, phase);
    if (!rho) return std::nullopt;
    return *rho * 1e-3;
}

std::optional<double> ice_salinity(double Tm) { return eos::h2o_nacl::ice_melting_salinity(Tm); }

std::optional<double> brine_density(double T, double P, double W) {
    // Written as a negated range so that a NaN salinity, for which both comparisons are false, is
    // refused too.
    if (!(W >= 0.0 && W <= 100.0)) return std::nullopt;
    const double x = eos::h2o_nacl::mole_fraction(W);
    // Beyond halite saturation the brine is no fluid of one phase, and the correlations
    // were fitted to none.
    const std::optional<double> x_saturated = eos::h2o_nacl::halite_liquidus(T, P);
    // When the liquidus has no value at this T and P the test is skipped, and molar_volume decides
    // alone.
    if (x_saturated && x > *x_saturated) return std::nullopt;
    const std::optional<eos::h2o_nacl::BrineVolume> v = eos::h2o_nacl::molar_volume(T, P, x);
    if (!v || !v->in_range) return std::nullopt;
    return v->rho;
}

namespace {

// True where T (K) and XCO2 lie in the range of the H2O-CO2 equation.
bool h2o_co2_inputs(double TK, double XCO2) {
    // A NaN temperature or mole fraction fails these comparisons and so counts as out of range.
    return TK >= eos::h2o_co2::kDuanZhangMinTemperature &&
           TK <= eos::h2o_co2::kDuanZhangMaxTemperature && XCO2 >= 0.0 && XCO2 <= 1.0;
}

}  // namespace

std::optional<double> h2o_co2_pressure(double T, double V, double XCO2) {
    const double TK = T + kCelsiusToKelvin;
    // !(V > 0.0) catches zero, negative and NaN volumes; infinity passes it and needs the isfinite
    // test.
    if (!h2o_co2_inputs(TK, XCO2) || !(V > 0.0) || !std::isfinite(V)) return std::nullopt;
    const double P = eos::h2o_co2::duan_zhang_pressure(TK, V, XCO2).P;
    // Here the pressure is the result, so its range can be tested just after the equation is
    // evaluated; h2o_co2_volume tests it before the solve.
    if (!eos::h2o_co2::duan_zhang_in_range(TK, P)) return std::nullopt;
    return P;
}

std::optional<double> h2o_co2_volume(double T, double P, double XCO2) {
    const double TK = T + kCelsiusToKelvin;
    if (!h2o_co2_inputs(TK, XCO2) || !eos::h2o_co2::duan_zhang_in_range(TK, P)) return std::nullopt;
    const std::optional<eos::h2o_co2::DuanZhangVolume> v =
        eos::h2o_co2::duan_zhang_volume(TK, P, XCO2);
    // A volume from an iteration that did not converge is dropped rather than returned as an
    // approximate root.
    if (!v || !v->converged) return std::nullopt;
    return v->V;
}

// Shapes (3, 1) and (4) give (3, 4): the last pair 1 and 4 gives 4, then 3 meets a missing
// dimension counted as 1.
std::optional<Shape> broadcast_shapes(const Shape& a, const Shape& b) {
    const std::size_t rank = std::max(a.size(), b.size());
    Shape out(rank);
    for (std::size_t k = 0; k < rank; ++k) {
        // Dimension k counted from the last one.
        const std::ptrdiff_t da = k < a.size() ? a[a.size() - 1 - k] : 1;
        const std::ptrdiff_t db = k < b.size() ? b[b.size() - 1 - k] : 1;
        if (da != db && da != 1 && db != 1) return std::nullopt;
        // Taking the other length when da is 1 also lets a length of 0 win over 1, so an empty
        // operand gives an empty result.
        out[rank - 1 - k] = da == 1 ? db : da;
    }
    return out;
}

// The empty shape of a scalar gives 1, its single element; a dimension of length 0 gives 0.
std::ptrdiff_t element_count(const Shape& shape) {
    std::ptrdiff_t n = 1;
    for (const std::ptrdiff_t d : shape) n *= d;
    return n;
}

Operand contiguous(const double* data, Shape shape) {
    Shape strides(shape.size());
    std::ptrdiff_t step = 1;
    // From the innermost dimension outwards: shape (2, 3) gets strides (3, 1).
    for (std::size_t k = shape.size(); k-- > 0;) {
        strides[k] = step;
        step *= shape[k];
    }
    return {data, std::move(shape), std::move(strides)};
}

// Precondition: no operand has more dimensions than shape, or the index rank - 1 - k would wrap.
// The cursor copies shapes and strides but keeps bare data pointers, so the arrays must outlive
// it.
BroadcastCursor::BroadcastCursor(const Shape& shape, std::span<const Operand> operands,
                                 std::ptrdiff_t begin)
    : shape_(shape), index_(shape.size(), 0) {
    const std::size_t rank = shape.size();
    for (const Operand& op : operands) {
        // The operand's strides aligned at the last dimension; a dimension of length 1, or
        // one it lacks, repeats its element and steps by 0.
        Shape strides(rank, 0);
        for (std::size_t k = 0; k < op.shape.size(); ++k) {
            const std::size_t own = op.shape.size() - 1 - k;
            if (op.shape[own] != 1) strides[rank - 1 - k] = op.strides[own];
        }
        data_.push_back(op.data);
        strides_.push_back(std::move(strides));
        offset_.push_back(0);
    }
    // Start at the multi-index of `begin`.
    std::ptrdiff_t rest = begin;
    // Peels off the innermost index first: begin = 4 in shape (2, 3) gives 4 % 3 = 1, then 4 / 3 =
    // 1, so the index is (1, 1).
    for (std::size_t k = rank; k-- > 0;) {
        // A length of 0 would divide by zero; such a shape has no element to point at.
        if (shape_[k] == 0) break;
        index_[k] = rest % shape_[k];
        rest /= shape_[k];
    }
    for (std::size_t j = 0; j < offset_.size(); ++j)
        for (std::size_t k = 0; k < rank; ++k) offset_[j] += index_[k] * strides_[j][k];
}

// Works like an odometer, updating offsets by addition instead of recomputing them. In shape (2,
// 3) with strides (3, 1), stepping from (0, 2) takes the offset from 2 to 3, back by 3 * 1 to 0,
// then up by 3, giving (1, 0) at offset 3. After the last element it wraps to the first, which the
// loops never read.
void BroadcastCursor::advance() {
    for (std::size_t k = shape_.size(); k-- > 0;) {
        ++index_[k];
        for (std::size_t j = 0; j < offset_.size(); ++j) offset_[j] += strides_[j][k];
        if (index_[k] < shape_[k]) return;
        // Carry: back to the start of this dimension, on to the next outer one.
        for (std::size_t j = 0; j < offset_.size(); ++j) offset_[j] -= shape_[k] * strides_[j][k];
        index_[k] = 0;
    }
}

void saturation_over(const Fluid& fluid, const Operand& T, const Shape& shape, std::ptrdiff_t begin,
                     std::ptrdiff_t end, double* p_bar, double* rho_liquid, double* rho_vapour) {
    BroadcastCursor at(shape, std::span(&T, 1), begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance()) {
        // The qualification is needed: lookup through the namespace of Fluid would also find
        // eos::helmholtz::saturation, which accepts the same arguments.
        const std::optional<SaturationValues> s = python::saturation(fluid, at[0]);
        p_bar[i] = s ? s->p_bar : kNaN;
        rho_liquid[i] = s ? s->rho_liquid : kNaN;
        rho_vapour[i] = s ? s->rho_vapour : kNaN;
    }
}

void density_over(const Fluid& fluid, Branch branch, const Operand& T, const Operand& P,
                  const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end, double* out) {
    // The order here fixes which operand at[0] and at[1] read.
    const Operand operands[] = {T, P};
    BroadcastCursor at(shape, operands, begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance())
        out[i] = or_nan(python::density(fluid, at[0], at[1], branch));
}

void ice_salinity_over(const Operand& Tm, const Shape& shape, std::ptrdiff_t begin,
                       std::ptrdiff_t end, double* out) {
    BroadcastCursor at(shape, std::span(&Tm, 1), begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance()) out[i] = or_nan(ice_salinity(at[0]));
}

void brine_density_over(const Operand& T, const Operand& P, const Operand& W, const Shape& shape,
                        std::ptrdiff_t begin, std::ptrdiff_t end, double* out) {
    const Operand operands[] = {T, P, W};
    BroadcastCursor at(shape, operands, begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance())
        out[i] = or_nan(brine_density(at[0], at[1], at[2]));
}

void h2o_co2_pressure_over(const Operand& T, const Operand& V, const Operand& XCO2,
                           const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end,
                           double* out) {
    const Operand operands[] = {T, V, XCO2};
    BroadcastCursor at(shape, operands, begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance())
        out[i] = or_nan(h2o_co2_pressure(at[0], at[1], at[2]));
}

void h2o_co2_volume_over(const Operand& T, const Operand& P, const Operand& XCO2,
                         const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end,
                         double* out) {
    const Operand operands[] = {T, P, XCO2};
    BroadcastCursor at(shape, operands, begin);
    for (std::ptrdiff_t i = begin; i < end; ++i, at.advance())
        out[i] = or_nan(h2o_co2_volume(at[0], at[1], at[2]));
}

}  // namespace python
