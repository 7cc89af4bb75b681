/*
 * Runs a mode's own calculation on one inclusion's texts and returns failures as data: a refusal
 * keeps its column and reason, while another standard exception gives only a message.
 */
#include "modes/inclusion_report.h"

#include <exception>

#include "driver/fields.h"

namespace modes {

ReportOutcome inclusion_report(const ModeInfo& mode, std::span<const std::string_view> texts) {
    Request request;
    // Only the report is taken from the result, so the other outputs are switched off.
    request.isochores = false;
    request.values = false;
    ReportOutcome out;
    try {
        out.report = mode.compute(driver::Row(texts), request).report;
    } catch (const driver::Refused& refused) {
        out.column = refused.column;
        out.reason = refused.reason;
    } catch (const std::exception& e) {
        out.reason = std::string("the calculation failed: ") + e.what();
    }
    return out;
}

}  // namespace modes
