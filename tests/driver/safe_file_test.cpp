// Outputs written under a temporary name and renamed when complete; the temporaries that
// signals and killed runs leave, and the renames that a signal waits for.

#include "driver/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the caller's next step. An existing file is truncated.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class SafeFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "quardo-safe-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Hidden files count too, as the iterator leaves out only "." and "..". A leftover temporary,
    // whose name starts with a dot, therefore shows up in this number.
    std::size_t entries() const {
        return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    // A set, because the order in which a folder lists its entries is unspecified.
    std::set<std::string> names() const {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_)) n.insert(e.path().filename().string());
        return n;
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
    // The target and its temporary. Both are in the same folder, and a rename is atomic only
    // within one file system.
    EXPECT_EQ(entries(), 2u);
    ASSERT_EQ(f.commit(), "");
    EXPECT_EQ(slurp(out), "new\n");
    // The temporary has become the target through the rename, so nothing is left to clean up.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeFileTest, UncommittedFileLeavesTargetAndNoTemporary) {
    const fs::path out = dir_ / "out.txt";
    put(out, "old\n");
    {
        // The inner block ends the object's life without a commit. Its destructor has to remove
        // the temporary before the checks below.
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
    ASSERT_EQ(a.commit(), "");
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    // The commit puts a new file in the place of the old one, so the mode 0640 survives only if it
    // is copied to the temporary.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The umask belongs to the whole process, so it is fixed for a known result and put back after
    // the commit. A new file then gets 0666 without 022, which is 0644.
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
    // Renaming onto the link's own path would replace the link by a plain file and leave real.txt
    // old. The name has to be resolved to the real file first.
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
    // The folder was opened to everyone so that the unprivileged child could create a temporary in
    // it. A refusal then comes from the file's own mode, not from the folder.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is changed first, since a process that has given up root may no longer change
        // it. Exit status 2 means the privileges could not be dropped, 1 that the file was opened,
        // and 0 that it was refused.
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
    // Opening the device succeeds, so the failure can be seen only at the commit. A caller that
    // ignores the commit's result would miss the lost data.
    ASSERT_EQ(full.open("/dev/full"), "");
    full.write("x");
    EXPECT_NE(full.commit(), "");
}

TEST_F(SafeFileTest, IdentityComparesThroughLinksAndForFilesNotYetThere) {
    const fs::path real = dir_ / "real.txt";
    put(real, "x");
    fs::create_symlink(real, dir_ / "link.txt");
    fs::create_directory(dir_ / "sub");
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // new.txt does not exist, so it has no inode to compare. Its identity has to rest on the
    // folder and the name, with "sub/.." resolved.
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

TEST_F(SafeFileTest, EveryNameTheFolderTakesCanBeWritten) {
    // The temporary's name is 12 bytes longer than the target's unless the target's is cut.
    const long longest = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    // Also catches the -1 that pathconf returns without a limit, and keeps the subtractions below
    // from going under zero.
    ASSERT_GT(longest, 20);
    // The 12 bytes are the leading dot, ".tmp-" and six characters. With a limit of 255, a name of
    // 243 bytes just fits uncut and 244 is the first that has to be cut.
    const std::size_t lengths[] = {1, std::size_t(longest) - 12, std::size_t(longest) - 11,
                                   std::size_t(longest)};
    for (const std::size_t n : lengths) {
        SCOPED_TRACE(n);
        const fs::path out = dir_ / std::string(n, 'n');
        driver::AtomicFile f;
        ASSERT_EQ(f.open(out.string()), "");
        f.write("table\n");
        ASSERT_EQ(f.commit(), "");
        EXPECT_EQ(slurp(out), "table\n");
        EXPECT_EQ(entries(), 1u);
        fs::remove(out);
    }
    driver::AtomicFile too_long;
    // Cutting applies to the temporary's name only. A target one byte over the limit is refused,
    // and no temporary stays behind.
    EXPECT_EQ(too_long.open((dir_ / std::string(std::size_t(longest) + 1, 'n')).string()),
              "File name too long");
    EXPECT_EQ(entries(), 0u);
}

TEST(TemporaryPrefix, CutsALongNameAtACharacterBoundary) {
    const struct {
        const char* name;
        std::string file;
        std::string prefix;
    } cases[] = {
        {"short", "t.csv", ".t.csv.tmp-"},
        {"just fits", std::string(243, 'a'), "." + std::string(243, 'a') + ".tmp-"},
        {"one byte too many", std::string(244, 'a'), "." + std::string(243, 'a') + ".tmp-"},
        {"a two-byte letter across the cut", std::string(242, 'a') + "\xc3\xa9",
         "." + std::string(242, 'a') + ".tmp-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Of 255 bytes, 12 go to the dot, ".tmp-" and the six characters that follow, which leaves
        // 243 for the name. In the last case byte 243 is the first half of the letter, so the cut
        // moves back to 242.
        EXPECT_EQ(driver::temporary_prefix(c.file, 255), c.prefix);
    }
}

// Makes a file of the given age in seconds.
void put_aged(const fs::path& p, long age_seconds) {
    // The file is written before its times are set, as writing would make it new again.
    put(p, "left by a killed run");
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{std::time(nullptr) - age_seconds, 0},
                               {std::time(nullptr) - age_seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

TEST_F(SafeFileTest, StaleTemporariesOfTheTargetAreRemovedOthersKept) {
    constexpr long kTwoDays = 2 * driver::kStaleTemporarySeconds;
    // Only this one meets every condition for removal. The others are too new, locked, one
    // character short or long in the ending, made for another target, or a folder.
    put_aged(dir_ / ".t.csv.tmp-AbC123", kTwoDays);
    put_aged(dir_ / ".t.csv.tmp-fresh1", 60);
    put_aged(dir_ / ".t.csv.tmp-Held12", kTwoDays);
    put_aged(dir_ / ".t.csv.tmp-abc12", kTwoDays);
    put_aged(dir_ / ".t.csv.tmp-abc1234", kTwoDays);
    put_aged(dir_ / ".u.csv.tmp-AbC123", kTwoDays);
    fs::create_directory(dir_ / ".t.csv.tmp-Dir123");
    // A run that still writes holds its temporary locked.
    const int held = ::open((dir_ / ".t.csv.tmp-Held12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file, not to the process. A second open of the same file
    // within this process therefore meets it as a lock held by someone else.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        driver::AtomicFile f;
        ASSERT_EQ(f.open((dir_ / "t.csv").string()), "");
        f.write("table\n");
        ASSERT_EQ(f.commit(), "");
    }
    ::close(held);
    EXPECT_EQ(names(), (std::set<std::string>{".t.csv.tmp-fresh1", ".t.csv.tmp-Held12",
                                              ".t.csv.tmp-abc12", ".t.csv.tmp-abc1234",
                                              ".u.csv.tmp-AbC123", ".t.csv.tmp-Dir123", "t.csv"}));
}

TEST_F(SafeFileTest, StaleTemporaryOfAnotherUserIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    // Name and age would both allow the removal, so the owner is the only reason left to keep the
    // file.
    put_aged(dir_ / ".t.csv.tmp-AbC123", 2 * driver::kStaleTemporarySeconds);
    ASSERT_EQ(::chown((dir_ / ".t.csv.tmp-AbC123").c_str(), 65534, 65534), 0);
    driver::AtomicFile f;
    ASSERT_EQ(f.open((dir_ / "t.csv").string()), "");
    ASSERT_EQ(f.commit(), "");
    EXPECT_EQ(names(), (std::set<std::string>{".t.csv.tmp-AbC123", "t.csv"}));
}

TEST_F(SafeFileTest, LinkOfAnotherUserInAStickyFolderIsNotFollowed) {
    // The rule of the kernel's protected_symlinks: in a world-writable sticky folder, a link
    // is followed only when this user or the folder's owner owns it.
    if (::geteuid() != 0) GTEST_SKIP() << "links and folders of other users need root";
    // The first case is the only one refused. Each of the others changes one condition of the
    // rule: the link's owner, the folder's owner, the sticky bit or the write permission for
    // everyone.
    const struct {
        const char* name;
        uid_t folder_owner;
        uid_t link_owner;
        mode_t folder_mode;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky world-writable folder", 0, 65534, 01777, false},
        {"this user's link there", 0, 0, 01777, true},
        {"the folder owner's link", 65534, 65534, 01777, true},
        {"another user's link in a folder that is not sticky", 0, 65534, 0777, true},
        {"another user's link in a sticky folder only its owner writes", 0, 65534, 01755, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shared = dir_ / "shared";
        const fs::path victim = dir_ / "victim.txt";
        put(victim, "victim\n");
        fs::create_directory(shared);
        // The mode is set separately because the umask would take bits away from the one given at
        // creation.
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, 0), 0);
        fs::create_symlink(victim, shared / "r.txt");
        // lchown changes the link itself. chown would follow it and hand victim.txt to the other
        // user.
        ASSERT_EQ(::lchown((shared / "r.txt").c_str(), c.link_owner, 0), 0);
        driver::AtomicFile f;
        const std::string why = f.open((shared / "r.txt").string());
        if (c.followed) {
            EXPECT_EQ(why, "");
            f.write("report\n");
            EXPECT_EQ(f.commit(), "");
            EXPECT_EQ(slurp(victim), "report\n");
        } else {
            EXPECT_EQ(why, "the symbolic link " + (shared / "r.txt").string() +
                               " belongs to another user in the world-writable sticky folder " +
                               shared.string() + " and is not followed");
            EXPECT_FALSE(f.is_open());
            EXPECT_EQ(slurp(victim), "victim\n");
        }
        EXPECT_TRUE(fs::is_symlink(shared / "r.txt"));
        // The link is the only entry, so neither a followed nor a refused open leaves a temporary
        // beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
        fs::remove_all(shared);
        fs::remove(victim);
    }
}

// Runs `body` in a child process; its wait status.
template <class Body>
int in_child(Body body) {
    // The body runs in a copy of the process, so its signal handlers, limits and raised signals do
    // not touch the test program. The _exit after it skips the exit handlers and stream buffers
    // copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The raw status, not an exit code: callers need WIFEXITED or WIFSIGNALED to tell a normal end
    // from a death by signal.
    return status;
}

TEST_F(SafeFileTest, SignalDuringAHoldActsAtItsEnd) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path a = dir_ / "a.txt", b = dir_ / "b.txt", c = dir_ / "c.txt";
        const fs::path reached = dir_ / "reached";
        const int status = in_child([&] {
            // SIGQUIT dumps core by default. A limit of zero keeps the expected death from leaving
            // a core file.
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            driver::remove_temporaries_on_signals();
            driver::AtomicFile files[3];
            const fs::path* targets[] = {&a, &b, &c};
            // All three files are open before the hold begins. One is committed before the signal,
            // one while it waits, and the third stays open, so each state is covered.
            for (int k = 0; k < 3; ++k) {
                if (!files[k].open(targets[k]->string()).empty()) ::_exit(3);
                files[k].write("new\n");
            }
            driver::TerminationHold hold;
            if (!files[0].commit().empty()) ::_exit(3);
            ::raise(sig);
            // Still running: the signal waits for the end of the hold.
            if (!files[1].commit().empty()) ::_exit(3);
            // Written after the second commit, it proves to the parent that the child went on
            // running after the signal was raised.
            put(reached, "");
            // With a signal waiting, this call does not return. Exit status 4 is reached only if
            // the signal was lost, and WIFSIGNALED then fails below.
            hold.release();
            ::_exit(4);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        // The process has to die by the very signal that was sent, so that its parent, such as a
        // shell, sees the true cause.
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_TRUE(fs::exists(reached));
        EXPECT_EQ(slurp(a), "new\n");
        EXPECT_EQ(slurp(b), "new\n");
        // The file still open at the end of the hold is removed with the process.
        EXPECT_EQ(names(), (std::set<std::string>{"a.txt", "b.txt", "reached"}));
        // The next signal starts with an empty folder. Otherwise files left from this round would
        // satisfy its checks.
        fs::remove(a);
        fs::remove(b);
        fs::remove(reached);
    }
}

TEST_F(SafeFileTest, SignalIgnoredAtTheStartStaysIgnored) {
    // As nohup starts a program: SIGHUP ignored.
    const int status = in_child([] {
        ::signal(SIGHUP, SIG_IGN);
        // Called after SIGHUP is set to be ignored, as the order is the point of the test:
        // installing a handler regardless would undo the ignoring, and the raise below would end
        // the child.
        driver::remove_temporaries_on_signals();
        ::raise(SIGHUP);
    });
    // A child ended by SIGHUP would fail here. Status 0 shows that the raise returned and the body
    // ran to its end.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
