// quardo-batch --summary: one line per input row and model from the same results as the
// table's lines, the input's own columns as they were, the slope at homogenization against
// the models' own derivatives, the pressure at --at-t, the reasons of rows left out and
// refused; and the units of every output, exact to the digit, which quardo-cross reads back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "batch/csv_input.h"
#include "eos/co2/span_wagner.h"
#include "eos/common/constants.h"
#include "eos/h2o_nacl/driesner2007.h"
#include "eos/helmholtz/helmholtz.h"
#include "eos/water/iapws95.h"
#include "tests/batch/batch_support.h"

namespace {

using batchtest::Result;
using batchtest::TempDir;

// A CSV text as the programs read it, by the names of its header.
struct Csv {
    std::vector<std::string> header;
    std::vector<batch::Record> rows;

    explicit Csv(const std::string& text) {
        const batch::CsvText csv = batch::parse_csv(text);
        EXPECT_TRUE(csv.errors.empty()) << text;
        if (csv.records.empty()) return;
        header = csv.records[0].fields;
        rows.assign(csv.records.begin() + 1, csv.records.end());
    }
    bool has(const std::string& name) const {
        return std::find(header.begin(), header.end(), name) != header.end();
    }
    std::size_t column(const std::string& name) const {
        const auto at = std::find(header.begin(), header.end(), name);
        if (at == header.end()) ADD_FAILURE() << "no column " << name;
        return at == header.end() ? 0 : std::size_t(at - header.begin());
    }
    const std::string& at(const batch::Record& r, const std::string& name) const {
        return r.fields.at(column(name));
    }
    double number(const batch::Record& r, const std::string& name) const {
        const std::string& t = at(r, name);
        return t.empty() ? std::nan("") : std::strtod(t.c_str(), nullptr);
    }
};

// A run of quardo-batch on `input` (in.csv) with the arguments after it.
Result run(const TempDir& dir, const std::string& mode, const std::string& input,
           const std::vector<std::string>& args) {
    batchtest::write_file(dir / "in.csv", input);
    std::vector<std::string> all = {mode, "in.csv"};
    all.insert(all.end(), args.begin(), args.end());
    return batchtest::batch(all, dir.path());
}

// The key of an isochore: row, model, isochore ("" where the table has no such column).
using Key = std::tuple<std::string, std::string, std::string>;
Key key_of(const Csv& t, const batch::Record& r) {
    return {t.at(r, "row"), t.at(r, "model"), t.has("isochore") ? t.at(r, "isochore") : ""};
}

struct SameCase {
    const char* name;
    const char* mode;
    std::string input;
    std::vector<std::string> args;
};

const std::string kRaman = "label,TH,raman_delta,phase\nalone,,103.5,\nboth,20,103.9,l\n";

const SameCase kSame[] = {
    {"h2o", "h2o", batchtest::read_file(QUARDO_EXAMPLES_DIR "/h2o.csv"), {"--model", "all"}},
    {"co2", "co2", batchtest::read_file(QUARDO_EXAMPLES_DIR "/co2.csv"), {"--model", "all"}},
    {"hal", "hal", batchtest::read_file(QUARDO_EXAMPLES_DIR "/hal.csv"), {"--model", "all"}},
    {"chm", "chm", batchtest::read_file(QUARDO_EXAMPLES_DIR "/chm.csv"), {"--model", "all"}},
    {"chn", "chn", batchtest::read_file(QUARDO_EXAMPLES_DIR "/chn.csv"), {}},
    {"co2 Raman", "co2", kRaman, {"--model", "all", "--densimeter", "Wang-2011"}},
    {"hal interpreted in MPa and K",
     "hal",
     batchtest::read_file(QUARDO_EXAMPLES_DIR "/hal.csv"),
     {"--model", "all", "--host", "quartz", "--sd-th", "0.5", "--draws", "20", "--at-t", "350",
      "--pressure-unit", "MPa", "--temperature-unit", "K"}},
};

TEST(BatchSummary, EachLineHoldsTheValuesOfTheFirstTableLineOfItsIsochore) {
    for (const SameCase& c : kSame) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--csv", "t.csv", "--summary", "s.csv"});
        const Result r = run(dir, c.mode, c.input, args);
        ASSERT_NE(r.status, 1) << r.err;
        const Csv table(batchtest::read_file(dir / "t.csv"));
        const Csv summary(batchtest::read_file(dir / "s.csv"));
        std::map<Key, const batch::Record*> first;
        for (const batch::Record& line : table.rows) first.emplace(key_of(table, line), &line);
        // The summary's values at homogenization and the bands of the salinity and density,
        // which the table has too; its host correction and draws out are those at --at-t.
        std::vector<std::string> shared;
        for (std::size_t k = summary.column("model") + 1; k < summary.header.size(); ++k) {
            const std::string& name = summary.header[k];
            if (name.starts_with("dPdT_") || name.starts_with("P_host_") || name == "draws_out" ||
                name == "isochore")
                continue;
            if (table.has(name)) shared.push_back(name);
        }
        EXPECT_GE(shared.size(), 3u);
        std::set<Key> summarized;
        for (const batch::Record& line : summary.rows) {
            if (!summary.at(line, "refused").empty()) continue;
            const Key key = key_of(summary, line);
            SCOPED_TRACE(std::get<0>(key) + " " + std::get<1>(key) + " " + std::get<2>(key));
            EXPECT_TRUE(summarized.insert(key).second) << "one line per isochore";
            const auto found = first.find(key);
            ASSERT_NE(found, first.end());
            for (const std::string& name : shared)
                EXPECT_EQ(summary.at(line, name), table.at(*found->second, name)) << name;
        }
        // Every isochore of the table has its line.
        for (const auto& [key, line] : first) EXPECT_TRUE(summarized.count(key));
    }
}

// The slope dP/dT at homogenization of the isochores of a pure fluid from the full equation:
// (dp/dT) at the density of the phase at saturation, from the derivatives of the Helmholtz
// energy.
double helmholtz_slope(const eos::helmholtz::Fluid& fluid, double TH, bool liquid) {
    const double TK = TH + eos::kCelsiusToKelvin;
    const std::optional<eos::helmholtz::Saturation> s = eos::helmholtz::saturation(fluid, TK);
    const double rho = liquid ? s->rho_liquid : s->rho_vapour;
    return 10.0 * eos::helmholtz::pressure_derivatives(fluid, rho, TK).dp_dT;  // bar/K
}

TEST(BatchSummary, TheSlopeAtHomogenizationIsTheModelsDerivative) {
    // The one-sided difference over 0.05 and 0.1 C of the summary against the derivative of
    // the Helmholtz energy itself (IAPWS-95, Span-Wagner): within the difference's
    // truncation, h^2 P'''/3, under 5 parts in 10^6 here (6 C below the critical point of
    // CO2).
    struct Case {
        const char* mode;
        const char* model;
        const eos::helmholtz::Fluid* fluid;
        double TH;
    };
    const Case kCases[] = {
        {"h2o", "IAPWS-95", &eos::water::iapws95(), 100.0},
        {"h2o", "IAPWS-95", &eos::water::iapws95(), 250.0},
        {"h2o", "IAPWS-95", &eos::water::iapws95(), 350.0},
        {"co2", "Span-Wagner", &eos::co2::span_wagner(), -20.0},
        {"co2", "Span-Wagner", &eos::co2::span_wagner(), 25.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.model << " TH " << c.TH);
        TempDir dir;
        const Result r = run(dir, c.mode, "label,TH\ni," + std::to_string(c.TH) + "\n",
                             {"--model", c.model, "--summary", "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Csv s(r.out);
        ASSERT_EQ(s.rows.size(), 2u);
        for (const batch::Record& line : s.rows) {
            const bool liquid = s.at(line, "isochore") == "liquid";
            const double expected = helmholtz_slope(*c.fluid, c.TH, liquid);
            EXPECT_NEAR(s.number(line, "dPdT_bar_per_C"), expected, 5e-6 * std::fabs(expected))
                << s.at(line, "isochore");
        }
    }
}

TEST(BatchSummary, TheSlopeOfABrineIsochoreIsThatOfItsVolume) {
    // Along an isochore dP/dT = -(dV/dT)_P / (dV/dP)_T, here from central differences of
    // Driesner's (2007) molar volume of the phase at the homogenization state, a route that
    // solves for no pressure: the liquid of 10 mass % at 300 C, a vapour at 400 C.
    struct Case {
        const char* row;
        eos::Phase phase;
    };
    const Case kCases[] = {{"l,ice,-6.61357,300,liquid", eos::Phase::liquid},
                           {"v,ice,-0.1,400,vapour", eos::Phase::vapour}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.row);
        TempDir dir;
        const Result r = run(dir, "hal", std::string("label,solid,Tm,TH,phase\n") + c.row + "\n",
                             {"--model", "Driesner", "--summary", "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Csv s(r.out);
        ASSERT_EQ(s.rows.size(), 1u);
        const batch::Record& line = s.rows[0];
        const double TH = s.number(line, "TH_C"), Ph = s.number(line, "Ph_bar");
        const double x = s.number(line, "X_NaCl");
        const auto V = [&](double T, double P) {
            return eos::h2o_nacl::molar_volume(T, P, x, c.phase)->V;
        };
        const double dT = 0.001, dP = 0.001;
        const double dV_dT = (V(TH + dT, Ph) - V(TH - dT, Ph)) / (2.0 * dT);
        const double dV_dP = (V(TH, Ph + dP) - V(TH, Ph - dP)) / (2.0 * dP);
        const double expected = -dV_dT / dV_dP;
        EXPECT_NEAR(s.number(line, "dPdT_bar_per_C"), expected, 1e-4 * std::fabs(expected));
    }
}

TEST(BatchSummary, TheInputsOwnColumnsComeBackAsTheyWere) {
    // Quotes, commas, a line break, blanks kept by quotes, UTF-8 of two to four bytes, bytes
    // that are no UTF-8 (kept as they are: the values are the user's), columns no mode reads,
    // a row shorter than the header; commas between the fields and, with decimal commas,
    // semicolons.
    const std::string comma =
        "label,\"note, with comma\",TH,\"say \"\"hi\"\"\",sample,\xc3\x9cnic\xc3\xb6"
        "de\n"
        "\"Qtz-1, core\",\"a, b\",150,\"\"\"quoted\"\"\",\"  padded  \",\xe7\x9f\xb3\xe8\x8b\xb1 "
        "\xf0\x9f\xa7\xaa\n"
        "two,\"line one\nline two\",200,,,\n"
        "raw \xe9t\xe9,x,250,y,z\n";
    const std::string semicolon =
        "label;note;TH;sample\nA;\"x; y\";150,5;s1\nB;;200,25;\"quote \"\" inside\"\n";
    for (const std::string& input : {comma, semicolon}) {
        SCOPED_TRACE(input);
        TempDir dir;
        const Result r = run(dir, "h2o", input, {"--summary", "s.csv", "--csv", "t.csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        const batch::CsvText in = batch::parse_csv(input);
        const Csv s(batchtest::read_file(dir / "s.csv"));
        const std::vector<std::string>& names = in.records[0].fields;
        ASSERT_GT(s.header.size(), names.size());
        EXPECT_EQ(s.header[0], "row");
        EXPECT_EQ(std::vector<std::string>(s.header.begin() + 1,
                                           s.header.begin() + 1 + std::ptrdiff_t(names.size())),
                  names);
        EXPECT_EQ(s.header[names.size() + 1], "model");
        // Each row's two lines (KKHM-1969 and MRK, liquid and vapour: four), in input order.
        std::size_t line = 0;
        for (std::size_t r_ = 1; r_ < in.records.size(); ++r_) {
            const batch::Record& record = in.records[r_];
            for (int k = 0; k < 4; ++k, ++line) {
                ASSERT_LT(line, s.rows.size());
                const batch::Record& out = s.rows[line];
                EXPECT_EQ(out.fields[0], std::to_string(record.line));
                for (std::size_t f = 0; f < names.size(); ++f)
                    EXPECT_EQ(out.fields[f + 1],
                              f < record.fields.size() ? record.fields[f] : std::string())
                        << "field " << f + 1 << " of line " << record.line;
            }
        }
        EXPECT_EQ(line, s.rows.size());
    }
}

TEST(BatchSummary, RowsLeftOutAndModelsThatRefuseSayWhyOnTheirLines) {
    TempDir dir;
    const Result r = run(dir, "h2o", "label,TH\nok,150\nbad,abc\nhot,374.0\n\"stray,100\n",
                         {"--model", "all", "--summary", "-"});
    EXPECT_EQ(r.status, 2) << r.err;
    const Csv s(r.out);
    // The reasons as standard error gives them after "in.csv:LINE: ".
    std::map<std::string, std::string> stderr_of;
    for (const std::string& m : batchtest::lines_of(r.err)) {
        if (!m.starts_with("in.csv:")) continue;
        const std::size_t colon = m.find(": ");
        stderr_of[m.substr(7, colon - 7)] += m.substr(colon + 2);
    }
    std::map<std::string, std::vector<std::string>> models, reasons;
    for (const batch::Record& line : s.rows) {
        models[s.at(line, "row")].push_back(s.at(line, "model"));
        reasons[s.at(line, "row")].push_back(s.at(line, "refused"));
        if (!s.at(line, "refused").empty()) {
            EXPECT_EQ(s.at(line, "Ph_bar"), "") << "a refused line has no values";
        }
    }
    const std::vector<std::string> all = {"KKHM-1969", "KKHM-1969", "MRK",
                                          "MRK",       "IAPWS-95",  "IAPWS-95"};
    EXPECT_EQ(models["2"], all);
    EXPECT_EQ(reasons["2"], std::vector<std::string>(6, ""));
    // A row left out: one line per model, each with the reason.
    EXPECT_EQ(models["3"], (std::vector<std::string>{"KKHM-1969", "MRK", "IAPWS-95"}));
    EXPECT_EQ(reasons["3"], std::vector<std::string>(3, stderr_of["3"]));
    // The modern model refuses what the classic ones take.
    EXPECT_EQ(models["4"],
              (std::vector<std::string>{"KKHM-1969", "KKHM-1969", "MRK", "MRK", "IAPWS-95"}));
    EXPECT_EQ(reasons["4"].back(), stderr_of["4"]);
    EXPECT_NE(stderr_of["4"].find("no IAPWS-95 isochore"), std::string::npos);
    // A record that cannot be read: its fields are unknown.
    ASSERT_EQ(models["5"].size(), 3u);
    EXPECT_EQ(reasons["5"][0], stderr_of["5"]);
    for (const batch::Record& line : s.rows)
        if (s.at(line, "row") == "5") {
            EXPECT_EQ(s.at(line, "label"), "");
        }

    // A note of a model that is not for the row stands as its reason.
    const Result hal = run(dir, "hal", "label,solid,Tm,TH\nFl-3,nacl,212.0,165.0\n",
                           {"--model", "Driesner", "--summary", "-"});
    const Csv h(hal.out);
    ASSERT_EQ(h.rows.size(), 1u);
    EXPECT_TRUE(h.at(h.rows[0], "refused")
                    .starts_with("note: column 3 (Tm): 212.0: no Driesner "
                                 "isochore: halite dissolves after"))
        << h.at(h.rows[0], "refused");
}

TEST(BatchSummary, TheWarningsColumnHoldsTheRowsWarningsInTheWordsOfStandardError) {
    // Ice below the eutectic; halite after TH, with the blank of the Potter-Brown column that
    // concerns that model's line alone; ice above 0 C, a row left out; a possible inclusion;
    // two warnings on one row.
    TempDir dir;
    const Result r = run(dir, "hal",
                         "label,solid,Tm,TH\ncold,ice,-25,150\nC,nacl,300,200\nwarm,ice,5,150\n"
                         "Qtz-1,ice,-3.5,185.2\nboth,ice,-25,-30\n",
                         {"--summary", "-", "--at-t", "300"});
    EXPECT_EQ(r.status, 2) << r.err;
    // The physics of each warning on standard error, by row, after "inclusion ...: ".
    std::map<std::string, std::vector<std::string>> reasons;
    for (const std::string& m : batchtest::lines_of(r.err)) {
        const std::size_t w = m.find(": warning: inclusion ");
        if (!m.starts_with("in.csv:") || w == std::string::npos) continue;
        const std::size_t after = std::min(m.find("): ", w), m.find("\": ", w)) + 3;
        reasons[m.substr(7, w - 7)].push_back(m.substr(after));
    }
    ASSERT_EQ(reasons.size(), 4u) << r.err;
    EXPECT_EQ(reasons["6"].size(), 2u);
    const Csv s(r.out);
    ASSERT_EQ(s.rows.size(), 10u);
    for (const batch::Record& line : s.rows) {
        const std::string row = s.at(line, "row"), model = s.at(line, "model");
        SCOPED_TRACE(row + " " + model);
        std::string expected;
        for (const std::string& why : reasons[row]) {
            if (why.starts_with("the Potter-Brown-1977 column is blank") &&
                model != "Potter-Brown-1977")
                continue;
            (expected += expected.empty() ? "" : "; ") += why;
        }
        EXPECT_EQ(s.at(line, "warnings"), expected);
        EXPECT_EQ(s.at(line, "refused").empty(), row != "4");
        // Ice left at TH: no classic point is valid, the one at --at-t neither (the density
        // table of Potter-Brown-1977 has no row there), and no slope comes from points beyond
        // the model's range.
        if (row == "6") {
            EXPECT_EQ(s.at(line, "valid_at_T"), model == "Potter-Brown-1977" ? "" : "false");
            EXPECT_EQ(s.at(line, "dPdT_bar_per_C"), "");
        }
        if (row == "2") {
            EXPECT_EQ(s.at(line, "valid_at_T"), "true");
        }
    }
}

// The significant digits of a decimal text: without sign, point, exponent and the zeros
// before and after them.
std::string significant_digits(const std::string& text) {
    std::string d;
    for (const char ch : text.substr(0, text.find_first_of("eE"))) {
        if (ch >= '0' && ch <= '9') d += ch;
    }
    const std::size_t first = d.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    d.erase(0, first);
    d.erase(d.find_last_not_of('0') + 1);
    return d;
}

// True when `other` is exactly `bar` / 10^power: the same digits, the value that ratio.
bool shifted_exactly(const std::string& bar, const std::string& other, int power) {
    if (bar.empty() || other.empty()) return bar == other;
    const double a = std::strtod(bar.c_str(), nullptr);
    const double b = std::strtod(other.c_str(), nullptr) * std::pow(10.0, power);
    return significant_digits(bar) == significant_digits(other) &&
           std::fabs(a - b) <= 1e-15 * std::fabs(a);
}

// True when `kelvin` is exactly `celsius` + 273.15, for values of at most two decimals.
bool raised_exactly(const std::string& celsius, const std::string& kelvin) {
    if (celsius.empty() || kelvin.empty()) return celsius == kelvin;
    const auto decimals = [](const std::string& t) {
        const std::size_t point = t.find('.');
        return point == std::string::npos ? 0 : t.size() - point - 1;
    };
    if (decimals(celsius) > 2 || decimals(kelvin) > 2) return false;
    const long long c = std::llround(std::strtod(celsius.c_str(), nullptr) * 100.0);
    const long long k = std::llround(std::strtod(kelvin.c_str(), nullptr) * 100.0);
    return k - c == 27315;
}

TEST(BatchUnits, EveryPressureAndTemperatureIsRewrittenExactlyAndNamedByItsUnit) {
    // 1 MPa = 10 bar, 1 kbar = 1000 bar, K = C + 273.15: each value of the table and the
    // summary in the other units, field by field, against the same run in bar and C.
    const std::string input = batchtest::read_file(QUARDO_EXAMPLES_DIR "/hal.csv");
    const std::vector<std::string> common = {"--model", "all",     "--host",    "quartz", "--sd-th",
                                             "0.5",     "--draws", "20",        "--at-t", "350",
                                             "--csv",   "t.csv",   "--summary", "s.csv"};
    struct Case {
        const char* pressure;
        const char* temperature;
        int power;
    };
    const Case kCases[] = {{"MPa", "K", 1}, {"kbar", "C", 3}};
    TempDir base;
    ASSERT_EQ(run(base, "hal", input, common).status, 0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pressure) + " " + c.temperature);
        TempDir dir;
        std::vector<std::string> args = common;
        args.insert(args.end(),
                    {"--pressure-unit", c.pressure, "--temperature-unit", c.temperature});
        ASSERT_EQ(run(dir, "hal", input, args).status, 0);
        for (const char* file : {"t.csv", "s.csv"}) {
            SCOPED_TRACE(file);
            const Csv bar(batchtest::read_file(base / file));
            const Csv other(batchtest::read_file(dir / file));
            ASSERT_EQ(other.header.size(), bar.header.size());
            ASSERT_EQ(other.rows.size(), bar.rows.size());
            std::size_t pressures = 0, temperatures = 0;
            for (std::size_t k = 0; k < bar.header.size(); ++k) {
                const std::string& name = bar.header[k];
                const bool pressure = name.ends_with("_bar") || name.starts_with("P_p") ||
                                      name.starts_with("P_at_T_p") || name == "dPdT_bar_per_C";
                const bool temperature = name.ends_with("_C") && name != "dPdT_bar_per_C";
                std::string expected = name;
                if (name == "dPdT_bar_per_C")
                    expected = std::string("dPdT_") + c.pressure + "_per_" + c.temperature;
                else if (name.ends_with("_bar"))
                    expected = name.substr(0, name.size() - 3) + c.pressure;
                else if (temperature)
                    expected = name.substr(0, name.size() - 1) + c.temperature;
                EXPECT_EQ(other.header[k], expected);
                const bool kelvin = std::string(c.temperature) == "K";
                for (std::size_t r = 0; r < bar.rows.size(); ++r) {
                    const std::string& a = bar.rows[r].fields[k];
                    const std::string& b = other.rows[r].fields[k];
                    if (pressure) {
                        EXPECT_TRUE(shifted_exactly(a, b, c.power))
                            << name << ": " << a << " " << b;
                        pressures += !a.empty();
                    } else if (temperature && kelvin) {
                        EXPECT_TRUE(raised_exactly(a, b)) << name << ": " << a << " " << b;
                        temperatures += !a.empty();
                    } else {
                        EXPECT_EQ(a, b) << name;
                    }
                }
            }
            EXPECT_GT(pressures, 30u);
            if (std::string(c.temperature) == "K") {
                EXPECT_GT(temperatures, 10u);
            }
        }
    }
    // Given as the defaults, the units change no byte.
    TempDir same;
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--pressure-unit", "BAR", "--temperature-unit", "c"});
    ASSERT_EQ(run(same, "hal", input, args).status, 0);
    for (const char* file : {"t.csv", "s.csv"})
        EXPECT_EQ(batchtest::read_file(same / file), batchtest::read_file(base / file)) << file;
}

TEST(BatchUnits, ATableInMPaAndKCrossesLikeOneInBarAndC) {
    // Water and brine isochores with their bands: every task of quardo-cross gives the same
    // crossings, to the last digit, from either table; standard error names the units read.
    TempDir dir;
    const std::vector<std::string> args = {"--model", "all", "--sd-th", "1", "--draws", "30"};
    for (const bool other : {false, true}) {
        for (const char* mode : {"h2o", "co2"}) {
            const std::string input = std::string(mode) == "h2o"
                                          ? "label,TH\nw1,150\nw2,250\nw3,320\n"
                                          : "label,TH\nc1,-12.6\nc2,18.3\n";
            std::vector<std::string> a = args;
            a.insert(a.end(),
                     {"--csv", std::string(mode) == "h2o" ? (other ? "mpa.csv" : "bar.csv")
                                                          : (other ? "c-mpa.csv" : "c-bar.csv")});
            if (other) a.insert(a.end(), {"--pressure-unit", "MPa", "--temperature-unit", "K"});
            ASSERT_NE(run(dir, mode, input, a).status, 1);
        }
    }
    const std::vector<std::vector<std::string>> tasks = {
        {}, {"--geotherm", "30"}, {"--at-t", "400"}, {"--uncorrected"}};
    for (const std::vector<std::string>& task : tasks) {
        SCOPED_TRACE(task.empty() ? "pairs" : task[0]);
        // Pairs of the water and the CO2 isochores; the others of the water's alone.
        const bool pairs = task.empty() || task[0] == "--uncorrected";
        std::vector<std::string> on_bar = {"bar.csv"}, on_mpa = {"mpa.csv"};
        if (pairs) {
            on_bar.push_back("c-bar.csv");
            on_mpa.push_back("c-mpa.csv");
        }
        on_bar.insert(on_bar.end(), task.begin(), task.end());
        on_mpa.insert(on_mpa.end(), task.begin(), task.end());
        const Result from_bar = batchtest::cross(on_bar, dir.path());
        const Result from_mpa = batchtest::cross(on_mpa, dir.path());
        ASSERT_EQ(from_bar.status, 0) << from_bar.err;
        ASSERT_EQ(from_mpa.status, 0) << from_mpa.err;
        EXPECT_GT(batchtest::lines_of(from_bar.out).size(), 1u);
        EXPECT_EQ(from_mpa.out, from_bar.out);
        EXPECT_EQ(from_bar.err.find("are in"), std::string::npos) << from_bar.err;
        EXPECT_NE(from_mpa.err.find("quardo-cross: mpa.csv: the table's pressures are in MPa "
                                    "(P_MPa) and its temperatures in K (T_K); the crossings "
                                    "are written in bar and °C\n"),
                  std::string::npos)
            << from_mpa.err;
    }
    // The crossings themselves in other units: the same numbers rewritten.
    const Result bar = batchtest::cross({"bar.csv", "--geotherm", "30"}, dir.path());
    const Result kbar = batchtest::cross(
        {"mpa.csv", "--geotherm", "30", "--pressure-unit", "kbar", "--temperature-unit", "K"},
        dir.path());
    const Csv a(bar.out), b(kbar.out);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    EXPECT_EQ(b.header[3], "T_K");
    EXPECT_EQ(b.header[4], "P_kbar");
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        EXPECT_TRUE(shifted_exactly(a.at(a.rows[r], "P_bar"), b.at(b.rows[r], "P_kbar"), 3));
        EXPECT_TRUE(shifted_exactly(a.at(a.rows[r], "P_p05"), b.at(b.rows[r], "P_p05"), 3));
        EXPECT_NEAR(b.number(b.rows[r], "T_K") - a.number(a.rows[r], "T_C"), 273.15, 1e-9);
        EXPECT_EQ(a.at(a.rows[r], "depth_km"), b.at(b.rows[r], "depth_km"));
    }
    // A header that names one column in two units cannot be read.
    batchtest::write_file(dir / "two.csv", "label,model,T_C,T_K,P_bar\na,M,100,373.15,5\n");
    const Result two = batchtest::cross({"two.csv"}, dir.path());
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.err,
              "two.csv:1: column 4: the header names \"T_K\" beside \"T_C\", the same "
              "column in another unit\n");
}

TEST(BatchSummary, ThePressureAtATemperatureIsTheIsochoresThere) {
    TempDir dir;
    // On the ladder (300 is a multiple of 25): the table's own point; at TH: Ph; below TH:
    // none; above the equation's 1273 K: extrapolated, so not valid.
    const std::string input = "label,TH,phase\nw200,200,liquid\nw320,320,liquid\n";
    const Result r = run(dir, "h2o", input,
                         {"--model", "IAPWS-95", "--at-t", "300", "--csv", "t.csv", "--summary",
                          "s.csv", "--host", "quartz"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Csv t(batchtest::read_file(dir / "t.csv"));
    const Csv s(batchtest::read_file(dir / "s.csv"));
    ASSERT_EQ(s.rows.size(), 2u);
    const batch::Record& w200 = s.rows[0];
    bool found = false;
    for (const batch::Record& line : t.rows) {
        if (t.at(line, "label") != "w200" || t.at(line, "T_C") != "300") continue;
        found = true;
        EXPECT_EQ(s.at(w200, "P_at_T_bar"), t.at(line, "P_bar"));
        EXPECT_NEAR(s.number(w200, "P_host_bar"), t.number(line, "P_host_bar"),
                    1e-6 * t.number(line, "P_host_bar"));
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(s.at(w200, "valid_at_T"), "true");
    EXPECT_EQ(s.at(s.rows[1], "P_at_T_bar"), "");
    EXPECT_EQ(s.at(s.rows[1], "valid_at_T"), "");

    const Result at_TH =
        run(dir, "h2o", input, {"--model", "IAPWS-95", "--at-t", "200", "--summary", "-"});
    const Csv h(at_TH.out);
    EXPECT_EQ(h.at(h.rows[0], "P_at_T_bar"), h.at(h.rows[0], "Ph_bar"));
    const Result hot =
        run(dir, "h2o", input, {"--model", "IAPWS-95", "--at-t", "1050", "--summary", "-"});
    const Csv x(hot.out);
    EXPECT_EQ(x.at(x.rows[1], "valid_at_T"), "false");
    EXPECT_FALSE(x.at(x.rows[1], "P_at_T_bar").empty());

    // The classic equations and Driesner the same way, within their solvers' rounding.
    const Result brine =
        run(dir, "hal", "label,solid,Tm,TH\nb,ice,-6.61357,200\n",
            {"--model", "all", "--at-t", "400", "--csv", "t.csv", "--summary", "s.csv"});
    ASSERT_EQ(brine.status, 0) << brine.err;
    const Csv bt(batchtest::read_file(dir / "t.csv"));
    const Csv bs(batchtest::read_file(dir / "s.csv"));
    std::size_t compared = 0;
    for (const batch::Record& line : bs.rows) {
        for (const batch::Record& point : bt.rows) {
            if (bt.at(point, "model") != bs.at(line, "model") || bt.at(point, "T_C") != "400")
                continue;
            ++compared;
            EXPECT_NEAR(bs.number(line, "P_at_T_bar"), bt.number(point, "P_bar"),
                        1e-6 * bt.number(point, "P_bar"))
                << bs.at(line, "model");
            EXPECT_EQ(bs.at(line, "valid_at_T"), bt.at(point, "valid"));
        }
    }
    EXPECT_EQ(compared, 3u);
}

TEST(BatchSummary, TheBandAtATemperatureIsThatOfTheObservationsSpread) {
    TempDir dir;
    // Without a deviation every draw is the observation itself.
    const Result exact =
        run(dir, "hal", "label,solid,Tm,TH\nb,ice,-6.61357,250\n",
            {"--model", "Driesner", "--at-t", "400", "--summary", "-", "--draws", "10"});
    ASSERT_EQ(exact.status, 0) << exact.err;
    const Csv e(exact.out);
    const batch::Record& line = e.rows.at(0);
    EXPECT_EQ(e.at(line, "P_at_T_p05"), e.at(line, "P_at_T_bar"));
    EXPECT_EQ(e.at(line, "P_at_T_p95"), e.at(line, "P_at_T_bar"));
    EXPECT_EQ(e.at(line, "W_p05"), e.at(line, "W_wtpct"));
    EXPECT_EQ(e.at(line, "draws_out"), "0");

    // With TH drawn about 250 C (sd 1), the pressure at 400 C falls as TH rises: its 5th and
    // 95th percentiles are those of the inclusions that homogenized at TH + 1.645 and
    // TH - 1.645, within the sampling of 1000 draws.
    const Result spread = run(dir, "hal",
                              "label,solid,Tm,TH\nb,ice,-6.61357,250\nhigh,ice,-6.61357,251.645\n"
                              "low,ice,-6.61357,248.355\n",
                              {"--model", "Driesner", "--at-t", "400", "--summary", "-", "--sd-th",
                               "1", "--draws", "1000"});
    ASSERT_EQ(spread.status, 0) << spread.err;
    const Csv s(spread.out);
    ASSERT_EQ(s.rows.size(), 3u);
    const double p05 = s.number(s.rows[0], "P_at_T_p05"), p95 = s.number(s.rows[0], "P_at_T_p95");
    const double high = s.number(s.rows[1], "P_at_T_bar"), low = s.number(s.rows[2], "P_at_T_bar");
    ASSERT_LT(high, low);
    EXPECT_NEAR(p05, high, 0.15 * (low - high));
    EXPECT_NEAR(p95, low, 0.15 * (low - high));
    EXPECT_LT(p05, s.number(s.rows[0], "P_at_T_p50"));
    EXPECT_LT(s.number(s.rows[0], "P_at_T_p50"), p95);
}

TEST(BatchSummary, GoesWithTheOtherOutputsUnderTheSameRules) {
    TempDir dir;
    batchtest::write_file(dir / "in.csv", "label,TH\na,150\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // its first line; "" where any
    };
    const Case kCases[] = {
        {{"--summary", "-", "--csv", "-"},
         1,
         "quardo-batch: --csv and --summary both name standard output (-) (quardo-batch --help "
         "shows "
         "the usage)"},
        {{"--summary", "in.csv"}, 1, ""},
        {{"--summary", "x.csv", "--csv", "x.csv"}, 1, ""},
        {{"--at-t", "300"},
         1,
         "quardo-batch: option --at-t needs --summary FILE (quardo-batch --help shows the usage)"},
        {{"--at-t", "-300", "--summary", "-"},
         1,
         "quardo-batch: option --at-t: -300 is at or below absolute zero, -273.15 °C "
         "(quardo-batch --help shows the usage)"},
        {{"--summary", "-", "--pressure-unit", "psi"},
         1,
         "quardo-batch: option --pressure-unit: unknown unit \"psi\"; the units are bar, MPa or "
         "kbar (quardo-batch --help shows the usage)"},
        {{"--summary", "s.csv", "--reports", "-"}, 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"h2o", "in.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = batchtest::batch(args, dir.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(batchtest::lines_of(r.err).at(0), c.err);
        }
        if (c.status == 1) {
            EXPECT_EQ(batchtest::read_file(dir / "in.csv"), "label,TH\na,150\n");
        }
    }
    // The summary alone: no table.
    const Result alone = batchtest::batch({"h2o", "in.csv", "--summary", "-"}, dir.path());
    EXPECT_TRUE(
        alone.out.starts_with("row,label,TH,model,isochore,TH_C,Ph_bar,rho_gcm3,V_cm3mol,"
                              "dPdT_bar_per_C,refused,warnings\n"))
        << alone.out;
    EXPECT_EQ(batchtest::lines_of(alone.out).size(), 5u);
}

TEST(BatchUnits, ThePlotsAxesAreLabelledInTheUnits) {
    // Bar ticks are round in MPa and kbar; kelvin ticks are placed on round kelvins.
    TempDir dir;
    const std::string input = "label,TH\na,150\nb,250\n";
    const auto labels = [&](const std::vector<std::string>& units) {
        std::vector<std::string> args = {"--model", "IAPWS-95", "--plot", "p.svg"};
        args.insert(args.end(), units.begin(), units.end());
        EXPECT_EQ(run(dir, "h2o", input, args).status, 0);
        std::vector<std::string> texts;
        const std::string svg = batchtest::read_file(dir / "p.svg");
        for (std::size_t at = svg.find("<text"); at != std::string::npos;
             at = svg.find("<text", at + 1)) {
            const std::size_t open = svg.find('>', at) + 1;
            texts.push_back(svg.substr(open, svg.find("</text>", open) - open));
        }
        return texts;
    };
    const std::vector<std::string> bar = labels({});
    const std::vector<std::string> mpa = labels({"--pressure-unit", "MPa"});
    const std::vector<std::string> kelvin = labels({"--temperature-unit", "K"});
    EXPECT_NE(std::find(bar.begin(), bar.end(), "P (bar)"), bar.end());
    EXPECT_NE(std::find(mpa.begin(), mpa.end(), "P (MPa)"), mpa.end());
    EXPECT_NE(std::find(kelvin.begin(), kelvin.end(), "T (K)"), kelvin.end());
    // The pressure ticks in MPa are those of bar over ten.
    ASSERT_EQ(mpa.size(), bar.size());
    std::size_t ticks = 0;
    for (std::size_t k = 0; k < bar.size(); ++k) {
        if (bar[k] == mpa[k]) continue;
        if (bar[k] == "P (bar)") continue;
        ++ticks;
        EXPECT_DOUBLE_EQ(std::strtod(mpa[k].c_str(), nullptr) * 10.0,
                         std::strtod(bar[k].c_str(), nullptr));
    }
    EXPECT_GE(ticks, 3u);
    // Every temperature tick in kelvin a whole multiple of its step.
    std::vector<double> T;
    for (const std::string& t : kelvin) {
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        if (end != t.c_str() && *end == '\0' && v > 273.0) T.push_back(v);
    }
    ASSERT_GE(T.size(), 3u);
    for (const double v : T) EXPECT_EQ(std::fmod(v, T[1] - T[0]), 0.0) << v;
}

}  // namespace
