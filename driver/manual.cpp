/*
 * Works out the man command that will show a program's page from where the program runs. It tries
 * the page installed beside the program, then the one in the source tree, and falls back to the
 * plain name. The places it looks in are gathered separately from the choice, so the choice can be
 * run on places a caller makes up.
 */
#include "driver/manual.h"

#include <cstdlib>
#include <system_error>

namespace driver {

namespace fs = std::filesystem;

namespace {

// Whether `dir` is one of the folders of a PATH-style list.
bool on_search_path(const fs::path& dir, std::string_view path) {
    std::error_code ec;
    // Both sides are made canonical, so a folder reached through a symbolic link or ".." still
    // matches its PATH entry.
    const fs::path wanted = fs::weakly_canonical(dir, ec);
    if (ec) return false;
    while (!path.empty()) {
        const std::size_t colon = path.find(':');
        const std::string_view entry = path.substr(0, colon);
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
        if (entry.empty()) continue;
        // An entry that cannot be resolved is passed over without ending the search.
        std::error_code entry_ec;
        const fs::path folder = fs::weakly_canonical(fs::path(entry), entry_ec);
        if (!entry_ec && folder == wanted) return true;
    }
    return false;
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// A path as a shell word: single-quoted when it holds anything but plain path characters.
std::string shell_word(const std::string& text) {
    bool plain = !text.empty();
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                        c == '+';
        plain = plain && ok;
    }
    if (plain) return text;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The page's path as the user would type it: relative to the working folder when below it.
std::string shown_path(const fs::path& page, const fs::path& cwd) {
    std::error_code ec;
    const fs::path absolute = fs::weakly_canonical(page, ec);
    if (ec) return shell_word(page.string());
    if (!cwd.empty()) {
        const fs::path here = fs::weakly_canonical(cwd, ec);
        if (!ec) {
            const fs::path relative = absolute.lexically_relative(here);
            // A page outside the working folder would start with ".."; it is shown by its absolute
            // path instead.
            if (!relative.empty() && *relative.begin() != "..")
                return shell_word(relative.string());
        }
    }
    return shell_word(absolute.string());
}

}  // namespace

ManualPlaces this_process_places() {
    ManualPlaces places;
    std::error_code ec;
    // If the link cannot be read, program_dir stays empty and manual_command skips the installed
    // page.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) places.program_dir = program.parent_path();
    places.man_from_bin = QUARDO_MAN_FROM_BIN;
    places.source_dir = QUARDO_SOURCE_DIR;
    places.cwd = fs::current_path(ec);
    if (const char* path = std::getenv("PATH")) places.path = path;
    return places;
}

std::string manual_command(std::string_view program, const ManualPlaces& places) {
    const std::string page_name = std::string(program) + ".1";
    const std::string by_name = "man " + std::string(program);
    if (!places.program_dir.empty()) {
        const fs::path installed = places.program_dir / places.man_from_bin / "man1" / page_name;
        if (is_file(installed)) {
            // The short form is given only when the program's folder is on PATH, since man
            // commonly derives its page folders from PATH; otherwise the page is named by file.
            if (on_search_path(places.program_dir, places.path)) return by_name;
            return "man -l " + shown_path(installed, places.cwd);
        }
    }
    const fs::path in_tree = places.source_dir / "man" / page_name;
    // With an empty source_dir the path would be relative and could match a man folder in the
    // working folder.
    if (!places.source_dir.empty() && is_file(in_tree))
        return "man -l " + shown_path(in_tree, places.cwd);
    return by_name;
}

std::string manual_command(std::string_view program) {
    return manual_command(program, this_process_places());
}

}  // namespace driver
