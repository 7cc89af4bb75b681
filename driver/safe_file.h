#pragma once
// Files written so that no run can lose or half-write one: every output goes to a temporary
// file beside its target and is renamed over it only when complete; the temporaries of a run
// that is ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT are removed before the process ends, and
// those that a killed run left behind are removed by the next run over the same output once
// they are a day old.

#include <sys/types.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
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

/// The descriptor among `fds` that has the file `path` leads to (every symbolic link
/// followed) open, compared by device and inode; no value when there is none or the path
/// names no file.
std::optional<int> open_on_descriptor(const std::string& path, std::initializer_list<int> fds);

/// Stale temporaries older than this (seconds) are removed by the next run over their target.
inline constexpr long kStaleTemporarySeconds = 24L * 60 * 60;

/// A file being written under a temporary name in the folder of its target. commit() renames
/// it over the target; a file that is destroyed uncommitted is removed, leaving the target as
/// it was. A replaced file keeps its permission bits; a new one gets 0666 less the umask.
///
/// The temporary is ".NAME.tmp-XXXXXX" beside the target NAME, NAME cut short where the
/// folder's longest name needs it. It is locked while it is open; the temporaries of that
/// pattern that no run holds, that this user owns and that are older than a day (left by a
/// run that was killed) are removed when the next one is made.
class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    ~AtomicFile();

    /// Creates the temporary for `target` (symbolic links followed, except one that another
    /// user owns in a world-writable sticky folder, as the kernel's protected_symlinks rule
    /// has it); "" or the reason, also for an existing target that may not be written.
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

/// The pattern of the temporaries of a file NAME in a folder whose names hold at most
/// `name_max` bytes: ".NAME.tmp-" with NAME cut at a character boundary so that six more
/// characters fit.
std::string temporary_prefix(std::string_view name, std::size_t name_max);

/// Installs handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT that remove every temporary of a
/// live AtomicFile and then end the process as the signal would have. A signal that the
/// process was started ignoring (nohup) stays ignored.
void remove_temporaries_on_signals();

/// While it lives, the signals of remove_temporaries_on_signals() are held: one that arrives
/// is kept, and release() (or the end of the hold) acts on it, so that a run that renames
/// several outputs renames all of them or, stopped before, none.
class TerminationHold {
  public:
    TerminationHold();
    ~TerminationHold();
    TerminationHold(const TerminationHold&) = delete;
    TerminationHold& operator=(const TerminationHold&) = delete;
    /// To be called after each output renamed. Test hook: with the environment variable
    /// QUARDO_TEST_SIGNAL_AFTER_RENAME set to a signal number, the process sends itself that
    /// signal after its first rename, as though it came from outside at that moment; the
    /// end-to-end tests of the renames set it, nothing else does.
    void renamed();
    /// Ends the hold: a signal that arrived removes the temporaries still there and ends the
    /// process as it would have.
    void release();

  private:
    bool held_ = true;
    bool renamed_ = false;
};

/// Writes all of `text` to a descriptor, retrying after interruptions; 0 or the errno.
int write_all(int fd, std::string_view text);

}  // namespace driver
