#pragma once
// quardo-cross: where the isochores of quardo-batch tables meet each other, a geotherm or an
// independent temperature; its command line and its run.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cross_table.h"
#include "batch/option_table.h"
#include "interpret/crossing.h"
#include "modes/common/columns.h"
#include "plot/scene.h"

namespace batch {

/// The geotherm's temperature at the surface when none is given, C.
inline constexpr double kDefaultSurfaceT = 20.0;
/// The density of the rock column of a lithostatic geotherm when none is given, g/cm3.
inline constexpr double kDefaultRockDensity = 2.7;

/// What quardo-cross finds.
enum class CrossTask {
    Pairs,     // crossings of two isochores
    Geotherm,  // crossings of each isochore with a geotherm
    AtT,       // the pressure of each isochore at one temperature
};

struct CrossOptions {
    std::vector<std::string> inputs;  // one or two tables; "-": standard input
    std::string csv = "-";            // the output; "-": standard output
    bool csv_named = false;           // --csv was given
    CrossTask task = CrossTask::Pairs;
    interpret::Geotherm geotherm{0.0, kDefaultSurfaceT, kDefaultRockDensity};
    double at_T = 0.0;  // C, for CrossTask::AtT
    bool uncorrected = false;
    std::string plot;    // "": none
    modes::Units units;  // of the crossings' temperatures and pressures, and of the plot
};

struct CrossCommand {
    bool help = false;
    bool version = false;
    std::optional<UsageError> error;  // what is wrong with the command line; none when sound
    CrossOptions options;
    /// The error's message in the words of the command line; "" when there is none.
    std::string message() const;
};

/// Reads the arguments after the program name.
CrossCommand parse_cross_command(const std::vector<std::string>& args);

/// The text of --help.
std::string cross_usage();

/// Every option of quardo-cross, in the order of its synopsis.
std::span<const OptionInfo* const> cross_options();

/// The names of `columns` in the units, each followed by `suffix`, separated by commas.
std::string column_list(std::span<const modes::TableColumn> columns, std::string_view suffix = {},
                        const modes::Units& units = {});

/// The columns a table of crossings of `task` adds where a table has a band: the range of the
/// crossings of the band edges.
std::span<const modes::TableColumn> cross_band_columns(CrossTask task);

/// The header of the table of crossings of `task` (without a line end): the key of each
/// isochore (both isochores' for pairs, "_a" and "_b" after their names), the crossing's
/// temperature and pressure, whether it is valid (every isochore there in its model's
/// range), its depth on a geotherm, then with `band` the band's columns; temperatures and
/// pressures in the units.
std::string cross_header(CrossTask task, bool band, const modes::Units& units = {});

/// A crossing of two isochores (C, bar) with the range of their bands' crossings, and whether
/// both isochores lie in their models' ranges there.
struct PairCrossing {
    double T;
    double P;
    std::optional<double> P_p05, P_p95, T_p05, T_p95;
    bool valid = true;
};

/// The crossings of two isochores, piece by piece, in increasing T; the bounds have a value
/// where both pieces have a band whose overlap stays within the tables.
std::vector<PairCrossing> pair_crossings(const TableIsochore& a, const TableIsochore& b);

/// The crossings of an isochore with a geotherm, piece by piece, in increasing T.
std::vector<interpret::BandGeothermCrossing> geotherm_crossings(const TableIsochore& isochore,
                                                                const interpret::Geotherm& g);

/// The pressure of an isochore at T (bar) with its band edges there, and whether the isochore
/// lies in its model's range there; no value outside every piece.
struct PressureAtT {
    double P;
    std::optional<double> P_p05, P_p95;
    bool valid = true;
};
std::optional<PressureAtT> pressure_at(const TableIsochore& isochore, double T);

/// The note of standard error on an isochore of table `source` that never meets the
/// geotherm over the temperatures its table computes, given in the units of the output.
std::string unreached_note(const std::string& source, const TableIsochore& isochore,
                           const interpret::Geotherm& geotherm, const modes::Units& units = {});

/// Runs quardo-cross; messages go to `err`. The output is written under a temporary name
/// and renamed over its file only when it is whole. Returns the exit status (those of
/// quardo-batch).
int run_cross(const CrossOptions& options, std::FILE* err);

/// What quardo-cross gives for tables held in memory.
struct CrossRun {
    int status = 1;                     // quardo-cross's exit status: 1, an input unusable
    std::string csv;                    // as --csv writes it; "" when an input cannot be used
    std::optional<plot::Scene> scene;   // the plot's scene, with options.plot named
    std::vector<std::string> messages;  // the notes and rows left out, in input order
    std::string errors;                 // standard error
};

/// Runs quardo-cross on the texts of the tables, one per options.inputs, which name them in
/// the messages ("-": "(standard input)"); with options.plot named (the name itself is not
/// used), the scene of its plot too.
CrossRun cross_in_memory(std::span<const std::string_view> texts, const CrossOptions& options);

}  // namespace batch
