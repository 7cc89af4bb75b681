#pragma once
// The isochores of a table written by quardo-batch --csv, read back for quardo-cross: one
// isochore per (label, model, isochore) in table order, cut into pieces where a row has no
// pressure, with the uncertainty band where the table has one. A table is read as a stream
// and only its isochores' points are kept.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "interpret/crossing.h"
#include "modes/common/columns.h"
#include "modes/common/observations.h"

namespace batch {

/// A number of a table: blanks around it, an optional sign, digits with at most one decimal
/// mark and an optional exponent (1e+05, as the table writes large values). The mark is a
/// point, or with `decimal_comma` a point or a comma. Empty, with `reason` set, for any
/// other text and for a value beyond double precision.
std::optional<double> table_number(std::string_view text, std::string& reason,
                                   bool decimal_comma = false);

/// A stretch of an isochore between rows without a pressure: the pressure (bar) against
/// temperature (C) row by row, the band edges through those of its rows that have them, and
/// the temperatures of its rows that lie beyond their model's range (valid false).
struct IsochorePiece {
    std::vector<interpret::IsochorePoint> P;
    std::vector<interpret::IsochorePoint> p05;
    std::vector<interpret::IsochorePoint> p95;
    std::vector<double> extrapolated;  // increasing
    /// True when both band edges have a row.
    bool has_band() const { return !p05.empty() && !p95.empty(); }
    /// True when the row at T (C) lies in its model's range.
    bool valid_row(double T) const;
};

/// One isochore of a table: its key, its pieces in increasing temperature and, where its rows
/// give TH_C and Ph_bar, the homogenization state it starts from (C, bar).
struct TableIsochore {
    std::string label;
    std::string model;
    std::string isochore;  // "" where the table has no isochore column
    std::vector<IsochorePiece> pieces;
    std::optional<interpret::IsochorePoint> start = std::nullopt;
    std::size_t line = 0;  // the line of its first row
};

/// True when the isochore lies in its model's range at T (C), linear between its rows: at a
/// row, where that row does; between two, where both do. False outside its pieces.
bool valid_at(const TableIsochore& isochore, double T);

/// Everything read from one table.
struct CrossTable {
    std::vector<TableIsochore> isochores;  // in the order of their first row
    bool host = false;                     // the pressures are the host-corrected P_host_bar
    bool band = false;                     // the table has band columns and they are used
    /// The units its temperatures and pressures were written in, as its columns' names say;
    /// what is read of it is in C and bar.
    modes::Units units;
    std::size_t rows = 0;              // records after the header, unreadable ones included
    std::size_t used = 0;              // rows that gave a point
    std::size_t without_pressure = 0;  // rows with an empty pressure
    /// Notes and the rows left out ("LINE: column N (NAME): reason"), in line order, where
    /// the table is read without a CrossReading::message.
    std::vector<std::string> messages;
    std::size_t left_out() const { return rows - used - without_pressure; }
};

/// The columns a table is read by, in the order of their roles: the isochore's key (label,
/// model, isochore), the temperature, the pressure and whether it is valid (true where the
/// column is left out), the host-corrected pressure, the band and the homogenization state;
/// those that are not optional must be there.
std::span<const modes::ObservationColumn> cross_table_columns();

/// How a table is read and where what is found goes.
struct CrossReading {
    CsvReader* reader = nullptr;  // at the start of the table
    std::string source;           // names the table in messages
    bool uncorrected = false;
    modes::Units output;  // the units the crossings are written in, for the note on the table's
    /// Takes each note and row left out as it is found; none: they are kept in
    /// CrossTable::messages.
    std::function<void(const std::string&)> message;
    /// Told the rows read so far, after each row.
    std::function<void(std::size_t done)> progress;
};

/// Reads a table in one pass, holding its isochores' points. The pressures are P_host_bar
/// when that column holds a value in some row, unless `uncorrected`, and P_bar otherwise;
/// until such a row comes, the messages are held back (a note on the column comes first).
/// The columns may be in any units (T_K, P_MPa, P_kbar, P_host_MPa, TH_K, Ph_MPa; the bands
/// in those of the pressures), each value rewritten exactly in C and bar as it is read; a
/// note says which units a table in others was read in. The first row of each inclusion gets
/// the warnings of its observations (modes/common/warnings.h) where the table has its mode's
/// columns: "SOURCE:LINE: warning: ...". No value, with `problem` set to the message, when
/// the text has no header, the header cannot be read, lacks one of label, model, T_C and
/// P_bar (in some unit) or names a column twice, or the file cannot be read.
std::optional<CrossTable> read_cross_table(const CrossReading& reading, std::string& problem);

/// The same for a text held in memory, its messages kept in CrossTable::messages.
std::optional<CrossTable> read_cross_table(std::string_view text, const std::string& source,
                                           bool uncorrected, std::string& problem,
                                           const modes::Units& output = {});

}  // namespace batch
