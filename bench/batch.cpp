// The batch: whole runs of the modern models over many rows (the plot's timings are in
// bench/plot.cpp), and quardo-cross over a large table of quardo-batch.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "batch/cross.h"
#include "batch/run.h"

namespace {

// A folder of its own for one benchmark's files, removed at the end, and /dev/null for the
// programs' messages.
class ScratchFolder {
  public:
    ScratchFolder() : devnull_(std::fopen("/dev/null", "w")) {
        char name[] = "/tmp/quardo-bench-XXXXXX";
        if (::mkdtemp(name) != nullptr) path_ = name;
    }
    ~ScratchFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
        if (devnull_ != nullptr) std::fclose(devnull_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    /// False, with the benchmark skipped, when the folder or /dev/null cannot be had.
    bool usable(benchmark::State& state) const {
        if (!path_.empty() && devnull_ != nullptr) return true;
        state.SkipWithError("no scratch folder or /dev/null");
        return false;
    }
    const std::string& path() const { return path_; }
    std::FILE* devnull() const { return devnull_; }

  private:
    std::string path_;
    std::FILE* devnull_;
};

// The whole batch of the modern model of a mode, as quardo-batch MODE INPUT --model modern
// --csv FILE runs it: the input read and parsed, every row computed (the classic calculation
// too, which gives the row's report), the table written and renamed into place; the default
// ladder, every 25 C to 1000 C. `rows` makes the input text of n rows.
void ModernBatch(benchmark::State& state, const char* mode, std::string (*rows)(std::size_t)) {
    const ScratchFolder folder;
    if (!folder.usable(state)) return;
    std::FILE* const devnull = folder.devnull();
    batch::Options options;
    options.mode = mode;
    options.input = folder.path() + "/in.csv";
    options.csv = folder.path() + "/table.csv";
    options.models = {mode == std::string_view("h2o")   ? eos::Model::Iapws95
                      : mode == std::string_view("co2") ? eos::Model::SpanWagner1996
                                                        : eos::Model::Driesner2007};
    std::ofstream(options.input) << rows(std::size_t(state.range(0)));
    if (batch::run_batch(options, devnull, false) != batch::kAllRowsUsed) {
        state.SkipWithError("a row was left out or refused");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(batch::run_batch(options, devnull, false));
    state.counters["table_MB"] = double(std::filesystem::file_size(options.csv)) * 1e-6;
}

// Water inclusions homogenizing from 20 C to 370 C, both phases.
std::string water_rows(std::size_t n) {
    std::string text = "label,TH\n";
    char line[64];
    for (std::size_t k = 0; k < n; ++k) {
        std::snprintf(line, sizeof line, "w%zu,%.2f\n", k, 20.0 + 350.0 * double(k) / double(n));
        text += line;
    }
    return text;
}

// Brines from ice melting between -0.5 C and -20.5 C (1 to 23 mass %), homogenizing
// between 100 C and 370 C.
std::string brine_rows(std::size_t n) {
    std::string text = "label,solid,Tm,TH\n";
    char line[80];
    for (std::size_t k = 0; k < n; ++k) {
        std::snprintf(line, sizeof line, "b%zu,ice,%.2f,%.1f\n", k,
                      -0.5 - 20.0 * double(k) / double(n), 100.0 + 45.0 * double(k % 7));
        text += line;
    }
    return text;
}

// CO2 inclusions from their Raman splittings alone, 102.9 to 105.1 cm-1 (0.07 to 1.0 g/cm3
// with Wang-2011): the whole batch of quardo-batch co2 INPUT --densimeter Wang-2011 --csv
// FILE, every 25 C from TH to 1000 C, or with --tstep and --tmax as the arguments say (C).
void RamanBatch(benchmark::State& state) {
    ScratchFolder folder;
    std::FILE* devnull = std::fopen("/dev/null", "w");
    if (folder.path().empty() || devnull == nullptr) {
        state.SkipWithError("no scratch folder or /dev/null");
        if (devnull != nullptr) std::fclose(devnull);
        return;
    }
    batch::Options options;
    options.mode = "co2";
    options.input = folder.path() + "/in.csv";
    options.csv = folder.path() + "/table.csv";
    options.densimeter = "Wang-2011";
    options.densimeter_choice =
        std::make_shared<const eos::co2::Densimeter>(*eos::co2::preset_densimeter("Wang-2011"));
    options.model_options.step = double(state.range(1));
    options.model_options.tmax = double(state.range(2));
    {
        const auto n = std::size_t(state.range(0));
        std::ofstream in(options.input);
        in << "label,raman_delta\n";
        char line[64];
        for (std::size_t k = 0; k < n; ++k) {
            std::snprintf(line, sizeof line, "r%zu,%.4f\n", k, 102.9 + 2.2 * double(k) / double(n));
            in << line;
        }
    }
    if (batch::run_batch(options, devnull, false) != batch::kAllRowsUsed) {
        state.SkipWithError("a row was left out or refused");
        std::fclose(devnull);
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(batch::run_batch(options, devnull, false));
    state.counters["table_MB"] = double(std::filesystem::file_size(options.csv)) * 1e-6;
    std::fclose(devnull);
}
BENCHMARK(RamanBatch)
    ->Name("batch/raman/co2_100000rows")
    ->Args({100000, 25, 1000})
    ->Args({100000, 100, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ModernWaterBatch(benchmark::State& state) { ModernBatch(state, "h2o", water_rows); }
void ModernBrineBatch(benchmark::State& state) { ModernBatch(state, "hal", brine_rows); }
BENCHMARK(ModernWaterBatch)
    ->Name("batch/modern/h2o_10000rows")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ModernBrineBatch)
    ->Name("batch/modern/hal_1000rows")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Water-salt rows of every kind, as bench/batch_scale.sh makes them: ice melting (most),
// halite dissolving before and after the vapour, clathrate; temperatures over the mode's
// ranges.
std::string classic_brine_rows(std::size_t n) {
    std::string text = "label,solid,Tm,TH\n";
    char line[80];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = i % 10;
        if (k < 7)
            std::snprintf(line, sizeof line, "i%zu,ice,%.1f,%.1f\n", i,
                          -0.5 - double(i % 200) / 10.0, 100.0 + double(i % 301));
        else if (k < 9)
            std::snprintf(line, sizeof line, "i%zu,nacl,%.1f,%.1f\n", i, 150.0 + double(i % 251),
                          120.0 + double(i % 281));
        else
            std::snprintf(line, sizeof line, "i%zu,clat,%.1f,%.1f\n", i,
                          1.0 + double(i % 90) / 10.0, 150.0 + double(i % 201));
        text += line;
    }
    return text;
}

// The classic hal batch on one thread, as quardo-batch hal INPUT --jobs 1 writes the outputs
// the argument names: 0 the table (--csv FILE), 1 the table and the summary (--summary
// FILE), 2 the summary alone. The summary's cost is its lines and each isochore's slope at
// homogenization, three more points of its equation.
void ClassicBrineOutputs(benchmark::State& state) {
    const ScratchFolder folder;
    if (!folder.usable(state)) return;
    batch::Options options;
    options.mode = "hal";
    options.input = folder.path() + "/in.csv";
    options.jobs = 1;
    const long outputs = state.range(1);
    if (outputs <= 1) options.csv = folder.path() + "/table.csv";
    if (outputs >= 1) options.summary = folder.path() + "/summary.csv";
    std::ofstream(options.input) << classic_brine_rows(std::size_t(state.range(0)));
    if (batch::run_batch(options, folder.devnull(), false) == batch::kNotRun) {
        state.SkipWithError("the run failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(batch::run_batch(options, folder.devnull(), false));
    double MB = 0.0;
    for (const std::string* f : {&options.csv, &options.summary})
        if (!f->empty()) MB += double(std::filesystem::file_size(*f)) * 1e-6;
    state.counters["output_MB"] = MB;
}
BENCHMARK(ClassicBrineOutputs)
    ->Name("batch/classic/hal_100000rows_jobs1")
    ->ArgNames({"rows", "outputs"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first `rows` rows of a table, with its header.
bool keep_rows(const std::string& path, std::size_t rows) {
    std::ifstream in(path);
    std::string text, line;
    for (std::size_t k = 0; k <= rows && std::getline(in, line); ++k) text += line + "\n";
    std::ofstream(path) << text;
    return std::count(text.begin(), text.end(), '\n') == std::ptrdiff_t(rows + 1);
}

// quardo-cross TABLE --csv FILE on one table of quardo-batch cut to state.range(0) rows: the
// table read, every two isochores of different inclusions crossed, the crossings written and
// renamed into place. `batch` shapes the table's run of quardo-batch over `inclusions` water
// inclusions homogenizing from 100 to 300 C.
void CrossOfTable(benchmark::State& state, std::size_t inclusions, void (*batch)(batch::Options&)) {
    const ScratchFolder folder;
    if (!folder.usable(state)) return;
    std::FILE* const devnull = folder.devnull();
    batch::Options table;
    table.mode = "h2o";
    table.input = folder.path() + "/in.csv";
    table.csv = folder.path() + "/table.csv";
    batch(table);
    {
        std::ofstream in(table.input);
        in << "label,TH\n";
        for (std::size_t k = 0; k < inclusions; ++k)
            in << "w" << k << "," << 100.0 + 200.0 * double(k) / double(inclusions) << "\n";
    }
    if (batch::run_batch(table, devnull, false) != batch::kAllRowsUsed ||
        !keep_rows(table.csv, std::size_t(state.range(0)))) {
        state.SkipWithError("the table was not made");
        return;
    }
    batch::CrossOptions cross;
    cross.inputs = {table.csv};
    cross.csv = folder.path() + "/crossings.csv";
    cross.csv_named = true;
    for (auto _ : state) benchmark::DoNotOptimize(batch::run_cross(cross, devnull));
    std::ifstream out(cross.csv);
    state.counters["crossings"] =
        double(std::count(std::istreambuf_iterator<char>(out), {}, '\n') - 1);
    state.counters["table_MB"] = double(std::filesystem::file_size(table.csv)) * 1e-6;
}

// IAPWS-95 isochores of the liquid with the p05-p95 bands of 20 draws of TH, every 25 C to
// 1000 C: one fluid, whose isochores fan out and never cross, while every two of them
// overlap in temperature and pressure.
void CrossModernBands(benchmark::State& state) {
    CrossOfTable(state, 3000, [](batch::Options& o) {
        o.models = {eos::Model::Iapws95};
        o.interpretation.draws = 20;
        o.interpretation.sd_TH = 1.0;
        o.sd_given = true;
    });
}

// The classic models' isochores of both phases, KKHM-1969 and MRK: those of different
// models and phases cross, some 700 000 crossings in all.
void CrossClassic(benchmark::State& state) {
    CrossOfTable(state, 1200, [](batch::Options&) {});
}

BENCHMARK(CrossModernBands)
    ->Name("cross/pairs/iapws95_bands_100000rows")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CrossClassic)
    ->Name("cross/pairs/classic_h2o_100000rows")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
