#include "modes/chn/calc.h"

#include <cmath>
#include <iterator>

#include "eos/common/pow_n.h"

namespace modes::chn {

using eos::pow_n;

namespace {

// Density of pure water and the apparent molar volume of NaCl, D + C sqrt(m) + B m
// (cm3/mol), at 0, 25, 50 and 75 C.
struct LowTemperatureRow {
    float t;     // C
    float rho0;  // g/cm3
    float D;
    float C;
    float B;
};
inline constexpr LowTemperatureRow kLowRho[] = {
    {0.0f, 0.999839f, 12.43f, 3.07f, -0.02f},
    {25.0f, 0.997047f, 16.62f, 1.773f, 0.098f},
    {50.0f, 0.988038f, 18.0f, 1.66f, 0.002f},
    {75.0f, 0.974844f, 18.18f, 1.19f, 0.12f},
};
static_assert(std::size(kLowRho) == 4, "four temperatures as published");

// Attraction of the water-NaCl pseudo-component: A = a0 + a1 T + a2 T^2 + a3 T^3 (T in C),
// Bowers and Helgeson (1983).
struct Cubic {
    float a0, a1, a2, a3;
};
inline constexpr Cubic kA[] = {
    {4.881243f, 0.001823047f, -1.712269e-05f, 6.479419e-09f},
    {0.02636494f, -0.000536994f, 2.687074e-06f, -4.321741e-09f},
    {0.006802827f, -9.48023e-05f, 3.770339e-07f, -5.075318e-10f},
    {5.235827e-05f, -3.505272e-08f, 0.0f, 0.0f},
};
static_assert(std::size(kA) == 4, "A1 to A4");

double cubic(const Cubic& c, double T) {
    return double(c.a0) + double(c.a1) * T + double(c.a2) * pow_n(T, 2) +
           double(c.a3) * pow_n(T, 3);
}

}  // namespace

bool Tm_accepted(float Tm) { return Tm >= kMinTm && Tm <= kMaxTm; }

double salt_solution_density(int k, double MS) {
    const LowTemperatureRow& r = kLowRho[k - 1];
    const double rho0 = double(r.rho0);
    return (double(1000.0f) + double(58.4428f) * MS) * rho0 /
           (double(1000.0f) +
            MS * rho0 * (double(r.D) + double(r.C) * std::sqrt(MS) + double(r.B) * MS));
}

SaltSolutionFit salt_solution_fit(double MS) {
    double S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0, Sy = 0.0, Sty = 0.0, St2y = 0.0;
    for (int k = 1; k <= 4; ++k) {
        const double tk = double(25.0f) * double(k - 1);
        const double rho = salt_solution_density(k, MS);
        S1 += tk;
        S2 += pow_n(tk, 2);
        S3 += pow_n(tk, 3);
        S4 += pow_n(tk, 4);
        Sy += rho;
        Sty += rho * tk;
        St2y += rho * pow_n(tk, 2);
    }
    // Normal equations of the quadratic, n = 4 points, by Cramer's rule.
    const double det =
        4.0 * (S2 * S4 - pow_n(S3, 2)) - S1 * (S1 * S4 - S2 * S3) + S2 * (S1 * S3 - pow_n(S2, 2));
    SaltSolutionFit f{};
    f.c0 = ((S2 * S4 - pow_n(S3, 2)) * Sy - (S1 * S4 - S2 * S3) * Sty +
            (S1 * S3 - pow_n(S2, 2)) * St2y) /
           det;
    f.c1 = (4.0 * (Sty * S4 - St2y * S3) - S1 * (Sy * S4 - S2 * St2y) + S2 * (Sy * S3 - S2 * Sty)) /
           det;
    f.c2 = (4.0 * (S2 * St2y - S3 * Sty) - S1 * (S1 * St2y - Sy * S3) + S2 * (S1 * Sty - S2 * Sy)) /
           det;
    return f;
}

ClathrateComposition clathrate_composition(const Co2Phase& co2, float Fw, float Tm, float TV) {
    ClathrateComposition c{};
    const double tm = double(Tm);
    const double fw = double(Fw);
    // Salinity from the final melting of CO2 clathrate.
    c.W = double(0.05286f) * (double(10.0f) - tm) * (tm + double(29.361f));
    c.XS = double(18.01534f) * c.W /
           (double(18.01534f) * c.W + (double(100.0f) - c.W) * double(58.4428f));
    c.MS = double(55.50825f) * c.XS / (1.0 - c.XS);
    // The solution density is fitted over 0-75 C and taken at TV; it ignores P.
    const SaltSolutionFit fit = salt_solution_fit(c.MS);
    const double tv = double(TV);
    c.DW = fit.c0 + fit.c1 * tv + fit.c2 * pow_n(tv, 2);
    c.MAQ = (1.0 - c.XS) * double(18.01534f) + double(58.4428f) * c.XS;
    c.VW = c.MAQ / c.DW;
    c.XCO2 = (1.0 - fw) * c.VW / (fw * co2.VC + (1.0 - fw) * c.VW);
    c.XH2O = (1.0 - c.XS) * (1.0 - c.XCO2);
    c.XNACL = (1.0 - c.XCO2) * c.XS;
    c.MM = (1.0 - c.XCO2) * c.MAQ + double(44.00995f) * c.XCO2;
    c.VM = (1.0 - c.XCO2) * c.VW + c.XCO2 * co2.VC;
    c.DB = c.MM / c.VM;
    return c;
}

ClathrateRow clathrate_isochore_row(double TK, double W, double XH2O, double XNACL, double XCO2,
                                    double VM) {
    ClathrateRow row{};
    const double T = TK - double(273.15f);
    row.T = T;
    const double A1 = cubic(kA[0], T);
    const double A2 = cubic(kA[1], T);
    const double A3 = cubic(kA[2], T);
    const double A4 = cubic(kA[3], T);
    const double aS0 = double(1e6f) * std::exp(A1 + A2 * W + A3 * pow_n(W, 2) + A4 * pow_n(W, 3));
    const double aS = double(1e6f) * (double(111.3057f) +
                                      double(50.70033f) * std::exp(-double(0.00982647f) * T)) -
                      double(1e6f) * double(8.05658f) * std::exp(-double(0.00982646f) * T) * W;
    const double bS = double(14.6f) - double(0.04420283f) * W;
    const double aCO2 =
        double(1e6f) * (double(73.03f) - double(0.0714f) * T + double(2.157e-5f) * pow_n(T, 2));
    const double K =
        std::exp(-double(11.071f) + double(5953.0f) / TK - double(2746000.0f) / pow_n(TK, 2) +
                 double(464600000.0f) / pow_n(TK, 3));
    const double aX =
        double(3366.1013f) * std::pow(TK, double(2.5f)) * K + std::sqrt(double(46000000.0f) * aS0);
    const double XAQ = XH2O + XNACL;
    const double b = double(29.7f) * XCO2 + bS * XAQ;
    const double a =
        (pow_n(XCO2, 2) * aCO2 + pow_n(XAQ, 2) * aS + 2.0 * XCO2 * XAQ * aX) / double(1.013f);
    // At or below the covolume the equation has no physical root: no pressure for the row.
    row.has_value = VM > b;
    row.P = row.has_value
                ? double(83.143f) * TK / (VM - b) - a / ((b * VM + pow_n(VM, 2)) * std::sqrt(TK))
                : 0.0;
    return row;
}

std::vector<ClathrateRow> clathrate_isochores(double THK, const ClathrateComposition& comp) {
    std::vector<ClathrateRow> rows;
    for (double TK : isochore_temperatures(THK))
        rows.push_back(
            clathrate_isochore_row(TK, comp.W, comp.XH2O, comp.XNACL, comp.XCO2, comp.VM));
    return rows;
}

}  // namespace modes::chn
