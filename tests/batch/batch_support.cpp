/*
 * Runs the command-line programs under test as child processes and hands back what they wrote and
 * how they ended. Plain runs go through e2e::run_program, runs that need a terminal on standard
 * error fork onto a pseudo-terminal, and Process starts a child that a test can signal before
 * collecting it. The last two share one way of building the argument vector and one time-limited
 * wait, and read their output files only after that wait. Table then splits captured CSV text for
 * lookups by column name.
 */
#include "tests/batch/batch_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

extern char** environ;

namespace batchtest {

namespace {

// The returned pointers lead into the strings of storage, so storage must stay alive and unchanged
// until the child has started. Every string is added before the first pointer is taken, since a
// later push_back could reallocate and leave the pointers dangling.
std::vector<char*> argv_of(const std::string& binary, const std::vector<std::string>& args,
                           std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(binary);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

// Polls every 10 ms instead of blocking, so a child that hangs can be killed: a limit of 120
// allows 120 * 100 = 12000 sleeps before SIGKILL. The result is the raw wait status, to be read
// with the WIFEXITED family of macros.
int wait_status(pid_t pid, int timeout_seconds) {
    int status = 0;
    for (int waited = 0;; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (waited > timeout_seconds * 100) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    return status;
}

// Writes all of a text to a descriptor; false when it cannot.
bool write_whole(int fd, std::string_view text) {
    // A write may take only part of the text, so each round drops what was accepted and goes on
    // with the rest.
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

// Exit codes run from 0 to 255, so -1 for a child ended by a signal, including the kill at the
// time limit, cannot be mistaken for one, nor for kNoTerminal (-2).
int wait_for(pid_t pid, int timeout_seconds) {
    const int status = wait_status(pid, timeout_seconds);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::map<std::string, std::string> contents_of(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The link test must come first: is_directory follows links, so a link to a folder would
        // otherwise be listed as "(folder)".
        if (e.is_symlink())
            m[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            m[name] = "(folder)";
        else
            m[name] = read_file(e.path());
    }
    return m;
}

Result run(const std::string& binary, const std::vector<std::string>& args,
           const std::string& input, const std::filesystem::path& cwd, Sink out) {
    e2e::Options options;
    options.args = args;
    options.cwd = cwd;
    options.timeout_seconds = 120;
    options.out = out;
    return e2e::run_program(binary, input, options);
}

Result run_with_terminal(const std::string& binary, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd,
                         const std::optional<std::string>& piped_input) {
    TempDir io;
    const std::string out = (io / "stdout").string();
    std::vector<std::string> storage;
    // Built before the fork, so the child reaches execv without allocating memory.
    std::vector<char*> argv = argv_of(binary, args, storage);
    // The whole input waits in the pipe, so nothing has to be written while the terminal is
    // read.
    int pipe_fds[2] = {-1, -1};
    if (piped_input) {
        // Nothing reads the pipe until the child runs, so a text larger than the usual Linux pipe
        // capacity of 65536 bytes would block the write for good.
        if (piped_input->size() > 65536 || ::pipe(pipe_fds) != 0)
            return Result{{}, {}, kNoTerminal};
        // The write end is closed before the fork, so the child inherits no copy of it and sees
        // end of file after the text.
        const bool written = write_whole(pipe_fds[1], *piped_input);
        ::close(pipe_fds[1]);
        if (!written) {
            ::close(pipe_fds[0]);
            return Result{{}, {}, kNoTerminal};
        }
    }
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        if (piped_input) ::close(pipe_fds[0]);
        return Result{{}, {}, kNoTerminal};
    }
    if (pid == 0) {
        // The child: standard error stays on the terminal.
        const int devnull = piped_input ? pipe_fds[0] : ::open("/dev/null", O_RDONLY);
        const int outfd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed step ends with 127, the status a shell gives for a command it cannot find.
        // _exit leaves alone the exit handlers and unflushed stdio buffers copied from the test
        // process.
        if (devnull < 0 || outfd < 0 || ::dup2(devnull, 0) < 0 || ::dup2(outfd, 1) < 0 ||
            ::chdir(cwd.c_str()) != 0)
            ::_exit(127);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    if (piped_input) ::close(pipe_fds[0]);
    Result r;
    char buf[4096];
    // The terminal is drained before the wait, because a child that filled its buffer would block
    // in a write and never exit.
    while (true) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            r.err.append(buf, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO once the child has closed the terminal
    }
    ::close(master);
    r.status = wait_for(pid, 120);
    r.out = read_file(out);
    return r;
}

Process::Process(const Launch& launch, const std::string& program) {
    std::vector<std::string> storage;
    const std::string binary = program.empty() ? QUARDO_BATCH_BINARY : program;
    std::vector<char*> argv = argv_of(binary, launch.args, storage);
    const std::string out = (io_ / "stdout").string(), err = (io_ / "stderr").string();
    const std::string append = launch.append_to.string(), cwd = launch.cwd.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The append file is opened without O_CREAT, so it must exist already. O_APPEND puts each
    // write at the current end of the file.
    if (launch.append_to.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    else
        posix_spawn_file_actions_addopen(&actions, 1, append.c_str(), O_WRONLY | O_APPEND, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so a relative append_to is resolved against
    // the test's own folder, not against launch.cwd.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // The signals the tests send act as they would from a shell, whatever this process does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal ignored in this process would stay ignored across exec, and sending it to the child
    // would then do nothing.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the set of default signals is not applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and both helper objects are already released
    // when this throws.
    if (rc != 0) throw std::runtime_error("cannot start " + binary);
    // SIGQUIT dumps no core into the test's folder.
    const rlimit no_core{0, 0};
    ::prlimit(pid_, RLIMIT_CORE, &no_core, nullptr);
}

// The check on pid_ matters beyond skipping work: kill with -1 would signal every process this
// user may signal, and with 0 the test's own process group.
Process::~Process() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

Result Process::wait() {
    const int status = wait_status(pid_, 120);
    // Once reaped, the number may be reused by another process, so it is forgotten here and the
    // destructor does nothing. Call wait() only once per Process.
    pid_ = -1;
    Result r;
    // An exit with code 3 gives status 3 and signal 0; an end by SIGINT gives status -1 and signal
    // 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.out = read_file(io_ / "stdout");
    r.err = read_file(io_ / "stderr");
    return r;
}

Result launch(const Launch& launch) { return Process(launch).wait(); }

Result launch_cross(const Launch& launch) { return Process(launch, QUARDO_CROSS_BINARY).wait(); }

// With prefix "a", rest ",1" and n = 2 the rows are "a0,1" and "a1,1"; n = 0 leaves the header
// alone.
std::string numbered_rows(const std::string& header, const std::string& prefix,
                          const std::string& rest, std::size_t n) {
    std::string s = header + "\n";
    for (std::size_t i = 0; i < n; ++i) s += prefix + std::to_string(i) + rest + "\n";
    return s;
}

Result batch(const std::vector<std::string>& args, const std::filesystem::path& cwd, Sink out) {
    return run(QUARDO_BATCH_BINARY, args, "", cwd, out);
}

Result cross(const std::vector<std::string>& args, const std::filesystem::path& cwd,
             const std::string& input, Sink out) {
    return run(QUARDO_CROSS_BINARY, args, input, cwd, out);
}

Result interactive(const std::string& mode, const std::string& answers,
                   const std::filesystem::path& cwd) {
    return run(QUARDO_BINARY, {mode}, answers, cwd);
}

Table::Table(const std::string& text) {
    const auto split = [](const std::string& line) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            // Empty fields are kept: "a,,b" gives "a", "" and "b", and a trailing comma adds an
            // empty last field. At the last field comma is npos, and substr cuts the oversized
            // length to the rest of the line.
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) return fields;
            start = comma + 1;
        }
    };
    const std::vector<std::string> lines = lines_of(text);
    if (lines.empty()) return;
    header = split(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(split(lines[i]));
}

bool Table::has(const std::string& name) const {
    return std::find(header.begin(), header.end(), name) != header.end();
}

std::size_t Table::column(const std::string& name) const {
    for (std::size_t k = 0; k < header.size(); ++k)
        if (header[k] == name) return k;
    // The failure is recorded without stopping the test, so the caller carries on with the first
    // column.
    ADD_FAILURE() << "no column " << name;
    return 0;
}

const std::string& Table::at(std::size_t r, const std::string& name) const {
    // The checked at() throws std::out_of_range for a missing row or one shorter than the header,
    // as the constructor does not compare widths.
    return rows.at(r).at(column(name));
}

double Table::number(std::size_t r, const std::string& name) const {
    const std::string& f = at(r, name);
    // stod throws on text that does not start with a number but ignores what follows one, so
    // "1.5x" reads as 1.5.
    return f.empty() ? std::nan("") : std::stod(f);
}

}  // namespace batchtest
