/*
 * Runs a mode's own calculation on one row of texts and turns its result or exception into a
 * ReportOutcome.
 */
#include "modes/inclusion_report.h"

#include <exception>

#include "driver/fields.h"

namespace modes {

ReportOutcome inclusion_report(const ModeInfo& mode, std::span<const std::string_view> texts) {
    Request request;
    request.isochores = false;
    request.values = false;
    ReportOutcome out;
    const driver::Row row(texts);
    try {
        Inclusion inc = mode.compute(row, request);
        out.report = std::move(inc.report);
        out.warnings = std::move(inc.warnings);
        return out;
    } catch (const driver::Refused& refused) {
        out.column = refused.column;
        out.reason = refused.reason;
    } catch (const std::exception& e) {
        out.reason = std::string("the calculation failed: ") + e.what();
    }
    // Reached only after an exception, when compute returned no warnings, so they are derived
    // afresh from the row if the mode can.
    if (mode.warnings != nullptr) out.warnings = mode.warnings(row);
    return out;
}

}  // namespace modes
