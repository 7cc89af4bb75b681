// Reliability end to end: every answers file cut short after each of its lines, report
// destinations that fail, and a run killed after its first report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/e2e/e2e_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStop = "Stop - Program terminated.\n";
constexpr const char* kMenuPrompt = " Enter number   : ";
constexpr const char* kFilePrompt = " Enter output file name :  ";
constexpr const char* kFileEcho = "File entered   : ";
// Each print job goes to the next free print-<n>.txt of the run's folder.
constexpr const char* kPrinter =
    "n=1; while [ -e print-$n.txt ]; do n=$((n+1)); done; cat > print-$n.txt";

struct AnswersFile {
    std::string mode;  // the folder under tests/e2e/
    fs::path path;
    std::vector<std::string> lines;
};

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Every tests/e2e/<mode>/*.answers, found when the test runs.
std::vector<AnswersFile> answers_files() {
    std::vector<AnswersFile> files;
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(e2e::e2e_file(""), ec)) {
        if (!dir.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(dir.path(), ec)) {
            if (f.path().extension() != ".answers") continue;
            files.push_back({dir.path().filename().string(), f.path(),
                             e2e::lines_of(e2e::read_file(f.path()))});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const AnswersFile& a, const AnswersFile& b) { return a.path < b.path; });
    return files;
}

std::string join_lines(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

// The files a run left in its folder (print jobs included), by name.
std::map<std::string, std::string> files_left(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& f : fs::directory_iterator(dir))
        if (f.is_regular_file()) files[f.path().filename().string()] = e2e::read_file(f.path());
    return files;
}

// The file names the transcript shows as entered, in order.
std::vector<std::string> entered_names(const std::string& transcript) {
    std::vector<std::string> names;
    for (const std::string& line : e2e::lines_of(transcript)) {
        std::size_t p = line.find(kFileEcho);
        if (p != std::string::npos) names.push_back(rtrim(line.substr(p + std::strlen(kFileEcho))));
    }
    return names;
}

e2e::Run run_in(const fs::path& dir, const std::string& mode, const std::string& answers,
                const std::string& printer = kPrinter) {
    e2e::Options o;
    o.args = {mode};
    o.cwd = dir;
    o.env = {{"QUARDO_PRINTER", printer}};
    return e2e::run_quardo(answers, o);
}

// Runs jobs on a few threads; each returns its failures, reported here in order.
void run_parallel(std::size_t count, const std::function<std::string(std::size_t)>& job) {
    std::vector<std::string> failures(count);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < n; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) failures[i] = job(i);
        });
    for (auto& w : workers) w.join();
    for (const std::string& f : failures)
        if (!f.empty()) ADD_FAILURE() << f;
}

TEST(Reliability, EveryAnswersFileCutAfterEachLineStopsAndKeepsFinishedReports) {
    std::vector<AnswersFile> files = answers_files();
    if (files.empty()) GTEST_SKIP() << "no answers files yet";

    for (const AnswersFile& a : files) {
        SCOPED_TRACE(a.path.string());
        const std::size_t n = a.lines.size();
        e2e::TempDir full_dir;
        e2e::Run full = run_in(full_dir.path(), a.mode, join_lines(a.lines, 0, n));
        // A dialogue that the mode ended by refusing the inclusion exits 1.
        const bool refused = full.out.find("YOU CANNOT USE THIS PROGRAM") != std::string::npos;
        if (full.status != (refused ? 1 : 0) || !full.out.ends_with(kStop)) {
            ADD_FAILURE() << "the whole file is no complete dialogue:\n" << full.out;
            continue;
        }
        const std::map<std::string, std::string> full_files = files_left(full_dir.path());
        std::map<std::string, std::size_t> full_count;
        for (const std::string& name : entered_names(full.out)) ++full_count[name];

        // Cut after line k: what the run left on disk, for the checks below.
        struct Cut {
            e2e::Run run;
            std::map<std::string, std::string> files;
        };
        std::vector<Cut> cuts(n);
        std::mutex mutex;
        run_parallel(n, [&](std::size_t k) -> std::string {
            e2e::TempDir dir;
            Cut c{run_in(dir.path(), a.mode, join_lines(a.lines, 0, k)), files_left(dir.path())};
            std::lock_guard lock(mutex);
            cuts[k] = std::move(c);
            return {};
        });

        // Content of a file after its c-th report, as first seen.
        std::map<std::pair<std::string, std::size_t>, std::string> seen;
        for (std::size_t k = 0; k < n; ++k) {
            const Cut& c = cuts[k];
            std::string where = "cut after line " + std::to_string(k) + " of " + std::to_string(n);
            SCOPED_TRACE(where);
            EXPECT_EQ(c.run.status, 1) << c.run.out;
            EXPECT_TRUE(c.run.out.ends_with(kStop)) << c.run.out;
            // Standard error holds nothing but the warnings on the observations answered so
            // far, those of the whole run from its start.
            EXPECT_TRUE(full.err.starts_with(c.run.err)) << c.run.err;
            for (const std::string& line : e2e::lines_of(c.run.err))
                EXPECT_TRUE(line.starts_with("quardo: warning: ")) << line;
            std::map<std::string, std::size_t> count;
            for (const std::string& name : entered_names(c.run.out)) ++count[name];
            for (const auto& [name, text] : c.files) {
                SCOPED_TRACE(name);
                auto in_full = full_files.find(name);
                if (in_full == full_files.end()) {
                    ADD_FAILURE() << "a file the whole run does not leave";
                    continue;
                }
                if (name.starts_with("print-")) {
                    // The n-th print job of a cut run is the n-th of the whole run.
                    EXPECT_EQ(text, in_full->second);
                } else if (count[name] == full_count[name]) {
                    EXPECT_EQ(text, in_full->second) << "an unfinished report";
                } else {
                    auto [it, first] = seen.try_emplace({name, count[name]}, text);
                    EXPECT_EQ(text, it->second) << "a report that changed after it was written";
                    EXPECT_TRUE(!text.empty() && text.back() == '\n');
                }
            }
            // A report whose file name was read is on disk.
            for (const auto& [name, times] : count) {
                if (full_files.count(name) != 0) {
                    EXPECT_EQ(c.files.count(name), 1u) << name;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// One dialogue up to its first destination menu, the way a failing destination is tried.

struct MenuDialogue {
    AnswersFile file;
    std::size_t choice_line = 0;  // the first menu's choice is lines[choice_line]
    std::size_t menu_lines = 0;   // lines the menu takes (choice and file names)
    std::string report;           // the report of that first inclusion, from its file
    std::string screen_report;    // the same report shown on the screen

    std::string before() const { return join_lines(file.lines, 0, choice_line); }
    std::string after() const {
        return join_lines(file.lines, choice_line + menu_lines, file.lines.size());
    }
};

bool waits_at(const e2e::Run& r, const std::string& prompt) {
    return r.out.ends_with(prompt + "\n" + kStop);
}

// The first answers file of a mode that exists (h2o and co2 first) whose dialogue shows a
// destination menu; its first report, written to a file.
std::optional<MenuDialogue> first_menu_dialogue() {
    std::vector<AnswersFile> files = answers_files();
    const std::vector<std::string> order = {"h2o", "co2", "hal", "chn", "chm"};
    std::stable_sort(files.begin(), files.end(), [&](const AnswersFile& a, const AnswersFile& b) {
        return std::find(order.begin(), order.end(), a.mode) <
               std::find(order.begin(), order.end(), b.mode);
    });
    for (const AnswersFile& a : files) {
        std::size_t n = a.lines.size();
        for (std::size_t k = 0; k < n; ++k) {
            e2e::TempDir dir;
            if (!waits_at(run_in(dir.path(), a.mode, join_lines(a.lines, 0, k)), kMenuPrompt))
                continue;
            MenuDialogue d{a, k, 1, {}, {}};
            while (k + d.menu_lines < n) {
                e2e::TempDir dir2;
                e2e::Run r = run_in(dir2.path(), a.mode, join_lines(a.lines, 0, k + d.menu_lines));
                if (!waits_at(r, kMenuPrompt) && !waits_at(r, kFilePrompt)) break;
                ++d.menu_lines;
            }
            e2e::TempDir ref;
            e2e::Run r =
                run_in(ref.path(), a.mode, d.before() + "1\nfirst-report.txt\n" + d.after());
            d.report = e2e::read_file(ref / "first-report.txt");
            if (r.status != 0 || d.report.empty()) break;
            // On the screen the report follows the echo of the choice, and the next
            // prompt follows it, where the input ends.
            e2e::TempDir screen;
            std::string out = run_in(screen.path(), a.mode, d.before() + "3\n").out;
            std::size_t echo = out.rfind(" Value entered   :          3.0000000\n");
            std::size_t prompt_end = out.size() - std::strlen(kStop) - 1;
            std::size_t report_end = out.rfind('\n', prompt_end - 1) + 1;
            if (echo != std::string::npos && report_end > echo) {
                std::size_t begin = out.find('\n', echo) + 1;
                d.screen_report = out.substr(begin, report_end - begin);
            }
            return d;
        }
    }
    return std::nullopt;
}

// A program run with its own argument list (setpriv before quardo, say) and with standard
// input from a file descriptor the caller holds.
struct Child {
    pid_t pid = -1;
};

Child spawn(const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env, const fs::path& cwd,
            int stdin_fd, const fs::path& out) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string s = *e;
        bool replaced = false;
        for (const auto& [k, v] : env) replaced = replaced || s.starts_with(k + "=");
        if (!replaced) env_strings.push_back(s);
    }
    for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = args;
    for (auto& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out_path = out.string(), dir = cwd.string();
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Child c;
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Waits for a child; its exit status, -1 when it did not exit (killed after the time).
int wait_for(Child c, int seconds = 60) {
    int status = 0;
    for (int waited = 0; ::waitpid(c.pid, &status, WNOHANG) != c.pid; ++waited) {
        if (waited > seconds * 100) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, &status, 0);
            return -1;
        }
        ::usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<e2e::Run> run_as(const std::vector<std::string>& prefix, const fs::path& dir,
                               const std::string& mode, const std::string& answers);

// Runs quardo as the user nobody (a read-only folder stops only other users than root);
// nullopt when that cannot be done here.
std::optional<e2e::Run> run_as_nobody(const fs::path& dir, const std::string& mode,
                                      const std::string& answers) {
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) return std::nullopt;
        prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        // The program must be reachable for that user (the build may lie in a folder only
        // root can enter): an unknown code shows whether it runs.
        static const bool runs = [&prefix] {
            e2e::TempDir probe;
            fs::permissions(probe.path(), fs::perms::all);
            std::optional<e2e::Run> r = run_as(prefix, probe.path(), "xyz", "");
            return r && r->out == " screws vil\n" + std::string(kStop);
        }();
        if (!runs) return std::nullopt;
    }
    return run_as(prefix, dir, mode, answers);
}

std::optional<e2e::Run> run_as(const std::vector<std::string>& prefix, const fs::path& dir,
                               const std::string& mode, const std::string& answers) {
    e2e::TempDir io;
    e2e::write_file(io / "stdin", answers);
    int in = ::open((io / "stdin").c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::string> args = prefix;
    args.push_back(QUARDO_BINARY);
    args.push_back(mode);
    Child c = spawn(args, {{"QUARDO_PRINTER", kPrinter}}, dir, in, io / "stdout");
    ::close(in);
    if (c.pid < 0) return std::nullopt;
    e2e::Run r;
    r.status = wait_for(c);
    r.out = e2e::read_file(io / "stdout");
    return r;
}

class FailingDestination : public testing::Test {
  protected:
    void SetUp() override {
        static const std::optional<MenuDialogue> dialogue = first_menu_dialogue();
        if (!dialogue) GTEST_SKIP() << "no mode with a destination menu has an answers file yet";
        d_ = &*dialogue;
    }
    const MenuDialogue* d_ = nullptr;
};

// A message as a free-form console line shows it: a blank first, and a continuation line
// (again with its blank) past column 80.
std::string console_line(const std::string& text) {
    std::string out, line = " ";
    for (char ch : text) {
        if (line.size() == 80) {
            out += line + "\n";
            line = " ";
        }
        line += ch;
    }
    return out + line + "\n";
}

struct FailureCase {
    const char* name;
    std::string menu;     // the answers to the menu that fail
    std::string printer;  // QUARDO_PRINTER
    std::string message;  // the message the menu shows again with
    bool as_other_user = false;
};

TEST_F(FailingDestination, MessageNamesTheReasonAndTheNextChoiceGetsTheWholeReport) {
    const std::string missing_command = "quardo-no-such-printer-command";
    const FailureCase cases[] = {
        {"missing folder", "1\nno-such-folder/r.txt\n", kPrinter,
         "REPORT NOT WRITTEN TO no-such-folder/r.txt: No such file or directory"},
        {"full disk", "1\n/dev/full\n", kPrinter,
         "REPORT NOT WRITTEN TO /dev/full: No space left on device"},
        {"printer command that does not exist", "2\n", missing_command,
         "REPORT NOT PRINTED: command '" + missing_command + "' exited with status 127"},
        {"printer command that fails", "2\n", "cat >/dev/null; exit 3",
         "REPORT NOT PRINTED: command 'cat >/dev/null; exit 3' exited with status 3"},
        {"printer command that reads nothing", "2\n", "exit 4",
         "REPORT NOT PRINTED: command 'exit 4' exited with status 4"},
        {"printer command that succeeds without reading", "2\n", "true",
         "REPORT NOT PRINTED: command 'true' read none of the report"},
        {"read-only folder", "1\nread-only/r.txt\n", kPrinter,
         "REPORT NOT WRITTEN TO read-only/r.txt: Permission denied", true},
    };
    // The recovering choices: the screen, or another file.
    const struct {
        const char* name;
        const char* menu;
    } recoveries[] = {{"screen", "3\n"}, {"other file", "1\nother.txt\n"}};

    e2e::TempDir plain;
    const std::string plain_out =
        run_in(plain.path(), d_->file.mode, d_->before() + "3\n" + d_->after()).out;
    const std::size_t menus = e2e::count_of(plain_out, " Select one of the following");

    for (const FailureCase& c : cases) {
        for (const auto& rec : recoveries) {
            SCOPED_TRACE(std::string(c.name) + ", then " + rec.name + ", dialogue " +
                         d_->file.path.string());
            e2e::TempDir dir;
            std::string answers = d_->before() + c.menu + rec.menu + d_->after();
            e2e::Run r;
            if (c.as_other_user) {
                fs::create_directory(dir / "read-only");
                fs::permissions(dir.path(), fs::perms::all);
                fs::permissions(dir / "read-only",
                                fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
                std::optional<e2e::Run> as_nobody =
                    run_as_nobody(dir.path(), d_->file.mode, answers);
                if (!as_nobody) {
                    std::cout << "[  SKIP    ] read-only folder: cannot run as another user here\n";
                    continue;
                }
                r = *as_nobody;
            } else {
                r = run_in(dir.path(), d_->file.mode, answers, c.printer);
            }
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(r.out.ends_with(kStop));
            // The message, and the menu again right after it.
            EXPECT_EQ(
                e2e::count_of(r.out, console_line(c.message) + "  Select one of the following"), 1u)
                << r.out;
            EXPECT_EQ(e2e::count_of(r.out, " Select one of the following"), menus + 1);
            if (std::string(rec.name) == "screen") {
                EXPECT_NE(r.out.find(d_->report), std::string::npos)
                    << "the whole report on the screen";
            } else {
                EXPECT_EQ(e2e::read_file(dir / "other.txt"), d_->report);
            }
            EXPECT_FALSE(fs::exists(dir / "read-only" / "r.txt"));
        }
    }
}

TEST_F(FailingDestination, FileHoldsTheWholeReportTheScreenShows) {
    EXPECT_EQ(d_->report, d_->screen_report) << d_->file.path;
}

TEST_F(FailingDestination, RunKilledAfterItsFirstReportKeepsThatReportWhole) {
    // A program that ended early must not kill the test through the pipe.
    std::signal(SIGPIPE, SIG_IGN);
    e2e::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    Child c = spawn({QUARDO_BINARY, d_->file.mode}, {{"QUARDO_PRINTER", kPrinter}}, dir.path(),
                    fds[0], dir / "screen.out");
    ::close(fds[0]);
    ASSERT_GT(c.pid, 0);
    // The dialogue up to and with the first report's file name; the pipe stays open, so the
    // program waits for its next answer.
    std::string answers = d_->before() + "1\nkilled.txt\n";
    ASSERT_EQ(::write(fds[1], answers.data(), answers.size()), ssize_t(answers.size()));
    // The next prompt after the file name's echo shows the report is done.
    bool waiting = false;
    for (int i = 0; i < 2000 && !waiting; ++i) {
        std::string screen = e2e::read_file(dir / "screen.out");
        std::size_t echo = screen.find(std::string(kFileEcho) + "killed.txt");
        waiting = echo != std::string::npos && screen.find('\n', echo) + 1 < screen.size();
        if (!waiting) ::usleep(10000);
    }
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(fds[1]);
    ASSERT_TRUE(waiting) << e2e::read_file(dir / "screen.out");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(e2e::read_file(dir / "killed.txt"), d_->report);
}

}  // namespace
