/*
 * Turns a CSV of standards into a fitted densimeter, and any densimeter into the text shown on
 * standard error. The first record read maps column names to positions; each later row then yields
 * a splitting and a density, the density given directly or computed from the temperature and
 * pressure of a gas cell. Problems of single rows are collected while reading goes on, and the fit
 * is made only when no row was refused. The text side tells a published preset from a fit and
 * prints the coefficients of a fit with their errors where a covariance exists.
 */
#include "batch/densimeter.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "driver/fields.h"

namespace batch {
namespace {

using driver::same_word;
using driver::trim;

std::string number(const char* format, double x) {
    char text[48];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// "rho = c0 + c1 (D - 104.012) + c2 (D - 104.012)^2"
std::string polynomial_text(const eos::PolynomialFit& fit) {
    const std::string centre = "(D - " + number("%.10g", fit.x0) + ")";
    std::string s = "rho = c0";
    for (int k = 1; k <= fit.degree; ++k) {
        s += " + c" + std::to_string(k) + " " + centre;
        if (k > 1) s += "^" + std::to_string(k);
    }
    return s;
}

std::string range_text(const eos::co2::Densimeter& d) {
    return number("%.6g", d.delta_min) + " to " + number("%.6g", d.delta_max) + " cm-1";
}

// The columns of a table of standards.
struct StandardColumns {
    // The largest size_t, which no field index reaches, so that 0 stays usable for the first
    // column.
    static constexpr std::size_t kAbsent = std::size_t(-1);
    std::size_t delta = kAbsent, rho = kAbsent, T = kAbsent, P = kAbsent;
    std::size_t fields = 0;
};

}  // namespace

ChosenDensimeter calibration_from_standards(CsvReader& input, std::string_view name, int degree) {
    ChosenDensimeter out;
    const std::string source(name);
    // Adds the closing problem and returns a copy of the result with no densimeter set, so `return
    // fault(...)` ends the function with the messages of the rows still ahead of it.
    const auto fault = [&](MessageCode code, std::string value = {}, std::string other = {},
                           std::string detail = {}, std::string reason = {}) {
        out.problems.push_back({.code = code,
                                .name = source,
                                .value = std::move(value),
                                .other = std::move(other),
                                .detail = std::move(detail),
                                .reason = std::move(reason)});
        return out;
    };
    // Unlike in fault, `name` is here the column's name and the file goes into `other`. Column 0
    // with an empty name stands for a problem tied to no field.
    const auto row_message = [&](std::size_t line, std::size_t column, std::string column_name,
                                 std::string reason) {
        out.problems.push_back({.code = MessageCode::standards_row,
                                .line = line,
                                .column = column,
                                .name = std::move(column_name),
                                .other = source,
                                .reason = std::move(reason)});
    };
    CsvItem item;
    bool header_read = false;
    StandardColumns c;
    std::vector<std::string> names;
    std::vector<eos::co2::Standard> standards;
    // Counts rows, not messages: a row whose delta and rho are both refused adds two messages but
    // one to this count.
    std::size_t bad = 0;
    while (input.next(item)) {
        if (item.unreadable) {
            row_message(item.error.line, item.error.column, {}, item.error.reason);
            ++bad;
            // Without a header the columns of later rows are unknown, so reading stops here; with
            // header_read still false, the missing header is then reported after this row's
            // message.
            if (!header_read) break;
            continue;
        }
        const Record& r = item.record;
        if (!header_read) {
            header_read = true;
            c.fields = r.fields.size();
            names.resize(r.fields.size());
            for (std::size_t k = 0; k < r.fields.size(); ++k) {
                const std::string_view f = trim(r.fields[k]);
                names[k] = std::string(f);
                // Each known word points at the slot for its index, so columns may come in any
                // order and other names are ignored. A header "rho,note,delta" sets rho to 0 and
                // delta to 2. A filled slot met again is refused, since either column could be
                // meant.
                for (auto [word, index] : {std::pair{"delta", &c.delta}, std::pair{"rho", &c.rho},
                                           std::pair{"T_C", &c.T}, std::pair{"P_bar", &c.P}}) {
                    if (!same_word(f, word)) continue;
                    if (*index != StandardColumns::kAbsent)
                        return fault(MessageCode::standards_named_twice, std::string(f));
                    *index = k;
                }
            }
            // The density must have exactly one source: rho, or T_C and P_bar together.
            // "delta,T_C" makes `cell` true and `both_cell` false and is reported as an incomplete
            // cell; "delta" alone is reported as having no rho; rho beside even one cell column is
            // refused.
            const bool cell = c.T != StandardColumns::kAbsent || c.P != StandardColumns::kAbsent;
            const bool both_cell =
                c.T != StandardColumns::kAbsent && c.P != StandardColumns::kAbsent;
            if (c.delta == StandardColumns::kAbsent) return fault(MessageCode::standards_no_delta);
            if (c.rho != StandardColumns::kAbsent && cell)
                return fault(MessageCode::standards_rho_and_cell);
            if (c.rho == StandardColumns::kAbsent && !both_cell)
                return fault(cell ? MessageCode::standards_cell_incomplete
                                  : MessageCode::standards_no_rho);
            continue;
        }
        // A row such as ",," is not a blank line to the parser but holds only empty fields; it is
        // skipped and not counted as bad.
        bool blank = true;
        for (const std::string& f : r.fields) blank = blank && trim(f).empty();
        if (blank) continue;
        // A value of the row, read strictly; no value, with the message given, for another.
        const char delimiter = input.delimiter();
        // The index is checked first because a row may be shorter than the header: with two fields
        // and k = 2, the message names column 3, counted from 1. `what` only selects the physical
        // limit to test.
        const auto value = [&](std::size_t k, const char* what) -> std::optional<double> {
            if (k >= r.fields.size()) {
                row_message(
                    r.line, k + 1, names[k],
                    "missing: the row has only " + std::to_string(r.fields.size()) + " fields");
                return std::nullopt;
            }
            std::string reason;
            const std::optional<double> v =
                driver::strict_decimal(r.fields[k], reason, delimiter != ',');
            if (!v) {
                row_message(r.line, k + 1, names[k], reason);
                return std::nullopt;
            }
            // The limits are written as !(v > limit), so that a NaN would fail them too, and the
            // limit itself is refused: -273.15 fails, -273.14 passes. The test of `reason` below
            // relies on it still being empty after a successful read.
            const std::string text = driver::capped_value(trim(r.fields[k]));
            if (std::string_view(what) == "rho" && !(*v > 0.0))
                reason = text + ": a density must be above 0 g/cm3";
            if (std::string_view(what) == "T" && !(*v > -273.15))
                reason = text + " is at or below absolute zero, -273.15 °C";
            if (std::string_view(what) == "P" && !(*v > 0.0))
                reason = text + ": a pressure must be above 0 bar";
            if (!reason.empty()) {
                row_message(r.line, k + 1, names[k], reason);
                return std::nullopt;
            }
            return v;
        };
        // The density is read even when delta was refused, so that one pass reports both.
        const std::optional<double> delta = value(c.delta, "delta");
        std::optional<double> rho;
        if (c.rho != StandardColumns::kAbsent) {
            rho = value(c.rho, "rho");
        } else {
            const std::optional<double> T = value(c.T, "T");
            // The pressure is read only after a usable temperature; a refused temperature is
            // therefore the only message of the cell.
            const std::optional<double> P = T ? value(c.P, "P") : std::nullopt;
            if (T && P) {
                rho = eos::co2::gas_cell_density(*T, *P);
                // Both values can pass their own limits and still have no density as a pair. The
                // message is placed at the pressure column and quotes both.
                if (!rho)
                    row_message(r.line, c.P + 1, names[c.P],
                                "no Span-Wagner density at " +
                                    driver::capped_value(trim(r.fields[c.T])) + " °C and " +
                                    driver::capped_value(trim(r.fields[c.P])) +
                                    " bar: outside the equation's range or in the solid");
            }
        }
        if (!delta || !rho) {
            ++bad;
            continue;
        }
        standards.push_back({*delta, *rho});
    }
    // A read error is tested first, because a file that broke off could otherwise pass for one
    // without a header, or be fitted from only part of its rows.
    if (!input.read_error().empty())
        return fault(MessageCode::cannot_read_standards, {}, {}, {}, input.read_error());
    if (!header_read) return fault(MessageCode::standards_no_header);
    // One refused row is enough to prevent the fit, even if the remaining standards would suffice.
    if (bad > 0) return fault(MessageCode::standards_rows_refused, std::to_string(bad));
    eos::co2::Calibration cal = eos::co2::calibrate(standards, degree, source);
    if (!cal.densimeter) {
        // A polynomial of degree n has n + 1 coefficients and needs as many different splittings.
        // For degree 2 and four standards at two splittings, the message carries 2 found, degree 2
        // and 3 needed.
        const bool distinct = cal.problem == eos::FitProblem::too_few_distinct;
        return fault(
            distinct ? MessageCode::standards_too_few_distinct : MessageCode::standards_too_few,
            std::to_string(distinct ? cal.distinct : standards.size()), std::to_string(degree),
            std::to_string(degree + 1));
    }
    out.densimeter = std::make_shared<const eos::co2::Densimeter>(std::move(*cal.densimeter));
    return out;
}

// A densimeter with no `published` entry must hold a fit, which is dereferenced without a test.
std::string densimeter_lines(const eos::co2::Densimeter& d) {
    const std::string head = "quardo-batch: densimeter " + d.name + ": ";
    if (d.published != nullptr) {
        return head + std::string(d.published->citation) + ", " +
               std::string(d.published->calibration) + "; raman_delta " + range_text(d) +
               ".\nquardo-batch:   Made on another instrument: on yours its densities may be off "
               "by " +
               number("%.2f", eos::co2::kInstrumentUncertainty) +
               " g/cm3 or more; a calibration of your own (--densimeter FILE) is better.\n";
    }
    const eos::PolynomialFit& fit = *d.fit;
    std::string s = head + polynomial_text(fit) + ", D in cm-1, rho in g/cm3, fitted to " +
                    std::to_string(fit.points) + " standards with D from " + range_text(d) + "\n";
    s += "quardo-batch:  ";
    const std::size_t p = fit.c.size();
    for (std::size_t k = 0; k < p; ++k) {
        s += " c" + std::to_string(k) + " = " + number("%.10g", fit.c[k]);
        // The covariance is a p by p matrix stored flat, so its diagonal, the variances, lies at k
        // * p + k: 0, 4 and 8 for three coefficients. The square root is the standard error;
        // without a full matrix the coefficient stands alone.
        if (fit.covariance.size() == p * p)
            s += " ± " + number("%.2g", std::sqrt(fit.covariance[k * p + k]));
        s += k + 1 < p ? "," : "";
    }
    s += fit.covariance.empty() ? "\n" : " (± one standard error)\n";
    // With as many standards as coefficients, say three for degree 2, the curve passes through all
    // of them and no scatter is left to estimate. Neither branch ends its line, as the range
    // remark below completes it.
    if (fit.residual_sd)
        s += "quardo-batch:   residual standard deviation " + number("%.2g", *fit.residual_sd) +
             " g/cm3";
    else
        s += "quardo-batch:   no residual standard deviation: as many standards as coefficients";
    return s + "; splittings outside " + range_text(d) + " give extrapolated, not valid lines\n";
}

}  // namespace batch
