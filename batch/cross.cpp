/*
 * Finds where isochores read from tables cross one another or a geotherm, or what pressure they
 * have at one temperature, and writes the results as CSV with an optional plot. Two entry points,
 * run_cross on files and cross_in_memory on texts, read the tables and pass them to
 * write_crossings, which picks the search by task. The searches share one Found, which gathers
 * pending text, the line count, plot marks and notes. Marks then feed cross_scene, while notes and
 * totals are reported after the crossings. In the file run the outputs are opened before any input
 * is read, and both are flushed before either is committed.
 */
#include "batch/cross.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "batch/files.h"
#include "batch/plot.h"
#include "batch/progress.h"
#include "batch/run.h"
#include "batch/table.h"
#include "modes/common/mode.h"
#include "modes/registry.h"
#include "plot/scene.h"

namespace batch {
namespace {

using interpret::IsochorePoint;

// The size in bytes, 1,048,576, at which pending text is written out. It is tested after a whole
// line is added, so the pending text can pass it by at most one line.
constexpr std::size_t kFlushAt = std::size_t(1) << 20;

// The T-P box of a polyline.
struct Box {
    double T_lo, T_hi, P_lo, P_hi;
};

// The line must not be empty and must run in order of rising temperature: T_lo and T_hi are taken
// from its ends alone. Pressure need not rise, so it is scanned. Points (300, 100), (400, 250) and
// (500, 200) give T 300 to 500 and P 100 to 250.
Box box_of(std::span<const IsochorePoint> line) {
    Box b{line.front().T, line.back().T, line.front().P, line.front().P};
    for (const IsochorePoint& p : line) {
        b.P_lo = std::min(b.P_lo, p.P);
        b.P_hi = std::max(b.P_hi, p.P);
    }
    return b;
}

// False when two polylines cannot meet, since a crossing lies in the boxes of both.
bool may_meet(const Box& a, const Box& b) {
    // The bounds are inclusive, so boxes that only touch still count. Lines spanning 300 to 400
    // and 400 to 500 may share the point at 400.
    return a.T_lo <= b.T_hi && b.T_lo <= a.T_hi && a.P_lo <= b.P_hi && b.P_lo <= a.P_hi;
}

// The order is lower bound, middle, upper bound. Callers test has_band() first, since a piece may
// have no bounds.
interpret::IsochoreBand band_of(const IsochorePiece& piece) {
    return {piece.p05, piece.P, piece.p95};
}

std::string number_text(double v) { return modes::number_text(v); }
// An absent value becomes an empty field, so the columns after it keep their places.
std::string number_text(const std::optional<double>& v) { return v ? number_text(*v) : ""; }

// Each field goes through csv_field on its own, and no comma follows the last. The append
// functions put a comma before what they add, so they can follow directly.
std::string key_fields(const TableIsochore& iso) {
    return csv_field(iso.label) + ',' + csv_field(iso.model) + ',' + csv_field(iso.isochore);
}

// The columns of a crossing's point, its temperature and pressure, and of its depth on a
// geotherm.
constexpr modes::TableColumn kPoint[] = {modes::TableColumn::T, modes::TableColumn::P};
// Kept apart from kPoint because the valid column stands between the two, in the header and in the
// lines.
constexpr modes::TableColumn kDepth[] = {modes::TableColumn::depth};

// The values of the columns, each after a comma, in the units.
void append_numbers(std::string& out, const modes::Units& units,
                    std::span<const modes::TableColumn> columns,
                    std::initializer_list<std::optional<double>> values) {
    // Values and columns are matched by position, so columns must hold at least as many entries as
    // values. The column decides the quantity, and with it the unit conversion of the value beside
    // it.
    std::size_t k = 0;
    for (const std::optional<double>& v : values) {
        const modes::Quantity q = modes::column_info(columns[k++]).quantity;
        (out += ',') += modes::value_in_units(number_text(v), q, units);
    }
}

void append_valid(std::string& out, bool valid) { out += valid ? ",true" : ",false"; }

// The output lines found and not yet written, and how many were found in all.
struct Found {
    modes::Units units;  // of the lines' numbers
    // Holds whole lines only; it is emptied at each flush.
    std::string text;
    // Not reset by a flush, so at the end it is the total that the summary reports.
    std::size_t lines = 0;
    bool marked = false;                    // the plot is drawn: marks are kept
    std::vector<plot::CrossingMark> marks;  // for the plot
    std::vector<std::string> notes;         // for standard error, after the crossings
    void mark(const plot::CrossingMark& m) {
        // Marks stay in memory for the whole run, so without a plot none are kept.
        if (marked) marks.push_back(m);
    }
};

// Where a run's progress goes: nowhere, or a progress line on a terminal.
struct CrossProgress {
    std::FILE* err = nullptr;  // nullptr: no progress is shown
    std::optional<ProgressLine> line;
    // With err null no line is made, so update and clear then do nothing and callers need not ask
    // whether progress is shown.
    void start(std::string what, std::string unit, std::optional<std::size_t> total) {
        if (err == nullptr) return;
        // The line of the step before is cleared while its object still exists; emplace then
        // replaces it.
        clear();
        line.emplace(err, "quardo-cross: " + what, std::move(unit), true, total, kProgressRows);
    }
    void update(std::size_t done) {
        if (line) line->update(done);
    }
    void clear() {
        if (line) line->clear();
    }
};

// Every output line is complete before a flush, so a failure leaves whole lines only.
template <class Out>
void add_line(Found& found, Out& output, std::string line) {
    found.text += line;
    found.text += '\n';
    ++found.lines;
    if (found.text.size() >= kFlushAt) {
        output.write(found.text);
        found.text.clear();
    }
}

template <class Out>
void append_pairs(Found& found, Out& output, const TableIsochore& a, const TableIsochore& b,
                  bool band) {
    for (const PairCrossing& c : pair_crossings(a, b)) {
        // A mark takes its temperature bounds before its pressure bounds, while the band columns
        // below put pressure first.
        found.mark({{c.T, c.P}, c.T_p05, c.T_p95, c.P_p05, c.P_p95});
        std::string line = key_fields(a) + ',' + key_fields(b);
        append_numbers(line, found.units, kPoint, {c.T, c.P});
        append_valid(line, c.valid);
        // Decided for the run, not for the crossing: a crossing without bounds gets empty fields
        // here, so every line has as many columns as the header.
        if (band)
            append_numbers(line, found.units, cross_band_columns(CrossTask::Pairs),
                           {c.P_p05, c.P_p95, c.T_p05, c.T_p95});
        add_line(found, output, std::move(line));
    }
}

// The pairs of isochores whose crossings are looked for, in the order of the output: of two
// tables each of the first with each of the second, of one table each two of different
// labels, both in table order; only those that the sweep of interpret::meeting_candidates
// finds may meet.
std::vector<std::pair<std::size_t, std::size_t>> pairs_to_cross(
    const std::vector<CrossTable>& tables) {
    // One entry per piece, not per isochore, with owner leading back from the entry to its
    // isochore. The spans view the pieces in tables, which stay unchanged here.
    std::vector<std::span<const IsochorePoint>> lines;
    std::vector<std::size_t> owner;  // per line, its isochore in both tables' order
    // Number of isochores in the tables before this one. With 3 isochores in the first table,
    // isochore 1 of the second is numbered 4.
    std::size_t first = 0;
    for (const CrossTable& table : tables) {
        for (std::size_t i = 0; i < table.isochores.size(); ++i) {
            for (const IsochorePiece& piece : table.isochores[i].pieces) {
                lines.emplace_back(piece.P);
                owner.push_back(first + i);
            }
        }
        first += table.isochores.size();
    }
    const std::size_t in_first = tables[0].isochores.size();
    // Turns a joint number back into an isochore. With one table each number is below in_first, so
    // tables[1] is not touched.
    const auto isochore = [&](std::size_t k) -> const TableIsochore& {
        return k < in_first ? tables[0].isochores[k] : tables[1].isochores[k - in_first];
    };
    // The pairs of lines become pairs of isochores in place.
    std::vector<std::pair<std::size_t, std::size_t>> pairs = interpret::meeting_candidates(lines);
    // At most one pair is kept per pair read, so writing at kept never overtakes the reading.
    std::size_t kept = 0;
    for (const auto& [x, y] : pairs) {
        // Copied before the writes below, because x and y refer into pairs and the entry being
        // written may be the one being read.
        std::size_t a = owner[x], b = owner[y];
        // With the smaller number first, one pair found in either order becomes the same entry.
        // For two tables this also puts the isochore of the first table in a.
        if (a > b) std::swap(a, b);
        if (tables.size() == 2) {
            // Pairs within one table are dropped, and b becomes an index into the second table.
            // With in_first 3, owners 4 and 1 are swapped to 1 and 4 and kept as {1, 1}.
            if (a < in_first && b >= in_first) pairs[kept++] = {a, b - in_first};
            continue;
        }
        // Two isochores of one inclusion (its phases, its equations of state) follow one
        // fluid: their crossing says nothing of the trapping conditions.
        if (isochore(a).label != isochore(b).label) pairs[kept++] = {a, b};
    }
    pairs.resize(kept);
    // Sorting gives the table order of the output and brings equal pairs together for unique.
    // Equal pairs arise when several pieces of the same two isochores may meet. As pair_crossings
    // goes through all pieces of both, a pair left in twice would write its crossings twice.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

template <class Out>
void find_pairs(const std::vector<CrossTable>& tables, bool band, Found& found, Out& output,
                CrossProgress& progress) {
    // The header goes straight to the output, ahead of the lines, which wait in found.text until a
    // flush.
    output.write(cross_header(CrossTask::Pairs, band, found.units) + "\n");
    // With one table this is 0, so both sides of a pair come from the same table, as the indices
    // of pairs_to_cross expect.
    const std::vector<CrossTable>::size_type second = tables.size() - 1;
    const std::vector<std::pair<std::size_t, std::size_t>> pairs = pairs_to_cross(tables);
    progress.start("pair ", "pairs", pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        append_pairs(found, output, tables[0].isochores[pairs[k].first],
                     tables[second].isochores[pairs[k].second], band);
        // Counts pairs finished, hence k + 1: the last update equals the total given to start.
        progress.update(k + 1);
    }
    progress.clear();
}

template <class Out>
void find_geotherm(const std::vector<CrossTable>& tables, const std::vector<std::string>& sources,
                   const interpret::Geotherm& g, bool band, Found& found, Out& output) {
    output.write(cross_header(CrossTask::Geotherm, band, found.units) + "\n");
    for (std::size_t t = 0; t < tables.size(); ++t) {
        for (const TableIsochore& iso : tables[t].isochores) {
            const std::vector<interpret::BandGeothermCrossing> crossings =
                geotherm_crossings(iso, g);
            // An isochore without pieces gets no note, since unreached_note reads its first and
            // last piece.
            if (crossings.empty() && !iso.pieces.empty())
                found.notes.push_back(unreached_note(sources[t], iso, g, found.units));
            for (const interpret::BandGeothermCrossing& c : crossings) {
                found.mark({{c.p50.T, c.p50.P}, c.T_p05, c.T_p95, c.P_p05, c.P_p95});
                std::string line = key_fields(iso);
                append_numbers(line, found.units, kPoint, {c.p50.T, c.p50.P});
                // Validity is judged at the temperature of the middle crossing, not at the bounds.
                // The order point, valid, depth, band must stay that of cross_header.
                append_valid(line, valid_at(iso, c.p50.T));
                append_numbers(line, found.units, kDepth, {c.p50.depth});
                if (band)
                    append_numbers(line, found.units, cross_band_columns(CrossTask::Geotherm),
                                   {c.P_p05, c.P_p95, c.T_p05, c.T_p95, c.depth_p05, c.depth_p95});
                add_line(found, output, std::move(line));
            }
        }
    }
}

template <class Out>
void find_at_T(const std::vector<CrossTable>& tables, double T, bool band, Found& found,
               Out& output) {
    output.write(cross_header(CrossTask::AtT, band, found.units) + "\n");
    for (const CrossTable& table : tables) {
        for (const TableIsochore& iso : table.isochores) {
            const std::optional<PressureAtT> at = pressure_at(iso, T);
            // An isochore that does not reach T gives neither a line nor a note; it shows only in
            // the summary, as the difference between the two counts.
            if (!at) continue;
            // The temperature is given, so both of its bounds are T itself and only the pressure
            // has a spread.
            found.mark({{T, at->P}, T, T, at->P_p05, at->P_p95});
            std::string line = key_fields(iso);
            append_numbers(line, found.units, kPoint, {T, at->P});
            append_valid(line, at->valid);
            if (band)
                append_numbers(line, found.units, cross_band_columns(CrossTask::AtT),
                               {at->P_p05, at->P_p95});
            add_line(found, output, std::move(line));
        }
    }
}

// Only exactly one takes the singular: 1 gives "1 crossing", 0 gives "0 crossings".
std::string plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The last line on standard error: what was found among how many isochores.
std::string summary(const CrossOptions& options, const std::vector<CrossTable>& tables,
                    std::size_t lines) {
    const std::size_t first = tables[0].isochores.size();
    // Both tables together, so all - first below is the size of the second. Tables of 4 and 5
    // isochores with 3 crossings read "3 crossings of 4 and 5 isochores".
    const std::size_t all = first + (tables.size() == 2 ? tables[1].isochores.size() : 0);
    switch (options.task) {
        case CrossTask::Pairs:
            if (tables.size() == 2)
                return plural(lines, "crossing", "crossings") + " of " + std::to_string(first) +
                       " and " + plural(all - first, "isochore", "isochores");
            return plural(lines, "crossing", "crossings") + " among " +
                   plural(all, "isochore", "isochores");
        case CrossTask::Geotherm:
            return plural(lines, "crossing", "crossings") + " of " +
                   plural(all, "isochore", "isochores") + " with the geotherm";
        case CrossTask::AtT:
            // An isochore gives at most one line in this task, so the number of lines is also the
            // number of isochores that reach the temperature.
            return std::to_string(lines) + " of " + plural(all, "isochore", "isochores") +
                   " reach " + number_text(options.at_T) + " °C";
    }
    return {};
}

std::string input_name(const std::string& name) { return name == "-" ? "(standard input)" : name; }

// The model a table names, by the name every output writes; the first of that name.
std::optional<eos::Model> model_named(std::string_view name) {
    for (const eos::ModelName& m : eos::kModelNames)
        if (driver::same_word(m.name, name)) return m.model;
    return std::nullopt;
}

// The liquid-vapour curve drawn behind a model's isochores: that of its mode, none for a name
// that several models share.
modes::PhaseBoundary boundary_of(std::string_view name) {
    // Each match adds one. A count other than 1 means the name is unknown or shared, and then no
    // single curve belongs to it.
    std::size_t named = 0;
    for (const eos::ModelName& m : eos::kModelNames) named += driver::same_word(m.name, name);
    const std::optional<eos::Model> model = model_named(name);
    if (named != 1 || !model) return modes::PhaseBoundary::none;
    for (const modes::ModeInfo* mode : modes::all_modes())
        if (modes::model_index(*mode, *model) < mode->models.size()) return mode->boundary;
    return modes::PhaseBoundary::none;
}

// The plot of the tables' isochores, one colour per inclusion (a label of a table), each from
// its homogenization state where the table gives it, with what was found marked.
plot::Scene cross_scene(const CrossOptions& options, const std::vector<CrossTable>& tables,
                        const Found& found) {
    plot::PlotKind kind;
    plot::PlotData data;
    // Gathered over all tables, since the curves are chosen once for the whole plot.
    bool water = false, pure_water = false, co2 = false;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // Started afresh for each table, so the same label in two tables makes two inclusions. The
        // two vectors grow together, and an index into labels is valid for inclusions too.
        std::vector<plot::PlotInclusion> inclusions;
        std::vector<std::string> labels;
        for (const TableIsochore& iso : tables[t].isochores) {
            const std::optional<eos::Model> model = model_named(iso.model);
            // An isochore whose model name is not known is not drawn, but its crossings are still
            // marked, as the marks come from found.
            if (!model) continue;
            if (std::find(kind.models.begin(), kind.models.end(), *model) == kind.models.end())
                kind.models.push_back(*model);
            switch (boundary_of(iso.model)) {
                case modes::PhaseBoundary::water:
                    water = true;
                    break;
                case modes::PhaseBoundary::pure_water:
                    pure_water = true;
                    break;
                case modes::PhaseBoundary::co2:
                    co2 = true;
                    break;
                case modes::PhaseBoundary::none:
                    break;
            }
            // The place of this label, or labels.size() when it is new. The push that follows then
            // puts the new inclusion at exactly k, so k is valid in both cases.
            const std::size_t k =
                std::size_t(std::find(labels.begin(), labels.end(), iso.label) - labels.begin());
            if (k == labels.size()) {
                labels.push_back(iso.label);
                inclusions.push_back(
                    {iso.label.empty() ? input_name(options.inputs[t]) : iso.label});
            }
            // The phase is set only for the words liquid and vapour; with other text it stays as
            // eos::Isochore has it.
            eos::Isochore line{*model};
            if (driver::same_word(iso.isochore, "liquid")) line.phase = eos::Phase::liquid;
            if (driver::same_word(iso.isochore, "vapour")) line.phase = eos::Phase::vapour;
            if (iso.start) line.start = eos::StatePoint{iso.start->T, iso.start->P};
            for (const IsochorePiece& piece : iso.pieces) {
                // A point without a pressure keeps the pieces apart.
                if (!line.points.empty()) line.points.push_back({piece.P.front().T, {}, true});
                // Beyond its model's range a stretch is drawn dotted, as the batch plot does.
                for (const IsochorePoint& p : piece.P)
                    line.points.push_back({p.T, p.P, piece.valid_row(p.T)});
                if (!piece.has_band()) continue;
                plot::Band b;
                for (const IsochorePoint& p : piece.p05) b.lower.push_back({p.T, p.P});
                for (const IsochorePoint& p : piece.p95) b.upper.push_back({p.T, p.P});
                inclusions[k].bands.push_back(std::move(b));
            }
            // Moved in only after all pieces have been added to line.
            inclusions[k].isochores.push_back(std::move(line));
        }
        // Handed over only when the table is finished, because a later isochore may still add to
        // an earlier inclusion through its label.
        for (plot::PlotInclusion& inc : inclusions) data.add(std::move(inc));
    }
    // At most one of the two water curves is drawn. The pure_water curve appears only when neither
    // water nor co2 was seen: pure_water with co2 gives the curves water and co2, pure_water alone
    // gives pure_water.
    if (water || (pure_water && co2))
        kind.boundaries.push_back(modes::PhaseBoundary::water);
    else if (pure_water)
        kind.boundaries.push_back(modes::PhaseBoundary::pure_water);
    if (co2) kind.boundaries.push_back(modes::PhaseBoundary::co2);

    plot::Overlay overlay;
    overlay.crossings = found.marks;
    if (options.task == CrossTask::Geotherm) {
        // A straight line in P-T space, from the surface to the hottest isochore point.
        const interpret::Geotherm& g = options.geotherm;
        // Starting at the surface temperature keeps the line from running upwards out of the
        // ground when there are no points or all are colder.
        double T_end = g.surface_T;
        for (const CrossTable& t : tables)
            for (const TableIsochore& iso : t.isochores)
                for (const IsochorePiece& piece : iso.pieces)
                    T_end = std::max(T_end, piece.P.back().T);
        // Depth in km from the temperature rise, so the gradient must not be zero. A surface at
        // 10, a gradient of 25 and a T_end of 260 give (260 - 10) / 25 = 10 km.
        const double z_end = (T_end - g.surface_T) / g.gradient;
        overlay.geotherm = {{g.surface_T, 0.0}, {T_end, interpret::geotherm_pressure(g, z_end)}};
        overlay.geotherm_label = "geotherm " + number_text(g.gradient) + " \u00b0C/km";
    }
    plot::PlotOptions plotted;
    plotted.units = options.units;
    return plot::build_scene(kind, data, plotted, overlay);
}

std::string draw_cross_plot(const CrossOptions& options, const std::vector<CrossTable>& tables,
                            const Found& found, Output& out) {
    // The result of plot_format is dereferenced directly, so options.plot must name a format it
    // knows. An empty return means the plot was drawn; otherwise it is the reason it was not.
    return draw_plot(out.stream(), *plot_format(options.plot), cross_scene(options, tables, found));
}

// False, with a message, when an input is named twice or an output is an input.
bool files_are_distinct(const CrossOptions& options, std::FILE* err) {
    std::vector<NamedFile> files;
    for (const std::string& input : options.inputs)
        files.push_back(input == "-" ? named_stream("the input - (standard input)", STDIN_FILENO)
                                     : named_path("the input " + input, input));
    // The inputs are compared before the outputs join the list, so that the hint about giving one
    // file alone appears only when two inputs are the same.
    if (files.size() == 2) {
        const std::string same = same_files(files);
        if (!same.empty()) {
            std::fprintf(err,
                         "quardo-cross: %s (one file alone pairs its isochores among "
                         "themselves)\n",
                         same.c_str());
            return false;
        }
    }
    // Standard output takes part as well, since a shell may have redirected it to one of the
    // inputs. The name in the message depends on whether --csv was given.
    if (options.csv != "-")
        files.push_back(named_path("--csv " + options.csv, options.csv));
    else if (options.csv_named)
        files.push_back(named_stream("--csv - (standard output)", STDOUT_FILENO));
    else
        files.push_back(named_stream("the table on standard output", STDOUT_FILENO));
    if (!options.plot.empty()) files.push_back(named_path("--plot " + options.plot, options.plot));
    const std::string same = same_files(files);
    if (same.empty()) return true;
    std::fprintf(err, "quardo-cross: %s\n", same.c_str());
    return false;
}

// The output of a run held in memory.
struct TextOutput {
    // Not owned: the string must outlive this object. write has the same form as that of Output,
    // so the search templates accept either.
    std::string& text;
    void write(std::string_view t) { text += t; }
};

// Writes the header and every line of the task; what was found, its text all written.
template <class Out>
Found write_crossings(const std::vector<CrossTable>& tables, const CrossOptions& options,
                      Out& output, CrossProgress& progress) {
    // One table with a band is enough to give the band columns to the whole output; lines from a
    // table without one leave them empty.
    bool band = false;
    for (const CrossTable& table : tables) band = band || table.band;
    Found found;
    found.units = options.units;
    // Must be set before the search, because mark drops what arrives while it is false.
    found.marked = !options.plot.empty();
    switch (options.task) {
        case CrossTask::Pairs:
            find_pairs(tables, band, found, output, progress);
            break;
        case CrossTask::Geotherm: {
            std::vector<std::string> sources;
            // In the order of the inputs, which is that of the tables, so that sources[t] names
            // tables[t].
            for (const std::string& input : options.inputs) sources.push_back(input_name(input));
            find_geotherm(tables, sources, options.geotherm, band, found, output);
            break;
        }
        case CrossTask::AtT:
            find_at_T(tables, options.at_T, band, found, output);
            break;
    }
    // The rest that never reached kFlushAt. Without this write a short result would consist of the
    // header alone.
    output.write(found.text);
    found.text.clear();
    return found;
}

// The last lines on standard error: each input's rows, then what was found.
std::string totals(const CrossOptions& options, const std::vector<CrossTable>& tables,
                   std::size_t lines) {
    std::string s;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const CrossTable& t = tables[k];
        s += "quardo-cross: " + input_name(options.inputs[k]) + ": " +
             plural(t.rows, "row", "rows") + ", " + std::to_string(t.used) + " used, " +
             std::to_string(t.without_pressure) + " without a pressure, " +
             std::to_string(t.left_out()) + " left out\n";
    }
    return s + "quardo-cross: " + summary(options, tables, lines) + "\n";
}

// One row left out in any table is enough for kRowsLeftOut.
int cross_status(const std::vector<CrossTable>& tables) {
    std::size_t left_out = 0;
    for (const CrossTable& table : tables) left_out += table.left_out();
    return left_out == 0 ? kAllRowsUsed : kRowsLeftOut;
}

}  // namespace

// The suffix follows each name, not the whole list: columns x and y with the suffix s give xs,ys.
// An empty list gives an empty text.
std::string column_list(std::span<const modes::TableColumn> columns, std::string_view suffix,
                        const modes::Units& units) {
    std::string out;
    for (const modes::TableColumn c : columns) {
        if (!out.empty()) out += ',';
        (out += modes::column_name(c, units)) += suffix;
    }
    return out;
}

// The arrays are static, so the returned span stays valid after the call. Their order must match
// the value lists that the find functions pass to append_numbers, where values and columns are
// paired by position.
std::span<const modes::TableColumn> cross_band_columns(CrossTask task) {
    using enum modes::TableColumn;
    static constexpr modes::TableColumn kPairs[] = {P_p05, P_p95, T_p05, T_p95};
    static constexpr modes::TableColumn kGeotherm[] = {P_p05, P_p95,     T_p05,
                                                       T_p95, depth_p05, depth_p95};
    static constexpr modes::TableColumn kAtT[] = {P_p05, P_p95};
    switch (task) {
        case CrossTask::Pairs:
            return kPairs;
        case CrossTask::Geotherm:
            return kGeotherm;
        case CrossTask::AtT:
            return kAtT;
    }
    return {};
}

std::string cross_header(CrossTask task, bool band, const modes::Units& units) {
    using enum modes::TableColumn;
    static constexpr modes::TableColumn kKey[] = {label, model, isochore};
    std::string out;
    if (task == CrossTask::Pairs) {
        // The key columns appear once per side, to match the two key_fields at the start of each
        // line of pairs.
        for (const std::string_view side : modes::kPairSides)
            (out += column_list(kKey, side)) += ',';
    } else {
        (out += column_list(kKey)) += ',';
    }
    out += column_list(kPoint, {}, units);
    (out += ',') += modes::column_name(valid);
    if (task == CrossTask::Geotherm) (out += ',') += column_list(kDepth, {}, units);
    if (band) (out += ',') += column_list(cross_band_columns(task), {}, units);
    return out;
}

std::vector<PairCrossing> pair_crossings(const TableIsochore& a, const TableIsochore& b) {
    std::vector<PairCrossing> found;
    for (const IsochorePiece& pa : a.pieces) {
        // Depends on pa alone, so it is computed once for all pieces of b.
        const Box box_a = box_of(pa.P);
        for (const IsochorePiece& pb : b.pieces) {
            if (!may_meet(box_a, box_of(pb.P))) continue;
            if (pa.has_band() && pb.has_band()) {
                // No value here means the band calculation does not apply, and the plain crossings
                // below are used instead. A result with no crossings in it is still an answer: the
                // continue keeps the plain calculation from adding to it.
                if (const auto band = interpret::band_crossings(band_of(pa), band_of(pb))) {
                    for (const interpret::BandCrossing& c : *band)
                        found.push_back({c.p50.T, c.p50.P, c.P_p05, c.P_p95, c.T_p05, c.T_p95});
                    continue;
                }
            }
            if (const auto plain = interpret::crossings(pa.P, pb.P))
                for (const interpret::Crossing& c : *plain)
                    found.push_back({c.T, c.P, {}, {}, {}, {}});
        }
    }
    // A crossing is valid only when both isochores are valid at its temperature.
    for (PairCrossing& c : found) c.valid = valid_at(a, c.T) && valid_at(b, c.T);
    // Crossings arrive piece by piece, so they are put in order of temperature here. The stable
    // sort leaves those of equal temperature in piece order.
    std::stable_sort(found.begin(), found.end(),
                     [](const PairCrossing& x, const PairCrossing& y) { return x.T < y.T; });
    return found;
}

// Crossings keep the order of the pieces. As in pair_crossings, a band result replaces the plain
// one for its piece, even when it is empty, and plain crossings carry no bounds.
std::vector<interpret::BandGeothermCrossing> geotherm_crossings(const TableIsochore& iso,
                                                                const interpret::Geotherm& g) {
    std::vector<interpret::BandGeothermCrossing> found;
    for (const IsochorePiece& piece : iso.pieces) {
        if (piece.has_band()) {
            if (const auto band = interpret::band_geotherm_crossings(band_of(piece), g)) {
                found.insert(found.end(), band->begin(), band->end());
                continue;
            }
        }
        if (const auto plain = interpret::geotherm_crossings(piece.P, g))
            for (const interpret::GeothermCrossing& c : *plain)
                found.push_back({c, {}, {}, {}, {}, {}, {}});
    }
    return found;
}

// The first piece that has a pressure at T decides, and the bounds are read from that same piece.
// A T that falls in a gap between pieces, or outside them all, gives no value.
std::optional<PressureAtT> pressure_at(const TableIsochore& iso, double T) {
    for (const IsochorePiece& piece : iso.pieces) {
        const std::optional<double> P = interpret::pressure_at(piece.P, T);
        if (!P) continue;
        return PressureAtT{*P, interpret::pressure_at(piece.p05, T),
                           interpret::pressure_at(piece.p95, T), valid_at(iso, T)};
    }
    return std::nullopt;
}

std::string unreached_note(const std::string& source, const TableIsochore& iso,
                           const interpret::Geotherm& g, const modes::Units& units) {
    // The isochore must have at least one piece, and its pieces must not be empty; find_geotherm
    // tests the first before it calls this.
    const IsochorePoint& first = iso.pieces.front().P.front();
    const IsochorePoint& last = iso.pieces.back().P.back();
    const auto temperature = [&units](double T) {
        return modes::value_in_units(number_text(T), modes::Quantity::temperature, units);
    };
    const std::string_view unit = units.temperature == modes::TemperatureUnit::K ? "K" : "°C";
    std::string note = source + ":" + std::to_string(iso.line) + ": note: the isochore " +
                       driver::quoted_value(iso.label) + ", " + driver::quoted_value(iso.model) +
                       (iso.isochore.empty() ? "" : ", " + driver::quoted_value(iso.isochore)) +
                       " does not reach the geotherm from " + temperature(first.T) + " to " +
                       temperature(last.T) + " " + std::string(unit) +
                       ", where its table computes it";
    // The side it stays on, where both ends lie below the surface and agree.
    const auto above = [&g](const IsochorePoint& p) -> std::optional<bool> {
        const double z = (p.T - g.surface_T) / g.gradient;
        // Written as a negated comparison so that a NaN depth is turned away along with a negative
        // one. With a surface at 10 and a gradient of 25, a point at 5 has z = -0.2 and gets no
        // side.
        if (!(z >= 0.0)) return std::nullopt;
        return p.P > interpret::geotherm_pressure(g, z);
    };
    const std::optional<bool> a = above(first), b = above(last);
    // The side is named only when both ends have one and it is the same; otherwise the note ends
    // with the temperature range.
    if (a && b && *a == *b)
        note += *a ? ": its pressure stays above the geotherm's"
                   : ": its pressure stays below the geotherm's";
    return note;
}

namespace {

int run_unguarded(const CrossOptions& options, std::FILE* err) {
    if (!files_are_distinct(options, err)) return kNotRun;

    // The outputs are made before anything is read, so a name that cannot be written stops
    // the run before any work; until the end they are temporary files.
    Output output, plot;
    if (const std::string why = output.open(options.csv); !why.empty()) {
        std::fprintf(err, "quardo-cross: cannot write %s: %s\n", options.csv.c_str(), why.c_str());
        return kNotRun;
    }
    if (!options.plot.empty()) {
        if (const std::string why = plot.open(options.plot); !why.empty()) {
            std::fprintf(err, "quardo-cross: cannot write %s: %s\n", options.plot.c_str(),
                         why.c_str());
            return kNotRun;
        }
    }

    CrossProgress progress;
    // Progress is drawn only on a terminal, so a log or a pipe receives the messages alone.
    if (::isatty(::fileno(err)) == 1) progress.err = err;
    std::vector<CrossTable> tables;
    for (const std::string& input : options.inputs) {
        const std::string source = input_name(input);
        const InputFile file(input);
        if (file.get() == nullptr) {
            std::fprintf(err, "quardo-cross: cannot read %s: %s\n", source.c_str(),
                         std::strerror(errno));
            return kNotRun;
        }
        // On a terminal the rows of a file are counted first, for the time left.
        progress.start(source + ": row ", "rows",
                       progress.err != nullptr ? rows_in_file(file.get()) : std::nullopt);
        CsvReader reader(file.get());
        CrossReading reading;
        reading.reader = &reader;
        reading.source = source;
        reading.uncorrected = options.uncorrected;
        reading.output = options.units;
        // The progress line is cleared first, so that a message does not land on the same terminal
        // line.
        reading.message = [&](const std::string& m) {
            progress.clear();
            std::fprintf(err, "%s\n", m.c_str());
        };
        reading.progress = [&](std::size_t done) { progress.update(done); };
        std::string problem;
        std::optional<CrossTable> table = read_cross_table(reading, problem);
        progress.clear();
        if (!table) {
            std::fprintf(err, "%s\n", problem.c_str());
            return kNotRun;
        }
        // Kept in the order of the inputs: totals and cross_scene use one index for a table and
        // its name.
        tables.push_back(std::move(*table));
    }
    const Found found = write_crossings(tables, options, output, progress);
    if (plot.is_open()) {
        // Drawn before either output is committed, so a plot that fails leaves the files under
        // both names as they were.
        if (const std::string why = draw_cross_plot(options, tables, found, plot); !why.empty()) {
            std::fprintf(err, "quardo-cross: cannot draw %s: %s\n", options.plot.c_str(),
                         why.c_str());
            std::fprintf(err, "quardo-cross: no output file was changed\n");
            return kNotRun;
        }
    }

    // Both outputs written out first; only when both are whole are they renamed.
    std::string why = output.flush();
    // Follows the step being tried, so that the message at the end names the output that failed.
    const std::string* failed = &options.csv;
    if (why.empty() && plot.is_open()) {
        why = plot.flush();
        failed = &options.plot;
    }
    // A signal from here on waits until both are renamed: a run changes all of its files or
    // none.
    driver::TerminationHold hold;
    bool renamed = false;
    if (why.empty()) {
        why = output.commit();
        failed = &options.csv;
        // Standard output has no file to rename, so a commit to it does not count as a changed
        // file.
        renamed = why.empty() && options.csv != "-";
        if (renamed) hold.renamed();
    }
    // If this commit fails after the table was renamed, renamed is true and the line saying that
    // no output file was changed is not printed.
    if (why.empty() && plot.is_open()) {
        why = plot.commit();
        failed = &options.plot;
    }
    // Ends the hold before anything is reported, since the renames are over whether or not they
    // succeeded.
    hold.release();
    if (!why.empty()) {
        std::fprintf(err, "quardo-cross: cannot write %s: %s\n", output_name(*failed).c_str(),
                     why.c_str());
        if (!renamed) std::fprintf(err, "quardo-cross: no output file was changed\n");
        return kNotRun;
    }
    // Notes wait until the outputs are in place; a run that failed earlier has returned without
    // them.
    for (const std::string& note : found.notes) std::fprintf(err, "%s\n", note.c_str());
    std::fputs(totals(options, tables, found.lines).c_str(), err);
    return cross_status(tables);
}

}  // namespace

// Only a failed allocation is turned into a message and kNotRun; other exceptions pass on to the
// caller.
int run_cross(const CrossOptions& options, std::FILE* err) {
    try {
        return run_unguarded(options, err);
    } catch (const std::bad_alloc&) {
        // The outputs' temporaries went with the run.
        std::fputs("quardo-cross: out of memory; no output file was changed\n", err);
        return kNotRun;
    }
}

// options.inputs must hold a name for each text, as the names are used in messages and totals.
// Nothing is written to a file: the table, messages and scene are returned in the CrossRun.
CrossRun cross_in_memory(std::span<const std::string_view> texts, const CrossOptions& options) {
    CrossRun run;
    std::vector<CrossTable> tables;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        std::string problem;
        std::optional<CrossTable> table = read_cross_table(
            texts[k], input_name(options.inputs[k]), options.uncorrected, problem, options.units);
        if (!table) {
            // The first table that cannot be read ends the run, with its problem as the only error
            // text. The messages of tables read before it are not passed on, since they are
            // collected after the loop.
            run.errors = problem + "\n";
            return run;
        }
        tables.push_back(std::move(*table));
    }
    for (const CrossTable& table : tables) {
        for (const std::string& m : table.messages) {
            run.messages.push_back(m);
            run.errors += m + "\n";
        }
    }
    // Writes go straight into run.csv through the reference, so no copy is needed at the end.
    TextOutput output{run.csv};
    // Its err is null, so the search runs the same code and shows no progress.
    CrossProgress none;
    const Found found = write_crossings(tables, options, output, none);
    for (const std::string& note : found.notes) {
        run.messages.push_back(note);
        run.errors += note + "\n";
    }
    // Here the plot name only asks for a scene; write_crossings makes the same test to decide
    // whether marks are kept.
    if (!options.plot.empty()) run.scene = cross_scene(options, tables, found);
    run.errors += totals(options, tables, found.lines);
    run.status = cross_status(tables);
    return run;
}

}  // namespace batch
