#pragma once
// The records of a batch input read as one mode's rows: where the mode's columns stand in
// the header, and what each record gives, an inclusion or the reason it is left out.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_input.h"
#include "batch/messages.h"
#include "modes/common/mode.h"

namespace batch {

/// Where each of the mode's input columns stands in the header.
struct Header {
    static constexpr std::size_t kAbsent = std::size_t(-1);
    std::vector<std::size_t> index;  // per mode input: field number, or kAbsent
    std::vector<std::string> names;  // per mode input: the name as the header writes it
    std::size_t fields = 0;
    std::vector<std::string> columns;  // every name of the header, as written
    std::size_t group = kAbsent;       // field number of the column "group", the assemblage
    std::size_t TH_sd = kAbsent;       // field numbers of the columns of the standard deviations
    std::size_t Tm_sd = kAbsent;       // of TH, Tm, TV (C), F and TH_total (C)
    std::size_t TV_sd = kAbsent;
    std::size_t F_sd = kAbsent;
    std::size_t THtot_sd = kAbsent;
    std::size_t raman_delta_sd = kAbsent;  // and of a Raman splitting (cm-1)
};

/// The header of the mode's rows, and where it has the columns "group", "TH_sd", "Tm_sd",
/// "TV_sd", "F_sd", "THtot_sd" and "raman_delta_sd"; empty, with `problem` set to the
/// message (missing_column or column_twice, the header's line in it), when it lacks a column
/// the mode needs or names one twice.
std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  Message& problem);

/// The header of a table with the given columns, as read_header above; `reader` names who
/// reads them in the message ("mode hal").
std::optional<Header> read_header(std::span<const modes::ObservationColumn> inputs,
                                  std::string_view reader, const Record& record, Message& problem);

/// The same with `problem` set to the message in the words of the command line.
std::optional<Header> read_header(const modes::ModeInfo& mode, const Record& record,
                                  std::string& problem);
std::optional<Header> read_header(std::span<const modes::ObservationColumn> inputs,
                                  std::string_view reader, const Record& record,
                                  std::string& problem);

/// Why a row is left out: the field it lies in, counted from 1 (0 when the reason names
/// none), the name the header gives that column ("" where it has none) and the reason.
struct RowProblem {
    std::size_t column = 0;
    std::string name;
    std::string reason;
    bool ends_run = false;  // the row needs what the run lacks: the run stops, changing nothing
    /// What the row's observations show that cannot be, where they were read (a refusal of
    /// the mode): the warnings a computed row's inclusion holds.
    std::vector<modes::Warning> warnings = {};
};

/// The problem as a message: "column 3 (Tm): reason", "column 5: reason" or the reason.
std::string problem_text(const RowProblem& problem);

/// Why a record is refused for a value beyond the header's `fields` columns (most often an
/// unquoted delimiter in a label, or in a file whose fields commas separate, numbers with a
/// decimal comma, named where joining whole numbers with the digits after them would make
/// the record fit); no value when it has none, empty fields there being allowed.
std::optional<RowProblem> beyond_header_problem(std::size_t fields, const Record& record,
                                                char delimiter);

/// The same as a message; "" when there is none.
std::string beyond_header(std::size_t fields, const Record& record, char delimiter);

/// The inclusion of one record, computed by the mode as `request` asks; empty, with `problem`
/// set to what names the column, when a value is missing or cannot be read, when a value
/// lies beyond the header's columns, or when the mode refuses one. Where the fields are not
/// separated by commas (`delimiter`), a number may have a comma for its point. Values beyond
/// the header of a comma-separated record that is a row of the mode once each whole number
/// is joined with the digits after it are named as numbers with decimal commas.
std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, RowProblem& problem,
                                         const modes::Request& request = {});

/// The same with `problem` set to its message.
std::optional<modes::Inclusion> read_row(const modes::ModeInfo& mode, const Header& header,
                                         const Record& record, char delimiter, std::string& problem,
                                         const modes::Request& request = {});

/// A model's refusal of one record as a problem of the column it names.
RowProblem refusal_problem(const Header& header, const modes::ModelRefusal& refusal);

/// The message of a model's refusal of one record: "column 2 (TH): " and its reason, after
/// "note: " for a note.
std::string refusal_message(const Header& header, const modes::ModelRefusal& refusal);

/// A warning on one record as a problem of the column it names (0 where it names none),
/// its reason the warning's physics in words.
RowProblem warning_problem(const Header& header, const modes::Warning& warning);

/// The label of a record as every output shows it: its label field repaired to UTF-8.
std::string row_label(const Header& header, const Record& record);

/// The group of a record, repaired to UTF-8; "" without a group column.
std::string row_group(const Header& header, const Record& record);

}  // namespace batch
