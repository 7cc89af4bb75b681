#include "tests/batch/batch_support.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace batchtest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quardo-batch-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

namespace {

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

int wait_for(pid_t pid, int timeout_seconds) {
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Result run(const std::string& binary, const std::vector<std::string>& args,
           const std::string& input, const std::filesystem::path& cwd) {
    TempDir io;
    write_file(io / "stdin", input);
    std::vector<std::string> storage;
    std::vector<char*> argv = argv_of(binary, args, storage);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = (io / "stdin").string(), out = (io / "stdout").string(),
                      err = (io / "stderr").string(), dir = cwd.string();
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + binary);
    Result r;
    r.status = wait_for(pid, 120);
    r.out = read_file(io / "stdout");
    r.err = read_file(io / "stderr");
    return r;
}

Result run_with_terminal(const std::string& binary, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd) {
    TempDir io;
    const std::string out = (io / "stdout").string();
    std::vector<std::string> storage;
    std::vector<char*> argv = argv_of(binary, args, storage);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return Result{{}, {}, kNoTerminal};
    if (pid == 0) {
        // The child: standard error stays on the terminal.
        const int devnull = ::open("/dev/null", O_RDONLY);
        const int outfd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (devnull < 0 || outfd < 0 || ::dup2(devnull, 0) < 0 || ::dup2(outfd, 1) < 0 ||
            ::chdir(cwd.c_str()) != 0)
            ::_exit(127);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    Result r;
    char buf[4096];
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

Result batch(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    return run(QUARDO_BATCH_BINARY, args, "", cwd);
}

Result interactive(const std::string& mode, const std::string& answers,
                   const std::filesystem::path& cwd) {
    return run(QUARDO_BINARY, {mode}, answers, cwd);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1))
        ++n;
    return n;
}

}  // namespace batchtest
