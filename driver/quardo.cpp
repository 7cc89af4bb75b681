/*
 * Turns the program's arguments into one command tail, starts the mode it selects and maps the way
 * the run ends to an exit status. QUARDO takes the tail that command_tail builds, answers help and
 * version requests itself and hands anything else to run, which cuts out the code with mode_code
 * and looks it up in the mode table. Failures travel as exceptions: run handles the end of the
 * input, while failed output and exhausted memory pass through it to QUARDO, which reports them on
 * the session's error stream.
 */
#include "driver/quardo.h"

#include <cstring>
#include <new>

#include "driver/manual.h"
#include "driver/version.h"

namespace driver {

namespace {
constexpr std::size_t kMaxTail = 127;

// The longest part of an unknown code that the hint repeats.
constexpr std::size_t kShownCode = 20;

// The first argument, as the tail holds it.
std::string_view first_word(std::string_view tail) {
    if (tail.empty()) return {};
    // A non-empty tail from command_tail starts with a blank, so " --help x" becomes "--help x"
    // here and is then cut to "--help". With no further blank, find gives npos and substr keeps
    // the whole rest.
    tail.remove_prefix(1);
    return tail.substr(0, tail.find(' '));
}

// The codes of the modes for a sentence: "a, b and c".
std::string code_list(std::span<const ModeEntry> modes) {
    std::string list;
    for (std::size_t m = 0; m < modes.size(); ++m) {
        // The last entry gets " and " and the ones between get a comma; a single entry gets no
        // separator.
        if (m > 0) list += m + 1 == modes.size() ? " and " : ", ";
        list += modes[m].code;
    }
    return list;
}

// The hint for a tail that names no mode, with what was typed cut short and its control
// characters shown as "?".
std::string unknown_code_hint(std::string_view tail, std::span<const ModeEntry> modes) {
    std::string hint = "quardo: ";
    if (tail.empty()) {
        hint += "no mode code given";
    } else {
        std::string typed(tail.substr(1, kShownCode));
        // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from comparing as
        // negative numbers and turning into "?" where char is signed.
        for (char& c : typed)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        // The leading blank is not counted, so 20 typed characters appear whole and 21 get the
        // dots.
        hint += "unknown mode code \"" + typed + (tail.size() - 1 > kShownCode ? "...\"" : "\"");
    }
    return hint + "; the codes are " + code_list(modes) + " (quardo --help)\n";
}

// Runs the dialogue and writes the stop line; the exit status.
int run(std::string_view tail, Session& session, std::span<const ModeEntry> modes) {
    Console& con = session.console;
    int status = kExitDone;
    try {
        const std::string code = mode_code(tail);
        bool matched = false;
        for (std::size_t m = 0; m < modes.size() && !matched; ++m) {
            if (modes[m].code == code) {
                if (modes[m].run(session) == ModeEnd::Refused) status = kExitUnfinished;
                matched = true;
            }
        }
        if (!matched) {
            con.line({"screws vil"});
            *session.errors << unknown_code_hint(tail, modes) << std::flush;
            status = kExitUnknownCode;
        }
    } catch (const EndOfInput&) {
        // Input can end right after a prompt, in the middle of a line; the stop line must still
        // start on its own.
        if (!con.at_line_start()) con.write("\n");
        status = kExitUnfinished;
    }
    con.write("Stop - Program terminated.\n");
    con.flush();
    return status;
}

}  // namespace

std::string command_tail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        tail += ' ';
        tail += argv[i];
    }
    // The limit counts the leading blank, so at most 126 characters of the arguments remain.
    if (tail.size() > kMaxTail) tail.resize(kMaxTail);
    return tail;
}

bool screen_control_wanted(bool stdout_is_terminal, const char* term) {
    return stdout_is_terminal && term != nullptr && *term != '\0' &&
           std::string_view(term) != "dumb";
}

std::string mode_code(std::string_view tail) {
    // The zeros make the result three characters long for any tail: " abcd" gives "abc", while "
    // ab" gives "ab" and a zero character, which does not equal a two-character code "ab".
    std::string buffer(4, '\0');
    for (std::size_t i = 0; i < 4 && i < tail.size(); ++i) buffer[i] = tail[i];
    return buffer.substr(1, 3);
}

std::string usage_text(std::span<const ModeEntry> modes, std::string_view manual) {
    std::string text =
        "Usage: quardo CODE\n"
        "Asks for the microthermometry of one fluid inclusion after another and reports\n"
        "its composition, density, homogenization pressure and isochores. CODE (only its\n"
        "first three characters count) is the chemical system:\n";
    for (const ModeEntry& m : modes)
        text += "  " + std::string(m.code) + "  " + std::string(m.system) + "\n";
    return text +
           "After each inclusion the report goes to a file, to the printer (the command in\n"
           "QUARDO_PRINTER, lpr when unset) or to the screen, as chosen in a menu.\n"
           "  -h, --help   show this text\n"
           "  --version    show the version\n"
           "See " +
           std::string(manual) + " for the answers, answers from a file and the exit statuses.\n";
}

int QUARDO(std::string_view tail, Session& session, std::span<const ModeEntry> modes) {
    Console& con = session.console;
    try {
        const std::string_view word = first_word(tail);
        // The whole first word must match; "--helpx" goes on to run and is looked up as the code
        // "--h".
        if (word == "--help" || word == "-h") {
            con.write(usage_text(modes, manual_command("quardo")));
            con.flush();
            return kExitDone;
        }
        if (word == "--version") {
            con.write(std::string("quardo ") + kVersion + "\n");
            con.flush();
            return kExitDone;
        }
        return run(tail, session, modes);
    } catch (const OutputFailed& failure) {
        *session.errors << "quardo: cannot write to standard output: "
                        << std::strerror(failure.error) << '\n'
                        << std::flush;
        return kExitOutputFailed;
    } catch (const std::bad_alloc&) {
        *session.errors << "quardo: out of memory\n" << std::flush;
        return kExitUnfinished;
    }
}

}  // namespace driver
