#pragma once
// Running a mode's whole dialogue inside the test process: a terminal console (screen
// operations on, answers echoed) and report destinations that keep what they get.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "driver/console.h"
#include "driver/report.h"

namespace dialogue_test {

/// What the screen operations write on a terminal.
inline const std::string kClear = "\x1b[2J\x1b[H";
/// What a prompt writes first on a terminal: erase to the end of the row.
inline const std::string kErase = "\x1b[K";
inline std::string cursor(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

/// The screen, and the last report each destination got.
struct Captured {
    std::string out;
    std::string file_name;
    std::string file_report;
    std::string printed;
};

/// Runs a mode entry with `answers` as the keyboard.
inline Captured run_mode(driver::ModeEnd (*entry)(driver::Session&), const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    driver::Console con(in, out, true, true);
    Captured c;
    driver::Session session{
        con, driver::Destinations{[&c](std::string_view report) {
                                      c.printed = std::string(report);
                                      return std::string();
                                  },
                                  [&c](const std::string& name, std::string_view report) {
                                      c.file_name = name;
                                      c.file_report = std::string(report);
                                      return std::string();
                                  }}};
    entry(session);
    c.out = out.str();
    return c;
}

/// Position just after `needle` in `text`, searched from `from`; fails the test when missing.
inline std::size_t after(const std::string& text, const std::string& needle, std::size_t from) {
    const std::size_t at = text.find(needle, from);
    EXPECT_NE(at, std::string::npos) << "missing: " << needle;
    return at == std::string::npos ? from : at + needle.size();
}

}  // namespace dialogue_test
