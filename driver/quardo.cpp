#include "driver/quardo.h"

#include "modes/chm/dialogue.h"
#include "modes/chn/dialogue.h"
#include "modes/co2/dialogue.h"
#include "modes/h2o/dialogue.h"
#include "modes/hal/dialogue.h"

namespace driver {

namespace {
constexpr std::size_t kMaxTail = 127;
constexpr std::string_view kCodes = "h2oco2halchmchn";
using ModeEntry = void (*)(Session&);
constexpr ModeEntry kEntries[] = {modes::h2o::RH2O, modes::co2::RCO2, modes::hal::RHALWAT,
                                  modes::chm::RCHMIX, modes::chn::RZUVUDI};
static_assert(std::size(kEntries) * 3 == kCodes.size());
}  // namespace

std::string command_tail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        tail += ' ';
        tail += argv[i];
    }
    if (tail.size() > kMaxTail) tail.resize(kMaxTail);
    return tail;
}

bool screen_control_wanted(bool stdout_is_terminal, const char* term) {
    return stdout_is_terminal && !(term != nullptr && std::string_view(term) == "dumb");
}

std::string mode_code(std::string_view tail) {
    std::string buffer(4, '\0');
    for (std::size_t i = 0; i < 4 && i < tail.size(); ++i) buffer[i] = tail[i];
    return buffer.substr(1, 3);
}

int QUARDO(std::string_view tail, Session& session) {
    Console& con = session.console;
    int status = 0;
    try {
        std::string code = mode_code(tail);
        bool matched = false;
        for (std::size_t m = 0; m < std::size(kEntries) && !matched; ++m) {
            if (kCodes.substr(3 * m, 3) == code) {
                kEntries[m](session);
                matched = true;
            }
        }
        if (!matched) con.line({"screws vil"});
    } catch (const EndOfInput&) {
        if (!con.at_line_start()) con.write("\n");
        status = 1;
    }
    con.write("Stop - Program terminated.\n");
    con.flush();
    return status;
}

}  // namespace driver
