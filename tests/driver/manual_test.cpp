// The command that opens a program's manual page, installed or from the source tree.

#include "driver/manual.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder with an installed program and its page (prefix/bin, prefix/share/man/man1), a
// source tree with its pages (tree/man), a tree without pages and a folder of neither.
class ManualTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp requires the six X at the end and overwrites them in place, which is why the
        // template is a modifiable string.
        std::string tmpl = (fs::temp_directory_path() / "quardo-manual-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // Links in the path of the temporary folder are resolved first, so the expected commands
        // hold the real path and bin-link is the one link the cases deal with.
        dir_ = fs::canonical(tmpl);
        for (const char* d : {"prefix/bin", "prefix/share/man/man1", "tree/man", "bare/bin",
                              "my docs/bin", "my docs/share/man/man1", "elsewhere"})
            fs::create_directories(dir_ / d);
        for (const char* f : {"prefix/share/man/man1/quardo.1", "tree/man/quardo.1",
                              "my docs/share/man/man1/quardo.1"})
            std::ofstream(dir_ / f) << ".TH QUARDO 1\n";
        fs::create_directory_symlink(dir_ / "prefix/bin", dir_ / "bin-link");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

struct ManualCase {
    const char* name;
    const char* program_dir;  // below the fixture folder; "" for unknown
    const char* source_dir;   // below the fixture folder
    const char* cwd;          // below the fixture folder
    const char* path;         // the search path, "@" standing for the fixture folder
    const char* expected;     // "@" standing for the fixture folder
};

constexpr ManualCase kCases[] = {
    {"installed, its folder on the search path", "prefix/bin", "tree", "elsewhere",
     "/usr/bin:@/prefix/bin", "man quardo"},
    {"installed, on the search path with a trailing slash", "prefix/bin", "tree", "elsewhere",
     "@/prefix/bin/:/usr/bin", "man quardo"},
    {"installed, on the search path through a link", "prefix/bin", "tree", "elsewhere",
     "@/bin-link", "man quardo"},
    {"installed off the search path: the installed page, not the tree's", "prefix/bin", "tree",
     "elsewhere", "/usr/bin", "man -l @/prefix/share/man/man1/quardo.1"},
    {"installed off the search path, run from the prefix", "prefix/bin", "tree", "prefix",
     "/usr/bin", "man -l share/man/man1/quardo.1"},
    {"from the build tree, run from the source tree", "bare/bin", "tree", "tree", "@/bare/bin",
     "man -l man/quardo.1"},
    {"from the build tree, run from elsewhere", "bare/bin", "tree", "elsewhere", "/usr/bin",
     "man -l @/tree/man/quardo.1"},
    {"from the build tree, run from below the source tree's man", "bare/bin", "tree", "tree/man",
     "/usr/bin", "man -l quardo.1"},
    {"the program's folder unknown", "", "tree", "elsewhere", "/usr/bin",
     "man -l @/tree/man/quardo.1"},
    {"no page anywhere: by its name", "bare/bin", "elsewhere", "elsewhere", "/usr/bin",
     "man quardo"},
    {"a path with a blank is quoted", "my docs/bin", "tree", "elsewhere", "/usr/bin",
     "man -l '@/my docs/share/man/man1/quardo.1'"},
};

// Turns the "@" of the case table into the real folder, which is known only at run time. Each
// search starts again at the front of the text, so the folder's own path must hold no "@", or the
// loop would not end.
std::string with_dir(std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, dir.string());
    return text;
}

// The cases fix an order of choice. An installed page comes before the tree's, and it is called by
// name when the program's folder is on the search path. Being on that path is not enough by
// itself: bare/bin has no installed page, so the tree's file is given. A page below the current
// folder is written relative to it, as in share/man/man1/quardo.1 when run from the prefix.
TEST_F(ManualTest, InstalledPagesByNameOthersByTheirFile) {
    for (const ManualCase& c : kCases) {
        SCOPED_TRACE(c.name);
        driver::ManualPlaces places;
        // The field keeps its default when the folder is unknown; joining an empty name would give
        // the fixture folder itself, which is a known place.
        if (*c.program_dir != '\0') places.program_dir = dir_ / c.program_dir;
        // Relative to the program's folder: from prefix/bin it leads to prefix/share/man, where
        // the fixture put the page.
        places.man_from_bin = "../share/man";
        places.source_dir = dir_ / c.source_dir;
        places.cwd = dir_ / c.cwd;
        places.path = with_dir(c.path, dir_);
        EXPECT_EQ(driver::manual_command("quardo", places), with_dir(c.expected, dir_));
    }
}

// Uses the real process instead of the fixture, so it holds only while the test program is called
// unit_tests and the source tree is still in place when it runs.
TEST(Manual, ThisProcessKnowsItsFolderAndTheTree) {
    const driver::ManualPlaces places = driver::this_process_places();
    EXPECT_TRUE(fs::exists(places.program_dir / "unit_tests")) << places.program_dir;
    EXPECT_TRUE(fs::is_regular_file(places.source_dir / "man" / "quardo.1")) << places.source_dir;
    EXPECT_EQ(places.cwd, fs::current_path());
}

}  // namespace
