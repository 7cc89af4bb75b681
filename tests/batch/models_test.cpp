// The modern equations of state in quardo-batch: --model, --tstep and --tmax, the phase
// column, the refusals and notes, and the tables of IAPWS-95, Span-Wagner, Driesner and
// Duan-Zhang-2006 against published values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/batch/batch_support.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

const std::string kModels = QUARDO_BATCH_MODELS_DIR;

// A table read by the names of its header, with the rows of one isochore.
struct Table : batchtest::Table {
    using batchtest::Table::Table;
    // The rows of a label and model (and isochore, where given).
    std::vector<std::vector<std::string>> of(const std::string& label, const std::string& model,
                                             const std::string& isochore = "") const {
        std::vector<std::vector<std::string>> out;
        const std::size_t l = column("label"), m = column("model");
        for (const std::vector<std::string>& r : rows) {
            if (r[l] != label || r[m] != model) continue;
            if (!isochore.empty() && r[column("isochore")] != isochore) continue;
            out.push_back(r);
        }
        return out;
    }
};

Result run_in(const TempDir& dir, const std::vector<std::string>& args) {
    return batchtest::batch(args, dir.path());
}

// A published value that a line of a table must give: the line of `label`, `model` and
// `isochore` ("" where the mode has no such column) at T_C, and its `column`.
struct Published {
    const char* label;
    const char* isochore;
    double T;
    const char* column;
    double value;
    double tolerance;
};

// IAPWS-95: saturation at 200 C (Wagner & Pruss 2002 as evaluated for the inclusion check
// values), and the isochores of 0.9 g/cm3 (liquid) and 0.1 g/cm3 (vapour) of the IAPWS-95
// reference table. The homogenization temperatures are the table's densities' to 1e-4 C,
// which moves the pressures by less than 0.002 bar: half a unit of their last digit and that.
constexpr Published kWater[] = {
    {"sat200", "liquid", 200.0, "Ph_bar", 15.5493, 0.00005},
    {"sat200", "liquid", 200.0, "rho_gcm3", 0.864658, 0.0000005},
    {"sat200", "vapour", 200.0, "rho_gcm3", 0.00786099, 0.000000005},
    {"rho0.9", "liquid", 167.49, "rho_gcm3", 0.9, 0.0000001},
    {"rho0.9", "liquid", 167.49, "P_bar", 7.4532, 0.00007},
    {"rho0.9", "liquid", 200.0, "P_bar", 551.94, 0.007},
    {"rho0.9", "liquid", 300.0, "P_bar", 2305.11, 0.007},
    {"rho0.9", "liquid", 400.0, "P_bar", 4081.61, 0.007},
    {"rho0.9", "liquid", 500.0, "P_bar", 5821.65, 0.007},
    {"rho0.9", "liquid", 600.0, "P_bar", 7503.28, 0.007},
    {"rho0.1", "vapour", 343.84, "P_bar", 153.176, 0.0007},
    {"rho0.1", "vapour", 400.0, "P_bar", 199.45, 0.007},
    {"rho0.1", "vapour", 500.0, "P_bar", 271.09, 0.007},
    {"rho0.1", "vapour", 600.0, "P_bar", 336.09, 0.007},
};

// Span & Wagner (1996): saturation at 20 C, and the isochores of 0.8, 0.2 (vapour) and 1.0
// g/cm3 of the Span-Wagner reference table; homogenization temperatures to 1e-5 C.
constexpr Published kCo2[] = {
    {"sat20", "liquid", 20.0, "Ph_bar", 57.29053, 0.000005},
    {"sat20", "liquid", 20.0, "rho_gcm3", 0.773387, 0.0000005},
    {"sat20", "vapour", 20.0, "rho_gcm3", 0.194202, 0.0000005},
    {"rho0.8", "liquid", 17.35, "P_bar", 53.813, 0.0007},
    {"rho0.8", "liquid", 100.0, "P_bar", 466.11, 0.007},
    {"rho0.8", "liquid", 200.0, "P_bar", 965.14, 0.007},
    {"rho0.8", "liquid", 300.0, "P_bar", 1446.60, 0.007},
    {"rho0.8", "liquid", 400.0, "P_bar", 1909.02, 0.007},
    {"rho0.8", "liquid", 600.0, "P_bar", 2783.96, 0.007},
    {"rho0.2", "vapour", 100.0, "P_bar", 104.48, 0.007},
    {"rho0.2", "vapour", 200.0, "P_bar", 157.50, 0.007},
    {"rho0.2", "vapour", 300.0, "P_bar", 208.47, 0.007},
    {"rho0.2", "vapour", 400.0, "P_bar", 258.39, 0.007},
    {"rho0.2", "vapour", 600.0, "P_bar", 356.47, 0.007},
    {"rho1.0", "liquid", -13.37, "P_bar", 24.030, 0.0007},
    {"rho1.0", "liquid", 100.0, "P_bar", 1081.36, 0.007},
    {"rho1.0", "liquid", 200.0, "P_bar", 1953.43, 0.007},
    {"rho1.0", "liquid", 300.0, "P_bar", 2762.17, 0.007},
    {"rho1.0", "liquid", 400.0, "P_bar", 3516.57, 0.007},
    {"rho1.0", "liquid", 600.0, "P_bar", 4899.66, 0.007},
};

// Driesner & Heinrich (2007) and Driesner (2007): the inclusion check values (Ph, density,
// isochore pressures at TH + 100, 200, 300) for 5, 10 and 20 mass % from ice melting at the
// temperature giving that salinity to 1e-5 % (which moves the pressures by 1e-4 bar at most),
// and the halite-saturated liquid at 200 C (31.762 mass %). Points above 5000 bar are not in
// the table.
constexpr Published kBrine[] = {
    {"W5", "", 200.0, "W_wtpct", 5.0, 0.00001},
    {"W5", "", 200.0, "Ph_bar", 15.0643, 0.00005},
    {"W5", "", 200.0, "rho_gcm3", 0.90453, 0.000005},
    {"W5", "", 300.0, "P_bar", 1642.4, 0.05},
    {"W5", "", 400.0, "P_bar", 3348.8, 0.05},
    {"W10", "", 300.0, "Ph_bar", 81.2637, 0.00005},
    {"W10", "", 300.0, "rho_gcm3", 0.82237, 0.000005},
    {"W10", "", 400.0, "P_bar", 1270.4, 0.05},
    {"W10", "", 500.0, "P_bar", 2517.2, 0.05},
    {"W10", "", 600.0, "P_bar", 3801.4, 0.05},
    {"W20", "", 100.0, "Ph_bar", 0.8524, 0.00005},
    {"W20", "", 100.0, "rho_gcm3", 1.10301, 0.000005},
    {"W20", "", 200.0, "P_bar", 1913.0, 0.05},
    {"W20", "", 300.0, "P_bar", 4333.3, 0.05},
    {"halite", "", 250.0, "W_wtpct", 31.762, 0.0005},
};

// Duan & Zhang (2006) with Span-Wagner's CO2 phase: an inclusion of CO2 alone homogenized to
// the liquid of 0.8 g/cm3 (TH to 1e-5 C), whose isochore is that of pure CO2 at that
// density, against Span-Wagner's published pressures; the equation's molar volumes lie
// within 0.45 % of Span-Wagner's above 500 C, about 1 % in pressure at this density. The
// saturated liquid at 304 K, 530.30 kg/m3 (Span & Wagner 1996, Table 34).
constexpr Published kCarbonic[] = {
    {"co2-0.8", "", 300.0, "XCO2", 1.0, 0.0},
    {"co2-0.8", "", 300.0, "rho_gcm3", 0.8, 0.0000001},
    {"co2-0.8", "", 400.0, "P_bar", 1909.02, 19.0},
    {"co2-0.8", "", 600.0, "P_bar", 2783.96, 28.0},
    {"mix", "", 350.0, "rhoCO2_SW_gcm3", 0.53030, 0.000005},
};

struct StoredRun {
    const char* mode;
    const char* model;  // as --model names it
    std::vector<std::string> options;
    const char* name;  // of the input and the expected table in tests/batch/models
    const Published* published;
    std::size_t published_count;
    std::vector<std::string> messages;  // standard error, line by line
    std::vector<std::string> without;   // labels the model gives no line
};

TEST(ModernBatch, TablesMatchTheStoredOnesWhoseNumbersArePublished) {
    const StoredRun kRuns[] = {
        {"h2o",
         "modern",
         {"--tstep", "100", "--tmax", "600"},
         "h2o",
         kWater,
         std::size(kWater),
         {"h2o.csv:6: column 2 (TH): 374.0: no IAPWS-95 isochore: TH is not below the critical "
          "temperature of water, 373.946 \u00b0C",
          "h2o.csv:7: warning: inclusion \"supercooled\", column 2 (TH): homogenization at -5 "
          "\u00b0C lies below the triple point of water, 0.01 \u00b0C, where no liquid and vapour "
          "coexist: it is no liquid-vapour homogenization, and no point of the classic isochores "
          "is valid",
          "h2o.csv:7: column 2 (TH): -5: no IAPWS-95 isochore: TH lies below the triple point of "
          "water, 0.01 \u00b0C",
          "quardo-batch: 6 rows, 6 used, 0 left out; 2 refused by IAPWS-95"},
         {"near-critical", "supercooled"}},
        {"co2",
         "SPAN-wagner",
         {"--tstep", "100", "--tmax", "800"},
         "co2",
         kCo2,
         std::size(kCo2),
         {"co2.csv:7: column 2 (TH): 31.0: no Span-Wagner isochore: TH is not below the critical "
          "temperature of CO2, 30.978 \u00b0C",
          "co2.csv:8: warning: inclusion \"cold\", column 2 (TH): homogenization at -60 \u00b0C "
          "lies below the triple point of CO2, -56.558 \u00b0C, where no liquid and vapour "
          "coexist: it is no liquid-vapour homogenization, and no point of the classic isochores "
          "is valid",
          "co2.csv:8: column 2 (TH): -60: no Span-Wagner isochore: TH lies below the triple point "
          "of CO2, -56.558 \u00b0C",
          "quardo-batch: 7 rows, 7 used, 0 left out; 2 refused by Span-Wagner"},
         {"near-critical", "cold"}},
        {"hal",
         "Driesner",
         {"--tstep", "100"},
         "hal",
         kBrine,
         std::size(kBrine),
         {"hal.csv:6: warning: inclusion \"halite-last\", column 3 (Tm): halite dissolves at 250 "
          "\u00b0C, above the homogenization at 200 \u00b0C: the liquid is halite-saturated at TH, "
          "and the isochore starts at the halite dissolution, 250 \u00b0C",
          "hal.csv:6: note: column 3 (Tm): 250: no Driesner isochore: halite dissolves after the "
          "vapour bubble: the pressure at dissolution needs the volume balance of liquid and "
          "halite, which these correlations do not give",
          "hal.csv:7: note: column 2 (solid): clat: no Driesner isochore: no modern model gives "
          "the salinity from clathrate melting",
          "hal.csv:8: warning: inclusion \"below-eutectic\", column 3 (Tm): ice melting at -25 "
          "\u00b0C lies below the H2O-NaCl eutectic, -21.2 \u00b0C: impossible for water with NaCl "
          "alone; other salts (CaCl2, MgCl2) are likely",
          "hal.csv:8: column 3 (Tm): -25: no Driesner isochore: ice melting at -25 \u00b0C lies "
          "below the H2O-NaCl eutectic, -21.2 \u00b0C: impossible for water with NaCl alone; other "
          "salts (CaCl2, MgCl2) are likely",
          "quardo-batch: 7 rows, 7 used, 0 left out; 1 refused by Driesner"},
         {"halite-last", "clathrate", "below-eutectic"}},
        {"chm",
         "Duan-Zhang-2006",
         {"--tstep", "100"},
         "chm",
         kCarbonic,
         std::size(kCarbonic),
         {"chm.csv:6: column 6 (TH_total): no Duan-Zhang-2006 isochore: no TH_total, the total "
          "homogenization temperature, where the isochore of the H2O-CO2 fluid starts",
          "chm.csv:7: column 6 (TH_total): 20: no Duan-Zhang-2006 isochore: TH_total is not "
          "above TV, where the inclusion held two phases",
          "chm.csv:8: column 2 (TH): 31.0: no Duan-Zhang-2006 isochore: TH is not below the "
          "critical temperature of CO2, 30.978 \u00b0C",
          "quardo-batch: 7 rows, 7 used, 0 left out; 3 refused by Duan-Zhang-2006"},
         {"no-total", "not-above", "near-critical"}},
    };
    for (const StoredRun& run : kRuns) {
        SCOPED_TRACE(run.mode);
        TempDir dir;
        const std::string input = std::string(run.name) + ".csv";
        batchtest::write_file(dir / input, batchtest::read_file(kModels + "/" + input));
        std::vector<std::string> args = {run.mode, input, "--model", run.model};
        args.insert(args.end(), run.options.begin(), run.options.end());
        const Result r = run_in(dir, args);
        EXPECT_EQ(r.status, 2) << "refused by the model";
        EXPECT_EQ(batchtest::lines_of(r.err), run.messages);
        EXPECT_EQ(r.out, batchtest::read_file(kModels + "/" + run.name + ".expected.csv"));

        const Table table(r.out);
        const std::string mode = run.mode;
        const char* model = mode == "h2o"   ? "IAPWS-95"
                            : mode == "co2" ? "Span-Wagner"
                            : mode == "hal" ? "Driesner"
                                            : "Duan-Zhang-2006";
        for (std::size_t k = 0; k < run.published_count; ++k) {
            const Published& p = run.published[k];
            SCOPED_TRACE(testing::Message()
                         << p.label << " " << p.isochore << " " << p.T << " " << p.column);
            bool found = false;
            for (const std::vector<std::string>& row : table.of(p.label, model, p.isochore)) {
                if (std::stod(row[table.column("T_C")]) != p.T) continue;
                found = true;
                EXPECT_NEAR(std::stod(row[table.column(p.column)]), p.value, p.tolerance);
            }
            EXPECT_TRUE(found);
        }
        // Notes and refusals give no line of the model.
        for (const std::string& label : run.without)
            EXPECT_TRUE(table.of(label, model).empty()) << label;
    }
}

// The last temperature of an isochore in a table, and its pressure.
std::pair<double, double> last_point(const Table& table, const std::string& label,
                                     const std::string& model, const std::string& isochore = "") {
    const std::vector<std::vector<std::string>> rows = table.of(label, model, isochore);
    if (rows.empty()) return {NAN, NAN};
    return {std::stod(rows.back()[table.column("T_C")]),
            std::stod(rows.back()[table.column("P_bar")])};
}

TEST(ModernBatch, IsochoresEndAtTmaxOrTheModelsPressureLimit) {
    TempDir dir;
    batchtest::write_file(dir / "h.csv", "label,TH,phase\ncold,20,l\nsteam,100,v\n");
    batchtest::write_file(dir / "c.csv", "label,TH,phase\ntriple,-56.5,l\n");
    batchtest::write_file(dir / "n.csv", "label,solid,Tm,TH\nW5,ice,-3.02797,200\n");
    // Water 10 000 bar, CO2 8000 bar, the brine 5000 bar; by default every 25 C to 1000 C.
    const Table water(run_in(dir, {"h2o", "h.csv", "--model", "IAPWS-95"}).out);
    // The liquid of 20 C gains some 500 bar in 25 C at 10 000 bar: its last point lies within
    // that of the limit, well below 1000 C.
    const std::pair<double, double> cold = last_point(water, "cold", "IAPWS-95");
    EXPECT_LT(cold.first, 1000.0);
    EXPECT_LT(cold.second, 10000.0);
    EXPECT_GT(cold.second, 9000.0);
    EXPECT_EQ(water.of("steam", "IAPWS-95").size(), 37u);  // 100, 125, ..., 1000 C
    EXPECT_EQ(last_point(water, "steam", "IAPWS-95").first, 1000.0);

    const Table co2(run_in(dir, {"co2", "c.csv", "--model", "modern", "--tmax", "900"}).out);
    const std::pair<double, double> triple = last_point(co2, "triple", "Span-Wagner");
    EXPECT_LT(triple.second, 8000.0);
    EXPECT_GT(triple.second, 7500.0);
    EXPECT_LT(triple.first, 900.0);

    const Table brine(run_in(dir, {"hal", "n.csv", "--model", "modern"}).out);
    const std::pair<double, double> w5 = last_point(brine, "W5", "Driesner");
    EXPECT_LT(w5.second, 5000.0);
    EXPECT_GT(w5.second, 4500.0);
    EXPECT_LT(w5.first, 1000.0);

    // Another step and an end between two multiples: TH, then 120, 150 and 180 C.
    const Table fine(
        run_in(dir, {"h2o", "h.csv", "--model", "modern", "--tstep", "30", "--tmax=200"}).out);
    std::vector<double> T;
    for (const std::vector<std::string>& row : fine.of("steam", "IAPWS-95"))
        T.push_back(std::stod(row[fine.column("T_C")]));
    EXPECT_EQ(T, (std::vector<double>{100.0, 120.0, 150.0, 180.0}));
}

TEST(ModernBatch, PhaseColumnKeepsTheIsochoresOfThatPhaseInEveryModel) {
    struct Case {
        const char* mode;
        const char* input;
        std::map<std::string, std::set<std::string>> isochores;  // per label
    };
    const Case kCases[] = {
        {"h2o",
         "label,TH,phase\nl,150,l\nV,150,V\ngas,150,gas\nboth,150,\nL2,150,Liquid\n",
         {{"l", {"liquid"}},
          {"V", {"vapour"}},
          {"gas", {"vapour"}},
          {"both", {"liquid", "vapour"}},
          {"L2", {"liquid"}}}},
        {"co2",
         "label,TH,phase\nl,10,liquid\ng,10,G\nboth,10,\n",
         {{"l", {"liquid"}}, {"g", {"vapour"}}, {"both", {"liquid", "vapour"}}}},
        // No phase column at all: both, as before.
        {"h2o", "label,TH\nboth,150\n", {{"both", {"liquid", "vapour"}}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.input);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r = run_in(dir, {c.mode, "in.csv", "--model", "all"});
        EXPECT_EQ(r.status, 0) << r.err;
        const Table table(r.out);
        std::map<std::string, std::map<std::string, std::set<std::string>>> seen;
        for (const std::vector<std::string>& row : table.rows)
            seen[row[table.column("label")]][row[table.column("model")]].insert(
                row[table.column("isochore")]);
        for (const auto& [label, phases] : c.isochores) {
            SCOPED_TRACE(label);
            EXPECT_EQ(seen[label].size(), 3u) << "two classic models and a modern one";
            for (const auto& [model, isochores] : seen[label])
                EXPECT_EQ(isochores, phases) << model;
        }
    }
    // Another word is refused in its column, and the row left out.
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH,phase\nok,150,l\nbad,150,steam\n");
    const Result r = run_in(dir, {"h2o", "in.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(batchtest::lines_of(r.err),
              (std::vector<std::string>{"in.csv:3: column 3 (phase): must be liquid, l, vapour, "
                                        "v, gas or g, not \"steam\"",
                                        "quardo-batch: 2 rows, 1 used, 1 left out"}));
}

TEST(ModernBatch, BrinesThatHomogenizedIntoTheVapourHaveTheDriesnerVapourAlone) {
    // The phase column of hal: a vapour has the Driesner isochore of the vapour (pure water
    // from ice melting at 0 C: IAPWS-95 saturation at 300 C, 85.879 bar and 0.0461678 g/cm3)
    // and a note from each classic model; a liquid, or no phase, has every model's liquid.
    TempDir dir;
    batchtest::write_file(dir / "in.csv",
                          "label,solid,Tm,TH,phase\nw,ice,0,300,vapour\nv,ice,-3,450,V\n"
                          "l,ice,-3,200,liquid\nn,ice,-3,200,\nsalty,ice,-3.5,300,vapour\n");
    const Result r = run_in(dir, {"hal", "in.csv", "--model", "all", "--tstep", "100"});
    EXPECT_EQ(r.status, 2) << r.err;
    const std::string note =
        ": no Potter-Brown-1977 isochore: the classic equations treat "
        "homogenization to the liquid only";
    EXPECT_EQ(batchtest::lines_of(r.err),
              (std::vector<std::string>{
                  "in.csv:2: note: column 5 (phase): vapour" + note,
                  "in.csv:2: note: column 5 (phase): vapour: no Bowers-Helgeson-1983 isochore: "
                  "the classic equations treat homogenization to the liquid only",
                  "in.csv:3: note: column 5 (phase): V" + note,
                  "in.csv:3: note: column 5 (phase): V: no Bowers-Helgeson-1983 isochore: the "
                  "classic equations treat homogenization to the liquid only",
                  "in.csv:6: note: column 5 (phase): vapour" + note,
                  "in.csv:6: note: column 5 (phase): vapour: no Bowers-Helgeson-1983 isochore: "
                  "the classic equations treat homogenization to the liquid only",
                  "in.csv:6: column 4 (TH): 300: no Driesner isochore: the vapour of this "
                  "salinity lies outside the correlations at TH: no vapour on their vapour + "
                  "liquid surface holds that much NaCl, or that little",
                  "quardo-batch: 5 rows, 5 used, 0 left out; 1 refused by Driesner"}));
    const Table table(r.out);
    std::map<std::string, std::set<std::string>> seen;
    for (const std::vector<std::string>& row : table.rows)
        seen[row[table.column("label")]].insert(row[table.column("model")] + " " +
                                                row[table.column("isochore")]);
    const std::set<std::string> liquid = {"Potter-Brown-1977 liquid", "Bowers-Helgeson-1983 liquid",
                                          "Driesner liquid"};
    EXPECT_EQ(seen["w"], (std::set<std::string>{"Driesner vapour"}));
    EXPECT_EQ(seen["v"], (std::set<std::string>{"Driesner vapour"}));
    EXPECT_EQ(seen["l"], liquid);
    EXPECT_EQ(seen["n"], liquid);
    EXPECT_EQ(seen.count("salty"), 0u);
    const std::vector<std::string> w = table.of("w", "Driesner").at(0);
    EXPECT_NEAR(std::stod(w[table.column("Ph_bar")]), 85.879, 0.0005);
    EXPECT_NEAR(std::stod(w[table.column("rho_gcm3")]), 0.0461678, 0.00000005);

    // The classic models alone: the vapours have no line and their notes; no row is left out.
    const Result classic = run_in(dir, {"hal", "in.csv"});
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(Table(classic.out).of("w", "Potter-Brown-1977").size(), 0u);
    EXPECT_EQ(batchtest::lines_of(classic.err).back(), "quardo-batch: 5 rows, 5 used, 0 left out");
}

TEST(ModernBatch, ClassicIsTheDefaultAndAllAddsTheModernLines) {
    for (const char* mode : {"h2o", "hal"}) {
        SCOPED_TRACE(mode);
        const std::string example = std::string(QUARDO_EXAMPLES_DIR) + "/" + mode + ".csv";
        TempDir dir;
        const Result plain = run_in(dir, {mode, example});
        const Result classic = run_in(dir, {mode, example, "--model", "CLASSIC"});
        const Result named = run_in(
            dir, {mode, example, "--model",
                  std::string(mode) == "h2o" ? "mrk,kkhm-1969" : "Bowers-Helgeson-1983,classic"});
        EXPECT_EQ(classic.out, plain.out);
        EXPECT_EQ(classic.err, plain.err);
        EXPECT_EQ(named.out, plain.out);
        // Every classic line is in the run of all models, in its order, the modern ones
        // between them.
        const Result all = run_in(dir, {mode, example, "--model", "all"});
        EXPECT_EQ(all.status, plain.status);
        std::vector<std::string> classic_lines;
        const std::string modern = std::string(mode) == "h2o" ? ",IAPWS-95," : ",Driesner,";
        std::size_t modern_lines = 0;
        for (const std::string& line : batchtest::lines_of(all.out)) {
            if (line.find(modern) == std::string::npos)
                classic_lines.push_back(line);
            else
                ++modern_lines;
        }
        EXPECT_EQ(classic_lines, batchtest::lines_of(plain.out));
        EXPECT_GT(modern_lines, 0u);
    }
}

TEST(ModernBatch, ModelListsAndLadderOptionsThatCannotBeUsedStopTheRun) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case kCases[] = {
        {{"h2o", "in.csv", "--model", "xyz"},
         "mode h2o has no model \"xyz\": its models are KKHM-1969, MRK and IAPWS-95, or "
         "classic, modern or all"},
        {{"h2o", "in.csv", "--model", "classic,Span-Wagner"},
         "mode h2o has no model \"Span-Wagner\": its models are KKHM-1969, MRK and IAPWS-95, or "
         "classic, modern or all"},
        {{"chn", "in.csv", "--model", "modern"},
         "mode chn has no modern model: its models are MRK, Greenwood and "
         "Bowers-Helgeson-1983, or classic or all"},
        {{"h2o", "in.csv", "--model", "classic,"},
         "mode h2o has no model \"\": its models are KKHM-1969, MRK and IAPWS-95, or classic, "
         "modern or all"},
        {{"h2o", "in.csv", "--model="}, "option --model needs a list of models"},
        {{"h2o", "in.csv", "--tstep", "0.001"},
         "option --tstep: 0.001 is not at least 0.01 \u00b0C, the table's resolution"},
        {{"h2o", "in.csv", "--tstep", "-5"},
         "option --tstep: -5 is not at least 0.01 \u00b0C, the table's resolution"},
        {{"h2o", "in.csv", "--tstep", "1e2"},
         "option --tstep: not a decimal number: \"1e2\" (write it without an exponent)"},
        {{"h2o", "in.csv", "--tmax", "2500"},
         "option --tmax: 2500 does not lie above -273.15 \u00b0C and at most 2000 \u00b0C"},
        {{"h2o", "in.csv", "--tmax", "-300"},
         "option --tmax: -300 does not lie above -273.15 \u00b0C and at most 2000 \u00b0C"},
        {{"h2o", "in.csv", "--tmax", "600", "--tmax", "700"}, "option --tmax is given twice"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", "label,TH\na,150\n");
        const Result r = run_in(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("quardo-batch: ") + c.message +
                             " (quardo-batch --help shows the usage)\n");
    }
}

TEST(ModernBatch, TheEndsOfTheRangesAreIn) {
    // The triple points of water (0.01 C: 611.655 Pa, saturated liquid 999.793 kg/m3) and of
    // CO2 (-56.558 C: 0.517964 MPa from Span & Wagner 1996) and the H2O-NaCl eutectic
    // (-21.2 C: 23.178 mass % NaCl, Bodnar 1993), each the end of its model's range.
    struct Case {
        const char* mode;
        const char* input;
        const char* model;
        const char* column;
        double value;
        double tolerance;
    };
    constexpr Case kCases[] = {
        {"h2o", "label,TH,phase\nt,0.01,l\n", "IAPWS-95", "Ph_bar", 0.00611655, 0.000000005},
        {"h2o", "label,TH,phase\nt,0.01,l\n", "IAPWS-95", "rho_gcm3", 0.999793, 0.0000005},
        {"co2", "label,TH,phase\nt,-56.558,l\n", "Span-Wagner", "Ph_bar", 5.17964, 0.000005},
        {"hal", "label,solid,Tm,TH\nt,ice,-21.2,200\n", "Driesner", "W_wtpct", 23.178, 0.0005},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.column);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r = run_in(dir, {c.mode, "in.csv", "--model", "modern", "--tmax", "300"});
        EXPECT_EQ(r.status, 0) << r.err;
        const Table table(r.out);
        const std::vector<std::vector<std::string>> rows = table.of("t", c.model);
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(std::stod(rows[0][table.column(c.column)]), c.value, c.tolerance);
    }
}

TEST(ModernBatch, ObservationsReachTheModernModelsInDoublePrecision) {
    // Two rows whose numbers have one single-precision value: 373.9 and that value written
    // out. The classic pressures are the same; the modern values take each as written.
    struct Case {
        const char* mode;
        const char* header;
        const char* typed;
        const char* single;   // the single-precision value of `typed`, every digit
        const char* classic;  // a classic model, whose pressures are the same
        const char* model;    // the model of a value that differs, in `column`
        const char* column;
    };
    constexpr Case kCases[] = {
        {"h2o", "label,TH,phase", "373.9,l", "373.899993896484375,l", "KKHM-1969", "IAPWS-95",
         "rho_gcm3"},
        {"hal", "label,solid,Tm,TH", "ice,-6.6,250", "ice,-6.5999999046325683594,250",
         "Potter-Brown-1977", "Driesner", "W_wtpct"},
        {"hal", "label,solid,Tm,TH", "ice,-6.6,250.3", "ice,-6.6,250.3000030517578125",
         "Potter-Brown-1977", "Driesner", "Ph_bar"},
        {"chm", "label,TH,phase,TV,F,TH_total", "30.9,liquid,31,0.5,350",
         "30.899999618530273438,liquid,31,0.5,350", "MRK", "MRK", "rhoCO2_SW_gcm3"},
        {"chm", "label,TH,phase,TV,F,TH_total", "25,liquid,26.3,0.5,350",
         "25,liquid,26.299999237060546875,0.5,350", "MRK", "Duan-Zhang-2006", "rho_gcm3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.typed);
        TempDir dir;
        batchtest::write_file(dir / "in.csv",
                              std::string(c.header) + "\na," + c.typed + "\nb," + c.single + "\n");
        const Result r = run_in(dir, {c.mode, "in.csv", "--model", "all", "--tstep", "100"});
        EXPECT_EQ(r.status, 0) << r.err;
        const Table table(r.out);
        std::map<std::string, std::vector<std::string>> classic, modern;
        for (const std::vector<std::string>& row : table.rows) {
            if (row[table.column("model")] == c.classic)
                classic[row[table.column("label")]].push_back(row[table.column("P_bar")]);
            if (row[table.column("model")] == c.model)
                modern[row[table.column("label")]].push_back(row[table.column(c.column)]);
        }
        EXPECT_FALSE(classic["a"].empty());
        EXPECT_EQ(classic["a"], classic["b"]);
        ASSERT_FALSE(modern["a"].empty());
        ASSERT_FALSE(modern["b"].empty());
        EXPECT_NE(modern["a"][0], modern["b"][0]);
    }
}

TEST(ModernBatch, CarbonicTablesGiveTheSpanWagnerDensityOfTheCO2Phase) {
    // Span & Wagner (1996) saturation at 20 C: 0.773387 (liquid) and 0.194202 g/cm3 (vapour);
    // none above its critical temperature, 30.978 C, which the classic modes still take.
    struct Case {
        const char* mode;
        const char* input;
    };
    const Case kCases[] = {
        {"chm", "label,TH,phase,TV,F\nl,20,liquid,25,0.3\ng,20,gas,25,0.8\nc,31.0,gas,35,0.5\n"},
        {"chn",
         "label,TH,phase,TV,F,Tm\nl,20,liquid,25,0.3,5\ng,20,gas,25,0.8,\nc,31.0,gas,35,0.5,\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.input);
        const Result r = run_in(dir, {c.mode, "in.csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        const Table table(r.out);
        ASSERT_EQ(table.header.back(), "rhoCO2_SW_gcm3");
        std::map<std::string, std::set<std::string>> values;
        for (const std::vector<std::string>& row : table.rows)
            values[row[table.column("label")]].insert(row.back());
        ASSERT_EQ(values["l"].size(), 1u);
        ASSERT_EQ(values["g"].size(), 1u);
        EXPECT_NEAR(std::stod(*values["l"].begin()), 0.773387, 0.0000005);
        EXPECT_NEAR(std::stod(*values["g"].begin()), 0.194202, 0.0000005);
        EXPECT_EQ(values["c"], (std::set<std::string>{""}));
    }
}

}  // namespace
