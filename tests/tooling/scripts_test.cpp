// The tree's own scripts on a fresh copy of the tree: which suites scripts/test runs and what it
// installs or asks for, as root or not; scripts/check-docs running a document's marked blocks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::count_of;
using e2e::lines_of;
using e2e::read_file;
using e2e::TempDir;
using e2e::write_file;

// The command goes to bash as one -c string, so pipes, redirections and quoting work in it.
// Callers hand over paths as environment variables and write them quoted, as in "$SOURCE", so a
// path with spaces stays one word.
e2e::Run shell(const std::string& command, const fs::path& cwd,
               std::vector<std::pair<std::string, std::string>> env = {}) {
    e2e::Options o;
    o.args = {"-c", command};
    o.cwd = cwd;
    o.env = std::move(env);
    // The limit holds for the whole command: one check-docs call has these 120 seconds for all the
    // blocks of its document together.
    o.timeout_seconds = 120;
    return e2e::run_program("/bin/bash", "", o);
}

// A fresh copy of the tree as a clone would have it: its tracked and new files, nothing that a
// build or an install left (build/, web/node_modules/).
class FreshTree : public testing::Test {
  protected:
    // gtest makes a new fixture for each TEST_F, so each test gets its own copy. Git lists the
    // names ended by NUL, which keeps names with spaces or newlines whole; one tar packs them and
    // a second unpacks them into tree_. A tracked file deleted from the working tree is still
    // listed, and the packing tar's complaints are thrown away.
    void SetUp() override {
        tree_ = dir_ / "tree";
        fs::create_directory(tree_);
        const e2e::Run copy = shell(
            "git -C \"$SOURCE\" ls-files -z --cached --others --exclude-standard |"
            " (cd \"$SOURCE\" && tar --null --ignore-failed-read -T - -cf - 2>/dev/null) |"
            " tar -C \"$TREE\" -xf -",
            dir_.path(), {{"SOURCE", QUARDO_SOURCE_DIR}, {"TREE", tree_.string()}});
        // A pipeline's status is that of its last command, here the unpacking tar, so a failing
        // git ls-files does not show in it. Looking for scripts/test catches that case, where
        // nothing was copied. A skip in SetUp keeps the test body from running.
        if (copy.status != 0 || !fs::exists(tree_ / "scripts/test"))
            GTEST_SKIP() << "no git checkout to copy: " << copy.err;
        // Only git's ignore rules keep these two folders out of the list of files. The tests need
        // them absent at the start: one ends by checking that no build folder appeared.
        ASSERT_FALSE(fs::exists(tree_ / "build"));
        ASSERT_FALSE(fs::exists(tree_ / "web/node_modules"));
    }
    // Holds the copied tree and, for the test that needs them, the fake commands in a folder
    // beside it, so they do not become files of the tree.
    TempDir dir_;
    fs::path tree_;
};

// Stand-ins for the commands scripts/setup asks: `id -u` gives FAKE_UID, dpkg-query finds every
// package but those in FAKE_MISSING, and npm is there.
void write_stand_ins(const fs::path& dir) {
    fs::create_directory(dir);
    // Only a first argument of -u is answered here. Other calls go on to /usr/bin/id by its full
    // path, because a plain id would find this script again through PATH and call itself without
    // end.
    write_file(dir / "id",
               "#!/bin/sh\n[ \"$1\" = -u ] && { echo \"$FAKE_UID\"; exit 0; }\n"
               "exec /usr/bin/id \"$@\"\n");
    // The empty loop leaves p holding the last argument, which is taken as the package name.
    // Spaces around both the list and the name make whole words match: with FAKE_MISSING
    // "python3-pytest chromium", a query for python3 is still answered as installed.
    write_file(dir / "dpkg-query",
               "#!/bin/sh\nfor p; do :; done\n"
               "case \" $FAKE_MISSING \" in *\" $p \"*) exit 1 ;; esac\n"
               "printf 'install ok installed'\n");
    // It succeeds whatever it is asked and does nothing, so it serves only to be found.
    write_file(dir / "npm", "#!/bin/sh\nexit 0\n");
    // The shell runs a command found through PATH only if it is executable; the bits are added to
    // those the file already has.
    for (const char* f : {"id", "dpkg-query", "npm"})
        fs::permissions(dir / f, fs::perms::owner_all, fs::perm_options::add);
}

// One call of scripts/test: its arguments, the machine it seems to run on, and what it must
// answer. In the table a plan gives status 0, a package that cannot be had gives 1, and a wrong
// argument gives 2.
struct PlanCase {
    const char* name;
    std::vector<std::string> args;
    const char* uid;
    const char* missing;  // Debian packages the stand-in dpkg-query does not find
    bool npm_installed;   // web/node_modules holds the packages of web/package-lock.json
    const char* python;   // QUARDO_PYTHON
    const char* web;      // QUARDO_WEB
    int status;
    const char* out;                   // exact
    // An empty list also says something: standard error must then be empty. With entries, it must
    // be exactly one line that holds all of them.
    std::vector<const char*> err_has;  // in the one line of standard error
    // Adds a check only where err_has has entries, since otherwise standard error has to be empty
    // anyway.
    std::vector<const char*> err_lacks;
};

// The suites in the order the script prints them. The plan cases spell the same words out, so a
// change of wording or order has to be made in both places.
constexpr char kAll[] = "unit and end-to-end tests, Python tests, browser tests";

// Neighbouring rows differ in little, to show what decides. With python3-pytest missing and uid
// 1000, a plain call fails with 1; --skip-missing gives 0 and a note; QUARDO_PYTHON=ON fails again
// despite that flag; OFF gives 0 and no message. With uid 0 missing packages are listed as to be
// installed instead.
const PlanCase kPlanCases[] = {
    {"as root with everything there",
     {"--dry-run"},
     "0",
     "",
     true,
     "",
     "",
     0,
     "scripts/test release would install: nothing\n"
     "scripts/test release would run: unit and end-to-end tests, Python tests, browser tests\n",
     {},
     {}},
    {"as root in a fresh clone: the npm packages come first",
     {"--dry-run"},
     "0",
     "",
     false,
     "",
     "",
     0,
     "scripts/test release would install: the npm packages of web/package-lock.json\n"
     "scripts/test release would run: unit and end-to-end tests, Python tests, browser tests\n",
     {},
     {}},
    {"as root, missing Debian packages are installed, not skipped",
     {"--dry-run", "--skip-missing"},
     "0",
     "python3-pytest chromium",
     true,
     "",
     "",
     0,
     "scripts/test release would install: python3-pytest chromium\n"
     "scripts/test release would run: unit and end-to-end tests, Python tests, browser tests\n",
     {},
     {}},
    {"not root, a package of the Python tests missing: one message and a failure",
     {"--dry-run"},
     "1000",
     "python3-pytest",
     true,
     "",
     "",
     1,
     "",
     {"missing python3-pytest.", "sudo apt-get install python3-pytest", "--skip-missing"},
     {}},
    {"not root, --skip-missing leaves the Python tests out with a note",
     {"--dry-run", "--skip-missing"},
     "1000",
     "python3-pytest",
     true,
     "",
     "",
     0,
     "scripts/test release would install: nothing\n"
     "scripts/test release would run: unit and end-to-end tests, browser tests\n",
     {"left out", "the Python tests (they need python3-pytest)"},
     {"browser tests ("}},
    {"not root, QUARDO_PYTHON=ON requires them even with --skip-missing",
     {"--dry-run", "--skip-missing"},
     "1000",
     "python3-pytest",
     true,
     "ON",
     "",
     1,
     "",
     {"missing python3-pytest."},
     {"left out"}},
    {"not root, QUARDO_PYTHON=OFF leaves them out without a word",
     {"--dry-run"},
     "1000",
     "python3-pytest",
     true,
     "OFF",
     "",
     0,
     "scripts/test release would install: nothing\n"
     "scripts/test release would run: unit and end-to-end tests, browser tests\n",
     {},
     {}},
    {"not root, the npm packages missing: named with the command that installs them",
     {"--dry-run"},
     "1000",
     "",
     false,
     "",
     "",
     1,
     "",
     {"missing the npm packages of web/package-lock.json", "scripts/setup web"},
     {"apt-get"}},
    {"not root, packages of both suites missing: one message naming them all",
     {"--dry-run"},
     "1000",
     "python3-numpy chromium",
     false,
     "",
     "",
     1,
     "",
     {"missing python3-numpy chromium and the npm packages of web/package-lock.json",
      "sudo apt-get install python3-numpy chromium"},
     {}},
    {"not root, a package of the build missing: nothing to leave out",
     {"--dry-run", "--skip-missing"},
     "1000",
     "cmake",
     true,
     "",
     "",
     1,
     "",
     {"missing cmake.", "sudo apt-get install cmake"},
     {"--skip-missing"}},
    {"sanitize: no browser tests",
     {"--dry-run", "sanitize"},
     "0",
     "",
     false,
     "",
     "",
     0,
     "scripts/test sanitize would install: nothing\n"
     "scripts/test sanitize would run: unit and end-to-end tests, Python tests\n",
     {},
     {}},
    {"web: the browser tests alone, which --skip-missing cannot leave out",
     {"--dry-run", "--skip-missing", "web"},
     "1000",
     "chromium",
     true,
     "",
     "",
     1,
     "",
     {"missing chromium."},
     {}},
    {"QUARDO_WEB=OFF leaves the browser tests out",
     {"--dry-run"},
     "0",
     "",
     false,
     "",
     "OFF",
     0,
     "scripts/test release would install: nothing\n"
     "scripts/test release would run: unit and end-to-end tests, Python tests\n",
     {},
     {}},
    {"an unknown preset",
     {"--dry-run", "fast"},
     "0",
     "",
     true,
     "",
     "",
     2,
     "",
     {"usage: scripts/test"},
     {}},
};

// All cases share one copy of the tree, which works because a dry run leaves it as it was and the
// loop resets web/node_modules, the one part the cases change.
TEST_F(FreshTree, ScriptsTestChoosesItsSuitesAndWhatToInstall) {
    const fs::path stand_ins = dir_ / "stand-ins";
    write_stand_ins(stand_ins);
    // This file alone makes the npm packages count as installed: rows with npm_installed get a
    // copy of web/package-lock.json here and no packages, and expect none to be asked for.
    const fs::path lock = tree_ / "web/node_modules/.quardo-package-lock.json";
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. The first row plants the lock file and the second
        // expects a fresh clone, so without this the second would find the packages installed; and
        // copy_file fails when its target already exists.
        fs::remove_all(tree_ / "web/node_modules");
        if (c.npm_installed) {
            fs::create_directories(lock.parent_path());
            fs::copy_file(tree_ / "web/package-lock.json", lock);
        }
        std::string command = "scripts/test";
        // The arguments are joined unquoted and bash splits them again, so an argument in the
        // table must hold no spaces or characters special to the shell.
        for (const std::string& a : c.args) command += " " + a;
        // The fake commands come first in PATH and so win over the real ones, while the rest of
        // PATH still supplies the other tools. Both QUARDO_ variables are set even when empty, so
        // that values from the caller's environment do not change the plan.
        const e2e::Run r = shell(command, tree_,
                                 {{"PATH", stand_ins.string() + ":" + std::getenv("PATH")},
                                  {"FAKE_UID", c.uid},
                                  {"FAKE_MISSING", c.missing},
                                  {"QUARDO_PYTHON", c.python},
                                  {"QUARDO_WEB", c.web}});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        if (c.err_has.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            // One line even when packages of several suites are missing: the row without
            // python3-numpy, chromium and the npm packages expects a single message for all three.
            EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        }
        for (const char* text : c.err_has) EXPECT_NE(r.err.find(text), std::string::npos) << text;
        for (const char* text : c.err_lacks) EXPECT_EQ(r.err.find(text), std::string::npos) << text;
    }
    // Nothing was built or installed by a dry run.
    EXPECT_FALSE(fs::exists(tree_ / "build"));
}

// On this machine, run as root (as CI runs), a fresh clone's scripts/test would install what is
// missing rather than fail, and run the Python and the browser tests.
TEST_F(FreshTree, AsRootScriptsTestRunsThePythonAndBrowserTests) {
    // The real id and package database are asked here, with no fake commands in PATH, so the root
    // case can be seen only when the test itself runs as root.
    if (::getuid() != 0) GTEST_SKIP() << "not run as root";
    // Emptied because an OFF inherited from the caller would take a suite out of the plan, and the
    // last check expects all of them.
    const e2e::Run r =
        shell("scripts/test --dry-run", tree_, {{"QUARDO_PYTHON", ""}, {"QUARDO_WEB", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    // Has to be an ASSERT: the next lines index lines[0] and lines[1], which would read past the
    // end if the test went on with fewer.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Only the start is compared, as what is left to install depends on the machine.
    EXPECT_TRUE(lines[0].starts_with("scripts/test release would install: "));
    EXPECT_EQ(lines[1], std::string("scripts/test release would run: ") + kAll);
}

// A document with marked and unmarked blocks, one that fails, and blocks that write into the
// copies of the tree's folders.
constexpr char kDocument[] =
    "# A document\n"                                                     // 1
    "\n"                                                                 // 2
    "```sh run\n"                                                        // 3
    "echo made > made.txt\n"                                             // 4
    "printf 'label,TH\\n' > examples/added.csv\n"                        // 5
    "```\n"                                                              // 6
    "\n"                                                                 // 7
    "```sh\n"                                                            // 8
    "false\n"                                                            // 9
    "```\n"                                                              // 10
    "\n"                                                                 // 11
    "    false\n"                                                        // 12
    "\n"                                                                 // 13
    "```sh run\n"                                                        // 14
    "test \"$(cat made.txt)\" = made\n"                                  // 15
    "test -f examples/hal.csv && test -f examples/added.csv\n"           // 16
    "test -f docs/assemblage-co2.csv && test -x scripts/quardo-batch\n"  // 17
    "```\n"                                                              // 18
    "\n"                                                                 // 19
    "- In a list:\n"                                                     // 20
    "\n"                                                                 // 21
    "  ```sh run\n"                                                      // 22
    "  test -f made.txt\n"                                               // 23
    "  ```\n";                                                           // 24

constexpr char kFailing[] =
    "\n"                    // 25
    "```sh run\n"           // 26
    "echo about to fail\n"  // 27
    "false\n"               // 28
    "echo never\n"          // 29
    "```\n"                 // 30
    "\n"                    // 31
    "```sh run\n"           // 32
    "touch after.txt\n"     // 33
    "test -f after.txt\n"   // 34
    "```\n";                // 35

TEST(CheckDocs, RunsTheMarkedBlocksInOrderInAFolderOfTheirOwn) {
    TempDir dir;
    write_file(dir / "doc.md", kDocument);
    const e2e::Run r =
        shell("\"$SOURCE/scripts/check-docs\" doc.md", dir.path(), {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "scripts/check-docs: 3 blocks run, all passed\n");
    // What the blocks wrote is in neither the tree nor the document's folder.
    EXPECT_FALSE(fs::exists(fs::path(QUARDO_SOURCE_DIR) / "examples/added.csv"));
    EXPECT_FALSE(fs::exists(fs::path(QUARDO_SOURCE_DIR) / "made.txt"));
    EXPECT_FALSE(fs::exists(dir / "made.txt"));
}

// The failing block is named by the line of its opening fence, 26, not by that of the command that
// failed, 28.
TEST(CheckDocs, NamesTheLineOfAFailingBlockAndRunsTheRest) {
    TempDir dir;
    write_file(dir / "doc.md", std::string(kDocument) + kFailing);
    const e2e::Run r =
        shell("\"$SOURCE/scripts/check-docs\" doc.md", dir.path(), {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("doc.md:26: this block failed with exit status 1:\n"
                         "    echo about to fail\n    false\n    echo never\n"),
              std::string::npos)
        << r.out;
    // Matches the block's output, not its quoted source, where echo stands between the indent and
    // these words.
    EXPECT_NE(r.out.find("\n    about to fail\n"), std::string::npos) << r.out;
    EXPECT_EQ(count_of(r.out, "never"), 1u) << r.out;  // in the block, not in its output
    EXPECT_EQ(count_of(r.out, "failed with"), 1u) << r.out;
    // Three blocks from kDocument and two from kFailing; the count includes the one that failed.
    EXPECT_TRUE(r.out.ends_with("scripts/check-docs: 5 blocks run, some failed\n")) << r.out;
}

// Blocks with the output they print shown after them: one shown wrongly, one indented in a
// list with an empty output block, one shown rightly, and a block of another kind between a
// runnable block and an output-like block, which is no output of it.
constexpr char kOutputs[] =
    "```sh run\n"               // 1
    "echo to-out\n"             // 2
    "echo to-err >&2\n"         // 3
    "```\n"                     // 4
    "\n"                        // 5
    "```output\n"               // 6
    "stale\n"                   // 7
    "```\n"                     // 8
    "\n"                        // 9
    "- In a list:\n"            // 10
    "\n"                        // 11
    "  ```sh run\n"             // 12
    "  printf 'a\\n\\nb\\n'\n"  // 13
    "  ```\n"                   // 14
    "  ```output\n"             // 15
    "  ```\n"                   // 16
    "\n"                        // 17
    "```sh run\n"               // 18
    "echo same\n"               // 19
    "```\n"                     // 20
    "```output\n"               // 21
    "same\n"                    // 22
    "```\n"                     // 23
    "\n"                        // 24
    "```sh run\n"               // 25
    "true\n"                    // 26
    "```\n"                     // 27
    "text\n"                    // 28
    "```output\n"               // 29
    "not this block's\n"        // 30
    "```\n";                    // 31

// Checks, updates, then checks again, so that what --update writes is also shown to be what a
// check accepts.
TEST(CheckDocs, ComparesWhatABlockPrintsWithItsOutputBlockAndUpdatesIt) {
    TempDir dir;
    write_file(dir / "doc.md", kOutputs);
    const std::string command = "\"$SOURCE/scripts/check-docs\" ";
    const e2e::Run checked = shell(command + "doc.md", dir.path(), {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find("doc.md:1: this block prints other than its document shows"),
              std::string::npos)
        << checked.out;
    // Lines the document shows get a minus and lines the block printed a plus. Standard output and
    // standard error are compared as one text, in the order they were written.
    EXPECT_NE(checked.out.find("    - stale\n    + to-out\n    + to-err\n"), std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("doc.md:12: this block prints other"), std::string::npos);
    EXPECT_EQ(count_of(checked.out, "prints other"), 2u) << checked.out;
    EXPECT_TRUE(checked.out.ends_with("4 blocks run, some failed\n")) << checked.out;
    EXPECT_EQ(read_file(dir / "doc.md"), kOutputs);  // a check writes nothing

    // An update that rewrites outputs ends with status 0, although the same differences made the
    // check before it end with 1.
    const e2e::Run updated =
        shell(command + "--update doc.md", dir.path(), {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(updated.status, 0) << updated.out << updated.err;
    std::string expected = kOutputs;
    // The 6 is the length of "stale\n". If the text were no longer in kOutputs, find would give
    // npos and replace would throw.
    expected.replace(expected.find("stale\n"), 6, "to-out\nto-err\n");
    // The 18 counts both fence lines with their indents and line ends, 12 and 6 characters. Output
    // in a list takes the indent of its fence, but its empty line stays empty, without trailing
    // spaces.
    expected.replace(expected.find("  ```output\n  ```\n"), 18, "  ```output\n  a\n\n  b\n  ```\n");
    EXPECT_EQ(read_file(dir / "doc.md"), expected);
    const e2e::Run again = shell(command + "doc.md", dir.path(), {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out, "scripts/check-docs: 4 blocks run, all passed\n");
}

// Unlike a failing block, which is reported on standard output, a document that cannot be found is
// named on standard error.
TEST(CheckDocs, AMissingDocumentFails) {
    TempDir dir;
    const e2e::Run r = shell("\"$SOURCE/scripts/check-docs\" missing.md", dir.path(),
                             {{"SOURCE", QUARDO_SOURCE_DIR}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.md: no such file"), std::string::npos) << r.err;
}

}  // namespace

// The arguments are one string that the shell splits: "" passes none at all, and "quardo
// quardo-batch" passes two.
struct ManCase {
    const char* args;
    int status;
    const char* out_has;  // "" for no output
    const char* err_has;  // "" for none
};

// Without a name the quardo page opens. The rows with status 2 give a name not in the list, two
// names at once, and a path leading out of the folder, which is refused like an unknown name.
constexpr ManCase kManCases[] = {
    {"", 0, "QUARDO(1)", ""},
    {"quardo-batch", 0, "QUARDO-BATCH(1)", ""},
    {"quardo-cross", 0, "QUARDO-CROSS(1)", ""},
    {"quardo-plot", 2, "",
     "usage: scripts/man [NAME], NAME one of: quardo quardo-batch quardo-cross"},
    {"quardo quardo-batch", 2, "", "usage: scripts/man"},
    {"../README", 2, "", "usage: scripts/man"},
};

// MANWIDTH fixes the width the page is set to, so the text does not depend on the terminal or
// environment the test runs in.
TEST(ScriptsMan, OpensTheTreesPagesAndNamesThemOtherwise) {
    if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "no man (Debian: man-db)";
    TempDir dir;
    for (const ManCase& c : kManCases) {
        SCOPED_TRACE(c.args);
        // Off a terminal man writes the page to standard output.
        const e2e::Run r = shell("\"$SOURCE/scripts/man\" " + std::string(c.args), dir.path(),
                                 {{"SOURCE", QUARDO_SOURCE_DIR}, {"MANWIDTH", "100"}});
        EXPECT_EQ(r.status, c.status) << r.err;
        // A refused call must leave standard output empty, with its usage text on standard error
        // alone.
        if (*c.out_has == '\0') {
            EXPECT_EQ(r.out, "");
        } else {
            // A page is long, so a failure shows only its first 400 characters.
            EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out.substr(0, 400);
        }
        // An empty text is found at position 0 of any string, so for the rows that open a page
        // this holds whatever man writes to standard error.
        EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    }
}
