/*
 * Handles the files of a batch run: output that is written, flushed and then committed, input read
 * whole or held open, and a check that no two named files are the same one. Output keeps its first
 * write error and hands it out at the flush, so callers need not test each write.
 */
#include "batch/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/csv_input.h"

namespace batch {

std::string output_name(const std::string& name) { return name == "-" ? "standard output" : name; }

namespace {

// A file's pages go to the disk while the run goes on, every so many bytes, so that the sync
// at its end has little left to wait for.
constexpr std::size_t kWriteBackBytes = std::size_t(8) << 20;

}  // namespace

// Returns the reason when the file cannot be opened, otherwise an empty string. A closed standard
// output also returns empty: its error is kept, which makes each write do nothing until flush
// reports it.
std::string Output::open(const std::string& name) {
    name_ = name;
    if (name == "-") {
        stream_ = stdout;
        // A standard output closed when the program started reaches no one: whatever is
        // written to it is lost, which is a failed write.
        if (driver::standard_descriptor_was_closed(STDOUT_FILENO)) error_ = EBADF;
        return {};
    }
    std::string why = file_.open(name);
    if (why.empty()) {
        stream_ = file_.stream();
        struct stat st {};
        regular_ = ::fstat(::fileno(stream_), &st) == 0 && S_ISREG(st.st_mode);
    }
    return why;
}

void Output::write(std::string_view text) {
    if (stream_ == nullptr || error_ != 0 || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
        // Zero in error_ means no error, so a failure that left errno at 0 is recorded as EIO.
        error_ = errno != 0 ? errno : EIO;
        return;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    unsynced_ += text.size();
    if (regular_ && unsynced_ >= kWriteBackBytes) {
        unsynced_ = 0;
        // Starts the write-back of what was written and does not wait for it.
        if (std::fflush(stream_) == 0)
            ::sync_file_range(::fileno(stream_), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
}

// fflush has to come before fsync, which sees only what has left the stdio buffer. Standard output
// and anything but a regular file are not synced.
std::string Output::flush() {
    if (stream_ == nullptr) return {};
    if (error_ == 0 && std::fflush(stream_) != 0) error_ = errno != 0 ? errno : EIO;
    if (error_ == 0 && std::ferror(stream_) != 0) error_ = EIO;
    struct stat st {};
    if (error_ == 0 && stream_ != stdout && ::fstat(::fileno(stream_), &st) == 0 &&
        S_ISREG(st.st_mode) && ::fsync(::fileno(stream_)) != 0)
        error_ = errno;
    return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}

std::string Output::commit() {
    if (stream_ == nullptr || stream_ == stdout) return {};
    // Cleared first, so that later writes, flushes and commits do nothing. The commit does not
    // consult error_; flush must be called and its result checked before.
    stream_ = nullptr;
    return file_.commit();
}

std::optional<std::string> read_input(const std::string& name, std::string& reason) {
    std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    if (f != stdin) std::fclose(f);
    if (failed) {
        reason = std::strerror(err);
        return std::nullopt;
    }
    return text;
}

InputFile::InputFile(const std::string& name)
    : file_(name == "-" ? stdin : std::fopen(name.c_str(), "rb")), owned_(name != "-") {}

InputFile::~InputFile() {
    if (owned_ && file_ != nullptr) std::fclose(file_);
}

std::optional<std::size_t> rows_in_file(std::FILE* file) {
    const std::optional<std::size_t> items = items_in_file(file);
    if (!items) return std::nullopt;
    // The header is one of the items: 5 items are 4 rows. The test keeps an empty file at 0
    // instead of wrapping round.
    return *items > 0 ? *items - 1 : 0;
}

NamedFile named_path(std::string what, const std::string& path) {
    NamedFile f{std::move(what), driver::identify(path), false};
    struct stat st {};
    // A path that does not exist yet counts as replaceable, since writing to it would create a
    // regular file.
    f.replaceable = !f.id.exists || (::stat(f.id.path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
    return f;
}

NamedFile named_stream(std::string what, int fd) {
    NamedFile f{std::move(what), {}, false};
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        f.id.exists = true;
        f.id.device = st.st_dev;
        f.id.inode = st.st_ino;
        f.replaceable = S_ISREG(st.st_mode);
    }
    return f;
}

// Compares each pair once and names the first match, the later file first. Pairs with a terminal,
// pipe or device are passed over, so the same terminal may serve as input and output.
std::string same_files(const std::vector<NamedFile>& files) {
    for (std::size_t b = 1; b < files.size(); ++b) {
        for (std::size_t a = 0; a < b; ++a) {
            if (!files[a].replaceable || !files[b].replaceable) continue;
            if (!driver::same_file(files[a].id, files[b].id)) continue;
            return files[b].what + " and " + files[a].what + " are the same file";
        }
    }
    return {};
}

}  // namespace batch
