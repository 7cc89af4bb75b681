#include "driver/report.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "driver/promptio.h"
#include "driver/safe_file.h"

extern char** environ;

namespace driver {
namespace {

std::string trim_right(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Why a typed file name cannot be taken as it stands, or "" when it can: a longer name, or
// one holding a NUL, would be cut and the report would land on another file.
std::string_view file_name_refusal(const std::string& typed) {
    const std::string name = trim_right(typed);
    if (name.find('\0') != std::string::npos) return kFileNameHoldsNul;
    if (name.size() > kTextWidth) return kFileNameTooLong;
    // The answers being read, or the screen being written, would be replaced by the report.
    if (const std::optional<int> fd = open_on_descriptor(name, {STDIN_FILENO, STDOUT_FILENO}))
        return *fd == STDIN_FILENO ? kFileIsTheInput : kFileIsTheOutput;
    return {};
}

// Sends the whole report down the pipe to the command, whose end of it the caller keeps
// open, so a command that ends without reading cannot block the writes: while the pipe is
// full, the command's end is watched for. The bytes sent, with `error` set to the errno of a
// failed write and `exited` to whether the command ended (then `status` holds its status).
std::size_t feed_command(int fd, std::string_view report, pid_t pid, int& error, bool& exited,
                         int& status) {
    std::size_t sent = 0;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (sent < report.size()) {
        const ssize_t n = ::write(fd, report.data() + sent, report.size() - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            error = errno;
            break;
        }
        pollfd room{fd, POLLOUT, 0};
        ::poll(&room, 1, 100);
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
    }
    return sent;
}

}  // namespace

std::string write_report_file(const std::string& name, std::string_view report) {
    AtomicFile file;
    std::string reason = file.open(name);
    if (!reason.empty()) return reason;
    // A failed write is not reported here; the file remembers it and commit() returns the reason.
    // On an early return the destructor clears up.
    file.write(report);
    return file.commit();
}

std::string print_report(std::string_view report) {
    const char* setting = std::getenv("QUARDO_PRINTER");
    const std::string command = setting != nullptr && *setting != '\0' ? setting : "lpr";
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::strerror(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    int err = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return "cannot start /bin/sh: " + std::string(std::strerror(err));
    }
    // The reading end stays open here too: what is left in the pipe when the command has
    // ended is what it did not read.
    int write_err = 0, status = 0;
    bool exited = false;
    const std::size_t sent = feed_command(pipe_fds[1], report, pid, write_err, exited, status);
    ::close(pipe_fds[1]);
    while (!exited && ::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ::close(pipe_fds[0]);
            return std::strerror(errno);
        }
    }
    int left = 0;
    if (::ioctl(pipe_fds[0], FIONREAD, &left) != 0) left = 0;
    ::close(pipe_fds[0]);
    if (WIFSIGNALED(status))
        return "command '" + command + "' ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "command '" + command + "' exited with status " +
               std::to_string(WEXITSTATUS(status));
    if (write_err != 0) return std::strerror(write_err);
    const std::size_t read = sent - std::min(sent, std::size_t(left));
    if (read == 0 && !report.empty()) return "command '" + command + "' read none of the report";
    if (read < report.size())
        return "command '" + command + "' read only " + std::to_string(read) + " of the " +
               std::to_string(report.size()) + " bytes of the report";
    return {};
}

Destinations system_destinations() { return Destinations{print_report, write_report_file}; }

void OPENREPORT(Session& session, const Report& report, MenuVariant variant) {
    Console& con = session.console;
    std::string failure;
    while (true) {
        con.set_video_mode(3);
        con.set_cursor(0, 0);
        if (!failure.empty()) con.line({failure});
        con.line({" Select one of the following "});
        con.line({" [ 1 ] Copy output to file   "});
        con.line({" [ 2 ] Send output to printer"});
        con.line({variant == MenuVariant::Standard ? " [ 3 ] Display on screen     "
                                                   : " [ 3 ] None of the above     "});
        // Unusable text reads as 0.0 and so leads to the file question, as does 2.5; only exactly
        // 2 and 3 are told apart.
        float choice = ASKREAL(con, " Enter number   : $");
        con.line({"Value entered   : ", choice});
        if (choice == 3.0f) {
            con.write(report.text());
            con.flush();
            return;
        }
        std::string reason;
        if (choice == 2.0f) {
            // The printer command shares standard output, so pending console text must go out
            // before anything it prints.
            con.flush();
            reason = session.destinations.printer(report.text());
            if (reason.empty()) return;
            failure = "REPORT NOT PRINTED: " + reason;
            continue;
        }
        std::string name;
        while (true) {
            // Read uncut, so that a name over 40 characters can be refused instead of silently
            // shortened.
            const std::string typed = ask_raw(con, " Enter output file name :  $");
            if (const std::string_view refusal = file_name_refusal(typed); !refusal.empty()) {
                con.line({refusal});
                continue;
            }
            const std::string answer = pad40(typed);
            con.line({" File entered   : ", answer});
            name = trim_right(answer);
            // A blank answer passes the refusal check but names no file, so the question is put
            // again.
            if (!name.empty()) break;
        }
        reason = session.destinations.file(name, report.text());
        if (reason.empty()) return;
        failure = "REPORT NOT WRITTEN TO " + name + ": " + reason;
    }
}

}  // namespace driver
