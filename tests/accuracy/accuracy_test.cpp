// Accuracy of the classic equations against modern reference equations: water (IAPWS-95),
// CO2 (Span & Wagner 1996) and the H2O-NaCl salinity formulas (Bodnar 1993; Sterner, Hall
// & Bodnar 1988). The reference values are data in tests/data, each file naming its source.
// Every group of deviations (this system minus the reference) must stay within the bounds
// measured when the comparison was set up, plus a little headroom, so that a change which
// makes any equation worse fails here. Each group's measurement is printed as it runs.
// The clathrate formula of "hal" is not compared: there is no independent table for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eos/co2/co2sat.h"
#include "eos/co2/pco2.h"
#include "eos/water/h2osat.h"
#include "eos/water/residual.h"
#include "modes/hal/calc.h"

namespace {

/// Recorded bounds of one group: the number of points, the largest |deviation| and the
/// mean |deviation|, in the group's unit: the first measurement (as the tests print it)
/// plus about 10 %, rounded up to two digits; near the critical points, where the size is
/// noted rather than guarded closely, plus about 50 %.
struct Bound {
    std::string_view group;
    int points;
    double largest;
    double mean;
};

// clang-format off
inline constexpr Bound kBounds[] = {
    // H2OSAT against IAPWS-95 saturation; T above 350 C is near the critical point.
    {"H2OSAT p_sat bar, 25 to 350 C",           66, 0.25,    0.052},
    {"H2OSAT rho' g/cm3, 25 to 350 C",          66, 0.00046, 0.00014},
    {"H2OSAT rho'' g/cm3, 25 to 350 C",         66, 0.00033, 0.000042},
    {"H2OSAT p_sat bar, 355 to 370 C",           4, 0.40,    0.39},
    {"H2OSAT rho' g/cm3, 355 to 370 C",          4, 0.0017,  0.00073},
    {"H2OSAT rho'' g/cm3, 355 to 370 C",         4, 0.00059, 0.00048},
    // P4 isochores against IAPWS-95, split at 2000 bar of the reference.
    {"P4 rho 0.9 bar, to 2000 bar",              6, 35.0,    9.0},
    {"P4 rho 0.9 bar, above 2000 bar",          13, 3900.0,  1500.0},
    {"P4 rho 0.8 bar, to 2000 bar",              7, 50.0,    20.0},
    {"P4 rho 0.8 bar, above 2000 bar",           9, 99.0,    71.0},
    {"P4 rho 0.7 bar, to 2000 bar",              8, 69.0,    22.0},
    {"P4 rho 0.7 bar, above 2000 bar",           5, 240.0,   170.0},
    // CO2SAT against Span & Wagner; above 30 C is near the critical point.
    {"CO2SAT p_sat bar, -50 to 30 C",            8, 0.069,   0.022},
    {"CO2SAT rho' g/cm3, -50 to 30 C",           8, 0.0025,  0.0011},
    {"CO2SAT rho'' g/cm3, -50 to 30 C",          8, 0.0017,  0.00034},
    {"CO2SAT p_sat bar, 30.5 to 30.9 C",         2, 0.13,    0.12},
    {"CO2SAT rho' g/cm3, 30.5 to 30.9 C",        2, 0.017,   0.011},
    {"CO2SAT rho'' g/cm3, 30.5 to 30.9 C",       2, 0.019,   0.012},
    // PCO2 isochores against Span & Wagner, split at 2000 bar of the reference.
    {"PCO2 rho 1.0 bar, to 2000 bar",            4, 5.0,     3.0},
    {"PCO2 rho 1.0 bar, above 2000 bar",         3, 270.0,   120.0},
    {"PCO2 rho 0.9 bar, to 2000 bar",            5, 12.0,    4.2},
    {"PCO2 rho 0.9 bar, above 2000 bar",         2, 140.0,   66.0},
    {"PCO2 rho 0.8 bar, to 2000 bar",            6, 27.0,    6.6},
    {"PCO2 rho 0.8 bar, above 2000 bar",         1, 41.0,    41.0},
    {"PCO2 rho 0.6 bar, to 2000 bar",            7, 27.0,    4.8},
    // "hal" salinity formulas.
    {"ICE salinity wt% NaCl, 0 to -21.2 C",     43, 0.35,    0.12},
    {"NACL salinity wt% NaCl, 0.1 to 300 C",    13, 0.27,    0.052},
    {"NACL salinity wt% NaCl, 325 to 801 C",    21, 6.0,     3.3},
};
// clang-format on

const Bound* find_bound(std::string_view group) {
    for (const Bound& b : kBounds)
        if (b.group == group) return &b;
    return nullptr;
}

/// One reference table: the comment lines (its source), the column names, the rows.
struct Table {
    std::vector<std::string> source;
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;

    std::size_t column(std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

std::vector<std::string> split_commas(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

/// Reads tests/data/<name>: '#' lines first, then a header line, then numbers only.
Table read_table(std::string_view name) {
    Table table;
    const std::string path = std::string(QUARDO_ACCURACY_DATA_DIR) + "/" + std::string(name);
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return table;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            table.source.push_back(line);
        } else if (table.columns.empty()) {
            table.columns = split_commas(line);
        } else {
            std::vector<double> row;
            for (const std::string& cell : split_commas(line)) {
                std::size_t used = 0;
                row.push_back(std::stod(cell, &used));
                if (used != cell.size()) ADD_FAILURE() << path << ": not a number: " << cell;
            }
            if (row.size() != table.columns.size()) ADD_FAILURE() << path << ": " << line;
            table.rows.push_back(row);
        }
    }
    // Every table says where its numbers come from.
    bool named = false;
    for (const std::string& s : table.source) named = named || s.find("Source:") != s.npos;
    EXPECT_TRUE(named) << path << " names no source";
    return table;
}

/// Deviations of one group: the signed largest (with where it occurs) and the mean size.
class Deviations {
  public:
    explicit Deviations(std::string group) : group_(std::move(group)) {}

    void add(double deviation, double t_C) {
        ++count_;
        sum_abs_ += std::fabs(deviation);
        if (std::fabs(deviation) > std::fabs(largest_)) {
            largest_ = deviation;
            at_ = t_C;
        }
    }

    /// Prints the measurement and checks it against the group's recorded bounds.
    void check() const {
        SCOPED_TRACE(group_);
        const double mean = count_ > 0 ? sum_abs_ / count_ : 0.0;
        std::printf("[ accuracy ] %-38s %3d points, largest %+.6g at %g C, mean |d| %.6g\n",
                    group_.c_str(), count_, largest_, at_, mean);
        const Bound* bound = find_bound(group_);
        ASSERT_NE(bound, nullptr) << "no recorded bound";
        EXPECT_EQ(count_, bound->points);
        // A NaN deviation fails both comparisons.
        EXPECT_TRUE(std::fabs(largest_) <= bound->largest) << "largest " << largest_;
        EXPECT_TRUE(mean <= bound->mean) << "mean " << mean;
    }

  private:
    std::string group_;
    int count_ = 0;
    double sum_abs_ = 0.0;
    double largest_ = 0.0;
    double at_ = 0.0;
};

// The reference temperature T = t + 273.15 K rounded once to the precision of the routine.
float kelvin_float(double t_C) { return float(t_C + 273.15); }
double kelvin(double t_C) { return t_C + 273.15; }

std::string density_label(double rho) {
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", rho);
    return text;
}

TEST(Accuracy, WaterSaturationOfH2osatAgainstIapws95) {
    const Table table = read_table("water_saturation_iapws95.csv");
    const std::size_t t = table.column("t_C"), p = table.column("p_bar"),
                      rl = table.column("rho_liquid"), rv = table.column("rho_vapour");
    // Above 350 C the critical points of the two equations (374.1 and 373.946 C) are near.
    const char* const ranges[] = {"25 to 350 C", "355 to 370 C"};
    for (const char* range : ranges) {
        const bool near_critical = std::string_view(range) == "355 to 370 C";
        Deviations dp(std::string("H2OSAT p_sat bar, ") + range);
        Deviations dl(std::string("H2OSAT rho' g/cm3, ") + range);
        Deviations dv(std::string("H2OSAT rho'' g/cm3, ") + range);
        for (const std::vector<double>& row : table.rows) {
            if ((row[t] > 350.0) != near_critical) continue;
            const eos::water::WaterSaturation s = eos::water::H2OSAT(kelvin_float(row[t]));
            dp.add(double(s.P) - row[p], row[t]);
            dl.add(double(s.rhoL) - row[rl], row[t]);
            dv.add(double(s.rhoV) - row[rv], row[t]);
        }
        dp.check();
        dl.check();
        dv.check();
    }
}

TEST(Accuracy, WaterIsochoresOfP4AgainstIapws95) {
    const Table table = read_table("water_isochores_iapws95.csv");
    const std::size_t r = table.column("rho"), t = table.column("t_C"), p = table.column("p_bar");
    const double densities[] = {0.9, 0.8, 0.7};
    for (double rho : densities) {
        const std::string name = "P4 rho " + density_label(rho) + " bar, ";
        Deviations low(name + "to 2000 bar");
        Deviations high(name + "above 2000 bar");
        for (const std::vector<double>& row : table.rows) {
            if (row[r] != rho) continue;
            const double d = double(eos::water::P4(kelvin_float(row[t]), float(rho))) - row[p];
            (row[p] <= 2000.0 ? low : high).add(d, row[t]);
        }
        low.check();
        high.check();
    }
}

TEST(Accuracy, Co2SaturationOfCo2satAgainstSpanWagner) {
    const Table table = read_table("co2_saturation_span_wagner1996.csv");
    const std::size_t t = table.column("t_C"), p = table.column("p_bar"),
                      rl = table.column("rho_liquid"), rv = table.column("rho_vapour");
    // Above 30 C the point nears the critical temperature of Span & Wagner (30.978 C),
    // which lies below that of CO2SAT (31.06 C).
    const char* const ranges[] = {"-50 to 30 C", "30.5 to 30.9 C"};
    for (const char* range : ranges) {
        const bool near_critical = std::string_view(range) == "30.5 to 30.9 C";
        Deviations dp(std::string("CO2SAT p_sat bar, ") + range);
        Deviations dl(std::string("CO2SAT rho' g/cm3, ") + range);
        Deviations dv(std::string("CO2SAT rho'' g/cm3, ") + range);
        for (const std::vector<double>& row : table.rows) {
            if ((row[t] > 30.0) != near_critical) continue;
            const eos::co2::CO2Saturation s = eos::co2::CO2SAT(kelvin(row[t]));
            dp.add(s.P - row[p], row[t]);
            dl.add(s.DL - row[rl], row[t]);
            dv.add(s.DV - row[rv], row[t]);
        }
        dp.check();
        dl.check();
        dv.check();
    }
}

TEST(Accuracy, Co2IsochoresOfPco2AgainstSpanWagner) {
    const Table table = read_table("co2_isochores_span_wagner1996.csv");
    const std::size_t r = table.column("rho"), t = table.column("t_C"), p = table.column("p_bar");
    const double densities[] = {1.0, 0.9, 0.8, 0.6};
    for (double rho : densities) {
        const std::string name = "PCO2 rho " + density_label(rho) + " bar, ";
        Deviations low(name + "to 2000 bar");
        Deviations high(name + "above 2000 bar");
        for (const std::vector<double>& row : table.rows) {
            if (row[r] != rho) continue;
            const double d = eos::co2::PCO2(kelvin(row[t]), rho) - row[p];
            (row[p] <= 2000.0 ? low : high).add(d, row[t]);
        }
        low.check();
        // The 0.6 isochore stays below 2000 bar up to 600 C.
        if (rho != 0.6) high.check();
    }
}

TEST(Accuracy, IceSalinityAgainstBodnar1993) {
    const Table table = read_table("ice_salinity_bodnar1993.csv");
    const std::size_t t = table.column("Tm_C"), w = table.column("W");
    Deviations d("ICE salinity wt% NaCl, 0 to -21.2 C");
    for (const std::vector<double>& row : table.rows)
        d.add(double(modes::hal::salinity_W(modes::hal::LastSolid::ice, float(row[t]))) - row[w],
              row[t]);
    d.check();
}

TEST(Accuracy, HaliteSalinityAgainstSternerHallBodnar1988) {
    const Table table = read_table("halite_salinity_sterner1988.csv");
    const std::size_t t = table.column("Tm_C"), w = table.column("W");
    // The two equations agree to about 300 C and part above.
    Deviations low("NACL salinity wt% NaCl, 0.1 to 300 C");
    Deviations high("NACL salinity wt% NaCl, 325 to 801 C");
    for (const std::vector<double>& row : table.rows) {
        const double d =
            double(modes::hal::salinity_W(modes::hal::LastSolid::halite, float(row[t]))) - row[w];
        (row[t] <= 300.0 ? low : high).add(d, row[t]);
    }
    low.check();
    high.check();
}

}  // namespace
