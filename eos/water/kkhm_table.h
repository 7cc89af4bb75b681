#pragma once
// Coefficients of the residual function of water of Keenan, Keyes, Hill and Moore (1969),
// "Steam Tables", Wiley: Q(rho, tau) = sum over columns j of (tau - tau_c) (tau - tau_a(j))^(j-2)
// times [ sum_{i=1..8} A(i,j) (rho - rho_a(j))^(i-1) + e^(-E rho) (A(9,j) + A(10,j) rho) ].
// The values are single precision; the double-precision routines widen them where used,
// so both families of routines work from the very same numbers.

#include <cstddef>
#include <iterator>

namespace eos::water {

/// Parameters of one column j: tau_a(j) (1000 K / T) and rho_a(j) (g/cm3).
struct KkhmColumn {
    int j;
    float tau_a;
    float rho_a;
};

// clang-format off
inline constexpr KkhmColumn kKkhmColumns[] = {
    {1, 1.544912f, 0.634f},
    {2, 2.5f, 1.0f},
    {3, 2.5f, 1.0f},
    {4, 2.5f, 1.0f},
    {5, 2.5f, 1.0f},
    {6, 2.5f, 1.0f},
    {7, 2.5f, 1.0f},
};
// clang-format on
inline constexpr std::size_t kKkhmColumnCount = 7;
static_assert(std::size(kKkhmColumns) == kKkhmColumnCount, "seven columns as published");

/// One row i of the coefficient table A(i, j), j = 1 to 7. Rows 1 to 8 multiply the powers
/// (rho - rho_a(j))^(i-1), rows 9 and 10 the exponential term.
struct KkhmRow {
    int i;
    float A[kKkhmColumnCount];
};

inline constexpr KkhmRow kKkhmA[] = {
    {1, {29.492937f, -5.198586f, 6.833535f, -0.1564104f, -6.3972406f, -3.96614f, -0.69048554f}},
    {2, {-132.13918f, 7.7779183f, -26.149752f, -0.72546107f, 26.409283f, 15.453061f, 2.7407415f}},
    {3, {274.64633f, -33.301903f, 65.32639f, -9.273429f, -47.740376f, -29.14247f, -5.102807f}},
    {4, {-360.9383f, -16.254622f, -26.181978f, 4.312584f, 56.32313f, 29.568796f, 3.9636085f}},
    {5, {342.1843f, -177.31075f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {6, {-244.50043f, 127.48742f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {7, {155.18535f, 137.46153f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {8, {5.972849f, 155.97836f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {9, {-410.30847f, 337.3118f, -137.46619f, 6.7874985f, 136.87317f, 79.84797f, 13.041253f}},
    {10, {-416.0586f, -209.88866f, -733.9685f, 10.401717f, 645.8188f, 399.1757f, 71.53136f}},
};
static_assert(std::size(kKkhmA) == 10, "ten rows as published");

/// A(i, j) with the published 1-based indices.
constexpr float kkhm_A(int i, int j) { return kKkhmA[i - 1].A[j - 1]; }

/// tau_c = tau_a(1): 1000 K divided by the critical temperature of the equation.
inline constexpr float kTauC = 1.544912f;
/// Decay constant of the exponential terms (cm3/g), its square and its double, each as the
/// single-precision value of the decimal (E^2 is 23.04, not E*E).
inline constexpr float kE = 4.8f;
inline constexpr float kE2 = 23.04f;
inline constexpr float kTwoE = 9.6f;
/// Gas constant of water, bar cm3/(g K).
inline constexpr float kR = 4.6151f;
/// tau = kTauScale / T.
inline constexpr float kTauScale = 1000.0f;

}  // namespace eos::water
