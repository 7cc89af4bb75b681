// The near-critical CO2 equation PSP and the crossover pressure PCO2.

#include "eos/co2/psp.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "eos/co2/co2sat.h"
#include "eos/co2/pan.h"
#include "eos/co2/pco2.h"

namespace {

using eos::co2::crossover_weight;
using eos::co2::PAN;
using eos::co2::PCO2;
using eos::co2::PSP;
using eos::co2::PspSolution;

constexpr int kTrapFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

double after(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
double before(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

struct WeightCase {
    double r;
    double w;
    double tol;
};

TEST(CrossoverWeight, MatchesTheSampleWeights) {
    constexpr WeightCase kCases[] = {
        {0.01, 0.37, 0.005},
        {0.02, 0.70, 0.005},
        {0.05, 0.95, 0.005},
        {0.1, 1.0, 0.005},  // "very nearly 1"
    };
    for (const WeightCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        EXPECT_NEAR(crossover_weight(c.r), c.w, c.tol);
    }
}

TEST(CrossoverWeight, JumpsToZeroAtTheThreshold) {
    const double threshold = double(0.005698f);
    EXPECT_NEAR(crossover_weight(after(threshold)), 0.1, 0.005);
    EXPECT_EQ(crossover_weight(threshold), 0.0);
    EXPECT_EQ(crossover_weight(before(threshold)), 0.0);
    EXPECT_EQ(crossover_weight(0.001), 0.0);
    EXPECT_EQ(crossover_weight(double(1e-20f)), 0.0);
}

TEST(CrossoverWeight, IsExactlyOneFarFromTheCriticalPoint) {
    for (double r : {200.0, 1e4, 1e50, 1e300}) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        EXPECT_EQ(crossover_weight(r), 1.0);
    }
}

TEST(Psp, ThetaStartsPositiveFromJustBelowTheCriticalDensity) {
    struct StartCase {
        double rho;
        double theta0;
    };
    const StartCase kCases[] = {
        {0.3, -0.5},
        {before(double(0.4659595f)), -0.5},
        {double(0.4659595f), 0.5},
        {0.46596, 0.5},  // below rho_c = 0.4659695, so delta rho < 0, yet +0.5
        {before(double(0.4659695f)), 0.5},
        {double(0.4659695f), 0.5},
        {0.9, 0.5},
    };
    for (const StartCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "rho = " << c.rho);
        EXPECT_EQ(eos::co2::psp_theta_start(c.rho), c.theta0);
    }
}

// P of the scaled equation written out from r and theta with a given amplitude c.
double scaled_pressure(double T, double r, double theta, double c) {
    const double t2 = theta * theta;
    const double S =
        (double(56.66053f) * t2 * t2 - double(82.07936f) * t2 +
         c * std::pow(std::fabs(1.0 - double(1.4402f) * t2), double(1.935f)) + double(36.98893f)) *
            std::pow(r, double(1.935f)) +
        double(6.98f) * (T - double(304.21f)) / double(304.21f) +
        double(28.3616f) * theta * (1.0 - t2) * std::pow(r, double(1.5879f));
    return (1.0 + S) * double(73.825f);
}

TEST(Psp, CriticalTemperatureItselfTakesTheLowerAmplitude) {
    const double Tc = double(304.21f);
    EXPECT_EQ(eos::co2::psp_singular_amplitude(Tc), double(-58.38316f));
    EXPECT_EQ(eos::co2::psp_singular_amplitude(before(Tc)), double(-58.38316f));
    EXPECT_EQ(eos::co2::psp_singular_amplitude(after(Tc)), double(240.4358f));
}

TEST(Psp, PressureUsesTheAmplitudeOfItsSide) {
    // The singular term only counts off the critical isotherm (there b theta = +-1).
    struct Side {
        double T;
        double rho;
        double c;
    };
    constexpr Side kSides[] = {{303.0, 0.62, -58.38316}, {306.0, 0.42, 240.4358}};
    for (const Side& side : kSides) {
        SCOPED_TRACE(testing::Message() << "T = " << side.T);
        const PspSolution s = PSP(side.T, side.rho);
        ASSERT_TRUE(s.converged);
        const double own = scaled_pressure(side.T, s.R, s.theta, double(float(side.c)));
        const double other = scaled_pressure(side.T, s.R, s.theta,
                                             side.c < 0 ? double(240.4358f) : double(-58.38316f));
        ASSERT_GT(std::fabs(own - other), 1e-3);
        EXPECT_NEAR(s.P, own, 1e-9 * own);
    }
}

TEST(Psp, ConvergedStateSolvesTheLinearModel) {
    // r (1 - b^2 theta^2) = dT and k r^beta theta = drho, to the Newton tolerance.
    struct State {
        double T;
        double rho;
    };
    constexpr State kStates[] = {{310.0, 0.5}, {306.0, 0.42}, {320.0, 0.2}, {304.21, 0.55}};
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", rho = " << s.rho);
        const PspSolution p = PSP(s.T, s.rho);
        ASSERT_TRUE(p.converged);
        EXPECT_FALSE(p.runaway);
        EXPECT_LE(p.steps, 100);
        const double dT = (s.T - double(304.21f)) / double(304.21f);
        const double drho = (s.rho - double(0.4659695f)) / double(0.4659695f);
        EXPECT_NEAR(p.R * (1.0 - double(1.4402f) * p.theta * p.theta), dT, 1e-6);
        EXPECT_NEAR(double(1.4918f) * std::pow(p.R, double(0.347f)) * p.theta, drho, 1e-6);
        EXPECT_NEAR(p.P, scaled_pressure(s.T, p.R, p.theta, eos::co2::psp_singular_amplitude(s.T)),
                    1e-9 * p.P);
    }
}

TEST(Psp, StepThroughZeroRestartsFromTinyR) {
    // At the critical point itself every step drives r below zero; it goes on from 1e-20
    // and ends there, with theta settled near 0 and the critical pressure.
    const PspSolution s = PSP(double(304.21f), double(0.4659695f));
    EXPECT_TRUE(s.converged);
    EXPECT_EQ(s.R, double(1e-20f));
    EXPECT_NEAR(s.theta, 0.0, 1e-5);
    EXPECT_NEAR(s.P, 73.825, 1e-4);
}

TEST(Psp, RunawayIsStoppedBeforeAnythingOverflows) {
    // From the fixed start the iteration runs away at 0 C and the saturated liquid
    // density; it is stopped and reported with r at least 1e50.
    const double T = double(0.0f) + double(273.15f);
    const double rho = eos::co2::CO2SAT(T).DL;
    std::feclearexcept(FE_ALL_EXCEPT);
    const PspSolution s = PSP(T, rho);
    EXPECT_EQ(std::fetestexcept(kTrapFlags), 0);
    EXPECT_TRUE(s.runaway);
    EXPECT_FALSE(s.converged);
    EXPECT_TRUE(std::isfinite(s.R));
    EXPECT_GE(s.R, 1e50);
    EXPECT_TRUE(std::isfinite(s.theta));
    EXPECT_EQ(s.P, 0.0);
}

TEST(Psp, AbsurdInputsGiveFiniteResults) {
    struct State {
        double T;
        double rho;
    };
    constexpr State kStates[] = {
        {1e38, 0.5}, {300.0, 1e60}, {1e-30, 0.5}, {1e300, 1e300}, {304.21, 1e-300}};
    for (const State& s : kStates) {
        SCOPED_TRACE(testing::Message() << "T = " << s.T << ", rho = " << s.rho);
        const PspSolution p = PSP(s.T, s.rho);
        EXPECT_TRUE(std::isfinite(p.R));
        EXPECT_TRUE(std::isfinite(p.theta));
        EXPECT_TRUE(std::isfinite(p.P));
        // Far outside the near-critical region every one of them runs away: it is stopped
        // within the step limit and reported as such, with no pressure and a distance at
        // which the blend is the general equation alone.
        EXPECT_TRUE(p.runaway);
        EXPECT_FALSE(p.converged);
        EXPECT_LE(p.steps, 100);
        EXPECT_GE(p.R, 1e50);
        EXPECT_EQ(p.P, 0.0);
        EXPECT_EQ(crossover_weight(p.R), 1.0);
    }
}

TEST(Pco2, RunawayGivesExactlyThePanPressureWithoutTraps) {
    const double T = double(0.0f) + double(273.15f);
    const double rho = eos::co2::CO2SAT(T).DL;
    std::feclearexcept(FE_ALL_EXCEPT);
    const double p = PCO2(T, rho);
    EXPECT_EQ(std::fetestexcept(kTrapFlags), 0);
    EXPECT_EQ(p, PAN(T, rho));
}

TEST(Pco2, FiniteAndTrapFreeOverTheWholeRange) {
    // Isochore temperatures of every mode and densities from dilute gas to compressed
    // liquid, the two-phase dome included (a volume temperature below Th in the mixture
    // modes lands there). Wherever PSP runs away the result is PAN's.
    int runaways = 0;
    for (double T = 200.0; T <= 1600.0; T += 7.3) {
        for (double rho = 0.005; rho <= 1.5; rho += 0.0111) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const double p = PCO2(T, rho);
            const PspSolution s = PSP(T, rho);
            ASSERT_EQ(std::fetestexcept(kTrapFlags), 0) << "T = " << T << ", rho = " << rho;
            ASSERT_TRUE(std::isfinite(p)) << "T = " << T << ", rho = " << rho;
            if (s.runaway) {
                ++runaways;
                ASSERT_EQ(p, PAN(T, rho)) << "T = " << T << ", rho = " << rho;
            }
        }
    }
    EXPECT_GT(runaways, 0);
}

TEST(Pco2, BlendsBothEquationsNearTheCriticalPoint) {
    // r about 0.007 here: a weight of about 0.2 on PAN.
    const double T = 306.0;
    const double rho = 0.42;
    const PspSolution s = PSP(T, rho);
    ASSERT_TRUE(s.converged);
    const double w = crossover_weight(s.R);
    ASSERT_GT(w, 0.05);
    ASSERT_LT(w, 0.5);
    EXPECT_EQ(PCO2(T, rho), w * PAN(T, rho) + (1.0 - w) * s.P);
}

TEST(Pco2, AgreesWithSpanWagnerIsochores) {
    // Span & Wagner (1996) pressures; the 1976 equation agrees within about 1 % in the
    // range of its tables.
    struct IsochorePoint {
        double rho;
        double t_C;
        double p_bar;
    };
    constexpr IsochorePoint kPoints[] = {
        {1.0, 50.0, 621.83},   {1.0, 100.0, 1081.36}, {1.0, 200.0, 1953.43}, {0.9, 50.0, 351.47},
        {0.9, 100.0, 694.50},  {0.9, 200.0, 1359.85}, {0.8, 50.0, 213.71},   {0.8, 100.0, 466.11},
        {0.8, 200.0, 965.14},  {0.6, 50.0, 122.56},   {0.6, 100.0, 256.76},  {0.6, 200.0, 527.71},
        {0.2, 50.0, 76.27},    {0.2, 100.0, 104.48},  {0.2, 200.0, 157.50},  {0.2, 400.0, 258.39},
        {0.6, 400.0, 1054.06},
    };
    for (const IsochorePoint& c : kPoints) {
        SCOPED_TRACE(testing::Message() << "rho = " << c.rho << ", t = " << c.t_C);
        EXPECT_NEAR(PCO2(c.t_C + 273.15, c.rho), c.p_bar, 0.01 * c.p_bar);
    }
}

TEST(Pco2, NoTemperatureGivesNoPressure) {
    for (double T : {0.0, -1e-30, -273.15}) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(PCO2(T, 0.9), 0.0);
        EXPECT_EQ(std::fetestexcept(kTrapFlags), 0);
    }
}

}  // namespace
