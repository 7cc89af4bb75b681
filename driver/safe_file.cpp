#include "driver/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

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
std::array<Slot, kSlots> g_slots;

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

extern "C" void remove_temporaries_and_die(int sig) {
    for (Slot& s : g_slots)
        if (s.used.load()) ::unlink(s.path);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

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

// Follows symbolic links from `path` (at most 40, as the kernel does), also dangling ones.
std::string follow_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat ls {};
        if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) break;
        std::array<char, PATH_MAX> buf{};
        ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) break;
        std::string link(buf.data(), std::size_t(n));
        path = link.front() == '/' ? link : folder_of(path) + "/" + link;
    }
    return path;
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666) & ~mask;
}

}  // namespace

int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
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
    if (char* real = ::realpath(folder_of(target).c_str(), nullptr)) {
        id.path = std::string(real) + (std::strcmp(real, "/") == 0 ? "" : "/") + base_of(target);
        std::free(real);
    }
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return !a.path.empty() && a.path == b.path;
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
    const std::string resolved = follow_links(target);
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
    std::string pattern = folder_of(resolved) + "/." + base_of(resolved) + ".tmp-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    temporary_ = pattern;
    slot_ = take_slot(temporary_);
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
    if (stream_ == nullptr || error_ != 0 || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        error_ = errno ? errno : EIO;
}

std::string AtomicFile::commit() {
    if (stream_ == nullptr) return error_ != 0 ? std::strerror(error_) : "not open";
    if (std::fflush(stream_) != 0 && error_ == 0) error_ = errno;
    if (error_ == 0 && !temporary_.empty() && ::fsync(::fileno(stream_)) != 0) error_ = errno;
    if (std::fclose(stream_) != 0 && error_ == 0) error_ = errno;
    stream_ = nullptr;
    if (error_ == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error_ = errno;
    if (error_ != 0) {
        const int err = error_;
        discard();
        return std::strerror(err);
    }
    free_slot(slot_);
    slot_ = -1;
    temporary_.clear();
    return {};
}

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
    action.sa_handler = remove_temporaries_and_die;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace driver
