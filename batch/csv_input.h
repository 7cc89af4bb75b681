#pragma once
// Reading the batch input: a CSV text parsed by libcsv into records, each with the line on
// which it starts, so that a bad row can be named by its line number. A file is read as it
// comes, one record after the other, holding no more of it than the record being read.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

/// One record of the input: its fields (surrounding blanks of unquoted fields removed by
/// the parser, quotes removed) and the line on which it starts, counted from 1.
struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

/// A record the parser could not read (a stray or unclosed quote, more bytes than a row may
/// hold): where and why. The reading goes on with the next line.
struct SyntaxError {
    std::size_t line = 0;    // line on which the record starts
    std::size_t column = 0;  // field number, counted from 1, where the error lies; 0: none
    std::string reason;
};

/// Everything read from one input text, records and unreadable records in line order.
struct CsvText {
    char delimiter = ',';  // the field separator: ',', ';' or a tab
    std::vector<Record> records;
    std::vector<SyntaxError> errors;
};

/// The field separator that the header line (the first line that is not blank) uses: of
/// comma, semicolon and tab, the one it holds most often outside double quotes; a comma
/// when it holds none, and on a tie the first of comma, semicolon, tab.
char header_delimiter(std::string_view text);

/// One item of the input: a record, or a record the parser could not read.
struct CsvItem {
    bool unreadable = false;  // `error` holds it; otherwise `record`
    Record record;
    SyntaxError error;
};

/// The records of a CSV text or file, read one after the other, as parse_csv below reads
/// them; unreadable records among them in line order. A record of more than kLongestRow
/// bytes (its line ends included) is unreadable: its bytes are passed over, never held, up to
/// the line end where it ends, so no input can make the reader hold more than that.
class CsvReader {
  public:
    /// The most bytes a record may hold: 1 MiB.
    static constexpr std::size_t kLongestRow = std::size_t(1) << 20;
    /// Why a longer record is not read.
    static constexpr std::string_view kRowTooLong =
        "the row is longer than 1 MiB (1048576 bytes) and is not read";

    /// Reads a text that stays in place while the reader reads it.
    explicit CsvReader(std::string_view text);
    /// Reads an open file from where it stands, `block` bytes at a time (at least 1); the
    /// file stays open.
    explicit CsvReader(std::FILE* file, std::size_t block = kBlockBytes);
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 16;
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    /// The field separator of the header line, as header_delimiter() finds it.
    char delimiter() const;
    /// Replaces `item` by the next record or unreadable record; false at the end of the input
    /// or when the file cannot be read (read_error() then says why).
    bool next(CsvItem& item);
    /// "" or why the file could not be read.
    const std::string& read_error() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The number of records and unreadable records of a regular file from where it stands, the
/// file put back there; no value for anything else (a pipe, a terminal) or when it cannot be
/// read. Used to count the rows of a progress line ahead.
std::optional<std::size_t> items_in_file(std::FILE* file);

/// Parses a CSV text: fields separated by the header line's delimiter, quoted with double
/// quotes (a doubled quote inside a quoted field stands for one), records ended by LF, CRLF
/// or CR; line breaks inside quoted fields belong to the field. Blank lines are skipped, and
/// so is a UTF-8 byte order mark at the start.
CsvText parse_csv(std::string_view text);

}  // namespace batch
