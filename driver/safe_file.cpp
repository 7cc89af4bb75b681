#include "driver/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/promptio.h"

namespace driver {
namespace {

// The temporaries alive now, for the signal handler. A slot's path is filled before it is
// marked used and cleared only after it is marked free, so the handler never reads a path
// being written.
constexpr int kSlots = 64;
struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};
// Static storage, because a signal handler may neither allocate memory nor take a lock.
std::array<Slot, kSlots> g_slots;

// The signals that end a run and remove its temporaries.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// -1: a termination signal acts at once; 0: signals are held and none came; above 0: the
// signal that came while they were held. One atomic word, so the handler, on any thread,
// and the holder never lose a signal between them.
std::atomic<int> g_hold{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");

// Returns -1 when the path with its NUL does not fit or all slots are taken. The file is still
// written then; only the signal handler does not know its temporary.
int take_slot(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = g_slots[std::size_t(i)];
        if (s.used.load()) continue;
        std::memcpy(s.path, path.c_str(), path.size() + 1);
        s.used.store(true);
        return i;
    }
    return -1;
}

void free_slot(int slot) {
    if (slot >= 0) g_slots[std::size_t(slot)].used.store(false);
}

void remove_temporaries_and_die(int sig) {
    for (Slot& s : g_slots)
        if (s.used.load()) ::unlink(s.path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

extern "C" void on_termination_signal(int sig) {
    int expected = 0;
    if (g_hold.compare_exchange_strong(expected, sig)) return;  // held: acted on at release
    if (expected > 0) return;                                   // one is held already
    remove_temporaries_and_die(sig);
}

// "r.txt" gives ".", "/r.txt" gives "/" and "out/r.txt" gives "out", so a name can be appended
// after another slash.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the kernel's protected_symlinks rule would not follow the link: it lies in a
// sticky world-writable folder, and neither this user nor the folder's owner owns it.
bool protected_link(const std::string& link, const struct stat& link_stat) {
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link_stat.st_uid != ::geteuid() && link_stat.st_uid != folder.st_uid;
}

// Follows symbolic links from `path` (at most 40, as the kernel does), also dangling ones.
// A link that protected_link() refuses is not followed: `refused` (when given) gets it.
std::string follow_links(std::string path, std::string* refused = nullptr) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat ls {};
        if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) break;
        if (refused != nullptr && protected_link(path, ls)) {
            *refused = path;
            break;
        }
        std::array<char, PATH_MAX> buf{};
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) break;
        std::string link(buf.data(), std::size_t(n));
        path = link.front() == '/' ? link : folder_of(path) + "/" + link;
    }
    return path;
}

// The mask can be read only by setting it, hence the second call that puts it back. A mask of 022
// gives 0644.
mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666) & ~mask;
}

bool is_alphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The six characters mkostemp() puts in place of XXXXXX.
constexpr std::size_t kUniqueLength = 6;

// Removes the temporaries named `prefix` and six letters or digits in `folder` that a run
// left when it was killed: regular files of this user, unchanged for a day, that no live
// AtomicFile holds locked.
void remove_stale_temporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dir_fd = ::dirfd(dir);
    const std::time_t before = std::time(nullptr) - kStaleTemporarySeconds;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix)) continue;
        bool unique = true;
        for (const char c : name.substr(prefix.size())) unique = unique && is_alphanumeric(c);
        if (!unique) continue;
        const int fd = ::openat(dir_fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < before && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir_fd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A pipe may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(std::size_t(n));
    }
    return 0;
}

namespace {
// The standard descriptors that open_closed_standard_descriptors() found closed, one bit each.
std::atomic<unsigned> closed_standard_descriptors{0};
}  // namespace

bool standard_descriptor_was_closed(int fd) {
    return fd >= 0 && fd <= 2 && (closed_standard_descriptors.load() & (1u << fd)) != 0;
}

void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed_standard_descriptors.fetch_or(1u << fd);
        // open() returns the lowest free number, which is `fd` since the lower ones are open.
        int got = ::open("/dev/null", O_RDWR);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
}

FileIdentity identify(const std::string& path) {
    FileIdentity id;
    const std::string target = follow_links(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            id.path = real;
            std::free(real);
        }
        return id;
    }
    // A file that does not exist yet has no inode, so its folder is resolved and the name
    // appended. If the folder is missing too, the path stays empty and same_file matches it with
    // nothing.
    if (char* real = ::realpath(folder_of(target).c_str(), nullptr)) {
        id.path = std::string(real) + (std::strcmp(real, "/") == 0 ? "" : "/") + base_of(target);
        std::free(real);
    }
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    // Device and inode also recognize hard links, whose paths differ.
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return !a.path.empty() && a.path == b.path;
}

std::optional<int> open_on_descriptor(const std::string& path, std::initializer_list<int> fds) {
    // The kernel follows the links, /proc/self/fd/N and /dev/stdout among them, to the open
    // file itself.
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return std::nullopt;
    for (const int fd : fds) {
        struct stat open_file {};
        if (::fstat(fd, &open_file) == 0 && open_file.st_dev == target.st_dev &&
            open_file.st_ino == target.st_ino)
            return fd;
    }
    return std::nullopt;
}

std::string temporary_prefix(std::string_view name, std::size_t name_max) {
    constexpr std::string_view kTmp = ".tmp-";
    const std::size_t room = 1 + kTmp.size() + kUniqueLength;
    const std::size_t keep = name_max > room ? name_max - room : 0;
    return "." + std::string(utf8_prefix(name, keep)) + std::string(kTmp);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept { *this = std::move(other); }

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
    if (this != &other) {
        discard();
        stream_ = other.stream_;
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        slot_ = other.slot_;
        error_ = other.error_;
        // The source must forget stream, temporary and slot, or its destructor would close and
        // delete what now belongs here.
        other.stream_ = nullptr;
        other.temporary_.clear();
        other.slot_ = -1;
        other.error_ = 0;
    }
    return *this;
}

AtomicFile::~AtomicFile() { discard(); }

std::string AtomicFile::open(const std::string& target) {
    discard();
    error_ = 0;
    std::string refused;
    const std::string resolved = follow_links(target, &refused);
    if (!refused.empty())
        return "the symbolic link " + refused + " belongs to another user in the world-writable " +
               "sticky folder " + folder_of(refused) + " and is not followed";
    target_ = resolved;
    struct stat st {};
    const bool exists = ::stat(resolved.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or the like cannot be replaced by renaming; it is written directly.
        stream_ = std::fopen(resolved.c_str(), "wb");
        if (stream_ == nullptr) return std::strerror(errno);
        return {};
    }
    // A rename would replace a file that may not be written, as opening it would not.
    if (exists && ::access(resolved.c_str(), W_OK) != 0) return std::strerror(errno);
    const std::string folder = folder_of(resolved);
    const std::string name = base_of(resolved);
    const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t longest = name_max > 0 ? std::size_t(name_max) : std::size_t(NAME_MAX);
    // A name the folder cannot hold is refused before anything is written.
    if (name.size() > longest) return std::strerror(ENAMETOOLONG);
    const std::string prefix = temporary_prefix(name, longest);
    remove_stale_temporaries(folder, prefix);
    std::string pattern = folder + "/" + prefix + std::string(kUniqueLength, 'X');
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    temporary_ = pattern;
    slot_ = take_slot(temporary_);
    // The lock tells a later run that this temporary is not stale; it goes with the descriptor.
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        int err = errno;
        ::close(fd);
        discard();
        return std::strerror(err);
    }
    return {};
}

void AtomicFile::write(std::string_view text) {
    // After the first error further text is dropped, and commit() reports that error.
    if (stream_ == nullptr || error_ != 0 || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        error_ = errno ? errno : EIO;
}

std::string AtomicFile::commit() {
    if (stream_ == nullptr) return error_ != 0 ? std::strerror(error_) : "not open";
    // The order counts: flush to the system, sync to the disk, close, and only then rename, so the
    // name never moves to content that was not stored. The first error is kept and prevents the
    // rename.
    if (std::fflush(stream_) != 0 && error_ == 0) error_ = errno;
    if (error_ == 0 && !temporary_.empty() && ::fsync(::fileno(stream_)) != 0) error_ = errno;
    if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
    // fclose gives up the stream even when it fails, so discard() must not close it again.
    stream_ = nullptr;
    if (error_ == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error_ = errno;
    if (error_ != 0) {
        const int err = error_;
        discard();
        return std::strerror(err);
    }
    // After the rename the temporary's name is gone; slot and path are cleared so that neither the
    // handler nor the destructor tries to delete it.
    free_slot(slot_);
    slot_ = -1;
    temporary_.clear();
    return {};
}

// May be called at any time, also twice. error_ stays as it is, and the slot is freed only after
// the unlink, so a signal in between still finds the path.
void AtomicFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    free_slot(slot_);
    slot_ = -1;
}

void remove_temporaries_on_signals() {
    struct sigaction action = {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits until the first has removed the files.
    for (const int sig : kTerminationSignals) sigaddset(&action.sa_mask, sig);
    for (const int sig : kTerminationSignals) {
        struct sigaction previous = {};
        if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
}

TerminationHold::TerminationHold() { g_hold.store(0); }

TerminationHold::~TerminationHold() { release(); }

void TerminationHold::renamed() {
    if (renamed_) return;
    renamed_ = true;
    if (const char* hook = std::getenv("QUARDO_TEST_SIGNAL_AFTER_RENAME")) {
        const int sig = std::atoi(hook);
        if (sig > 0) ::raise(sig);
    }
}

void TerminationHold::release() {
    if (!held_) return;
    held_ = false;
    const int sig = g_hold.exchange(-1);
    if (sig > 0) remove_temporaries_and_die(sig);
}

}  // namespace driver
