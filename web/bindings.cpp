// The functions of the page's module (embind): the modes with their observations, and the
// report of one inclusion exactly as the interactive program writes it, computed by the
// mode's own calculation and report code from the observations read as a batch row is read.
// Every mode is taken from the list of modes, as the programs take them.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

#include "driver/fields.h"
#include "modes/inclusion_report.h"
#include "modes/registry.h"

namespace {

using emscripten::val;

/// Every mode: code, fluid and its observations (name, optional) in the order of the
/// batch's input columns.
val mode_list() {
    val list = val::array();
    for (const modes::ModeInfo* m : modes::all_modes()) {
        val observations = val::array();
        for (const modes::ObservationColumn& c : m->columns) {
            val column = val::object();
            column.set("name", std::string(c.name));
            column.set("optional", c.optional);
            observations.call<void>("push", column);
        }
        val mode = val::object();
        mode.set("code", std::string(m->code));
        mode.set("fluid", std::string(m->system));
        mode.set("observations", observations);
        list.call<void>("push", mode);
    }
    return list;
}

/// The report of one inclusion as {report}; {column, reason} when the mode refuses a
/// value (column "" when no column is to blame). `texts` are the observations as typed,
/// in the order of the mode's observations.
val report(const std::string& code, const val& texts) {
    val out = val::object();
    const modes::ModeInfo* mode = modes::find_mode(code);
    if (mode == nullptr) {
        out.set("column", std::string());
        out.set("reason", "no mode " + driver::quoted_value(code));
        return out;
    }
    const std::vector<std::string> values = emscripten::vecFromJSArray<std::string>(texts);
    const std::vector<std::string_view> views(values.begin(), values.end());
    const modes::ReportOutcome outcome = modes::inclusion_report(*mode, views);
    if (outcome.report) {
        out.set("report", *outcome.report);
    } else {
        out.set("column",
                outcome.column ? std::string(mode->columns[*outcome.column].name) : std::string());
        out.set("reason", outcome.reason);
    }
    return out;
}

/// The batch table of many inclusions: not part of this module yet, which says so.
val inclusions(const std::string&, const std::string&, const val&) {
    val out = val::object();
    out.set("table", std::string());
    val errors = val::array();
    errors.call<void>("push",
                      std::string("the table of many inclusions is not available here yet"));
    out.set("errors", errors);
    return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quardo) {
    emscripten::function("modes", &mode_list);
    emscripten::function("report", &report);
    emscripten::function("inclusions", &inclusions);
}
