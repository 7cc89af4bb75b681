// quardo-batch's host correction and Monte Carlo of the modern isochores: published host
// corrections of water isochores in quartz, the homogenization state as the fixed point,
// the spread of the draws against the slope of the isochore and of the salinity equation,
// draws outside the model near the critical point, and the tables read by quardo-cross.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/batch/batch_support.h"
#include "tests/batch/svg_paths.h"

namespace {

using batchtest::Table;
using batchtest::TempDir;

// The row of a table with that label at T (C), or -1.
long row_at(const Table& t, const std::string& label, double T) {
    // Returns the first match, so a table with several models needs more than label and
    // temperature to pick a line. The small tolerance absorbs rounding in the decimal text of T_C.
    // A miss is recorded as a failure but does not stop the calling test.
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        if (t.at(r, "label") == label && std::fabs(t.number(r, "T_C") - T) < 1e-9) return long(r);
    ADD_FAILURE() << "no line of " << label << " at " << T << " C";
    return -1;
}

// A batch run on an input text in a fresh folder; its table on standard output.
batchtest::Result run_batch(const TempDir& dir, const std::string& input,
                            const std::vector<std::string>& args) {
    batchtest::write_file(dir / "in.csv", input);
    // The first argument is the mode and must be there; the input name is put right after it and
    // the options follow in their order.
    std::vector<std::string> all = {args.front(), "in.csv"};
    all.insert(all.end(), args.begin() + 1, args.end());
    return batchtest::batch(all, dir.path());
}

// Water isochores of fixed TH corrected for quartz (IAPWS-95 water, Holland & Powell 2011
// quartz), uncorrected and corrected pressures in bar, as published to the bar.
struct HostCase {
    const char* label;
    double T;
    double P;
    double P_host;
};
// In every row the corrected pressure is the lower one, and the gap widens with heating: for th250
// it is 7 bar at 300 C and 345 bar at 700 C.
constexpr HostCase kQuartzWater[] = {
    {"th150", 500.0, 6346.0, 6296.0}, {"th150", 700.0, 9770.0, 9548.0},
    {"th250", 300.0, 716.0, 709.0},   {"th250", 500.0, 3452.0, 3375.0},
    {"th250", 700.0, 6063.0, 5718.0}, {"th350", 600.0, 1894.0, 1829.0},
};

TEST(HostCorrection, WaterIsochoresInQuartzMatchThePublishedPressures) {
    TempDir dir;
    const batchtest::Result r = run_batch(
        dir, "label,TH,phase\nth150,150,liquid\nth250,250,liquid\nth350,350,liquid\n",
        {"h2o", "--model", "IAPWS-95", "--host", "quartz", "--tstep", "50", "--tmax", "700"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (const HostCase& c : kQuartzWater) {
        SCOPED_TRACE(testing::Message() << c.label << " at " << c.T << " C");
        const long row = row_at(t, c.label, c.T);
        ASSERT_GE(row, 0);
        // The references are rounded to whole bars, so half a bar is the most that rounding alone
        // can explain.
        EXPECT_NEAR(t.number(std::size_t(row), "P_bar"), c.P, 0.5);
        EXPECT_NEAR(t.number(std::size_t(row), "P_host_bar"), c.P_host, 0.5);
    }
}

TEST(HostCorrection, CorrectedIsochoreStartsAtTheHomogenizationStateInEveryModernModel) {
    struct Case {
        const char* mode;
        const char* model;
        const char* input;
        std::size_t starts;  // the rows, each one isochore of the model
    };
    const Case cases[] = {
        {"h2o", "IAPWS-95", "label,TH,phase\na,250,liquid\nb,300,vapour\n", 2},
        {"co2", "Span-Wagner", "label,TH,phase\na,20,liquid\nb,25,vapour\n", 2},
        {"hal", "Driesner",
         "label,solid,Tm,TH,phase\na,ice,-6.6,250,\nb,nacl,320,350,l\nc,ice,-3,450,vapour\n", 3},
    };
    for (const Case& c : cases) {
        for (const char* host : {"quartz", "halite", "almandine"}) {
            SCOPED_TRACE(testing::Message() << c.mode << " in " << host);
            TempDir dir;
            const batchtest::Result r =
                run_batch(dir, c.input, {c.mode, "--model", "all", "--host", host});
            ASSERT_EQ(r.status, 0) << r.err;
            const Table t(r.out);
            std::size_t starts = 0;
            for (std::size_t k = 0; k < t.rows.size(); ++k) {
                const bool modern = t.at(k, "model") == c.model;
                // The report's models have no correction.
                EXPECT_EQ(t.at(k, "P_host_bar").empty(), !modern);
                if (!modern || t.number(k, "T_C") != t.number(k, "TH_C")) continue;
                ++starts;
                const double Ph = t.number(k, "Ph_bar");
                EXPECT_NEAR(t.number(k, "P_bar"), Ph, 1e-9 * Ph);
                EXPECT_NEAR(t.number(k, "P_host_bar"), Ph, 1e-6);
            }
            EXPECT_EQ(starts, c.starts);
        }
    }
}

TEST(Uncertainty, BandFollowsTheSlopeOfTheIsochoreInTH) {
    // TH 250 +- 0.5 C, and the isochores of TH 249.5 and 250.5 for the slope dP/dTH, each
    // corrected for quartz: the draws go through the correction too.
    TempDir dir;
    // The zero of "lo" and the empty field of "hi" both mean no spread here, because no --sd-th is
    // given that the empty field could take.
    const batchtest::Result r = run_batch(
        dir, "label,TH,phase,TH_sd\nmc,250,liquid,0.5\nlo,249.5,liquid,0\nhi,250.5,liquid,\n",
        {"h2o", "--model", "IAPWS-95", "--host", "quartz", "--draws", "4000", "--tstep", "100",
         "--tmax", "700"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (double T : {300.0, 400.0, 500.0, 600.0, 700.0}) {
        SCOPED_TRACE(testing::Message() << T << " C");
        const auto mc = std::size_t(row_at(t, "mc", T));
        const auto lo = std::size_t(row_at(t, "lo", T)), hi = std::size_t(row_at(t, "hi", T));
        const double P = t.number(mc, "P_host_bar");
        const double p05 = t.number(mc, "P_p05"), p50 = t.number(mc, "P_p50"),
                     p95 = t.number(mc, "P_p95");
        EXPECT_LT(p05, P);
        EXPECT_GT(p95, P);
        // The median may be off by 2 % of the band width, which leaves room for sampling noise and
        // a slight curvature.
        EXPECT_LT(std::fabs(p50 - P), 0.02 * (p95 - p05));
        // The divisor is the TH difference of the two neighbours, 250.5 - 249.5 = 1 C.
        const double slope = (t.number(hi, "P_host_bar") - t.number(lo, "P_host_bar")) / 1.0;
        // 1.645 is the 95 % point of the standard normal distribution, so half of the 5 to 95 %
        // band is 1.645 times the deviation in pressure, slope times 0.5 C. A slope of 20 bar per
        // C would give 16.45 bar.
        const double expected = 1.645 * std::fabs(slope) * 0.5;
        EXPECT_NEAR((p95 - p05) / 2.0, expected, 0.1 * expected);
        EXPECT_EQ(t.at(mc, "draws_out"), "0");
        // Rows without a deviation: every draw is the observation.
        for (const std::size_t k : {lo, hi}) {
            // Compared as table text, so even the last printed digit must agree.
            EXPECT_EQ(t.at(k, "P_p05"), t.at(k, "P_host_bar"));
            EXPECT_EQ(t.at(k, "P_p50"), t.at(k, "P_host_bar"));
            EXPECT_EQ(t.at(k, "P_p95"), t.at(k, "P_host_bar"));
        }
    }
}

// An H2O-CO2 inclusion: the isochore of Duan & Zhang (2006) from its total homogenization,
// corrected for the host from (TH_total, Ph).
TEST(HostCorrection, CarbonicIsochoreStartsAtTheTotalHomogenization) {
    for (const char* host : {"quartz", "calcite"}) {
        SCOPED_TRACE(host);
        TempDir dir;
        const batchtest::Result r = run_batch(
            dir, "label,TH,phase,TV,F,TH_total\na,20,liquid,25,0.3,300\nb,25,gas,25,0.6,380\n",
            {"chm", "--model", "all", "--host", host, "--tstep", "100"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Table t(r.out);
        // The line of the label's Duan-Zhang isochore at T.
        const auto line = [&t](const std::string& label, double T) {
            for (std::size_t k = 0; k < t.rows.size(); ++k)
                if (t.at(k, "label") == label && t.at(k, "model") == "Duan-Zhang-2006" &&
                    t.number(k, "T_C") == T)
                    return k;
            ADD_FAILURE() << "no Duan-Zhang line of " << label << " at " << T << " C";
            return t.rows.size();
        };
        for (const auto& [label, TH_total] : {std::pair{"a", 300.0}, std::pair{"b", 380.0}}) {
            const std::size_t k = line(label, TH_total);
            ASSERT_LT(k, t.rows.size());
            EXPECT_NEAR(t.number(k, "P_host_bar"), t.number(k, "P_bar"), 1e-6);
            // The cavity grows on heating faster than it shrinks under the pressure gained.
            const std::size_t hot = line(label, 700.0);
            ASSERT_LT(hot, t.rows.size());
            EXPECT_LT(t.number(hot, "P_host_bar"), t.number(hot, "P_bar"));
        }
        for (std::size_t k = 0; k < t.rows.size(); ++k)
            EXPECT_EQ(t.at(k, "P_host_bar").empty(), t.at(k, "model") != "Duan-Zhang-2006");
    }
}

// Each observation of the bulk drawn alone: the band's half-width 1.645 sd |dP/dx|, the
// slope from the isochores of x - sd and x + sd. TH_total moves only where the isochore
// starts: a draw whose TH_total lies above a temperature has no pressure there (two fluids).
TEST(Uncertainty, CarbonicBandFollowsTheSlopesOfTHTVAndF) {
    struct Case {
        const char* column;  // the observation drawn
        double value, sd;
    };
    constexpr Case kCases[] = {{"TH", 25.0, 0.3}, {"TV", 15.0, 1.0}, {"F", 0.5, 0.01}};
    const auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
        return std::string(buffer);
    };
    const auto row = [&text](const char* label, const Case& c, double x, const std::string& sd) {
        const std::string column = c.column;
        return std::string(label) + "," + text(column == "TH" ? x : 25.0) + ",liquid," +
               text(column == "TV" ? x : 15.0) + "," + text(column == "F" ? x : 0.5) + ",300," +
               sd + "\n";
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.column);
        const std::string sd_column = std::string(c.column) + "_sd";
        const std::string input =
            "label,TH,phase,TV,F,TH_total," + sd_column + "\n" + row("mc", c, c.value, text(c.sd)) +
            row("lo", c, c.value - c.sd, "") + row("hi", c, c.value + c.sd, "");
        TempDir dir;
        const batchtest::Result r = run_batch(dir, input,
                                              {"chm", "--model", "Duan-Zhang-2006", "--draws",
                                               "4000", "--tstep", "100", "--tmax", "700"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Table t(r.out);
        for (const double T : {400.0, 500.0, 600.0, 700.0}) {
            SCOPED_TRACE(testing::Message() << T << " C");
            const auto mc = std::size_t(row_at(t, "mc", T));
            const auto lo = std::size_t(row_at(t, "lo", T)), hi = std::size_t(row_at(t, "hi", T));
            const double P = t.number(mc, "P_bar");
            const double p05 = t.number(mc, "P_p05"), p95 = t.number(mc, "P_p95");
            const double expected =
                1.645 * std::fabs(t.number(hi, "P_bar") - t.number(lo, "P_bar")) / 2.0;
            EXPECT_GT(expected, 0.0);
            EXPECT_NEAR((p95 - p05) / 2.0, expected, 0.1 * expected);
            EXPECT_LT(std::fabs(t.number(mc, "P_p50") - P), 0.05 * (p95 - p05));
            EXPECT_EQ(t.at(mc, "draws_out"), "0");
        }
    }
    // TH_total +- 2 C, by the option: at TH_total itself half the draws lie below their own
    // TH_total (sd of the count 32 in 4000); 100 C above, none, and every draw has the
    // pressure of the isochore, which TH_total does not move.
    TempDir dir;
    const batchtest::Result r =
        run_batch(dir, "label,TH,phase,TV,F,TH_total\nt,25,liquid,15,0.5,300\n",
                  {"chm", "--model", "modern", "--sd-thtot", "2", "--draws", "4000", "--tstep",
                   "100", "--tmax", "500"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    const auto at_start = std::size_t(row_at(t, "t", 300.0));
    EXPECT_NEAR(t.number(at_start, "draws_out"), 2000.0, 150.0);
    for (const double T : {300.0, 400.0, 500.0}) {
        SCOPED_TRACE(testing::Message() << T << " C");
        const auto k = std::size_t(row_at(t, "t", T));
        EXPECT_EQ(t.at(k, "P_p05"), t.at(k, "P_bar"));
        EXPECT_EQ(t.at(k, "P_p95"), t.at(k, "P_bar"));
        if (T > 300.0) {
            EXPECT_EQ(t.at(k, "draws_out"), "0");
        }
    }
}

TEST(Uncertainty, SalinityBandFollowsTheSlopeOfTheFreezingPointDepression) {
    // Bodnar (1993): W = 1.78 t - 0.0442 t^2 + 0.000557 t^3 for a depression t, so
    // dW/dTm = -(1.78 - 0.0884 t + 0.001671 t^2), 1.2694 mass % per C at Tm = -6.6 C.
    TempDir dir;
    const batchtest::Result r = run_batch(dir, "label,solid,Tm,TH\nb,ice,-6.6,250\n",
                                          {"hal", "--model", "Driesner", "--sd-tm", "0.1",
                                           "--draws", "4000", "--tstep", "100", "--tmax", "500"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    ASSERT_FALSE(t.rows.empty());
    const double W = t.number(0, "W_wtpct");
    // Gives about 0.209 mass %, the half width expected for a deviation of 0.1 C in Tm.
    const double expected = 1.645 * 0.1 * 1.2694;
    EXPECT_LT(t.number(0, "W_p05"), W);
    EXPECT_GT(t.number(0, "W_p95"), W);
    EXPECT_NEAR((t.number(0, "W_p95") - t.number(0, "W_p05")) / 2.0, expected, 0.1 * expected);
}

TEST(Uncertainty, DrawsAboveTheCriticalTemperatureAreCounted) {
    // TH 373 +- 1 C: a draw above 373.946 C has no liquid-vapour homogenization, the share
    // P(Z > 0.946) = 0.172 of the draws (sd of the count 12 in 1000).
    TempDir dir;
    // No --draws is given, so the expected count of 172 rests on the program's default being 1000
    // draws; another default needs another number below.
    const batchtest::Result r = run_batch(
        dir, "label,TH,phase\nc,373,liquid\n",
        {"h2o", "--model", "IAPWS-95", "--sd-th", "1", "--tstep", "100", "--tmax", "700"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (double T : {400.0, 500.0, 700.0}) {
        SCOPED_TRACE(testing::Message() << T << " C");
        const auto k = std::size_t(row_at(t, "c", T));
        const double out = t.number(k, "draws_out");
        // The margin is about four standard deviations of the count, wide enough for another
        // random sequence.
        EXPECT_NEAR(out, 172.0, 50.0);
        EXPECT_LE(t.number(k, "P_p05"), t.number(k, "P_p50"));
    }
}

TEST(Uncertainty, SameSeedSameNumbersOtherSeedOtherNumbers) {
    const std::string input = "label,TH,phase\na,250,liquid\nb,180,\n";
    const auto table = [&](const std::string& seed) {
        // Each call has its own folder, so no run can pick up files from an earlier one.
        TempDir dir;
        const batchtest::Result r = run_batch(
            dir, input,
            {"h2o", "--model", "modern", "--sd-th", "2", "--draws", "200", "--seed", seed});
        // EXPECT and not ASSERT, because a fatal assertion returns void and this lambda returns
        // the table text.
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const std::string a = table("7"), b = table("7"), c = table("8");
    EXPECT_EQ(a, b);
    ASSERT_NE(a, c);
    const Table ta(a), tc(c);
    ASSERT_EQ(ta.rows.size(), tc.rows.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < ta.rows.size(); ++k) {
        // P_bar belongs to the observation itself, not to the draws, so the seed must leave it
        // alone.
        EXPECT_EQ(ta.at(k, "P_bar"), tc.at(k, "P_bar"));
        differ += ta.at(k, "P_p95") != tc.at(k, "P_p95");
    }
    // More than half is enough, since percentiles of different draws can still coincide in a few
    // rows.
    EXPECT_GT(differ, ta.rows.size() / 2);
}

TEST(Uncertainty, RowDeviationWinsOverTheOptionAndAnEmptyFieldTakesIt) {
    // The same inclusion three times: its own 2 C, the option's 0.5 C, its own 0.
    TempDir dir;
    const batchtest::Result r = run_batch(
        dir, "label,TH,phase,TH_sd\nown,250,liquid,2\nopt,250,liquid,\nzero,250,liquid,0\n",
        {"h2o", "--model", "IAPWS-95", "--sd-th", "0.5", "--tstep", "250", "--tmax", "500"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    const auto width = [&](const char* label) {
        const auto k = std::size_t(row_at(t, label, 500.0));
        return t.number(k, "P_p95") - t.number(k, "P_p05");
    };
    // The inclusions are alike, so the slope cancels and the widths relate as the deviations, 2 /
    // 0.5 = 4, with 10 % allowed for sampling.
    EXPECT_NEAR(width("own") / width("opt"), 4.0, 0.4);
    // A written 0 is a value of its own; if it were read as empty it would take the option's 0.5 C
    // and give a band.
    EXPECT_EQ(width("zero"), 0.0);
}

TEST(Uncertainty, UnusableDeviationsAndOptionsAreNamed) {
    {
        TempDir dir;
        const batchtest::Result r =
            run_batch(dir, "label,TH,phase,TH_sd\nneg,250,liquid,-1\nok,250,liquid,1\n",
                      {"h2o", "--model", "IAPWS-95"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("in.csv:2: column 4 (TH_sd): -1: a standard deviation cannot be "
                             "negative"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.out.find("\n3,ok,"), std::string::npos);
        EXPECT_EQ(r.out.find("neg,"), std::string::npos);
    }
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"h2o", "--model", "modern", "--host", "granite"},
         "option --host: unknown host mineral \"granite\"; the hosts are quartz, calcite, "
         "halite, almandine, grossular, pyrope"},
        {{"h2o", "--host", "quartz"},
         "option --host works on the isochores of the modern models: add --model modern (or "
         "all)"},
        {{"chn", "--draws", "10"},
         "option --draws works on the isochores of the modern models, and mode chn has none"},
        {{"h2o", "--model", "modern", "--sd-th", "-1"},
         "option --sd-th: -1: a standard deviation cannot be negative"},
        {{"h2o", "--model", "modern", "--draws", "0"},
         "option --draws needs a whole number from 1 to 1000000: \"0\""},
        {{"h2o", "--model", "modern", "--seed", "-3"},
         "option --seed needs a whole number from 0 to 18446744073709551615: \"-3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        const batchtest::Result r = run_batch(dir, "label,TH\na,250\n", c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The tables of a brine and a CO2 inclusion of one assemblage in quartz, with their bands,
// as quardo-batch writes them: aq-t.csv and c-t.csv.
void write_assemblage(const TempDir& dir) {
    batchtest::write_file(dir / "aq.csv",
                          "label,solid,Tm,TH,TH_sd,Tm_sd\nbrine,ice,-6.6,170,1,0.1\n");
    batchtest::write_file(dir / "c.csv", "label,TH,phase,TH_sd\ncarb,-10,liquid,0.2\n");
    // The tuples must all have the same type for the braced list to work, so a new entry needs
    // four string literals as well.
    for (const auto& [mode, model, in, out] :
         {std::tuple{"hal", "Driesner", "aq.csv", "aq-t.csv"},
          std::tuple{"co2", "Span-Wagner", "c.csv", "c-t.csv"}}) {
        const batchtest::Result r =
            batchtest::batch({mode, in, "--model", model, "--host", "quartz", "--tstep", "10",
                              "--tmax", "600", "--csv", out},
                             dir.path());
        // ASSERT needs a function that returns void, and on failure it leaves this helper, not the
        // test that called it.
        ASSERT_EQ(r.status, 0) << r.err;
    }
}

TEST(Uncertainty, CrossingOfBatchTablesCarriesTheBandsOfBoth) {
    TempDir dir;
    write_assemblage(dir);
    const batchtest::Result r = batchtest::cross({"aq-t.csv", "c-t.csv"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Table x(r.out);
    // Two tables make one pair, and their isochores are expected to meet once.
    ASSERT_EQ(x.rows.size(), 1u) << r.out;
    const double T = x.number(0, "T_C"), P = x.number(0, "P_bar");
    EXPECT_LT(x.number(0, "P_p05"), P);
    EXPECT_GT(x.number(0, "P_p95"), P);
    EXPECT_LT(x.number(0, "T_p05"), T);
    EXPECT_GT(x.number(0, "T_p95"), T);
    // On both host-corrected isochores, linear between their table rows.
    for (const char* file : {"aq-t.csv", "c-t.csv"}) {
        SCOPED_TRACE(file);
        const Table t(batchtest::read_file(dir / file));
        bool found = false;
        // Written as k + 1 < size because size() - 1 would wrap around on an empty table.
        for (std::size_t k = 0; k + 1 < t.rows.size(); ++k) {
            const double T0 = t.number(k, "T_C"), T1 = t.number(k + 1, "T_C");
            if (!(T0 <= T && T <= T1)) continue;
            const double P0 = t.number(k, "P_host_bar"), P1 = t.number(k + 1, "P_host_bar");
            // The host-corrected column is interpolated, not P_bar, so a crossing computed from
            // uncorrected pressures fails here. If T falls exactly on a row, both neighbouring
            // intervals are checked and give the same pressure.
            EXPECT_NEAR(P0 + (P1 - P0) * (T - T0) / (T1 - T0), P, 1e-6 * P);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

// Page distance (pt) from a point to the nearest segment of a path.
double distance_to(const svgtest::Shape& path, svgtest::Point p) {
    double best = 1e300;
    // Pieces are walked one by one, so no segment is made up across the gap between them.
    for (const auto& piece : path.pieces) {
        for (std::size_t k = 0; k + 1 < piece.size(); ++k) {
            const svgtest::Point a = piece[k], b = piece[k + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            // The projection is clamped to the segment. From (0,0) to (10,0), the point (13,4)
            // projects to 1.3, becomes 1 and lies 5 from the end point. A segment of no length
            // counts as its first point.
            const double t =
                len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0)
                           : 0.0;
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
    }
    // A path without segments returns the huge start value, which fails every distance limit
    // below.
    return best;
}

TEST(CrossPlot, CrossingIsMarkedWhereTheDrawnIsochoresAndTheGeothermMeet) {
    TempDir dir;
    write_assemblage(dir);
    for (const bool geotherm : {false, true}) {
        SCOPED_TRACE(geotherm ? "geotherm" : "pairs");
        std::vector<std::string> args = {"aq-t.csv", "c-t.csv", "--plot", "x.svg"};
        if (geotherm) args.insert(args.end(), {"--geotherm", "30"});
        const batchtest::Result r = batchtest::cross(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::optional<svgtest::Drawing> d = svgtest::read_drawing((dir / "x.svg").string());
        ASSERT_TRUE(d.has_value());
        const svgtest::Box frame = svgtest::frame_of(*d);
        // Rings: white circles with a black outline inside the frame (the legend's apart).
        std::vector<svgtest::Point> rings;
        std::vector<const svgtest::Shape*> coloured, geotherms, ranges;
        for (const svgtest::Shape& sh : d->shapes) {
            const bool white =
                sh.fill && sh.fill->r > 0.99 && sh.fill->g > 0.99 && sh.fill->b > 0.99;
            if (sh.kind == svgtest::Shape::Kind::circle && white && sh.stroke &&
                sh.stroke->r < 0.01 && sh.radius > 2.0)
                rings.push_back(sh.centre);
            if (sh.kind != svgtest::Shape::Kind::path || !sh.stroke) continue;
            if (!svgtest::is_grey(*sh.stroke) && !sh.fill) coloured.push_back(&sh);
            if (sh.cls == "geotherm") geotherms.push_back(&sh);
            if (sh.cls == "crossing") ranges.push_back(&sh);
        }
        // Each crossing found, then the legend's sample, drawn last.
        ASSERT_EQ(rings.size(), geotherm ? 3u : 2u);
        rings.pop_back();
        for (const svgtest::Point& ring : rings) {
            EXPECT_TRUE(frame.contains(ring, 0.0));
            if (geotherm) {
                // On the geotherm and on one isochore.
                double to_geotherm = 1e300;
                for (const svgtest::Shape* g : geotherms)
                    to_geotherm = std::min(to_geotherm, distance_to(*g, ring));
                EXPECT_LT(to_geotherm, 0.1);
                std::size_t on = 0;
                for (const svgtest::Shape* c : coloured) on += distance_to(*c, ring) < 0.1;
                EXPECT_GE(on, 1u);
            } else {
                // On both isochores, at the middle of the cross of the band ranges: a
                // horizontal and a vertical arm through it, each with its two short ends.
                std::size_t on = 0;
                for (const svgtest::Shape* c : coloured) on += distance_to(*c, ring) < 0.1;
                EXPECT_GE(on, 2u);
                bool crossed = false;
                for (const svgtest::Shape* c : ranges) {
                    if (c->pieces.size() != 6u) continue;
                    const auto& across = c->pieces[0];
                    const auto& up = c->pieces[3];
                    crossed = crossed || (std::fabs(across[0].y - ring.y) < 0.01 &&
                                          std::fabs(across[1].y - ring.y) < 0.01 &&
                                          std::min(across[0].x, across[1].x) < ring.x - 0.5 &&
                                          std::max(across[0].x, across[1].x) > ring.x + 0.5 &&
                                          std::fabs(up[0].x - ring.x) < 0.01 &&
                                          std::fabs(up[1].x - ring.x) < 0.01 &&
                                          std::min(up[0].y, up[1].y) < ring.y - 0.5 &&
                                          std::max(up[0].y, up[1].y) > ring.y + 0.5);
                }
                EXPECT_TRUE(crossed);
            }
        }
    }
}

}  // namespace
