#pragma once
// The properties that the fuzz target of the batch programs' CSV front end checks on every input,
// as a plain function, so the batch tests can replay kept inputs without libFuzzer.

#include <string>
#include <string_view>

namespace fuzz {

/// Longest message the front end may give about one record, in bytes.
inline constexpr std::size_t kCsvMessageBytes = 600;

/// The bytes as a batch input file: the delimiter found, the records read (the same when the
/// file is read a few bytes at a time), and for every mode whose columns the header has, the
/// header and the first rows read, validated and computed. Returns "" when every property
/// holds, otherwise what failed: records in line order, every message one line of valid UTF-8
/// at most kCsvMessageBytes long, every report valid UTF-8, every table line valid UTF-8 with
/// as many fields as the table's header; and the bytes read as a quardo-cross table: its
/// messages as above, isochores whose temperatures rise, crossings within the isochores'
/// temperatures.
std::string check_csv(std::string_view bytes);

}  // namespace fuzz
