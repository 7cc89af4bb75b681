// The single-precision water saturation solver.

#include "eos/water/h2osat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "eos/water/residual.h"

namespace {

using eos::water::H2OSAT;
using eos::water::H2OSAT_every_step;
using eos::water::WaterSaturation;

struct RoundedCase {
    float t_C;
    float rhoL, rhoL_tol;
    float rhoV, rhoV_tol;
    float P, P_tol;
};

// Rounded values quoted for the solver; tolerances are half a unit in the last digit.
constexpr RoundedCase kRounded[] = {
    {100.0f, 0.96f, 0.005f, 6.0e-4f, 0.05e-4f, 1.01f, 0.005f},
    {150.0f, 0.92f, 0.005f, 2.5e-3f, 0.05e-3f, 4.75f, 0.005f},
    {300.0f, 0.71f, 0.005f, 4.6e-2f, 0.05e-2f, 85.8f, 0.05f},
};

TEST(WaterSaturation, MatchesRoundedReferenceValues) {
    for (const RoundedCase& c : kRounded) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        WaterSaturation s = H2OSAT(c.t_C + 273.15f);
        EXPECT_NEAR(s.rhoL, c.rhoL, c.rhoL_tol);
        EXPECT_NEAR(s.rhoV, c.rhoV, c.rhoV_tol);
        EXPECT_NEAR(s.P, c.P, c.P_tol);
    }
}

// IAPWS-95 saturation (R6-95(2018); evaluated values as in the IAPWS verification tables).
struct IapwsCase {
    float t_C;
    float p_sat;  // bar
    float rhoL;   // g/cm3
    float rhoV;
};
constexpr IapwsCase kIapws[] = {
    {25.0f, 0.0316993f, 0.997003f, 2.30748e-5f}, {50.0f, 0.123519f, 0.987996f, 8.31468e-5f},
    {100.0f, 1.01418f, 0.958349f, 5.98170e-4f},  {150.0f, 4.76165f, 0.917008f, 2.54808e-3f},
    {200.0f, 15.5493f, 0.864658f, 7.86099e-3f},  {250.0f, 39.7617f, 0.798894f, 0.0199668f},
    {300.0f, 85.8790f, 0.712136f, 0.0461678f},   {350.0f, 165.294f, 0.574707f, 0.113606f},
    {370.0f, 210.436f, 0.451426f, 0.201839f},
};

TEST(WaterSaturation, AgreesWithIapws95WithinHalfAPercent) {
    for (const IapwsCase& c : kIapws) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t_C << " C");
        WaterSaturation s = H2OSAT(c.t_C + 273.15f);
        EXPECT_NEAR(s.P, c.p_sat, 0.005f * c.p_sat);
        EXPECT_NEAR(s.rhoL, c.rhoL, 0.005f * c.rhoL);
        EXPECT_NEAR(s.rhoV, c.rhoV, 0.005f * c.rhoV);
    }
}

TEST(WaterSaturation, LiquidSideGivesTheSamePressure) {
    // Equal pressure is one of the two conditions solved. From 200 C up the liquid side is
    // no longer swamped by single-precision cancellation, and both sides agree to 0.1 %.
    for (float t_C : {200.0f, 250.0f, 300.0f, 350.0f, 370.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t_C << " C");
        float T = t_C + 273.15f;
        WaterSaturation s = H2OSAT(T);
        EXPECT_NEAR(eos::water::P4(T, s.rhoL), s.P, 0.001f * s.P);
    }
}

TEST(WaterSaturation, OrdinaryTemperatureRunsOneAboveTheLimit) {
    for (float t_C : {-20.0f, 0.0f, 100.0f, 150.0f, 300.0f, 372.0f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t_C << " C");
        WaterSaturation s = H2OSAT(t_C + 273.15f);
        EXPECT_EQ(s.n, 1001);
        EXPECT_FALSE(s.converged);
        // The corrections have settled at single-precision rounding noise.
        EXPECT_GT(s.max_correction, 0.0f);
        EXPECT_LT(s.max_correction, 1e-3f);
        EXPECT_GT(s.rhoL, s.rhoV);
    }
}

TEST(WaterSaturation, At372CStillIterates) {
    // 372 + 273.15 rounds to 645.15 exactly in single precision: not above the threshold.
    ASSERT_EQ(372.0f + 273.15f, 645.15f);
    WaterSaturation s = H2OSAT(645.15f);
    EXPECT_EQ(s.n, 1001);
    EXPECT_NEAR(s.P, 215.0f, 0.5f);
    EXPECT_GT(s.rhoL, 0.317f);
    EXPECT_LT(s.rhoV, 0.317f);
}

TEST(WaterSaturation, AboveTheThresholdReturnsTheCriticalValues) {
    const float temperatures[] = {std::nextafter(645.15f, 1000.0f), 646.0f, 374.14f + 273.15f,
                                  700.0f};
    for (float T : temperatures) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        WaterSaturation s = H2OSAT(T);
        EXPECT_EQ(s.rhoL, 0.317f);
        EXPECT_EQ(s.rhoV, 0.317f);
        EXPECT_EQ(s.P, 220.9f);
        EXPECT_EQ(s.n, 0);
        EXPECT_EQ(s.max_correction, 0.0f);
    }
}

// ---- The shortcut over repeated iterates against every single Newton step

// Empty when both results have the same bits in every field, else the fields that differ.
std::string bit_differences(const WaterSaturation& a, const WaterSaturation& b) {
    std::ostringstream out;
    auto field = [&out](const char* name, float x, float y) {
        if (std::bit_cast<std::uint32_t>(x) != std::bit_cast<std::uint32_t>(y))
            out << ' ' << name << ' ' << x << " vs " << y;
    };
    field("rhoL", a.rhoL, b.rhoL);
    field("rhoV", a.rhoV, b.rhoV);
    field("P", a.P, b.P);
    field("max_correction", a.max_correction, b.max_correction);
    if (a.n != b.n) out << " n " << a.n << " vs " << b.n;
    if (a.converged != b.converged) out << " converged " << a.converged << " vs " << b.converged;
    return out.str();
}

// Unoptimized and instrumented builds run the same check on every tenth temperature.
#ifdef QUARDO_COARSE_SATURATION_GRID
constexpr int kGridStep = 10;  // in units of 0.01 K
#else
constexpr int kGridStep = 1;
#endif

TEST(WaterSaturation, ShortcutIsBitIdenticalToEveryStepOnADenseGrid) {
    // Every 0.01 K from 273.15 to 645.15 K, each the float nearest to the decimal value.
    constexpr int kFirst = 27315;
    constexpr int kLast = 64515;
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::vector<std::string>> failures(threads);
    std::vector<int> checked(threads, 0);
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (int k = kFirst + int(w) * kGridStep; k <= kLast; k += int(threads) * kGridStep) {
                const float T = float(double(k) / 100.0);
                const std::string d = bit_differences(H2OSAT(T), H2OSAT_every_step(T));
                if (!d.empty() && failures[w].size() < 5)
                    failures[w].push_back("T = " + std::to_string(T) + ":" + d);
                ++checked[w];
            }
        });
    }
    for (std::thread& t : workers) t.join();

    int total = 0;
    for (unsigned w = 0; w < threads; ++w) {
        total += checked[w];
        for (const std::string& f : failures[w]) ADD_FAILURE() << f;
    }
    EXPECT_EQ(total, (kLast - kFirst) / kGridStep + 1);
}

TEST(WaterSaturation, ShortcutIsBitIdenticalOutsideTheGrid) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float temperatures[] = {
        std::nextafter(273.15f, 0.0f),
        250.0f,
        200.0f,
        100.0f,  // the Jacobian vanishes after a few steps
        10.0f,   // the same, after a NaN correction
        1.0f,
        0.0f,  // -273.15 deg C: the pressure is NaN
        -0.0f,
        -100.0f,
        -std::numeric_limits<float>::max(),
        -kInf,
        std::numeric_limits<float>::quiet_NaN(),
        std::nextafter(645.15f, 0.0f),
        645.15f,
        std::nextafter(645.15f, 1000.0f),  // the critical values, no iteration
        700.0f,
        kInf,
    };
    for (float T : temperatures) {
        SCOPED_TRACE(testing::Message() << "T = " << T);
        EXPECT_EQ(bit_differences(H2OSAT(T), H2OSAT_every_step(T)), "");
    }
}

}  // namespace
