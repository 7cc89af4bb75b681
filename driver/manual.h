#pragma once
// Which command opens a program's manual page: `man NAME` where man finds the page by its name,
// `man -l FILE` where it does not, as for a program run from the build tree.

#include <filesystem>
#include <string>
#include <string_view>

namespace driver {

/// Where a program runs and where its manual page may lie.
struct ManualPlaces {
    std::filesystem::path program_dir;   // the folder of the running program; empty: unknown
    std::filesystem::path man_from_bin;  // the manual folder relative to an installed program's
    std::filesystem::path source_dir;    // the source tree, whose man/ holds the pages
    std::filesystem::path cwd;           // the working folder, for a shorter path
    std::string path;                    // the search path of commands (PATH)
};

/// The places of this process: its program's folder, the install layout and source tree it was
/// built with, its working folder and PATH.
ManualPlaces this_process_places();

/// The command that opens the manual page NAME.1 of `program`: "man NAME" when the page is
/// installed beside the program (<program_dir>/<man_from_bin>/man1) and the program's folder
/// is on the search path, from which man finds its pages; else "man -l FILE" with the installed
/// page or the source tree's man/NAME.1, FILE relative to the working folder when it lies
/// below it; "man NAME" when neither page exists.
std::string manual_command(std::string_view program, const ManualPlaces& places);

/// manual_command for this process.
std::string manual_command(std::string_view program);

}  // namespace driver
