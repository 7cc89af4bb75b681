#pragma once
// Molar volumes of host minerals at temperature and pressure, in the form of Holland &
// Powell (2011): a modified Tait equation of state with an Einstein thermal pressure, and a
// Landau term for the minerals with a displacive transition (quartz, calcite).

#include <optional>
#include <string>
#include <string_view>

namespace eos::minerals {

/// One end-member of the dataset: its name as users spell it and its volume parameters.
struct Mineral {
    std::string_view name;  // lower case, as users spell it
    double V0;              // molar volume at 298.15 K and 1 bar, cm3/mol
    double a0;              // thermal expansion parameter alpha0, 1/K
    double K0;              // isothermal bulk modulus at 298.15 K and 1 bar, GPa
    double Kp;              // K' = dK/dP
    double Kpp;             // K'' = d2K/dP2, 1/GPa
    int n;                  // atoms per formula unit
    double S0;              // entropy at 298.15 K and 1 bar, J/(mol K)
    double Tc0;             // Landau critical temperature at 1 bar, K; 0 without a transition
    double S_D;             // Landau entropy of disorder, J/(mol K)
    double V_D;             // Landau volume of disorder, cm3/mol
};

/// Molar volume (cm3/mol, double) at T (K) and P (bar). No value where the equation is not
/// defined: T not above 0 K, a non-finite argument, or a thermal pressure so large that the
/// Tait term has no real value.
std::optional<double> molar_volume(const Mineral& mineral, double T, double P);

/// The molar volume of one mineral at one temperature, with the parts that do not depend on
/// pressure (Tait constants, thermal pressure, the reference state's Landau term) computed
/// once; the same numbers as molar_volume(mineral, T, P), bit for bit.
class Isotherm {
  public:
    Isotherm(const Mineral& mineral, double T);
    /// Molar volume (cm3/mol) at P (bar); no value where molar_volume has none.
    std::optional<double> molar_volume(double P) const;

  private:
    const Mineral* m_;
    double T_;
    bool defined_;  // T above 0 K and finite
    double a_, b_, c_, Pth_, Q2_ref_;
};

/// Landau transition temperature (K) at P (bar); no value for a mineral without a transition.
std::optional<double> transition_temperature(const Mineral& mineral, double P);

/// The mineral of that name, in any mix of upper and lower case; no value for another name.
std::optional<Mineral> mineral(std::string_view name);

/// The names of the minerals in table order, separated by `separator`.
std::string mineral_names(std::string_view separator = ", ");

}  // namespace eos::minerals
