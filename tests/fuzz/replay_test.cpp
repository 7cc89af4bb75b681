// Inputs on which a fuzz target once failed (kept under tests/fuzz-regressions/<target>/),
// and every end-to-end answers file cut after each of its lines, run through the fuzz
// targets' property checks in this process.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/harness.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> files_in(const fs::path& dir, const std::string& extension = "") {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The check of a target: fuzz_<mode> runs that mode's dialogue.
std::string check(const std::string& target, const std::string& bytes) {
    constexpr auto fp = fuzz::FloatChecks::Flags;
    if (target == "fuzz_parsereal") return fuzz::check_parsereal(bytes, fp);
    if (target == "fuzz_layout") return fuzz::check_layout(bytes, fp);
    if (target.starts_with("fuzz_")) return fuzz::check_mode(target.substr(5), bytes, fp);
    return "no fuzz target " + target;
}

TEST(FuzzReplay, KeptInputsHoldEveryProperty) {
    std::size_t replayed = 0;
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(QUARDO_FUZZ_REGRESSIONS_DIR, ec)) {
        if (!dir.is_directory()) continue;
        std::string target = dir.path().filename().string();
        // The CSV front end's inputs are replayed by the batch tests, which link it.
        if (target == "fuzz_csv") continue;
        for (const fs::path& input : files_in(dir.path())) {
            SCOPED_TRACE(input.string());
            EXPECT_EQ(check(target, slurp(input)), "");
            ++replayed;
        }
    }
    if (replayed == 0) GTEST_SKIP() << "no kept fuzz inputs";
}

TEST(FuzzReplay, AnswersFilesCutAfterEveryLineHoldEveryProperty) {
    std::size_t files = 0;
    for (const char* mode : {"h2o", "co2", "hal", "chn", "chm"}) {
        for (const fs::path& answers :
             files_in(fs::path(QUARDO_E2E_ANSWERS_DIR) / mode, ".answers")) {
            ++files;
            std::string text = slurp(answers);
            for (std::size_t end = 0;; ++end) {
                end = text.find('\n', end);
                std::string cut = text.substr(0, end == std::string::npos ? text.size() : end + 1);
                SCOPED_TRACE(answers.filename().string() + " up to byte " +
                             std::to_string(cut.size()));
                EXPECT_EQ(fuzz::check_mode(mode, cut, fuzz::FloatChecks::Flags), "");
                if (end == std::string::npos || end + 1 >= text.size()) break;
            }
        }
    }
    if (files == 0) GTEST_SKIP() << "no answers files yet";
}

}  // namespace
