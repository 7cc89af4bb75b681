#pragma once
// The files of the batch programs: an input read whole, outputs written under a temporary
// name and renamed into place, and the check that no output is an input or another output.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/safe_file.h"

namespace batch {

/// How messages name an output: "standard output" for "-", the file name otherwise.
std::string output_name(const std::string& name);

/// An output of a run: a file written under a temporary name beside it and renamed over it
/// by commit(), or standard output for "-". The first failure is kept.
class Output {
  public:
    /// Creates the temporary; "" or the reason it cannot be written.
    std::string open(const std::string& name);
    bool is_open() const { return stream_ != nullptr; }
    bool failed() const { return error_ != 0; }
    std::FILE* stream() const { return stream_; }
    const std::string& name() const { return name_; }

    void write(std::string_view text);
    /// Writes out everything, a file's temporary to the disk; "" or the first failure.
    std::string flush();
    /// Renames a file's temporary over it; "" or the reason.
    std::string commit();

  private:
    driver::AtomicFile file_;
    std::FILE* stream_ = nullptr;
    std::string name_;
    int error_ = 0;
    bool regular_ = false;      // a regular file, synced to the disk by flush()
    std::size_t unsynced_ = 0;  // bytes written since the disk was last asked to take them
};

/// The whole text of a file ("-": standard input), or no value with `reason` set.
std::optional<std::string> read_input(const std::string& name, std::string& reason);

/// An input file open for reading, closed at the end ("-": standard input, left open).
class InputFile {
  public:
    explicit InputFile(const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    /// The open file; nullptr when it could not be opened (errno says why).
    std::FILE* get() const { return file_; }

  private:
    std::FILE* file_;
    bool owned_;
};

/// The number of records after the header of a regular file, read from where it stands and
/// put back there, for a progress line; no value for anything else (a pipe, a terminal) or
/// when it cannot be read.
std::optional<std::size_t> rows_in_file(std::FILE* file);

/// A file a run reads or writes, as messages name it ("the input a.csv", "--csv out.csv").
struct NamedFile {
    std::string what;
    driver::FileIdentity id;
    bool replaceable = false;  // a regular file, or one that does not exist yet
};

/// A file named by its path.
NamedFile named_path(std::string what, const std::string& path);
/// The file open on a descriptor (standard input or output).
NamedFile named_stream(std::string what, int fd);

/// "B and A are the same file" for the first pair of the files (inputs first, then outputs)
/// that are one regular file after every symbolic link, or the same name of a file still to
/// be made; "" when there is none. Devices, pipes and terminals may be shared, as nothing on
/// them is replaced.
std::string same_files(const std::vector<NamedFile>& files);

}  // namespace batch
