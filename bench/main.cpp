// Runs the benchmarks with the console table, then checks the time of each whole inclusion
// against its target: 40 us in the "h2o" mode and 200 us in every other mode; and of each
// reference-equation kernel: 1 us for a pressure (0.3 us for one of Duan & Zhang 2006), 20
// us for a saturation state, 5 us for a density, 100 us for an inclusion (saturation and a
// 40-point isochore; 50 us for an H2O-CO2 inclusion with its Duan-Zhang isochore); 10 us for
// an H2O-NaCl molar volume and 2 ms for an H2O-NaCl inclusion (salinity, Ph, density and a
// 40-point isochore); 5 s for the water densities of a million (T, P) pairs; 2 s for a whole
// modern batch of 10 000 water rows or of 1000 brine rows; 5 s for quardo-cross on a table
// of 100 000 isochore rows; 1 s for the density and homogenization of 10^5 Raman
// splittings. Takes the usual --benchmark_* options; with repetitions the median is checked.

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

    // Prints one line per timing that has a target; returns the number of targets missed.
    int print_targets() const {
        int missed = 0;
        bool header = false;
        for (const auto& [name, t] : timings_) {
            const double target_us = target_of(name);
            if (target_us == 0.0) continue;
            const bool met = t.real_us < target_us;
            if (!met) ++missed;
            if (!header) {
                std::printf(
                    "\nTargets, one whole inclusion (calculation and report) and the "
                    "reference-equation kernels:\n");
                header = true;
            }
            std::printf("  %-46s %10.2f us  < %6g us  %s\n", name.c_str(), t.real_us, target_us,
                        met ? "met" : "MISSED");
        }
        return missed;
    }

  private:
    // The target (us) of a timing by its name, 0 for none.
    static double target_of(std::string_view name) {
        const auto starts = [&](std::string_view prefix) {
            return name.compare(0, prefix.size(), prefix) == 0;
        };
        if (starts("inclusion/h2o")) return 40.0;
        if (starts("inclusion/")) return 200.0;
        if (starts("modern/pressure/Duan-Zhang")) return 0.3;
        if (starts("modern/pressure/")) return 1.0;
        if (starts("modern/saturation/")) return 20.0;
        if (starts("modern/density/")) return 5.0;
        if (starts("modern/volume/Driesner")) return 10.0;
        if (starts("modern/inclusion/Driesner")) return 2000.0;
        if (starts("modern/inclusion/Duan-Zhang")) return 50.0;
        if (starts("modern/inclusion/")) return 100.0;
        if (starts("modern/arrays/")) return 5e6;
        if (starts("batch/modern/")) return 2e6;
        if (starts("cross/")) return 5e6;
        if (starts("raman/rows/1e5")) return 1e6;
        return 0.0;
    }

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
