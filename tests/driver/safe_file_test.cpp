// Outputs written under a temporary name and renamed when complete.

#include "driver/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Checks that an output replaces its target only when it is complete: open() sets up a temporary
// file beside the target, write() fills it, and commit() puts it in the target's place. open() and
// commit() return an empty string on success and a message otherwise, hence the comparisons with
// "". Each test has its own folder, and entries() shows whether a temporary file is left in it. A
// final test compares the identities of paths.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary object, closed at the end of the statement, so the text is in the file
// when put() returns.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class SafeFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "quardo-safe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::size_t entries() const {
        return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(SafeFileTest, TargetChangesOnlyAtCommit) {
    const fs::path out = dir_ / "out.txt";
    put(out, "old\n");
    driver::AtomicFile f;
    ASSERT_EQ(f.open(out.string()), "");
    f.write("new\n");
    EXPECT_EQ(slurp(out), "old\n");
    // The target and the temporary file; after the commit only the target remains.
    EXPECT_EQ(entries(), 2u);
    ASSERT_EQ(f.commit(), "");
    EXPECT_EQ(slurp(out), "new\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFileTest, UncommittedFileLeavesTargetAndNoTemporary) {
    const fs::path out = dir_ / "out.txt";
    put(out, "old\n");
    {
        // The inner block ends the life of f without a commit, and its destructor has to remove
        // the temporary file.
        driver::AtomicFile f;
        ASSERT_EQ(f.open(out.string()), "");
        f.write("half");
    }
    EXPECT_EQ(slurp(out), "old\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFileTest, ReplacedFileKeepsItsPermissionsAndNewFileFollowsUmask) {
    const fs::path kept = dir_ / "kept.txt";
    put(kept, "x");
    ::chmod(kept.c_str(), 0640);
    driver::AtomicFile a;
    ASSERT_EQ(a.open(kept.string()), "");
    // Nothing was written, yet the commit still replaces the file, now with an empty one, and 0640
    // has to carry over.
    ASSERT_EQ(a.commit(), "");
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The umask belongs to the whole process, so the old one is put back below. With 022 a new
    // file's usual 0666 becomes 0644.
    const mode_t old = ::umask(022);
    driver::AtomicFile b;
    ASSERT_EQ(b.open((dir_ / "new.txt").string()), "");
    ASSERT_EQ(b.commit(), "");
    ::umask(old);
    ASSERT_EQ(::stat((dir_ / "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SafeFileTest, SymbolicLinkIsFollowedAndStaysALink) {
    const fs::path real = dir_ / "real.txt";
    const fs::path link = dir_ / "link.txt";
    put(real, "old");
    fs::create_symlink(real, link);
    driver::AtomicFile f;
    ASSERT_EQ(f.open(link.string()), "");
    f.write("new");
    // Renaming onto the link's own path would replace the link and leave real.txt old; the link
    // has to be resolved first.
    ASSERT_EQ(f.commit(), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(real), "new");
}

TEST_F(SafeFileTest, ReadOnlyFileIsNotReplaced) {
    // A rename would replace a file its owner made read-only; opening it for writing would
    // not. Tried in a child process without privileges, which root would override.
    const fs::path kept = dir_ / "kept.txt";
    put(kept, "keep me\n");
    ::chmod(kept.c_str(), 0444);
    ::chmod(dir_.c_str(), 0777);
    // The folder was opened to everyone so that the child could create files in it even without
    // privileges; a refusal is then due to the file's own mode.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is changed first, because after giving up the root user the process may no
        // longer change it. Exit status 2 means the privileges could not be dropped, 1 that the
        // file was opened, 0 that it was refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        driver::AtomicFile f;
        const bool refused = !f.open(kept.string()).empty();
        if (!refused) {
            f.write("replaced\n");
            f.commit();
        }
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only file was opened";
    EXPECT_EQ(slurp(kept), "keep me\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFileTest, MissingFolderAndFullDeviceAreReported) {
    driver::AtomicFile f;
    EXPECT_NE(f.open((dir_ / "no" / "such.txt").string()), "");
    EXPECT_FALSE(f.is_open());
    driver::AtomicFile full;
    // Opening the full device succeeds; the lost write shows only in the result of commit().
    ASSERT_EQ(full.open("/dev/full"), "");
    full.write("x");
    EXPECT_NE(full.commit(), "");
}

TEST_F(SafeFileTest, IdentityComparesThroughLinksAndForFilesNotYetThere) {
    const fs::path real = dir_ / "real.txt";
    put(real, "x");
    fs::create_symlink(real, dir_ / "link.txt");
    // The folder must exist for the paths through sub/.. to lead back to dir_.
    fs::create_directory(dir_ / "sub");
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // new.txt does not exist, so there is no file to compare; its two spellings must still match
    // through their folder and name.
    const Case cases[] = {
        {"real.txt", "link.txt", true},      {"real.txt", "sub/../real.txt", true},
        {"new.txt", "sub/../new.txt", true}, {"new.txt", "other.txt", false},
        {"real.txt", "new.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(driver::same_file(driver::identify((dir_ / c.a).string()),
                                    driver::identify((dir_ / c.b).string())),
                  c.same);
    }
}

}  // namespace
