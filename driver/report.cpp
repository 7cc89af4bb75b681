/*
 * Delivers a finished report to the screen, a printer command or a file, and offers the menu again
 * when a printer or file delivery fails. OPENREPORT calls the printer and file through the
 * session's destinations, whose returned string is the whole protocol: empty means delivered,
 * anything else is the reason shown above the next menu. The real destinations are a shell command
 * fed through a pipe and an AtomicFile that replaces its target only once complete.
 */
#include "driver/report.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
    // Trailing blanks do not count: 38 letters and 5 blanks pass, because the later cut to 40
    // removes blanks only.
    const std::string name = trim_right(typed);
    if (name.find('\0') != std::string::npos) return kFileNameHoldsNul;
    if (name.size() > kTextWidth) return kFileNameTooLong;
    return {};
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
    std::string command = setting != nullptr ? setting : "lpr";
    int pipe_fds[2];
    // Close-on-exec keeps the write end out of the command. If the command held a copy, it would
    // never see the end of its own input.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::strerror(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard input does not inherit close-on-exec, so it survives the start of the
    // shell.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno.
    int err = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (err != 0) {
        ::close(pipe_fds[1]);
        return "cannot start /bin/sh: " + std::string(std::strerror(err));
    }
    // A command that stops reading early makes the write fail with EPIPE instead of
    // killing the program: SIGPIPE is ignored while the report goes down the pipe.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // The error is kept for later: the child must be reaped first, and its exit status explains a
    // broken pipe better than EPIPE does.
    int write_err = write_all(pipe_fds[1], report);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(pipe_fds[1]);
    // The write end is closed by now; a command that reads to the end of its input would otherwise
    // never finish, and this wait would hang.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::strerror(errno);
    }
    if (WIFSIGNALED(status))
        return "command '" + command + "' ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "command '" + command + "' exited with status " +
               std::to_string(WEXITSTATUS(status));
    // An exit status of 0 is not enough: a command that stops reading a long report early may
    // succeed and still leave part of it unsent.
    if (write_err != 0) return std::strerror(write_err);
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
