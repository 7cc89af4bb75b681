#pragma once
// Running quardo-batch, quardo-cross and quardo from the batch tests: a temporary folder, files,
// and a program run with standard input from a text, optionally with standard error on a
// pseudo-terminal.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace batchtest {

using e2e::count_of;
using e2e::lines_of;
using e2e::read_file;
using e2e::Sink;
using e2e::TempDir;
using e2e::write_file;
/// A program's output: out, err (on a terminal: everything the terminal received), status.
using Result = e2e::Run;

/// Every entry of a folder (symbolic links not followed) with its contents: a link as
/// "-> target", a folder as "(folder)".
std::map<std::string, std::string> contents_of(const std::filesystem::path& dir);

/// Runs a program in `cwd` with `input` on standard input.
Result run(const std::string& binary, const std::vector<std::string>& args,
           const std::string& input, const std::filesystem::path& cwd, Sink out = Sink::Captured);

/// Status of a run that could not get a pseudo-terminal.
inline constexpr int kNoTerminal = -2;

/// Runs a program in `cwd` with standard error on a pseudo-terminal (standard output to a
/// file, standard input empty, or with `piped_input` a pipe that holds it: at most 64 KiB).
Result run_with_terminal(const std::string& binary, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd,
                         const std::optional<std::string>& piped_input = std::nullopt);

/// quardo-batch with arguments, in `cwd`, with standard output going to `out`.
Result batch(const std::vector<std::string>& args, const std::filesystem::path& cwd,
             Sink out = Sink::Captured);
/// quardo-cross with arguments, in `cwd`, with `input` on standard input.
Result cross(const std::vector<std::string>& args, const std::filesystem::path& cwd,
             const std::string& input = "", Sink out = Sink::Captured);
/// The interactive quardo in mode `mode` with an answers text, in `cwd`.
Result interactive(const std::string& mode, const std::string& answers,
                   const std::filesystem::path& cwd);

/// An input text: the header line, then n rows of a numbered label (prefix0, prefix1, ...)
/// followed by `rest`.
std::string numbered_rows(const std::string& header, const std::string& prefix,
                          const std::string& rest, std::size_t n);

struct Launch {
    std::vector<std::string> args;
    std::filesystem::path cwd;
    std::filesystem::path append_to;  // standard output appends to this file; "": a fresh one
};

/// A run of quardo-batch (or of `binary`) started with standard input empty and SIGPIPE at its
/// default; one that is not waited for is killed.
class Process {
  public:
    explicit Process(const Launch& launch, const std::string& binary = "");
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    pid_t pid() const { return pid_; }
    /// Waits for the end (at most two minutes): what it wrote, its exit status and the
    /// signal that ended it.
    Result wait();

  private:
    TempDir io_;
    pid_t pid_ = -1;
};

/// Starts quardo-batch and waits for it.
Result launch(const Launch& launch);
/// Starts quardo-cross and waits for it.
Result launch_cross(const Launch& launch);

/// A CSV table without quoted fields read by the names of its header.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    explicit Table(const std::string& text);
    /// The index of a column; a test failure and 0 when there is none.
    std::size_t column(const std::string& name) const;
    bool has(const std::string& name) const;
    /// The field of a column in row r.
    const std::string& at(std::size_t r, const std::string& name) const;
    /// The same read as a number; NaN for an empty field.
    double number(std::size_t r, const std::string& name) const;
};

}  // namespace batchtest
