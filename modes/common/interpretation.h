#pragma once
// From the isochores of the modern models to what a trapping pressure needs: the isochore
// corrected for the host mineral's expansion and compression, and the spread of the
// pressure at each temperature from the uncertainty of the observations (Monte Carlo).
//
// A draw takes the observations (TH and Tm; for an H2O-CO2 inclusion TH, TV, F and
// TH_total) from normal distributions about the observed values and runs the whole chain
// again: salinity or bulk, homogenization pressure, density, isochore and, with a host, its
// correction. At a temperature below its own drawn TH an inclusion is a liquid and a
// vapour, whose pressure is that of the liquid-vapour curve of its fluid at that
// temperature: the pressure the fluid had if it was trapped there, boiling. So the band
// narrows to the liquid-vapour curve at TH instead of ending at a gap, and every draw speaks
// at every temperature. An H2O-CO2 inclusion below its drawn TH_total holds two fluids whose
// pressure no model here gives: that draw is outside there. A draw whose inclusion the model
// cannot take (TH above the critical temperature, a melting temperature without a
// salinity, no homogenization state, F outside 0 to 1) is outside the model at every
// temperature; one that has no pressure at a temperature (beyond the model's pressure
// limit, no root) is outside there. Draws outside are counted, not hidden: the percentiles
// are those of the draws inside.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/minerals/hp2011.h"
#include "interpret/monte_carlo.h"

namespace modes {

/// The draws of a Monte Carlo when no --draws is given.
inline constexpr int kDefaultDraws = 1000;
/// The seed of the draws when none is given.
inline constexpr std::uint64_t kDefaultSeed = 1;

/// What the interpretation of the modern isochores asks for one row.
struct Interpretation {
    std::optional<eos::minerals::Mineral> host;  // the host mineral; none: no correction
    int draws = 0;                               // 0: no Monte Carlo
    double sd_TH = 0.0;                          // C, one standard deviation of TH
    double sd_Tm = 0.0;                          // C, one standard deviation of Tm
    double sd_TV = 0.0;                          // C, one standard deviation of TV
    double sd_F = 0.0;                           // one standard deviation of F
    double sd_THtot = 0.0;                       // C, one standard deviation of TH_total
    double sd_delta = 0.0;  // cm-1, one standard deviation of a Raman splitting
    std::uint64_t seed = kDefaultSeed;
    std::uint64_t row = 0;  // the row's key among the random streams of the seed
};

/// The pressure of one point with its spread: the 5th, 50th and 95th percentiles (bar) over
/// the draws inside the model at its temperature, and the number of draws outside there.
struct PointBand {
    std::optional<double> p05, p50, p95;
    int draws_out = 0;
};

/// What the interpretation gives one isochore; every member empty for an isochore of a
/// classic model and for what was not asked.
struct IsochoreInterpretation {
    std::vector<std::optional<double>> P_host;  // bar, per point of the isochore
    std::vector<PointBand> band;                // per point of the isochore
    std::optional<double> W_p05, W_p95;         // mass % NaCl over the draws inside the model
    std::optional<double> rho_p05, rho_p95;     // g/cm3, of a measured density, the same
};

/// The observations a modern isochore comes from, each drawn about its value with its own
/// standard deviation; those the model does not read stay 0.
struct ChainObservations {
    double TH = 0.0;     // C, homogenization (of the CO2 phase, for H2O-CO2)
    double Tm = 0.0;     // C, final melting
    double TV = 0.0;     // C, temperature of the CO2 volume estimate
    double F = 0.0;      // volume fraction of the CO2 phase at TV
    double THtot = 0.0;  // C, total homogenization
};

/// The pressures (bar) of a modern model's inclusion with the observations `obs` at the
/// temperatures T (C) of an isochore: the isochore's pressure at and above its
/// homogenization, the liquid-vapour pressure of the inclusion's fluid below (where the
/// model has one); corrected for `host` when it is given. Returns false, writing nothing,
/// when the inclusion falls outside the model; a point without a pressure is left without a
/// value. W gets the salinity (mass % NaCl) where the model has one.
using ModernPressures = std::function<bool(
    const ChainObservations& obs, std::span<const double> T, const eos::minerals::Mineral* host,
    std::span<std::optional<double>> P, std::optional<double>& W)>;

/// The pressures (bar) of a modern model's inclusion of density rho (g/cm3) at the
/// temperatures T (C) of an isochore, as ModernPressures gives them for its TH: the
/// isochore's at and above the TH where its saturated density is rho, the liquid-vapour
/// pressure below; corrected for `host` when it is given. False, writing nothing, when the
/// density has no homogenization in the model.
using DensityPressures =
    std::function<bool(double rho, std::span<const double> T, const eos::minerals::Mineral* host,
                       std::span<std::optional<double>> P)>;

/// A density drawn (g/cm3) from the uncertainty of its measurement, with the random numbers
/// of one draw.
using DensityDraw = std::function<double(interpret::RandomStream& random)>;

/// The chain of an inclusion whose density is measured (from a Raman spectrum) instead of
/// following from TH.
struct MeasuredDensity {
    double rho;        // g/cm3, as measured
    DensityDraw draw;  // empty: the measurement is exact
    DensityPressures pressures;
};

/// A modern isochore with what its interpretation needs: the observations it came from and
/// the model's pressures for other observations.
struct ModernChain {
    ChainObservations observed;
    ModernPressures pressures;
    /// For a measured density, its own chain, which stands for the one of TH and Tm.
    std::optional<MeasuredDensity> measured = std::nullopt;
};

/// The interpretation of one modern isochore as `how` asks: the host-corrected pressure at
/// each point and, with draws, the band at each point and the salinity's spread. With zero
/// standard deviations every draw is the observation itself, computed once.
IsochoreInterpretation interpret_isochore(const eos::Isochore& isochore, const ModernChain& chain,
                                          const Interpretation& how);

}  // namespace modes
