/*
 * Starts a program as a child process, feeds it input from a file, waits for it under a time limit
 * and returns its output and how it ended. run_mode fills in Options for run_quardo, which passes
 * them to run_program, where the work is done. Captured streams go through files in a TempDir that
 * lasts for one call, so they are read into the Run before it returns. The text helpers then cut
 * lines, numbers and report sections out of that output.
 */
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "quardo-e2e-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make read-only folders of a test removable again.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only on the next increment, so the rights added here are in
        // place before it has to open that folder.
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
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

std::filesystem::path e2e_file(const std::string& relative) {
    return std::filesystem::path(QUARDO_E2E_DIR) / relative;
}

Run run_quardo(const std::string& answers, const Options& options) {
    return run_program(QUARDO_BINARY, answers, options);
}

Run run_program(const std::string& binary, const std::string& input, const Options& options) {
    TempDir io;
    write_file(io / "stdin", input);
    std::filesystem::path cwd = options.cwd.empty() ? io.path() : options.cwd;

    std::vector<std::string> env_strings;
    // Inherits this process's environment except the names being replaced. The "=" belongs to the
    // match: setting TERM drops "TERM=xterm" but keeps "TERMINFO=/x".
    for (char** e = environ; *e != nullptr; ++e) {
        std::string s = *e;
        bool replaced = false;
        for (const auto& [k, v] : options.env)
            if (s.rfind(k + "=", 0) == 0) replaced = true;
        if (!replaced) env_strings.push_back(s);
    }
    for (const auto& [k, v] : options.env) env_strings.push_back(k + "=" + v);
    // These pointers lead into env_strings, which must not grow or change from here until
    // posix_spawn returns.
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> arg_strings = {binary};
    for (const auto& a : options.args) arg_strings.push_back(a);
    std::vector<char*> argv;
    for (auto& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::filesystem::path in_file =
        options.input_file.empty() ? io / "stdin" : options.input_file;
    const std::filesystem::path out_file =
        options.output_file.empty() ? io / "stdout" : options.output_file;
    std::string in_path = in_file.string(), out_path = out_file.string(),
                err_path = (io / "stderr").string(), dir = cwd.string();
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    // A pipe whose reading end is closed before the program starts: no write can succeed.
    int broken_pipe[2] = {-1, -1};
    auto connect = [&](int fd, Sink sink, const std::string& path) {
        switch (sink) {
            case Sink::Captured:
                posix_spawn_file_actions_addopen(&actions, fd, path.c_str(),
                                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
                break;
            case Sink::Closed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            case Sink::Full:
                posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0);
                break;
            case Sink::BrokenPipe:
                // Standard output and standard error may both ask for the broken pipe, so it is
                // made once and shared. O_CLOEXEC closes the original descriptor in the program;
                // the copy made by dup2 stays open.
                if (broken_pipe[1] < 0) {
                    if (::pipe2(broken_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
                    ::close(broken_pipe[0]);
                }
                posix_spawn_file_actions_adddup2(&actions, broken_pipe[1], fd);
                break;
        }
    };
    connect(1, options.out, out_path);
    connect(2, options.err, err_path);
    // File actions run in the order they were added. Changing folder after the opens lets relative
    // input and output paths count from this process's folder, where read_file looks for the
    // output later.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // The program gets SIGPIPE at its default, whatever this process does with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag posix_spawn ignores the signal set, and an ignored SIGPIPE would be
    // inherited.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data());
    // Cleanup comes before the check of rc, so a failed start leaves no descriptor open when it
    // throws.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (broken_pipe[1] >= 0) ::close(broken_pipe[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + binary);

    Run run;
    int status = 0;
    for (int waited = 0;; ++waited) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // Each round sleeps 10 ms, so 100 rounds make about a second and the default 60 gives
        // 6000. A program killed here is reported with status -1 and signal SIGKILL, not by an
        // exception.
        if (waited > options.timeout_seconds * 100) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = read_file(out_file);
    run.err = read_file(io / "stderr");
    return run;
}

Run run_mode(const std::string& mode, const std::string& answers,
             const std::filesystem::path& cwd) {
    Options o;
    o.args = {mode};
    o.cwd = cwd;
    return run_quardo(answers, o);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": inner empty lines count, the final newline adds none, and
    // a last line without one is kept.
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
    // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
    for (std::size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1))
        ++n;
    return n;
}

std::string pad40(const std::string& s) {
    return s.size() >= 40 ? s.substr(0, 40) : s + std::string(40 - s.size(), ' ');
}

double value_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return -1e30;
    // Uses the first occurrence of the label. When no number follows it, strtod gives 0, not the
    // -1e30 of a missing label.
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> v;
    const char* p = line.c_str();
    char* end = nullptr;
    while (true) {
        const double x = std::strtod(p, &end);
        // strtod leaves end at p when it can convert nothing, so the list stops at the end of the
        // line or at the first word that is not a number.
        if (end == p) break;
        v.push_back(x);
        p = end;
    }
    return v;
}

std::vector<std::vector<double>> rows_after(const std::string& text, const std::string& heading) {
    std::vector<std::vector<double>> rows;
    const std::vector<std::string> lines = e2e::lines_of(text);
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != heading) ++i;
    // Steps over the heading itself; without a heading i is already at the end and the result is
    // empty.
    for (++i; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // One blank and a seven-wide field put the first number's point at index 7, as in "
        // 500.". The length test comes first so that the indexing stays in range.
        if (l.size() < 11 || l[0] != ' ' || l[7] != '.') break;
        rows.push_back(numbers_of(l));
    }
    return rows;
}

std::string screen_report(const std::string& out, const std::string& choice,
                          const std::string& more_data, int n) {
    std::size_t at = 0;
    // Passes n + 1 occurrences, so n = 1 starts after the second one; with too few the report is
    // empty. If the question is missing, the report runs to the end of the text.
    for (int i = 0; i <= n; ++i) {
        at = out.find(choice, at);
        if (at == std::string::npos) return {};
        at += choice.size();
    }
    std::size_t end = out.find(more_data, at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace e2e
