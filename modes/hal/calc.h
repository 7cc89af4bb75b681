#pragma once
// The "hal" mode calculations: salinity, density, molar volume and homogenization pressure
// of a water-NaCl inclusion, and its isochore table. Everything is single precision.

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace modes::hal {

inline constexpr float kMolarMassH2O = 18.01534f;   // g/mol
inline constexpr float kMolarMassNaCl = 58.4428f;   // g/mol
inline constexpr float kMolesH2OPerKg = 55.50825f;  // mol in 1000 g of water

/// True when two texts are equal once the shorter is padded with blanks ("ICE" equals
/// "ICE" followed by blanks).
bool code_is(std::string_view code, std::string_view word);

/// Weight percent NaCl from a melting temperature (degrees C): the freezing-point
/// depression for "ICE", the halite solubility for "NACL", the clathrate formula for any
/// other code.
float salinity_W(std::string_view solid_code, float Tm);

/// True when a weight percent gives a real composition: 0 <= W < 100 (a negative W has a
/// negative molality, W of 100 or more a mole fraction of 1 or more).
bool salinity_usable(float W);

/// Basis of the three-coefficient least-squares fit: (1, sqrt(m), m) in molality or
/// (1, t, t^2) in temperature.
enum class Basis { Molality, Temperature };

/// Coefficients of r = a + b f(u) + c g(u).
struct Fit3 {
    float a;
    float b;
    float c;
};

/// Least-squares fit of r(u) in the basis, through the normal equations solved by Cramer's
/// rule (each determinant expanded along its first column).
Fit3 least_squares3(Basis basis, std::span<const float> u, std::span<const float> r);

/// The fit evaluated at u: (a + b f(u)) + c g(u).
float evaluate(Basis basis, const Fit3& fit, float u);

/// Vapour pressure at homogenization, bars: for TH above 100 C through the equivalent water
/// temperature at molality m, otherwise pure water's at THK. Empty where the formula has no
/// real value (an equivalent water temperature above 647.27 K, or THK at or below 0 K).
std::optional<float> homogenization_pressure(float TH, float THK, float m);

/// Density of the liquid at its homogenization temperature TH (C) and molality m, g/cm3.
float liquid_density(float TH, float m);

/// What the dialogue collects for one inclusion.
struct Observations {
    std::string solid;  // "CLAT", "NACL" or "ICE", blank-padded to 40
    float Tm = 0.0f;    // melting temperature, C
    float TH = 0.0f;    // homogenization temperature, C
};

/// The inclusion's liquid at homogenization.
struct Properties {
    float THK = 0.0f;         // K
    float W = 0.0f;           // wt% NaCl
    float X = 0.0f;           // mole fraction NaCl
    float m = 0.0f;           // mol NaCl per kg water
    float M = 0.0f;           // mean molar mass, g/mol
    std::optional<float> Ph;  // bars; empty when it has no value
    float rho = 0.0f;         // g/cm3
    float V = 0.0f;           // cm3/mol
};

/// All properties, in the order each needs the earlier ones. The salinity must be usable.
Properties compute_properties(const Observations& obs);

/// Pressure levels of the density table, bars.
inline constexpr float kPLEVEL[] = {100.0f, 200.0f, 300.0f,  400.0f,  500.0f,  600.0f,  700.0f,
                                    800.0f, 900.0f, 1000.0f, 1250.0f, 1500.0f, 1750.0f, 2000.0f};
static_assert(std::size(kPLEVEL) == 14, "14 pressure levels");

/// Densities (g/cm3) of the solution at t (C) and molality m at the 14 pressure levels, each
/// from the 12-molality fit of the density table at that level.
std::array<float, 14> level_densities(float t, float m);

/// Modified Redlich-Kwong pressure (bars) at T (K) of a fluid with W wt% NaCl and molar
/// volume V (cm3/mol); Bowers & Helgeson (1983).
float mrk_pressure(float T, float W, float V);

/// Where the density-table pressure of a row comes from.
enum class PpbSource { Spline, Line, None };

struct IsochoreRow {
    float t = 0.0f;            // C
    std::optional<float> Ppb;  // density-table model, bars; empty when it has no value
    float Pmrk = 0.0f;         // modified Redlich-Kwong, bars
    PpbSource source = PpbSource::None;
    bool in_fit = false;  // the row entered the straight-line sums
};

/// The isochore rows from 0 to 1300 C in steps of 100, those at or above homogenization.
std::vector<IsochoreRow> isochore_table(const Observations& obs, const Properties& p);

}  // namespace modes::hal
