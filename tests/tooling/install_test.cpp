// cmake --install into a prefix: every file under it and none elsewhere; the installed programs
// and the build tree's point to their manual pages; the Python package imports from the prefix.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::lines_of;
using e2e::read_file;
using e2e::TempDir;

// The programs of this build: name and file.
struct Program {
    const char* name;
    const char* file;
};
const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"quardo", QUARDO_BINARY},
#ifdef QUARDO_BATCH_BINARY
        {"quardo-batch", QUARDO_BATCH_BINARY},
        {"quardo-cross", QUARDO_CROSS_BINARY},
#endif
    };
    return all;
}

// The line of a program's --help that points to its manual page.
std::string manual_line(const std::string& help) {
    for (const std::string& line : lines_of(help))
        if (line.starts_with("See man ") || line.starts_with("The manual: ")) return line;
    return "";
}

std::string expected_line(const std::string& program, const std::string& command) {
    if (program == "quardo")
        return "See " + command + " for the answers, answers from a file and the exit statuses.";
    return "The manual: " + command;
}

e2e::Run help_of(const std::string& binary, const fs::path& cwd, const std::string& path) {
    e2e::Options o;
    o.args = {"--help"};
    o.cwd = cwd;
    o.env = {{"PATH", path}};
    return e2e::run_program(binary, "", o);
}

// What a place outside the prefix holds: whether it exists and when it last changed.
std::string state_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "absent";
    return "present, changed " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The places where an install that ignored its prefix would have put something: the default
// prefix's programs, pages and Python folders, Debian's Python folders, and this interpreter's.
std::map<std::string, std::string> outside_places() {
    std::vector<fs::path> places;
    for (const Program& p : programs()) {
        for (const char* bin : {"/usr/local/bin/", "/usr/bin/"})
            places.push_back(bin + std::string(p.name));
        places.push_back("/usr/local/share/man/man1/" + std::string(p.name) + ".1");
    }
    std::vector<fs::path> python_dirs = {"/usr/lib/python3/dist-packages",
                                         "/usr/local/lib/python3/dist-packages"};
    std::error_code ec;
    for (const char* lib : {"/usr/lib", "/usr/local/lib"})
        for (const fs::directory_entry& e : fs::directory_iterator(lib, ec))
            if (e.path().filename().string().starts_with("python3."))
                for (const char* sub : {"dist-packages", "site-packages"})
                    python_dirs.push_back(e.path() / sub);
#ifdef QUARDO_PYTHON_SITE_DIRS
    std::string sites = QUARDO_PYTHON_SITE_DIRS;
    for (std::size_t at = 0; at <= sites.size();) {
        const std::size_t colon = std::min(sites.find(':', at), sites.size());
        if (colon > at) python_dirs.push_back(sites.substr(at, colon - at));
        at = colon + 1;
    }
#endif
    for (const fs::path& d : python_dirs) places.push_back(d / "quardo");
    std::map<std::string, std::string> states;
    for (const fs::path& p : places) states[p.string()] = state_of(p);
    return states;
}

class Install : public testing::Test {
  protected:
    void SetUp() override {
        prefix_ = fs::canonical(dir_.path()) / "prefix";
        before_ = outside_places();
        e2e::Options o;
        o.args = {"--install", QUARDO_BUILD_DIR, "--prefix", prefix_.string()};
        o.timeout_seconds = 300;
        install_ = e2e::run_program(QUARDO_CMAKE, "", o);
        ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
    }
    TempDir dir_;
    fs::path prefix_;
    std::map<std::string, std::string> before_;
    e2e::Run install_;
};

TEST_F(Install, EveryFileGoesUnderThePrefixAndNothingElsewhere) {
    const std::vector<std::string> manifest =
        lines_of(read_file(fs::path(QUARDO_BUILD_DIR) / "install_manifest.txt"));
    ASSERT_FALSE(manifest.empty());
    for (const std::string& file : manifest) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(file.starts_with(prefix_.string() + "/"));
        EXPECT_TRUE(fs::is_regular_file(file));
    }
    // Nothing beyond the manifest under the prefix either.
    std::size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(prefix_))
        if (!e.is_directory()) ++files;
    EXPECT_EQ(files, manifest.size());

    std::vector<std::string> expected;
    for (const Program& p : programs()) {
        expected.push_back("bin/" + std::string(p.name));
        expected.push_back("share/man/man1/" + std::string(p.name) + ".1");
    }
#ifdef QUARDO_PYTHON_SITE_DIRS
    for (const char* f : {"__init__.py", "_tables.py"})
        expected.push_back("lib/python3/dist-packages/quardo/" + std::string(f));
#endif
    for (const std::string& f : expected) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f));
    }
    for (const Program& p : programs())
        EXPECT_EQ(read_file(prefix_ / "share/man/man1" / (std::string(p.name) + ".1")),
                  read_file(fs::path(QUARDO_SOURCE_DIR) / "man" / (std::string(p.name) + ".1")));

    const std::map<std::string, std::string> after = outside_places();
    for (const auto& [place, state] : before_) {
        SCOPED_TRACE(place);
        EXPECT_EQ(after.at(place), state);
    }
}

TEST_F(Install, ProgramsNameTheirPageByNameWhereManFindsIt) {
    const std::string path = (prefix_ / "bin").string() + ":/usr/bin:/bin";
    const bool have_man = fs::exists("/usr/bin/man");
    TempDir elsewhere;
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        const std::string binary = (prefix_ / "bin" / p.name).string();
        const fs::path page = prefix_ / "share/man/man1" / (std::string(p.name) + ".1");
        // On the search path man finds the page by its name.
        const e2e::Run on_path = help_of(binary, dir_.path(), path);
        EXPECT_EQ(on_path.status, 0);
        EXPECT_EQ(manual_line(on_path.out), expected_line(p.name, "man " + std::string(p.name)));
        if (have_man) {
            e2e::Options o;
            o.args = {"-w", p.name};
            o.env = {{"PATH", path}, {"MANPATH", ""}};
            const e2e::Run where = e2e::run_program("/usr/bin/man", "", o);
            EXPECT_EQ(where.out, page.string() + "\n") << where.err;
        }
        // Run by its whole path from elsewhere it names the installed page's file, from the
        // prefix that file below it.
        const e2e::Run off_path = help_of(binary, elsewhere.path(), "/usr/bin:/bin");
        EXPECT_EQ(manual_line(off_path.out), expected_line(p.name, "man -l " + page.string()));
        const e2e::Run in_prefix = help_of(binary, prefix_, "/usr/bin:/bin");
        EXPECT_EQ(manual_line(in_prefix.out),
                  expected_line(p.name, "man -l share/man/man1/" + std::string(p.name) + ".1"));
    }
}

#ifdef QUARDO_PYTHON_EXECUTABLE
TEST_F(Install, PythonPackageImportsFromThePrefix) {
    e2e::Options o;
    o.args = {"-c", "import quardo; print(quardo.__file__); print(quardo.__version__)"};
    o.env = {{"PYTHONPATH", (prefix_ / "lib/python3/dist-packages").string()},
             {"PYTHONDONTWRITEBYTECODE", "1"}};
    o.cwd = dir_.path();
    const e2e::Run r = e2e::run_program(QUARDO_PYTHON_EXECUTABLE, "", o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (prefix_ / "lib/python3/dist-packages/quardo/__init__.py").string() +
                         "\n" QUARDO_VERSION "\n");
}
#endif

// The programs of the build tree are not installed: they name the tree's pages, relative to
// the top of the tree when run there.
TEST(TreePrograms, NameTheTreesPages) {
    TempDir elsewhere;
    const fs::path source = QUARDO_SOURCE_DIR;
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        const std::string page = std::string(p.name) + ".1";
        ASSERT_TRUE(fs::is_regular_file(source / "man" / page));
        const e2e::Run at_top = help_of(p.file, source, "/usr/bin:/bin");
        EXPECT_EQ(at_top.status, 0);
        EXPECT_EQ(manual_line(at_top.out), expected_line(p.name, "man -l man/" + page));
        const e2e::Run away = help_of(p.file, elsewhere.path(), "/usr/bin:/bin");
        EXPECT_EQ(
            manual_line(away.out),
            expected_line(p.name, "man -l " + (fs::canonical(source) / "man" / page).string()));
        // Only the last line names the manual.
        EXPECT_TRUE(at_top.out.ends_with(manual_line(at_top.out) + "\n"));
    }
}

}  // namespace
