#pragma once
// Fluid properties element by element over broadcast arrays, as the Python module offers
// them: water (IAPWS-95) and carbon dioxide (Span & Wagner 1996) from the Helmholtz-energy
// engine, the H2O-NaCl liquid of Driesner (2007), the salinity from the final melting of
// ice of Bodnar (1993) and the H2O-CO2 fluid of Duan & Zhang (2006). Temperatures in C,
// pressures in bar, densities in g/cm3, molar volumes in cm3/mol, salinity in mass % NaCl;
// double precision. A value outside its model is NaN in the arrays. Nothing
// here needs Python: the module only converts its arguments and calls these loops.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "eos/helmholtz/helmholtz.h"

namespace python {

/// Which density a call asks for: the stable phase, or one branch of the isotherm.
enum class Branch { stable, liquid, vapour };

/// Liquid-vapour saturation: pressure (bar) and the two densities (g/cm3).
struct SaturationValues {
    double p_bar;
    double rho_liquid;
    double rho_vapour;
};

/// Saturation of the fluid at T (C), from its triple point up to, not including, its
/// critical point; no value elsewhere or where the equilibrium solve fails.
std::optional<SaturationValues> saturation(const eos::helmholtz::Fluid& fluid, double T);

/// Relative distance from the ancillary vapour pressure beyond which that estimate alone
/// tells the stable phase (eos::helmholtz::stable_phase).
inline constexpr double kAncillaryMargin = eos::helmholtz::kStablePhaseMargin;

/// Density (g/cm3) at T (C) and P (bar). Branch::stable below the critical temperature
/// takes the liquid at and above the saturation pressure and the vapour below it; the
/// named branches take their own root, stable or metastable; above the critical
/// temperature every branch is the one fluid. No value outside the equation's range of
/// validity (triple point to T_max, up to p_max, not in the solid) or where the branch has
/// no root at (T, P).
std::optional<double> density(const eos::helmholtz::Fluid& fluid, double T, double P,
                              Branch branch);

/// Mass % NaCl from the final melting of ice at Tm (C), Bodnar (1993); no value outside
/// the eutectic (-21.2 C) to 0 C.
std::optional<double> ice_salinity(double Tm);

/// Density (g/cm3) of the H2O-NaCl liquid with W mass % NaCl at T (C) and P (bar),
/// Driesner (2007) eqs. 7 and 17; no value outside 0 to 1000 C, above 0 to 5000 bar and
/// 0 to 100 mass %, beyond halite saturation (the liquidus of Driesner & Heinrich 2007 at
/// T and P), where the water state behind it lies outside IAPWS-95's range, or where the
/// model gives none.
std::optional<double> brine_density(double T, double P, double W);

/// Pressure (bar) of the H2O-CO2 fluid of CO2 mole fraction XCO2 at T (C) and molar volume V
/// (cm3/mol), Duan & Zhang (2006); no value outside 400 to 2300 C, XCO2 outside 0 to 1, V
/// not above 0, or a pressure not above 0 or beyond 10 GPa.
std::optional<double> h2o_co2_pressure(double T, double V, double XCO2);

/// Molar volume (cm3/mol) of the same fluid at T (C) and P (bar) on its stable branch, the
/// root of lowest Gibbs energy; no value outside 400 to 2300 C, above 0 to 10 GPa, XCO2 0 to
/// 1, or where the equation has no such root.
std::optional<double> h2o_co2_volume(double T, double P, double XCO2);

/// Lengths of the dimensions of an array, outermost first.
using Shape = std::vector<std::ptrdiff_t>;

/// The shape that a and b broadcast to by numpy's rule (dimensions aligned at the last
/// one, each pair equal or one of them 1, missing leading ones counted as 1); no value when
/// some pair differs and neither is 1.
std::optional<Shape> broadcast_shapes(const Shape& a, const Shape& b);

/// Number of elements of an array of that shape.
std::ptrdiff_t element_count(const Shape& shape);

/// One argument: its first element, its shape, and the distance in elements between
/// neighbours along each dimension (any sign, 0 where a dimension repeats one element).
struct Operand {
    const double* data;
    Shape shape;
    Shape strides;
};

/// An operand whose elements lie in C order.
Operand contiguous(const double* data, Shape shape);

/// Walks the elements of a broadcast result in C order and points at the element of each
/// operand that belongs to it.
class BroadcastCursor {
  public:
    /// A cursor at flat index `begin` of `shape`, which every operand broadcasts to.
    BroadcastCursor(const Shape& shape, std::span<const Operand> operands, std::ptrdiff_t begin);
    /// The element of operand k at the current index.
    double operator[](std::size_t k) const { return data_[k][offset_[k]]; }
    /// Moves to the next flat index.
    void advance();

  private:
    Shape shape_;
    Shape index_;
    std::vector<const double*> data_;
    std::vector<Shape> strides_;  // per operand, elements per step of each result dimension
    std::vector<std::ptrdiff_t> offset_;
};

/// Saturation at each element of T over the flat indices [begin, end) of `shape`, written
/// to the same indices of the three outputs (NaN for no value).
void saturation_over(const eos::helmholtz::Fluid& fluid, const Operand& T, const Shape& shape,
                     std::ptrdiff_t begin, std::ptrdiff_t end, double* p_bar, double* rho_liquid,
                     double* rho_vapour);

/// density() at each element of the broadcast T and P over [begin, end) into out.
void density_over(const eos::helmholtz::Fluid& fluid, Branch branch, const Operand& T,
                  const Operand& P, const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end,
                  double* out);

/// ice_salinity() at each element of Tm over [begin, end) into out.
void ice_salinity_over(const Operand& Tm, const Shape& shape, std::ptrdiff_t begin,
                       std::ptrdiff_t end, double* out);

/// brine_density() at each element of the broadcast T, P and W over [begin, end) into out.
void brine_density_over(const Operand& T, const Operand& P, const Operand& W, const Shape& shape,
                        std::ptrdiff_t begin, std::ptrdiff_t end, double* out);

/// h2o_co2_pressure() at each element of the broadcast T, V and XCO2 over [begin, end).
void h2o_co2_pressure_over(const Operand& T, const Operand& V, const Operand& XCO2,
                           const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end,
                           double* out);

/// h2o_co2_volume() at each element of the broadcast T, P and XCO2 over [begin, end).
void h2o_co2_volume_over(const Operand& T, const Operand& P, const Operand& XCO2,
                         const Shape& shape, std::ptrdiff_t begin, std::ptrdiff_t end, double* out);

}  // namespace python
