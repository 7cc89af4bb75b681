#pragma once
// Files written so that no run can lose or half-write one: every output goes to a temporary
// file beside its target and is renamed over it only when complete; the temporaries of a run
// that is interrupted by SIGINT or SIGTERM are removed before the process ends.

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace driver {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file
/// opened later can take the number of a standard stream.
void open_closed_standard_descriptors();

/// True when descriptor `fd` (0, 1 or 2) was closed when open_closed_standard_descriptors()
/// opened /dev/null on it: what is written there reaches no one.
bool standard_descriptor_was_closed(int fd);

/// What a path names: the file it leads to after every symbolic link, as an absolute path,
/// and the device and inode number when that file exists.
struct FileIdentity {
    std::string path;  // absolute, symbolic links resolved as far as they exist
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

/// The identity of `path`; an empty path when the folder it lies in cannot be resolved.
FileIdentity identify(const std::string& path);

/// True when both identities name the same file (same inode, or the same resolved path for a
/// file that does not exist yet).
bool same_file(const FileIdentity& a, const FileIdentity& b);

/// A file being written under a temporary name in the folder of its target. commit() renames
/// it over the target; a file that is destroyed uncommitted is removed, leaving the target as
/// it was. A replaced file keeps its permission bits; a new one gets 0666 less the umask.
class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    ~AtomicFile();

    /// Creates the temporary for `target` (symbolic links followed); "" or the reason, also
    /// for an existing target that may not be written.
    std::string open(const std::string& target);
    bool is_open() const { return stream_ != nullptr; }
    /// The stream to write to; valid until commit() or discard().
    std::FILE* stream() const { return stream_; }
    /// Appends text; a failure is kept and reported by commit().
    void write(std::string_view text);
    /// Flushes, syncs and renames the temporary over the target; "" or the reason (then the
    /// temporary is removed and the target is untouched).
    std::string commit();
    /// Removes the temporary; the target stays as it was.
    void discard();
    /// The path the temporary will be renamed to.
    const std::string& target() const { return target_; }

  private:
    std::FILE* stream_ = nullptr;
    std::string target_;
    std::string temporary_;
    int slot_ = -1;  // place in the list of temporaries removed on a signal
    int error_ = 0;
};

/// Installs handlers for SIGINT and SIGTERM that remove every temporary of a live AtomicFile
/// and then end the process as the signal would have.
void remove_temporaries_on_signals();

/// Writes all of `text` to a descriptor, retrying after interruptions; 0 or the errno.
int write_all(int fd, std::string_view text);

}  // namespace driver
