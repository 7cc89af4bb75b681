#pragma once
// The report of one inclusion from the texts of its observations, for the front ends that
// take observations one inclusion at a time (the browser page, the Python module): computed
// by the mode's own calculation and report code from the texts read as a batch row is read,
// so it is the interactive program's report for the same answers.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modes/common/mode.h"

namespace modes {

/// A report, or why there is none: the observation column refused (an index into the mode's
/// columns; no value when no column is to blame) and the reason; either way what the
/// observations show that cannot be.
struct ReportOutcome {
    std::optional<std::string> report;
    std::optional<std::size_t> column;
    std::string reason;
    std::vector<Warning> warnings;
};

/// The report of one inclusion of `mode` from the texts of its observation columns, in the
/// order of mode.columns (a missing text reads as empty).
ReportOutcome inclusion_report(const ModeInfo& mode, std::span<const std::string_view> texts);

}  // namespace modes
