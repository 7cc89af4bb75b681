#pragma once
// Runs the real quardo program with an answers text on standard input and collects what
// it wrote, for the end-to-end tests.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Run {
    std::string out;  // standard output: the transcript
    std::string err;  // standard error
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, 0 when it exited
};

/// Where a standard output stream of the program goes.
enum class Sink {
    Captured,    // a file, read back into Run
    Closed,      // the descriptor is closed when the program starts
    Full,        // /dev/full: every write fails with "No space left on device"
    BrokenPipe,  // a pipe nobody reads: every write fails with "Broken pipe"
};

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct Options {
    std::vector<std::string> args;                         // after the program name
    std::vector<std::pair<std::string, std::string>> env;  // set for this run
    std::filesystem::path cwd;                             // empty: a fresh temp folder
    int timeout_seconds = 60;
    Sink out = Sink::Captured;  // standard output
    Sink err = Sink::Captured;  // standard error
    /// Where set: standard input is this file (the input text is not used), and standard
    /// output is written to this file, which stays (Run::out holds what it ends with).
    std::filesystem::path input_file;
    std::filesystem::path output_file;
};

/// Runs a program with `input` on standard input (a file, not a terminal).
Run run_program(const std::string& binary, const std::string& input, const Options& options);
/// Runs quardo with `answers` on standard input.
Run run_quardo(const std::string& answers, const Options& options);
/// Shorthand: one mode code argument.
Run run_mode(const std::string& mode, const std::string& answers,
             const std::filesystem::path& cwd = {});

/// The whole contents of a file ("" when it is missing).
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

/// An answers or expected-output file under tests/e2e/.
std::filesystem::path e2e_file(const std::string& relative);

/// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
/// Number of times `needle` occurs in `text`.
std::size_t count_of(const std::string& text, const std::string& needle);

/// A text blank-padded to 40 characters, as the program stores labels and answers.
std::string pad40(const std::string& s);
/// The number that follows `label` in `text`; -1e30, which no check expects, when missing.
double value_after(const std::string& text, const std::string& label);
/// The numbers of one report line, left to right ("    500.      310.   " gives 500, 310).
std::vector<double> numbers_of(const std::string& line);
/// The numbers of the isochore rows that follow the line `heading`, up to the first line
/// that is not a row (1X, then F7.0 fields).
std::vector<std::vector<double>> rows_after(const std::string& text, const std::string& heading);
/// The report shown on the screen after the n-th line `choice` (counted from 0), up to the
/// more-data question `more_data`.
std::string screen_report(const std::string& out, const std::string& choice,
                          const std::string& more_data, int n = 0);

}  // namespace e2e
