// The property checks of the CSV fuzz target, replayed on the example inputs, on inputs the
// fuzzer once failed on (tests/fuzz-regressions/fuzz_csv/) and on a few edge inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/csv_harness.h"
#include "tests/batch/batch_support.h"

namespace {

namespace fs = std::filesystem;

// Replays texts through fuzz::check_csv, where an empty result is a pass and any other text shows
// up in the failed comparison. The inputs come from two folders and from a list of literals. An
// empty extension takes every regular file, a folder that cannot be opened gives an empty list
// instead of an exception, and sorting fixes the order, which directory iteration leaves open.
std::vector<fs::path> files_in(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CsvFuzzReplay, ExamplesAndKeptInputsHoldEveryProperty) {
    std::vector<fs::path> inputs = files_in(QUARDO_EXAMPLES_DIR, ".csv");
    // Without this a wrong examples folder would pass with nothing checked; the regression folder
    // may be empty.
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& p : files_in(fs::path(QUARDO_FUZZ_REGRESSIONS_DIR) / "fuzz_csv", ""))
        inputs.push_back(p);
    for (const fs::path& p : inputs) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(fuzz::check_csv(batchtest::read_file(p)), "");
    }
}

TEST(CsvFuzzReplay, EdgeInputsHoldEveryProperty) {
    const std::string inputs[] = {
        "",
        "\xEF\xBB\xBF",
        "label,TH\n\"open,150\n",
        "label;TH\n\"a\nb\";1\nc;\"x\"y\n",
        "label\tsolid\tTm\tTH\n\xE9\x1B[2J\tice\t-5\t150\n",
        "label,solid,Tm,TH\nA," + std::string(5000, '\n') + "\"ice,-5,150\n",
        "label,solid,Tm,TH\nA,\"ice\nnacl\",-5,150\n",
        "label,TH,phase,TV,F,Tm\n\" \",-273.15,l,25,0.3,\n,20,g,20,1,5\n",
        "TH,label\n150," + std::string(3000, 'x') + "\n",
    };
    for (const std::string& input : inputs) {
        // The trace shows 40 characters at most, since some inputs run to thousands.
        SCOPED_TRACE(input.substr(0, 40));
        EXPECT_EQ(fuzz::check_csv(input), "");
    }
}

}  // namespace
