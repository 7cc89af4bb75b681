#pragma once
// The records of a batch input read as one mode's rows: where the mode's columns stand in
// the header, and what each record gives, an inclusion or the reason it is left out.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_input.h"
#include "modes/common/mode.h"

namespace batch {

/// Where each of the mode's input columns stands in the header.
struct Header {
    static constexpr std::size_t kAbsent = std::size_t(-1);
    std::vector<std::size_t> index;  // per mode input: field number, or kAbsent
    std::vector<std::string> names;  // per mode input: the name as the header writes it
    std::size_t fields = 0;
};

/// The header of the mode's rows; empty, with `problem` set to the message, when it lacks
/// a column the mode needs or names one twice.
std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  std::string& problem);

/// The inclusion of one record, computed by the mode as `request` asks; empty, with `problem`
/// set to the message naming the column, when a value is missing or cannot be read, when a
/// value lies beyond the header's columns, or when the mode refuses one. Where the fields are
/// not separated by commas (`delimiter`), a number may have a comma for its point.
std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter,
                                         std::string& problem,
                                         const modes::Request& request = {});

/// The label of a record as every output shows it: its label field repaired to UTF-8.
std::string row_label(const Header& header, const Record& record);

}  // namespace batch
