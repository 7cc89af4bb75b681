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
