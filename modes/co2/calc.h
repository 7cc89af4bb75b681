#pragma once
// The "co2" mode calculations: saturation properties of pure CO2 at the homogenization
// temperature and the liquid and vapour isochores, from the CO2 equation of state and
// from a modified Redlich-Kwong equation. Pure: no input or output.

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "eos/common/isochore.h"
#include "eos/common/phase.h"
#include "modes/common/observations.h"
#include "modes/common/warnings.h"

namespace modes::co2 {

/// Highest accepted homogenization temperature, C (the critical temperature of CO2).
inline constexpr float kThMax = 31.06f;

/// What is observed of one inclusion besides its label.
struct Observations {
    float Th = 0.0f;                                 // homogenization temperature, C
    std::optional<eos::Phase> phase = std::nullopt;  // the phase it homogenized into, where known
};

/// The observation columns: the label, TH, the phase (may be left out), and the splitting of
/// the Fermi diad of a Raman spectrum (cm-1), which may stand for TH or come beside it.
enum Column : std::size_t { kLabel, kTH, kPhase, kRamanDelta };
inline constexpr ObservationColumn kColumns[] = {
    {"label"}, {"TH", false, "raman_delta"}, {"phase", true}, {"raman_delta", true}};
static_assert(std::size(kColumns) == kRamanDelta + 1);

/// True when Th (C) lies above the critical temperature: not a pure-CO2 inclusion.
bool above_critical(float Th);

/// Why the observations are not computed: Th at or below absolute zero, or above the
/// critical temperature of CO2. None when they are computed.
std::optional<Refusal> refusal(const Observations& obs);

/// What the observations show that cannot be, compared in single precision (a TH that was
/// not read is NaN and not checked): a homogenization below the triple point of CO2.
/// Unlabelled.
std::vector<Warning> warnings(const Observations& obs);

/// Coexisting liquid and vapour at the homogenization temperature, double precision.
struct Saturation {
    double THK;   // K
    double DL;    // g/cm3
    double DV;    // g/cm3
    double Psat;  // bar
    double SL;    // cm3/g, 1/DL
    double SV;    // cm3/g, 1/DV
};

/// Saturation state at Th (C, at most 31.06), from CO2SAT at Th + 273.15 formed in double.
Saturation saturation_at(float Th);

/// One isochore temperature: t in C (single precision, as printed) and the pressures
/// (bar) of the liquid and the vapour from PCO2 and from the MRK equation.
struct IsochoreRow {
    float t;
    double PL;
    double PV;
    double PML;
    double PMV;
};

/// The isochore row at T (K) of the saturation state, as the table computes its rows.
IsochoreRow isochore_row(const Saturation& s, double T);

/// The isochore table: -50 to 1300 C in steps of 50, only temperatures at or above THK.
std::vector<IsochoreRow> isochore_rows(const Saturation& s);

/// Everything the report of one inclusion shows.
struct Result {
    Saturation s;
    std::vector<IsochoreRow> rows;
    std::optional<eos::Phase> phase =
        std::nullopt;  // the phase observed, whose isochores alone are wanted
};

/// The saturation state at Th and the isochore table.
Result calc(const Observations& obs);

/// Highest pressure (bar) of the IUPAC isochores within the data the equation was fitted
/// to; the report calls the pressures above it extrapolations.
inline constexpr double kIupacDataLimit = 1000.0;

/// The four isochores of the report's table: PCO2 (IUPAC-1976) along the liquid and the
/// vapour density, then the modified Redlich-Kwong equation along both; only the two of the
/// phase observed when one is.
std::vector<eos::Isochore> isochores(const Result& result);

/// The point at T (C) of one of those isochores, as its table row there would give it.
eos::IsochorePoint isochore_point(const Result& result, const eos::Isochore& isochore, double T);

}  // namespace modes::co2
