// Runs the benchmarks with the console table, then checks the time of each whole inclusion
// against its target: 1 ms in the "h2o" mode, whose saturation solver always makes its
// 1000 steps, 2 ms for a modern "hal" inclusion with its 40-point isochore, and 200 us in
// every other mode. Takes the usual --benchmark_* options; with
// repetitions the median is checked.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Timing {
    double real_us = 0.0;
    bool from_median = false;
};

class TargetReporter : public benchmark::ConsoleReporter {
  public:
    explicit TargetReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Timing& t = timings_[run.run_name.function_name];
            if (t.from_median && !median) continue;
            t.real_us =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
            t.from_median = median;
        }
    }

    // Prints one line per whole inclusion; returns the number of targets missed.
    int print_targets() const {
        int missed = 0;
        bool header = false;
        for (const auto& [name, t] : timings_) {
            constexpr std::string_view kPrefix = "inclusion/";
            if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
            const std::string_view mode = std::string_view(name).substr(kPrefix.size(), 3);
            const bool modern_hal = name.compare(0, 22, "inclusion/hal/driesner") == 0;
            const double target_us = modern_hal ? 2000.0 : mode == "h2o" ? 1000.0 : 200.0;
            const bool met = t.real_us < target_us;
            if (!met) ++missed;
            if (!header) {
                std::printf("\nTargets, one whole inclusion (calculation and report):\n");
                header = true;
            }
            std::printf("  %-34s %10.1f us  < %6.0f us  %s\n", name.c_str(), t.real_us, target_us,
                        met ? "met" : "MISSED");
        }
        return missed;
    }

  private:
    std::map<std::string, Timing> timings_;
};

// Colours as --benchmark_color asks (the library applies it only to its own reporter):
// "true"/"yes"/"1" on, "false"/"no"/"0" off, otherwise when standard output is a terminal.
bool colour_wanted(int argc, char** argv) {
    constexpr std::string_view kFlag = "--benchmark_color=";
    std::string_view value = "auto";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kFlag.size()) == kFlag) value = arg.substr(kFlag.size());
    }
    if (value == "true" || value == "yes" || value == "1") return true;
    if (value == "false" || value == "no" || value == "0") return false;
    return isatty(STDOUT_FILENO) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool colour = colour_wanted(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_targets();
    return 0;
}
