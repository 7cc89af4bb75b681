#pragma once
// CO2 densimeters: the density of CO2 from the splitting of its Fermi diad in a Raman
// spectrum, Delta = nu+ - nu- (cm-1), about 102.7 cm-1 for a dilute gas and 105.2 cm-1 near
// 1 g/cm3. A densimeter is a calibration curve rho(Delta) that holds for the instrument and
// the peak fitting it was made with: published ones disagree by 0.05 to 0.1 g/cm3 at one
// Delta (Lamadrid et al. 2017, Chem. Geol. 450, 210-222), so a user calibrates their own from
// standards, and the published equations are presets named by their source. Each holds over
// its calibrated range of Delta, at the temperature of its calibration (room temperature for
// the presets). Delta in cm-1, densities in g/cm3, double precision.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eos/common/polynomial_fit.h"

namespace eos::co2 {

/// A published densimeter: rho = scale * (sum of its terms) + offset, with Delta in cm-1.
struct DensimeterTerm {
    int power;
    double coefficient;
};
struct PublishedDensimeter {
    std::string_view name;         // the name every output gives it
    std::string_view citation;     // the paper
    std::string_view calibration;  // what it was calibrated on, in a few words
    double scale;
    std::span<const DensimeterTerm> terms;  // in the order printed
    double offset;
    double rho_min;  // g/cm3, the densities of the calibration, whose Deltas are its range
    double rho_max;
    double delta_low;  // cm-1, an interval where the curve rises, holding the range
    double delta_high;
};

/// The published densimeters, by name.
std::span<const PublishedDensimeter> published_densimeters();

/// The calibration uncertainty of a published densimeter on another instrument (g/cm3,
/// about two standard deviations): the least of the disagreements between published
/// densimeters at one Delta (Lamadrid et al. 2017).
inline constexpr double kInstrumentUncertainty = 0.05;

/// A densimeter: a published equation, or a user's calibration fitted to standards.
struct Densimeter {
    std::string name;  // a preset's name, or what the user calls the standards
    double delta_min;  // cm-1, the range of Delta it was calibrated over
    double delta_max;
    const PublishedDensimeter* published = nullptr;  // a preset
    std::optional<PolynomialFit> fit;                // a calibration: rho(Delta)
};

/// The preset named `name` (any case); no value for another name.
std::optional<Densimeter> preset_densimeter(std::string_view name);

/// The names of the presets: "Wang-2011, Song-2009" (or with `separator` between them).
std::string preset_names(std::string_view separator = ", ");

/// Density (g/cm3) at Delta (cm-1) from the densimeter's equation, also outside its range:
/// a published one as printed, left to right in double precision.
double density(const Densimeter& densimeter, double delta);

/// The same with the coefficients c of a calibration drawn from their distribution.
double density(const Densimeter& densimeter, std::span<const double> c, double delta);

/// d rho / d Delta (g/cm3 per cm-1) at Delta.
double slope(const Densimeter& densimeter, double delta);

/// True when Delta lies in the densimeter's calibrated range.
bool in_range(const Densimeter& densimeter, double delta);

/// The uncertainty (g/cm3, about two standard deviations) of one density the densimeter
/// gives at Delta, before that of Delta itself: for a calibration, twice the spread of one
/// measurement about the curve and of the curve itself, 2 sqrt(s^2 + g^T C g); none where the
/// standards leave no degree of freedom; for a published one, kInstrumentUncertainty.
std::optional<double> uncertainty(const Densimeter& densimeter, double delta);

/// One standard of a calibration: its Delta and the density of the CO2 it was measured on.
struct Standard {
    double delta;
    double rho;
};

/// The density (g/cm3) of a gas cell's CO2 at T (C) and P (bar): Span & Wagner (1996) in the
/// stable phase (the liquid at and above the saturation pressure); no value outside the
/// equation's range.
std::optional<double> gas_cell_density(double T, double P);

/// A calibration, or why there is none.
struct Calibration {
    std::optional<Densimeter> densimeter;
    FitProblem problem = FitProblem::none;
    std::size_t distinct = 0;  // the different Deltas among the standards
};

/// The least-squares polynomial of `degree` (1 to 3) through the standards, named `name`;
/// its range is the range of their Delta.
Calibration calibrate(std::span<const Standard> standards, int degree, std::string name);

}  // namespace eos::co2
