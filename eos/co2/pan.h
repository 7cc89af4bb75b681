#pragma once
// General equation of state of carbon dioxide: the polynomial equation of the IUPAC
// International Thermodynamic Tables of the Fluid State, Carbon Dioxide (Angus, Armstrong
// and de Reuck 1976), a double sum in reduced density and reduced inverse temperature.

#include <iterator>

namespace eos::co2 {

/// One coefficient a(i, j): i the power of delta = rho/rho_c - 1, j the power of
/// tau = T_c/T - 1.
struct PanTerm {
    int i;
    int j;
    float a;
};

// IUPAC 1976 coefficients; row i holds j = 0 .. J(i)-1 with J = 7, 6, 6, 6, 6, 5, 4, 4, 3, 3.
// clang-format off
inline constexpr PanTerm kPanTerms[] = {
    {0, 0, -0.72585446f},  {0, 1, -1.6833297f},  {0, 2, 0.25958723f}, {0, 3, 0.37694559f},
    {0, 4, -0.6707554f},   {0, 5, -0.87145615f}, {0, 6, -0.14915693f},
    {1, 0, 0.44786918f},   {1, 1, 1.2605069f},   {1, 2, 5.9695706f},  {1, 3, 15.464588f},
    {1, 4, 19.444948f},    {1, 5, 8.648805f},
    {2, 0, -0.172012f},    {2, 1, -1.8345817f},  {2, 2, -4.6148767f}, {2, 3, -3.8212192f},
    {2, 4, 3.6017134f},    {2, 5, 4.9226556f},
    {3, 0, 0.004463049f},  {3, 1, -1.7630054f},  {3, 2, -11.14367f},  {3, 3, -27.821545f},
    {3, 4, -27.168571f},   {3, 5, -6.4217787f},
    {4, 0, 0.25549158f},   {4, 1, 2.3741424f},   {4, 2, 7.5092516f},  {4, 3, 6.6113334f},
    {4, 4, -2.4266322f},   {4, 5, -2.5794404f},
    {5, 0, 0.05946673f},   {5, 1, 1.1697469f},   {5, 2, 7.437064f},   {5, 3, 15.064673f},
    {5, 4, 9.574968f},
    {6, 0, -0.14796f},     {6, 1, -1.6923307f},  {6, 2, -4.6821995f}, {6, 3, -3.1351745f},
    {7, 0, 0.013671044f},  {7, 1, -0.10049233f}, {7, 2, -1.636538f},  {7, 3, -1.8708298f},
    {8, 0, 0.039228458f},  {8, 1, 0.44150382f},  {8, 2, 0.886742f},
    {9, 0, -0.011987209f}, {9, 1, -0.084605195f}, {9, 2, 0.046456438f},
};
// clang-format on
static_assert(std::size(kPanTerms) == 50, "50 coefficients: rows of 7, 6, 6, 6, 6, 5, 4, 4, 3, 3");

/// Pressure (bar, double) of CO2 at T (K, > 0) and density RHO (g/cm3); RHO = 0 gives 0.
/// Valid away from the critical point; near it PCO2 blends in the scaled equation.
double PAN(double T, double RHO);

}  // namespace eos::co2
