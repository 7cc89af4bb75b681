// The documents against the tables of the code they describe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modes/common/warnings.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

TEST(Docs, TheGuideExplainsEveryWarning) {
    const std::string guide = e2e::read_file(fs::path(QUARDO_SOURCE_DIR) / "docs/guide.md");
    for (const modes::WarningInfo& w : modes::kWarnings) {
        SCOPED_TRACE(std::string(w.name));
        // A row of the guide's table of warnings, which begins with the code.
        EXPECT_NE(guide.find("\n| `" + std::string(w.name) + "` | "), std::string::npos);
    }
}

}  // namespace
