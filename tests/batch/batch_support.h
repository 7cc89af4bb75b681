#pragma once
// Running quardo-batch and quardo from the batch tests: a temporary folder, files, and a
// program run with standard input from a text, optionally with standard error on a
// pseudo-terminal.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace batchtest {

using e2e::count_of;
using e2e::lines_of;
using e2e::read_file;
using e2e::TempDir;
using e2e::write_file;
/// A program's output: out, err (on a terminal: everything the terminal received), status.
using Result = e2e::Run;

/// Runs a program in `cwd` with `input` on standard input.
Result run(const std::string& binary, const std::vector<std::string>& args,
           const std::string& input, const std::filesystem::path& cwd);

/// Status of a run that could not get a pseudo-terminal.
inline constexpr int kNoTerminal = -2;

/// Runs a program in `cwd` with standard error on a pseudo-terminal (standard output to a
/// file, standard input empty).
Result run_with_terminal(const std::string& binary, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd);

/// quardo-batch with arguments, in `cwd`.
Result batch(const std::vector<std::string>& args, const std::filesystem::path& cwd);
/// The interactive quardo in mode `mode` with an answers text, in `cwd`.
Result interactive(const std::string& mode, const std::string& answers,
                   const std::filesystem::path& cwd);

}  // namespace batchtest
