#pragma once
// Every message the batch gives a person, in one table: a code with the values it names,
// and for each code its words in each front end. The command line names options and files
// ("option --host", "(standard input):3: column 4 (TH)"), the Python module its keywords
// ("host"), the page its own controls and the lines of its table ("Host mineral", "Line 3,
// column TH"). The values of a message (a number as it was typed, the physics of a refusal)
// are the same in every front end; only the words around them differ, so no front end
// rewrites another's words and none can drift from the others.
//
// The words of a code are a template: "{key}" stands for a value of the message ("{line}",
// "{reason}"), "{key:q}" for it in double quotes and "{key:c}" for it cut, as quoted_value
// and capped_value give them, "{key:option}" for the option the value names in the front
// end's words (the key "option" always names one), "{@--name}" for the option of that name,
// "{key?words}" and "{key!words}" for the words where the value is given or not,
// "{key:one|many}" for the first words where the value is 1, else the second, and "{%name}"
// for words that several codes share.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "batch/option_table.h"

namespace batch {

/// The front ends, each with its own words.
enum class Words : unsigned char { command_line, python, page };

/// What the batch says of its input, its rows and its run, beside what is wrong with a
/// command line (UsageCode). Each code says which members of Message it fills.
enum class MessageCode : unsigned char {
    // The input as a whole.
    no_header_row,      // none: the input holds no record
    header_unreadable,  // line; reason
    missing_column,     // line; name; other: the column that may stand instead ("": none);
                        // value: who reads the columns ("mode h2o"); detail: the columns
    column_twice,       // line, column, name
    cannot_read,        // name: the input as the messages name it; reason
    // One row; column and name: the field (counted from 1; 0: none) and the name the header
    // gives it ("": none).
    row_left_out,      // line, column, name, reason
    needs_densimeter,  // line, column, name, value: the splitting; reason: the run stops there
    model_refused,     // line, column, name, reason: the model's
    model_note,        // line, column, name, reason: a row of a kind the model is not for
    // line, column, name; other: the inclusion's label ("": none); reason: the physics the
    // observations contradict, the words of the warning's code (modes::warning_reason).
    observation_warning,
    // The run: value the rows, other those used, detail those left out, reason the models'
    // refusals ("; 1 refused by Driesner").
    run_summary,
    // The standards of a densimeter; name: as the messages name them.
    standards_not_read,          // name: no file is read where the standards are a text
    cannot_read_standards,       // name, reason
    standards_no_header,         // name
    standards_named_twice,       // name; value: the column
    standards_no_delta,          // name
    standards_rho_and_cell,      // name
    standards_cell_incomplete,   // name
    standards_no_rho,            // name
    standards_row,               // other: the standards' name; line, column, name, reason
    standards_rows_refused,      // name; value: how many
    standards_too_few_distinct,  // name; value: the distinct splittings; other: the degree;
                                 // detail: the fewest it needs
    standards_too_few,           // name; value: the standards; other, detail: as above
};

/// A message of the batch about its input, rows or run: its code and the values it names.
struct Message {
    MessageCode code;
    std::size_t line = 0;    // the line of the input; 0: none
    std::size_t column = 0;  // the field, counted from 1; 0: none
    std::string name = {};
    std::string value = {};
    std::string other = {};
    std::string detail = {};
    std::string reason = {};
};

/// What a code's entry holds: its name (for a program or a page to tell the codes apart)
/// and its words in each front end.
template <class Code>
struct MessageEntry {
    Code code;
    std::string_view name;
    std::string_view command_line;
    std::string_view python;
    std::string_view page;
};

/// The entries of every code, in the order of the codes.
std::span<const MessageEntry<UsageCode>> usage_entries();
std::span<const MessageEntry<MessageCode>> message_entries();

/// The name of a code ("needs_modern_model").
std::string_view code_name(UsageCode code);
std::string_view code_name(MessageCode code);

/// The words of a command line's fault in a front end, its options named as `options` (the
/// program's table) has them: by name on the command line, by keyword in Python, by label
/// on the page. The command line's are usage_message's.
std::string message_words(const UsageError& error, Words words,
                          std::span<const OptionInfo* const> options);

/// The words of a message in a front end, any option it names as quardo-batch's table has
/// it. The command line's words of a message about a line are those after "SOURCE:LINE: "
/// on standard error (row_message_line), of the run's summary those after "quardo-batch: ".
std::string message_words(const Message& message, Words words);

/// The words of one template (see above) with the values of a message. For tests of the
/// table.
std::string render_words(std::string_view words, const Message& message, Words front_end);

}  // namespace batch
