// The example inputs shipped with the program run without a row left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/batch/batch_support.h"

namespace {

// Runs each .csv of the examples folder through the batch program in a temporary folder of its
// own, taking the file's stem as the mode, and asks for reports, table and plot in one run.
TEST(BatchExamples, EveryExampleRunsInItsMode) {
    std::size_t examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUARDO_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string mode = entry.path().stem().string();
        SCOPED_TRACE(mode);
        batchtest::TempDir dir;
        const batchtest::Result r = batchtest::batch({mode, entry.path().string(), "--reports",
                                                      "r.txt", "--csv", "t.csv", "--plot", "p.svg"},
                                                     dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(" used, 0 left out\n"), std::string::npos) << r.err;
        EXPECT_FALSE(batchtest::read_file(dir / "r.txt").empty());
        ++examples;
    }
    // Keeps the test from passing on a folder that holds no examples.
    EXPECT_GE(examples, 2u);
}

}  // namespace
