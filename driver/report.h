#pragma once
// The report unit and its destination menu. A mode renders the whole report of one
// inclusion first; OPENREPORT then asks where it goes and delivers it there. A destination
// that fails gives a one-line message and the menu again, so no report is lost.

#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "driver/console.h"
#include "driver/layout.h"

namespace driver {

/// The report of one inclusion, built statement by statement through the layout writer.
class Report {
  public:
    /// Appends one statement written with its layout.
    void put(std::string_view layout, std::initializer_list<Value> values = {}) {
        append_layout(text_, layout, std::span<const Value>(values.begin(), values.size()));
    }
    void put(std::string_view layout, std::span<const Value> values) {
        append_layout(text_, layout, values);
    }
    const std::string& text() const { return text_; }
    /// The text, taken out of a report that is done.
    std::string release() && { return std::move(text_); }

  private:
    std::string text_;
};

/// Where reports go. Each function delivers a whole report and returns an empty string on
/// success, otherwise the reason of the failure in a few words.
struct Destinations {
    std::function<std::string(std::string_view report)> printer;
    std::function<std::string(const std::string& name, std::string_view report)> file;
};

/// The printer: pipes the report to the shell command in QUARDO_PRINTER ("lpr" when unset or
/// empty). A command that fails, or ends without reading the whole report, has not printed it.
std::string print_report(std::string_view report);
/// A disk file, created or replaced, named exactly as given. The report goes to a temporary
/// file in the same folder that is renamed over the name once complete.
std::string write_report_file(const std::string& name, std::string_view report);
/// The destinations of the real program.
Destinations system_destinations();

/// What a mode works with: the console, the report destinations, and where the program's
/// own error messages go (standard error).
struct Session {
    Console& console;
    Destinations destinations = system_destinations();
    std::ostream* errors = &std::cerr;
};

/// How a mode's loop ended: the user declined more data, or the mode refused the inclusion
/// and ended the dialogue (a homogenization above the critical temperature).
enum class ModeEnd { NoMoreData, Refused };

/// The refusals of a report file name that would not be the file written.
inline constexpr std::string_view kFileNameTooLong =
    "THE FILE NAME MUST NOT BE LONGER THAN 40 CHARACTERS.";
inline constexpr std::string_view kFileNameHoldsNul =
    "THE FILE NAME MUST NOT HOLD A NUL CHARACTER.";
/// The refusals of a report file that the program reads its answers from or writes its
/// screen to: the report would replace them.
inline constexpr std::string_view kFileIsTheInput =
    "THE FILE IS THE INPUT OF THE PROGRAM: ENTER ANOTHER NAME.";
inline constexpr std::string_view kFileIsTheOutput =
    "THE FILE IS THE OUTPUT OF THE PROGRAM: ENTER ANOTHER NAME.";

/// Third line of the destination menu.
enum class MenuVariant { Standard, NoneOfTheAbove };

/// Shows the destination menu, reads the choice (3 the screen, 2 the printer, anything else
/// a file) and writes the report there. A file name that leads to the program's standard
/// input or output is refused and asked again.
void OPENREPORT(Session& session, const Report& report,
                MenuVariant variant = MenuVariant::Standard);

}  // namespace driver
