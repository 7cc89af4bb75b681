// quardo-batch co2 with Raman splittings: the presets' check values on the table, the TH
// of each density against the program's own TH path, calibrations from standards of density
// and of a gas cell, the refusals of what cannot be used, the lines outside a densimeter's
// range, TH beside the splitting, the bands of the draws against the densimeter's slope and
// the host correction against that of the same density from TH.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

using batchtest::Table;
using batchtest::TempDir;

// Runs mode co2 on `input` with `dir` as the place of its files. The input name in.csv is fixed
// because the expected messages start with it, as in in.csv:3:. A second call with the same
// directory replaces in.csv and leaves the other files there, so a test can compare the outputs of
// two runs.
batchtest::Result run_batch(const TempDir& dir, const std::string& input,
                            const std::vector<std::string>& args) {
    batchtest::write_file(dir / "in.csv", input);
    std::vector<std::string> all = {"co2", "in.csv"};
    all.insert(all.end(), args.begin(), args.end());
    return batchtest::batch(all, dir.path());
}

// The first line of a label with isochore `isochore` at T (C; a negative T: the first line).
long line_of(const Table& t, const std::string& label, const std::string& isochore,
             double T = -1.0) {
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        // For a Raman row the isochore column holds "raman"; for a row with TH it holds the phase,
        // "liquid" or "vapour". One label can have both, so the label alone does not pick a line.
        if (t.at(r, "label") != label || t.at(r, "isochore") != isochore) continue;
        if (T < 0.0 || std::fabs(t.number(r, "T_C") - T) < 1e-9) return long(r);
    }
    // A missing line is recorded as a failure without stopping the test, because ADD_FAILURE is
    // not fatal; the caller gets -1.
    ADD_FAILURE() << "no " << isochore << " line of " << label << " at " << T << " C";
    return -1;
}

// The row index for Table::at and Table::number. A missing line becomes row 0, so that the result
// can still be used as an index; line_of has then already recorded the failure, and later
// mismatches in the same test may be mere consequences of reading the wrong row.
std::size_t at(const Table& t, const std::string& label, const std::string& isochore,
               double T = -1.0) {
    const long r = line_of(t, label, isochore, T);
    return r < 0 ? 0 : std::size_t(r);
}

// The splitting is kept as text because it serves as the input cell, as part of the row's label
// and as the trace of a failure. The number is parsed from it where one is needed.
struct CheckCase {
    const char* delta;  // cm-1
    double wang;        // g/cm3, Wang et al. (2011)
    double song;        // g/cm3, Song et al. (2009)
};
// Exact evaluations of the two published equations, to four decimals.
constexpr CheckCase kChecks[] = {
    {"102.80", 0.0278, 0.0491}, {"103.00", 0.1048, 0.1335}, {"103.12", 0.1548, 0.1851},
    {"103.50", 0.3262, 0.3515}, {"104.00", 0.5637, 0.5710}, {"104.50", 0.7853, 0.7812},
    {"104.71", 0.8659, 0.8643}, {"105.00", 0.9589, 0.9718},
};

std::string check_rows() {
    std::string input = "label,raman_delta\n";
    // The label is the splitting's text with a d in front: 102.80 gives the row d102.80,102.80.
    // The tests rebuild the same label to find the line, so the two spellings must change
    // together.
    for (const CheckCase& c : kChecks) input += std::string("d") + c.delta + "," + c.delta + "\n";
    return input;
}

// Wang et al. (2011), the cubic of the abstract.
double wang(double d) {
    // Terms of the order of 100000 cancel to a density below 1, so every digit of the coefficients
    // counts. At d = 104 the sum is 0.5637, the check value; a change of 1e-9 in the cubic
    // coefficient would move it by about 0.001, since 104 cubed is 1.12 million.
    return 47513.64243 - 1374.824414 * d + 13.25586152 * d * d - 0.04258891551 * d * d * d;
}

TEST(RamanBatch, LinesCarryThePresetsCheckValues) {
    for (const bool song : {false, true}) {
        SCOPED_TRACE(song ? "Song-2009" : "Wang-2011");
        TempDir dir;
        // The preset names are given in different cases, song-2009 and Wang-2011, while the
        // program's messages write Song-2009: the name has to be recognized in lower case too.
        const batchtest::Result r =
            run_batch(dir, check_rows(), {"--densimeter", song ? "song-2009" : "Wang-2011"});
        // Fatal, unlike the checks below: without a successful run there is no table on the
        // standard output to read.
        ASSERT_EQ(r.status, 0) << r.err;
        const Table t(r.out);
        for (const CheckCase& c : kChecks) {
            SCOPED_TRACE(c.delta);
            const std::size_t k = at(t, std::string("d") + c.delta, "raman");
            EXPECT_EQ(t.at(k, "model"), "Span-Wagner");
            // The tolerance is half a unit in the fourth decimal, the precision to which the check
            // values are given.
            EXPECT_NEAR(t.number(k, "rho_gcm3"), song ? c.song : c.wang, 5e-5);
            // Compared as numbers and exactly: the table may drop the trailing zero of 102.80, but
            // the value must read back as the same double.
            EXPECT_EQ(t.number(k, "raman_delta"), std::stod(c.delta));
            // The first line is the homogenization: at TH_C and Ph_bar.
            EXPECT_EQ(t.number(k, "T_C"), std::round(t.number(k, "TH_C") * 100.0) / 100.0);
            EXPECT_EQ(t.at(k, "P_bar"), t.at(k, "Ph_bar"));
            // Wang et al. calibrated 0.0472 to 1.0060 g/cm3, 102.853 to 105.191 cm-1.
            if (!song) {
                // Of the check values just 102.80, with 0.0278 g/cm3, lies below the calibrated
                // range; the highest, 0.9589 at 105.00, is still under 1.0060. The first row must
                // therefore be false and the other seven true.
                EXPECT_EQ(t.at(k, "valid"), c.wang < 0.0472 ? "false" : "true");
            }
        }
        // Each preset is named with its source and called instrument-specific.
        EXPECT_NE(r.err.find(song ? "Song et al. (2009)" : "Wang et al. (2011)"),
                  std::string::npos);
        // The notes about the preset go to the error stream even though the run succeeds with
        // status 0.
        EXPECT_NE(r.err.find("Made on another instrument"), std::string::npos) << r.err;
    }
}

TEST(RamanBatch, EachDensityHomogenizesAtTheTHThatGivesItBack) {
    // The TH_C of a Raman line, given to the program as an observed TH of that phase, gives
    // a Span-Wagner density equal to the densimeter's (to the single precision of a TH).
    TempDir dir;
    const batchtest::Result r =
        run_batch(dir, "label,raman_delta\nl1,104.71\nl2,105.0\nv1,103.12\nv2,103.5\n",
                  {"--densimeter", "Wang-2011"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table raman(r.out);
    std::string input = "label,TH,phase\n";
    // The rows are chosen on both sides of the critical density of CO2, 0.4676 g/cm3. A denser
    // inclusion homogenizes to liquid and a lighter one to vapour: 104.71 gives 0.8659 and so
    // liquid, 103.12 gives 0.1548 and so vapour. With the wrong phase the same TH would give the
    // density of the other side.
    for (const char* label : {"l1", "l2", "v1", "v2"}) {
        const std::size_t k = at(raman, label, "raman");
        // TH_C is passed on as the text of the table, so no digits are lost beyond those the
        // program itself left out when it printed them.
        input += std::string(label) + "," + raman.at(k, "TH_C") + "," +
                 (raman.number(k, "rho_gcm3") > 0.4676 ? "liquid" : "vapour") + "\n";
    }
    TempDir th_dir;
    const batchtest::Result th = run_batch(th_dir, input, {"--model", "Span-Wagner"});
    ASSERT_EQ(th.status, 0) << th.err;
    const Table t(th.out);
    for (const char* label : {"l1", "l2", "v1", "v2"}) {
        SCOPED_TRACE(label);
        const std::size_t k = at(raman, label, "raman");
        // The line from TH is filed under its phase, so the same comparison with 0.4676 that wrote
        // the phase into the input finds the line again.
        const std::size_t j =
            at(t, label, raman.number(k, "rho_gcm3") > 0.4676 ? "liquid" : "vapour");
        EXPECT_NEAR(t.number(j, "rho_gcm3"), raman.number(k, "rho_gcm3"), 1e-6);
        EXPECT_NEAR(t.number(j, "Ph_bar"), raman.number(k, "Ph_bar"), 1e-4);
    }
}

TEST(RamanBatch, WithoutADensimeterARowWithASplittingStopsTheRun) {
    TempDir dir;
    // Row a has a TH and could be used by itself. The one splitting in row b still stops the whole
    // run, and the earlier out.csv must survive it unchanged.
    batchtest::write_file(dir / "out.csv", "an earlier table\n");
    const batchtest::Result r =
        run_batch(dir, "label,TH,raman_delta\na,20,\nb,,104.0\n", {"--csv", "out.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.csv:3: column 3 (raman_delta): 104.0: a Raman splitting needs a "
                         "densimeter: a published one, Wang-2011 or Song-2009"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("a calibration from a CSV of standards with the columns delta,rho "
                         "(g/cm3) or delta,T_C,P_bar"),
              std::string::npos);
    EXPECT_NE(r.err.find("quardo-batch: --densimeter NAME or --densimeter FILE gives the "
                         "densimeter"),
              std::string::npos);
    EXPECT_NE(r.err.find("quardo-batch: no output file was changed"), std::string::npos);
    EXPECT_EQ(batchtest::read_file(dir / "out.csv"), "an earlier table\n");
    // A column of splittings left empty needs none.
    const batchtest::Result empty = run_batch(dir, "label,TH,raman_delta\na,20,\n", {});
    EXPECT_EQ(empty.status, 0) << empty.err;
}

TEST(RamanBatch, ARowWithoutTHHasNoReport) {
    // Its lines go to the table, with a note; reports alone leave it out. The report of the
    // row with TH is the interactive program's.
    TempDir dir;
    const std::string input = "label,TH,raman_delta\nraman,,104.0\nboth,20,104.71\n";
    // With a table among the outputs the row without TH still yields something, so its missing
    // report is a note and the status is 0. With reports alone the same row yields nothing, and
    // the run below ends with status 2.
    const batchtest::Result both = run_batch(
        dir, input, {"--densimeter", "Wang-2011", "--reports", "r.txt", "--csv", "t.csv"});
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_NE(both.err.find("in.csv:2: note: column 2 (TH): no report: the report is computed "
                            "from TH, and this row has the Raman splitting alone"),
              std::string::npos)
        << both.err;
    EXPECT_GT(Table(batchtest::read_file(dir / "t.csv")).rows.size(), 1u);
    const batchtest::Result alone =
        run_batch(dir, input, {"--densimeter", "Wang-2011", "--reports", "r2.txt"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("in.csv:2: column 2 (TH): no value: the report is computed from TH"),
              std::string::npos)
        << alone.err;
    const std::string report = batchtest::read_file(dir / "r.txt");
    EXPECT_EQ(report, batchtest::read_file(dir / "r2.txt"));
    // The answers give the label and the TH of the row "both" and the file d.txt, but no
    // splitting. Equality with d.txt therefore also shows that the splitting 104.71 leaves the
    // report of a row with TH unchanged.
    const batchtest::Result dialogue =
        batchtest::interactive("co2", "both\n20\n1\nd.txt\nn\n", dir.path());
    EXPECT_EQ(report, batchtest::read_file(dir / "d.txt"));
}

TEST(RamanBatch, ACalibrationThroughPointsOfTheWangCubicIsThatCubic) {
    // Ten standards on the published curve, fitted by a cubic: the densities of the check
    // values come back; a splitting outside the standards' range is not valid.
    TempDir dir;
    std::string standards = "label,delta,rho\n";
    for (int k = 0; k < 10; ++k) {
        // The standards run from 102.90 to 105.06 cm-1 in steps of 0.24, as 102.9 + 0.24 x 9 =
        // 105.06. Each has exactly two decimals, so %.2f writes it without rounding; twelve
        // decimals of density keep rounding from adding scatter to the fit.
        const double d = 102.9 + 0.24 * k;
        char line[96];
        std::snprintf(line, sizeof line, "s%d,%.2f,%.12f\n", k, d, wang(d));
        standards += line;
    }
    batchtest::write_file(dir / "standards.csv", standards);
    const batchtest::Result r =
        run_batch(dir, check_rows(), {"--densimeter", "standards.csv", "--densimeter-degree", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(c.delta);
        const std::size_t k = at(t, std::string("d") + c.delta, "raman");
        // The check value 102.80 lies 0.1 below the first standard. Its density still agrees,
        // because the fitted polynomial and the published one are the same cubic outside the
        // standards' range as well.
        EXPECT_NEAR(t.number(k, "rho_gcm3"), c.wang, 5e-5);
        const double delta = std::stod(c.delta);
        // The limits are the first and last standard and belong to the range. Among the check
        // values this makes 102.80 false and the rest true, up to 105.00.
        EXPECT_EQ(t.at(k, "valid"), delta >= 102.9 && delta <= 105.06 ? "true" : "false");
    }
    // The fit is reported as a polynomial in D minus a reference value. That value is not checked
    // here: the message is compared up to it and again from ")^3" on.
    EXPECT_NE(r.err.find("quardo-batch: densimeter standards.csv: rho = c0 + c1 (D - "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(")^3, D in cm-1, rho in g/cm3, fitted to 10 standards with D from 102.9 "
                         "to 105.06 cm-1"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(± one standard error)"), std::string::npos);
    EXPECT_NE(r.err.find("residual standard deviation "), std::string::npos);
}

TEST(RamanBatch, GasCellStandardsAreTheirSpanWagnerDensities) {
    // Single-phase states of Span & Wagner (1996), Table 35, as the cells of four standards,
    // and the same standards with the published densities: one straight line.
    const struct {
        const char* delta;
        const char* T_C;
        const char* P_bar;
        const char* rho;
    } cells[] = {
        {"102.80", "6.85", "5", "0.0097568"},     // 280 K, 0.5 MPa, vapour
        {"103.40", "16.85", "50", "0.14841"},     // 290 K, 5 MPa, vapour
        {"103.30", "206.85", "100", "0.11965"},   // 480 K, 10 MPa
        {"104.10", "826.85", "1000", "0.37136"},  // 1100 K, 100 MPa
    };
    std::string by_cell = "delta,T_C,P_bar\n", by_rho = "delta,rho\n";
    for (const auto& c : cells) {
        by_cell += std::string(c.delta) + "," + c.T_C + "," + c.P_bar + "\n";
        by_rho += std::string(c.delta) + "," + c.rho + "\n";
    }
    std::vector<Table> tables;
    // The order matters below: tables[0] comes from the gas cells and tables[1] from the
    // densities.
    for (const std::string& standards : {by_cell, by_rho}) {
        TempDir dir;
        batchtest::write_file(dir / "std.csv", standards);
        // Four points do not lie on one straight line, so the fit leaves residuals. They are the
        // same in both runs up to the rounding of the densities, and so the two lines can be
        // compared at 103.5 and 104.0, inside the range of the standards.
        const batchtest::Result r =
            run_batch(dir, "label,raman_delta\na,103.5\nb,104.0\n",
                      {"--densimeter", "std.csv", "--densimeter-degree", "1"});
        ASSERT_EQ(r.status, 0) << r.err;
        tables.emplace_back(r.out);
    }
    for (const char* label : {"a", "b"}) {
        SCOPED_TRACE(label);
        // Half a unit in the last printed digit of each density moves the line by no more.
        EXPECT_NEAR(tables[0].number(at(tables[0], label, "raman"), "rho_gcm3"),
                    tables[1].number(at(tables[1], label, "raman"), "rho_gcm3"), 1e-5);
    }
}

// `message` is a part of the error output, not all of it, and it may span two lines. A case with
// empty `standards` runs with no std.csv in its directory.
struct RefusedRun {
    const char* what;
    const char* standards;  // written to std.csv when not empty
    std::vector<std::string> args;
    const char* message;
};

TEST(RamanBatch, WhatCannotBeUsedStopsTheRunWithTheReason) {
    // Cases that give no degree rely on the default of 2: 103, 103 and 105 are three standards but
    // two different splittings, too few for the three coefficients of a quadratic. The degree of 4
    // must be refused with its own message although the std.csv it names does not exist.
    const RefusedRun cases[] = {
        {"three standards for a cubic",
         "delta,rho\n103,0.1\n104,0.55\n105,0.95\n",
         {"--densimeter", "std.csv", "--densimeter-degree", "3"},
         "quardo-batch: the densimeter's standards std.csv: 3 standards are too few: a "
         "polynomial of degree 3 needs at least 4"},
        {"two splittings for a quadratic",
         "delta,rho\n103,0.1\n103,0.11\n105,0.95\n",
         {"--densimeter", "std.csv"},
         "2 different values of delta are too few: a polynomial of degree 2 needs at least 3"},
        {"a standard that is no number",
         "label,delta,rho\ns1,103,0.1\ns2,104,x\ns3,105,0.95\n",
         {"--densimeter", "std.csv"},
         "std.csv:3: column 3 (rho): not a decimal number: \"x\"\n"
         "quardo-batch: the densimeter's standards std.csv: 1 row cannot be used, and a "
         "calibration takes them all"},
        {"a density below zero",
         "delta,rho\n103,-0.1\n104,0.5\n105,0.95\n",
         {"--densimeter", "std.csv"},
         "std.csv:2: column 2 (rho): -0.1: a density must be above 0"},
        {"a gas cell in the solid",
         "delta,T_C,P_bar\n103,-50,1000\n104,25,100\n105,25,300\n",
         {"--densimeter", "std.csv"},
         "std.csv:2: column 3 (P_bar): no Span-Wagner density at -50 °C and 1000 bar"},
        {"no density",
         "delta,T_C\n103,20\n",
         {"--densimeter", "std.csv"},
         "a gas cell needs both T_C and P_bar; standards have the columns delta,rho (g/cm3) or "
         "delta,T_C,P_bar (a gas cell)"},
        {"both forms",
         "delta,rho,T_C,P_bar\n103,0.1,20,10\n",
         {"--densimeter", "std.csv"},
         "the header has both rho and a gas cell's T_C or P_bar"},
        {"no such file",
         "",
         {"--densimeter", "none.csv"},
         "quardo-batch: cannot read the densimeter's standards none.csv: No such file"},
        {"a degree of 4",
         "",
         {"--densimeter", "std.csv", "--densimeter-degree", "4"},
         "option --densimeter-degree needs a whole number from 1 to 3: \"4\""},
        {"a degree for a preset",
         "",
         {"--densimeter", "Wang-2011", "--densimeter-degree", "2"},
         "option --densimeter-degree is the degree of a calibration from standards: a "
         "published densimeter has its own"},
        {"a deviation without a densimeter",
         "",
         {"--sd-delta", "0.1"},
         "option --sd-delta is the standard deviation of raman_delta, which needs --densimeter"},
        {"the output over the standards",
         "delta,rho\n103,0.1\n104,0.55\n105,0.95\n",
         {"--densimeter", "std.csv", "--csv", "std.csv"},
         "are the same file"},
    };
    for (const RefusedRun& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (*c.standards != '\0') batchtest::write_file(dir / "std.csv", c.standards);
        std::vector<std::string> args = c.args;
        // The last case brings its own --csv, aimed at the standards; the others get out.csv. The
        // case is recognized by the text of `what`, so a change of that text has to be made here
        // too, or it would be given --csv twice.
        if (std::string(c.what) != "the output over the standards")
            args.insert(args.end(), {"--csv", "out.csv"});
        batchtest::write_file(dir / "out.csv", "kept\n");
        const batchtest::Result r = run_batch(dir, "label,raman_delta\na,104.0\n", args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // No refusal may touch an existing output, whichever step of the run it comes from. The
        // standards are compared as well, which matters most where they were named as the output.
        EXPECT_EQ(batchtest::read_file(dir / "out.csv"), "kept\n");
        if (*c.standards != '\0') {
            EXPECT_EQ(batchtest::read_file(dir / "std.csv"), c.standards);
        }
    }
    // The options of splittings belong to mode co2.
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH\na,200\n");
    // Called directly, since run_batch puts co2 in front of its arguments.
    const batchtest::Result h2o =
        batchtest::batch({"h2o", "in.csv", "--densimeter", "Wang-2011"}, dir.path());
    EXPECT_EQ(h2o.status, 1);
    EXPECT_NE(h2o.err.find("option --densimeter works on the Raman splittings (raman_delta) of "
                           "mode co2, and mode h2o has none"),
              std::string::npos)
        << h2o.err;
}

TEST(RamanBatch, ASplittingOutsideTheRangeIsFlaggedAndADensityWithoutHomogenizationRefused) {
    TempDir dir;
    // The two splittings outside the range end differently. 106.2 still gives a density with an
    // isochore, so its lines are written and flagged; 102.5 gives -0.0688 g/cm3, which no state of
    // CO2 has, so it gets no line and the status is 2. Being out of range is not enough for a
    // refusal: 102.80, with 0.0278 g/cm3, lies above the 0.0138 of the triple point and has lines.
    const batchtest::Result r = run_batch(dir, "label,raman_delta\nhigh,106.2\nlow,102.5\nok,104\n",
                                          {"--densimeter", "Wang-2011", "--tmax", "200"});
    EXPECT_EQ(r.status, 2) << r.err;
    const Table t(r.out);
    std::size_t high = 0;
    // The lines are walked one by one because `at` would record a failure for the label low, whose
    // absence is expected here, and because each line of high has to carry the flag, not just the
    // first.
    for (std::size_t k = 0; k < t.rows.size(); ++k) {
        if (t.at(k, "label") == "low") ADD_FAILURE() << "a line of low";
        if (t.at(k, "label") == "ok") {
            EXPECT_EQ(t.at(k, "valid"), "true");
        }
        if (t.at(k, "label") != "high") continue;
        EXPECT_EQ(t.at(k, "valid"), "false");
        ++high;
    }
    EXPECT_GT(high, 1u);
    EXPECT_NE(r.err.find("in.csv:2: note: column 2 (raman_delta): 106.2: outside the range of "
                         "densimeter Wang-2011, 102.853 to 105.191 cm-1"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("in.csv:3: column 2 (raman_delta): 102.5: no Span-Wagner isochore: "
                         "the density -0.0688 g/cm3 from Wang-2011 lies below that of CO2 vapour "
                         "at its triple point, 0.0138 g/cm3: it has no homogenization"),
              std::string::npos)
        << r.err;
    // The refused row counts among the 3 used: it was read without fault, and the equation of
    // state refused it later. "Left out" is a separate count.
    EXPECT_NE(r.err.find("quardo-batch: 3 rows, 3 used, 0 left out; 1 refused by Span-Wagner"),
              std::string::npos)
        << r.err;
}

TEST(RamanBatch, WithTHBothIsochoresAreWrittenAndADisagreementNoted) {
    // Wang-2011 gives 0.8659 g/cm3 at 104.71 cm-1; liquid CO2 homogenizing at 10 C has
    // 0.8612 g/cm3 (within its 0.05 g/cm3), at 20 C 0.7734 g/cm3 (beyond it).
    TempDir dir;
    // The differences are 0.8659 - 0.8612 = 0.0047 g/cm3 for the first row and 0.8659 - 0.7734 =
    // 0.0925 for the second, on either side of the densimeter's 0.05. The splitting is the same in
    // both, so TH alone decides whether a note appears.
    const batchtest::Result r = run_batch(
        dir, "label,TH,phase,raman_delta\nagrees,10,liquid,104.71\ndiffers,20,liquid,104.71\n",
        {"--densimeter", "Wang-2011", "--model", "Span-Wagner", "--tmax", "300"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (const char* label : {"agrees", "differs"}) {
        SCOPED_TRACE(label);
        const std::size_t liquid = at(t, label, "liquid"), raman = at(t, label, "raman");
        // The splitting is written on the lines it produced and left empty on those from TH, so a
        // reader of the table can tell which measurement a line rests on.
        EXPECT_EQ(t.at(liquid, "raman_delta"), "");
        EXPECT_EQ(t.at(raman, "raman_delta"), "104.71");
        EXPECT_NEAR(t.number(raman, "rho_gcm3"), 0.8659, 5e-5);
        EXPECT_EQ(t.at(liquid, "model"), "Span-Wagner");
    }
    EXPECT_NEAR(t.number(at(t, "differs", "liquid"), "rho_gcm3"), 0.77339, 5e-6);
    // The row that agrees must cause no message of its own, neither a note nor a refusal.
    EXPECT_EQ(r.err.find("in.csv:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in.csv:3: note: column 4 (raman_delta): 104.71: the density 0.8659 "
                         "g/cm3 from Wang-2011 differs from that of the liquid at TH 20 °C, "
                         "0.7734 g/cm3 (Span-Wagner), by more than the densimeter's uncertainty, "
                         "0.0500 g/cm3"),
              std::string::npos)
        << r.err;
}

TEST(RamanBatch, BandsWidenWithTheSplittingsDeviationAsTheSlopePredicts) {
    // 104.00 +- 0.05 cm-1, and the splittings 0.05 either side for the slopes d rho/d Delta
    // and dP/d Delta: the 5th to 95th percentiles span 2 x 1.645 sd x slope.
    TempDir dir;
    // The deviation is left empty for lo and is 0 for hi; both rows serve as exact observations
    // for the slopes. The step of 100 C puts lines at the 100, 300 and 600 C looked up below,
    // where line_of needs the temperature to match within 1e-9.
    const batchtest::Result r = run_batch(
        dir, "label,raman_delta,raman_delta_sd\nmc,104.00,0.05\nlo,103.95,\nhi,104.05,0\n",
        {"--densimeter", "Wang-2011", "--draws", "4000", "--tstep", "100", "--tmax", "600"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    const std::size_t mc = at(t, "mc", "raman"), lo = at(t, "lo", "raman"),
                      hi = at(t, "hi", "raman");
    // A central difference over 104.05 - 103.95 = 0.1 cm-1. Near 104 the Wang cubic rises by about
    // 0.47 g/cm3 per cm-1, so the expected half-width is 1.645 x 0.05 x 0.47 = 0.039 g/cm3.
    const double rho_slope = (t.number(hi, "rho_gcm3") - t.number(lo, "rho_gcm3")) / 0.1;
    const double rho_half = (t.number(mc, "rho_p95") - t.number(mc, "rho_p05")) / 2.0;
    // The tolerance is a tenth of the expected half-width. With 4000 normal draws the half-width
    // from the percentiles scatters by about 1.4 %, which leaves room for the slight curvature of
    // the cubic.
    EXPECT_NEAR(rho_half, 1.645 * 0.05 * rho_slope, 0.1 * 1.645 * 0.05 * rho_slope);
    for (const double T : {100.0, 300.0, 600.0}) {
        SCOPED_TRACE(testing::Message() << T << " C");
        const std::size_t m = at(t, "mc", "raman", T);
        const double slope = (t.number(at(t, "hi", "raman", T), "P_bar") -
                              t.number(at(t, "lo", "raman", T), "P_bar")) /
                             0.1;
        const double half = (t.number(m, "P_p95") - t.number(m, "P_p05")) / 2.0;
        EXPECT_NEAR(half, 1.645 * 0.05 * slope, 0.1 * 1.645 * 0.05 * slope);
        EXPECT_LT(t.number(m, "P_p05"), t.number(m, "P_bar"));
        EXPECT_GT(t.number(m, "P_p95"), t.number(m, "P_bar"));
        // No draw may drop out: a band made from part of the draws would be cut on one side and no
        // longer follow the slope.
        EXPECT_EQ(t.at(m, "draws_out"), "0");
        // Without a deviation every draw is the observation.
        const std::size_t k = at(t, "lo", "raman", T);
        // Compared as text: with identical draws the percentiles must print exactly like the value
        // itself.
        EXPECT_EQ(t.at(k, "P_p05"), t.at(k, "P_bar"));
        EXPECT_EQ(t.at(k, "P_p95"), t.at(k, "P_bar"));
    }
    EXPECT_EQ(t.at(lo, "rho_p05"), t.at(lo, "rho_gcm3"));
}

TEST(RamanBatch, ACalibrationsCovarianceWidensTheBandsOfAnExactSplitting) {
    // A straight line through five scattered standards: the 90 % band of its density at D
    // is 1.645 sqrt(s^2 (1/n + (D - mean)^2 / Sxx)), the variance of the fitted line there.
    const double x[] = {103.0, 103.5, 104.0, 104.5, 105.0};
    // The same five points are written out again in std.csv below; the expected band is computed
    // from these arrays, so both places must be changed together.
    const double y[] = {0.112, 0.322, 0.571, 0.779, 0.969};
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < 5; ++i) {
        sx += x[i] / 5.0;
        sy += y[i] / 5.0;
    }
    double sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < 5; ++i) {
        sxx += (x[i] - sx) * (x[i] - sx);
        sxy += (x[i] - sx) * (y[i] - sy);
    }
    double rss = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double e = y[i] - sy - sxy / sxx * (x[i] - sx);
        rss += e * e;
    }
    // Five standards less the two coefficients of the line leave 3 degrees of freedom. Here the
    // residuals' squares sum to about 0.000945, so s2 is about 0.000315 and s about 0.018 g/cm3.
    const double s2 = rss / 3.0;
    TempDir dir;
    batchtest::write_file(
        dir / "std.csv",
        "delta,rho\n103.0,0.112\n103.5,0.322\n104.0,0.571\n104.5,0.779\n105.0,0.969\n");
    // No deviation of the splitting is given, so the whole width of the bands comes from the
    // uncertainty of the fitted coefficients.
    const batchtest::Result r =
        run_batch(dir, "label,raman_delta\nmid,104.0\nedge,104.9\n",
                  {"--densimeter", "std.csv", "--densimeter-degree", "1", "--draws", "4000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t(r.out);
    for (const auto& [label, D] : {std::pair{"mid", 104.0}, std::pair{"edge", 104.9}}) {
        SCOPED_TRACE(label);
        const std::size_t k = at(t, label, "raman");
        // With the mean at 104 and Sxx = 2.5 the half-width is about 0.013 g/cm3 at 104.0 and
        // 0.021 at 104.9, so the band must widen away from the mean. The factor 1.645 is that of
        // normal draws; Student's t with 3 degrees of freedom would give 2.353, far outside the
        // tolerance of a tenth.
        const double expected = 1.645 * std::sqrt(s2 * (1.0 / 5.0 + (D - sx) * (D - sx) / sxx));
        EXPECT_NEAR((t.number(k, "rho_p95") - t.number(k, "rho_p05")) / 2.0, expected,
                    0.1 * expected);
    }
}

TEST(RamanBatch, HostCorrectionIsThatOfTheSameDensityFromTH) {
    // The Raman inclusion and the inclusion of TH = its TH_C have one density: their
    // isochores in quartz agree.
    TempDir dir;
    const batchtest::Result raman = run_batch(
        dir, "label,raman_delta\nq,104.71\n",
        {"--densimeter", "Wang-2011", "--host", "quartz", "--tstep", "100", "--tmax", "700"});
    ASSERT_EQ(raman.status, 0) << raman.err;
    const Table rt(raman.out);
    // The printed TH_C of the first Raman line becomes the input of the second run. The phase
    // given there is liquid because 104.71 stands for 0.8659 g/cm3, above the critical density.
    const std::string TH = rt.at(at(rt, "q", "raman"), "TH_C");
    TempDir th_dir;
    // The host, the step and the highest temperature repeat those of the Raman run, so that both
    // tables have lines at the temperatures compared.
    const batchtest::Result th = run_batch(
        th_dir, "label,TH,phase\nq," + TH + ",liquid\n",
        {"--model", "Span-Wagner", "--host", "quartz", "--tstep", "100", "--tmax", "700"});
    ASSERT_EQ(th.status, 0) << th.err;
    const Table tt(th.out);
    for (const double T : {100.0, 300.0, 500.0, 700.0}) {
        SCOPED_TRACE(testing::Message() << T << " C");
        const std::size_t k = at(rt, "q", "raman", T), j = at(tt, "q", "liquid", T);
        // The corrected pressure must lie below that of the constant-volume isochore. Without this
        // check two runs that both left the correction out would agree and pass.
        EXPECT_LT(rt.number(k, "P_host_bar"), rt.number(k, "P_bar"));
        // The 0.01 bar allows for the rounding of TH_C on its way through the table.
        EXPECT_NEAR(rt.number(k, "P_host_bar"), tt.number(j, "P_host_bar"), 0.01);
    }
}

}  // namespace
