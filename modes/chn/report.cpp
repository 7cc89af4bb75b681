/*
 * Lays out the printed report of one inclusion as a sequence of Fortran-style formats, each put
 * with the values it prints. The branch held in the result selects the salt-free or the clathrate
 * report, and both end with their isochore table. Values are matched to a format by position, so a
 * format and its put call must change together. The formats are also gathered in one array that
 * layouts hands out.
 */
#include "modes/chn/report.h"

#include <iterator>

#include "modes/common/co2_water_text.h"

namespace modes::chn {
namespace {

// Names starting with kSf serve the salt-free report and those with kCl the clathrate report. In
// these formats a slash starts a new line, nX skips n columns, and blanks outside the quotes have
// no effect.
constexpr std::string_view kSfLabel = "(//,1X,A40)";
constexpr std::string_view kSfHeading = "(1X,'PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE')";
constexpr std::string_view kSfComposition =
    "(/,1X,'INCLUSION COMPOSITION: XH2O = ',F6.4,                ' XCO2 = ',F6.4)";
// F8.6 has room for densities below 10 and F8.4 for volumes up to 999.9999; a Fortran field that
// is too narrow prints asterisks.
constexpr std::string_view kSfDensity =
    "(1X,'INCLUSION DENSITY: ',F8.6,/,                           "
    "1X,'MEAN MOLAR VOLUME: ',F8.4)";
// A6 is just wide enough for LIQUID; by Fortran's rule a longer text is cut to its first six
// characters, so the padding of phase_text does no harm.
constexpr std::string_view kSfCo2Phase =
    "(1X,'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,            "
    "1X,'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,            "
    "5X,'DENSITY: ',F8.6,/,5X,'PRESSURE: ',F6.1,' BARS',/,             "
    "5X,'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)";
constexpr std::string_view kSfH2oPhase =
    "(1X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,            "
    "1X,'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                     "
    "' DEGREES C',/,5X,'DENSITY: ',F8.6,/,5X,                          "
    "'INTERNAL PRESSURE: ',F6.1,' BARS')";
constexpr std::string_view kSfFraction = "(5X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)";
// The 11X puts the MRK heading at column 12, where the second number of a row begins: 1 blank, 7
// for T and 3 blanks come before it.
constexpr std::string_view kSfIsochoreHeading =
    "(/,1X,'ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)',              "
    "/,11X,'  MRK  ',4X,'  HJG  ',                                     "
    "/1X,'T DEG C',3X,'P(BARS)',4X,'P(BARS)')";
constexpr std::string_view kClLabel = "(//,1X,A40)";
constexpr std::string_view kClHeading = "(1X,'OBSERVATIONAL DATA AND INCLUSION PROPERTIES')";
// Salt stands between water and CO2 here, so the put call passes XNACL second.
constexpr std::string_view kClComposition =
    "(/,1X,'INCLUSION COMPOSITION',/,5X,'MOLE FRACTIONS:',/,8X,        "
    "'H2O:  ',F7.4,/,8X,'NACL: ',F7.4,/,8X,'CO2 ',F7.4)";
constexpr std::string_view kClAqueous =
    "(/,5X,'AQUEOUS PHASE COMPOSITION:',/,8X,                               "
    "'MOLALITY (MOLES NACL/1000 G H2O): ',F6.3,/,8X,                    "
    "'MOLE FRACTION NACL: ',F6.4,/,8X,                                 "
    "'WT PERCENT NACL: ',F6.2)";
constexpr std::string_view kClCo2Phase =
    "(/,1X,'OBSERVATIONAL TEMPERATURES AND INFERRED DATA',/,5X,      "
    "'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,5X,                           "
    "'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,8X,            "
    "'DENSITY: ',F8.6,/,8X,'PRESSURE: ',F6.1,' BARS',/,8X,             "
    "'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)";
constexpr std::string_view kClH2oPhase =
    "(/,5X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,5X,                   "
    "'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                        "
    "'DEGREES C',/,8X,'DENSITY: ',F8.6,/,8X,                           "
    "'INTERNAL PRESSURE: ',F6.1,'BARS')";
constexpr std::string_view kClFraction = "(8X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)";
constexpr std::string_view kClMelting =
    "(/,5X,'CLATHRATE MELTING TEMPERATURE: ',F6.2,' DEGREES C')";
constexpr std::string_view kClDensity =
    "(/,5X,'INCLUSION DENSITY: ',F8.6,' GM/CC',/,5X,                         "
    "'INCLUSION MOLAR VOLUME: ',F8.3,/)";
// Fixed text without values. The validity range is a notice to the reader; the rows below it are
// not filtered by it.
constexpr std::string_view kClIsochoreNote =
    "(/,1X,'ISOCHORES FROM BOWERS AND HELGESON (1983)',                 "
    "/,1X,'DATA ARE THOUGHT VALID FOR NACL CONTENTS LESS',             "
    "/,1X,'35 WT PERCENT, TEMPERATURES IN THE RANGE,',                 "
    "/,1X,'350 TO 600 DEGREES C AND PRESSURES IN THE RANGE',           "
    "/,1X,'500 TO 2000 BARS. USE OTHERS AT YOUR OWN RISK.')";

// F7.0 rounds to whole numbers but keeps the decimal point, so 1300 prints as "1300." set to the
// right in seven columns.
constexpr std::string_view kTwoColumns = "(1X,2(F7.0,3X))";
constexpr std::string_view kThreeColumns = "(1X,3(F7.0,3X))";

// A format added above must be listed here as well, or layouts will not report it.
constexpr std::string_view kLayouts[] = {
    kSfLabel,       kSfHeading,  kSfComposition,     kSfDensity,  kSfCo2Phase,
    kSfH2oPhase,    kSfFraction, kSfIsochoreHeading, kClLabel,    kClHeading,
    kClComposition, kClAqueous,  kClCo2Phase,        kClH2oPhase, kClFraction,
    kClMelting,     kClDensity,  kClIsochoreNote,    kTwoColumns, kThreeColumns,
};

using co2_water::phase_text;

driver::Report salt_free_report(std::string_view label, const Observations& obs,
                                const Co2Phase& co2, const SaltFree& b) {
    const SaltFreeComposition& comp = b.comp;
    driver::Report r;
    r.put(kSfLabel, {label});
    r.put(kSfHeading);
    r.put(kSfComposition, {comp.XH2O, comp.XCO2});
    r.put(kSfDensity, {comp.DB, comp.VM});
    // DC and PS describe the CO2 at TH, while the next put pairs the water density and the
    // internal pressure with TV. Mixing the two pairs would print plausible but wrong numbers.
    r.put(kSfCo2Phase, {obs.TH, co2.DC, co2.PS, phase_text(obs.phase)});
    r.put(kSfH2oPhase, {obs.TV, comp.DW, co2.P});
    // Recovers the CO2 fraction from the aqueous one: Fw = 0.7 prints 0.300. The rounding left by
    // single precision lies far below the third decimal.
    r.put(kSfFraction, {1.0 - double(obs.Fw)});
    r.put(kSfIsochoreHeading);
    for (const SaltFreeRow& row : b.rows) {
        // This tests whether a Greenwood pressure is present, not its size, so a row without one
        // keeps T and the MRK pressure and leaves the last column out.
        if (row.PHJG)
            r.put(kThreeColumns, {row.T, row.PMRK, *row.PHJG});
        else
            r.put(kTwoColumns, {row.T, row.PMRK});
    }
    return r;
}

driver::Report clathrate_report(std::string_view label, const Observations& obs,
                                const Co2Phase& co2, const Clathrate& b) {
    const ClathrateComposition& comp = b.comp;
    driver::Report r;
    r.put(kClLabel, {label});
    r.put(kClHeading);
    r.put(kClComposition, {comp.XH2O, comp.XNACL, comp.XCO2});
    r.put(kClAqueous, {comp.MS, comp.XS, comp.W});
    r.put(kClCo2Phase, {obs.TH, co2.DC, co2.PS, phase_text(obs.phase)});
    r.put(kClH2oPhase, {obs.TV, comp.DW, co2.P});
    r.put(kClFraction, {1.0 - double(obs.Fw)});
    r.put(kClMelting, {obs.Tm});
    r.put(kClDensity, {comp.DB, comp.VM});
    r.put(kClIsochoreNote);
    for (const ClathrateRow& row : b.rows) {
        // A temperature without a pressure keeps its row, with the pressure field blank, so gaps
        // in the isochore stay visible.
        if (row.P)
            r.put(kTwoColumns, {row.T, *row.P});
        else
            r.put(kTwoColumns, {row.T, driver::Value::blank()});
    }
    return r;
}

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& result) {
    if (const SaltFree* b = std::get_if<SaltFree>(&result.branch))
        return salt_free_report(label, obs, result.co2, *b);
    // std::get throws if the branch is not a Clathrate, so a further kind of result would need its
    // own case before this line.
    return clathrate_report(label, obs, result.co2, std::get<Clathrate>(result.branch));
}

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::chn
