#include "tests/batch/batch_support.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace batchtest {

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
    e2e::Options options;
    options.args = args;
    options.cwd = cwd;
    options.timeout_seconds = 120;
    return e2e::run_program(binary, input, options);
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

}  // namespace batchtest
