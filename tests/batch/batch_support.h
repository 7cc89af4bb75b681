#pragma once
// Running quardo-batch and quardo from the batch tests: a temporary folder, files, and a
// program run with standard input from a text, optionally with standard error on a
// pseudo-terminal.

#include <filesystem>
#include <string>
#include <vector>

namespace batchtest {

/// A fresh temporary folder, removed with its contents when the object goes.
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

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& text);

struct Result {
    std::string out;
    std::string err;  // standard error (on a terminal: everything the terminal received)
    int status = -1;  // exit status, or -1 when the program did not exit normally
};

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

std::vector<std::string> lines_of(const std::string& text);
std::size_t count_of(const std::string& text, const std::string& needle);

}  // namespace batchtest
