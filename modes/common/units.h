#pragma once
// The units the batch programs write pressures and temperatures in. Every calculation is in
// bar and C; a table in other units is the same numbers rewritten exactly (1 MPa = 10 bar,
// 1 kbar = 1000 bar, K = C + 273.15), and its columns named by the unit (P_MPa, T_K).

#include <array>
#include <string_view>

namespace modes {

enum class PressureUnit : unsigned char { bar, MPa, kbar };
enum class TemperatureUnit : unsigned char { C, K };

/// A pressure unit: its name, as column names and options write it, and the power of ten by
/// which a value in bar becomes a value in it (MPa: bar / 10^1).
struct PressureUnitInfo {
    PressureUnit unit;
    std::string_view name;
    int power;
};

/// A temperature unit: its name, and the decimal that a value in C gains in it.
struct TemperatureUnitInfo {
    TemperatureUnit unit;
    std::string_view name;
    std::string_view offset;
};

inline constexpr std::array<PressureUnitInfo, 3> kPressureUnits = {{
    {PressureUnit::bar, "bar", 0},
    {PressureUnit::MPa, "MPa", 1},
    {PressureUnit::kbar, "kbar", 3},
}};
inline constexpr std::array<TemperatureUnitInfo, 2> kTemperatureUnits = {{
    {TemperatureUnit::C, "C", ""},
    {TemperatureUnit::K, "K", "273.15"},
}};

/// The units of a table; bar and C unless an option says otherwise.
struct Units {
    PressureUnit pressure = PressureUnit::bar;
    TemperatureUnit temperature = TemperatureUnit::C;
    bool is_default() const {
        return pressure == PressureUnit::bar && temperature == TemperatureUnit::C;
    }
    friend bool operator==(const Units&, const Units&) = default;
};

constexpr const PressureUnitInfo& unit_info(PressureUnit u) {
    return kPressureUnits[std::size_t(u)];
}
constexpr const TemperatureUnitInfo& unit_info(TemperatureUnit u) {
    return kTemperatureUnits[std::size_t(u)];
}

/// The factor by which a value in the unit becomes a value in bar (MPa: 10).
constexpr double bar_per_unit(PressureUnit u) {
    double f = 1.0;
    for (int k = 0; k < unit_info(u).power; ++k) f *= 10.0;
    return f;
}

/// How far a temperature in the unit lies above its value in C.
constexpr double above_celsius(TemperatureUnit u) { return u == TemperatureUnit::K ? 273.15 : 0.0; }

}  // namespace modes
