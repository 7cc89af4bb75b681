#pragma once
// What both batch programs do first and how they print on standard output.

#include <string>
#include <string_view>

namespace batch {

/// Readies the process before any file is opened: closed standard descriptors are opened on
/// /dev/null, a reader that goes away is a write error rather than SIGPIPE, and SIGINT,
/// SIGTERM, SIGHUP and SIGQUIT remove the temporary files.
void start_program();

/// Writes a text on standard output; the exit status, 1 with a message naming `program` when
/// it cannot be written.
int print_text(std::string_view program, const std::string& text);

}  // namespace batch
