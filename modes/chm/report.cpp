/*
 * Builds one inclusion's report from Fortran-style layouts paired with values. report() puts them
 * in print order, from the label through composition and phase data to the isochore table, where
 * each row picks its layout by whether it has a Greenwood pressure. layouts() gives the same
 * strings without needing an inclusion.
 */
#include "modes/chm/report.h"

#include "modes/common/co2_water_text.h"

namespace modes::chm {
namespace {

constexpr std::string_view kLabelLine = "(//,1X,A40)";
constexpr std::string_view kHeading = "(1X,'PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE')";
constexpr std::string_view kComposition =
    "(/,1X,'INCLUSION COMPOSITION: XH2O = ',F6.4,                ' XCO2 = ',F6.4)";
// F8.6 has room for one digit before the point, as in 0.912345, so a density must stay below 10
// g/cm3 to fit.
constexpr std::string_view kDensity =
    "(1X,'INCLUSION DENSITY: ',F8.6,/,                           "
    "1X,'MEAN MOLAR VOLUME: ',F8.4)";
constexpr std::string_view kCo2Phase =
    "(1X,'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,            "
    "1X,'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,            "
    "1X,'DENSITY: ',F8.6,/,1X,'PRESSURE: ',F6.1,' BARS',/,             "
    "1X,'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)";
constexpr std::string_view kH2oPhase =
    "(1X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,            "
    "1X,'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                     "
    "' DEGREES C',/,1X,'DENSITY: ',F8.6,/,1X,                          "
    "'INTERNAL PRESSURE: ',F6.1,' BARS')";
constexpr std::string_view kFraction = "(1X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)";
constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)',              "
    "/,11X,'  MRK  ',4X,'  HJG  ',                                     "
    "/1X,'T DEG C',3X,'P(BARS)',4X,'P(BARS)')";
// Each field is 7 characters and 3 blanks, so the MRK pressure starts at character 12, where 11X
// puts its heading.
constexpr std::string_view kTwoColumns = "(1X,2(F7.0,3X))";
constexpr std::string_view kThreeColumns = "(1X,3(F7.0,3X))";

// A layout added above and used in report() has to be listed here too, or layouts() will not
// include it.
constexpr std::string_view kLayouts[] = {
    kLabelLine, kHeading,  kComposition,     kDensity,    kCo2Phase,
    kH2oPhase,  kFraction, kIsochoreHeading, kTwoColumns, kThreeColumns,
};

}  // namespace

driver::Report report(std::string_view label, const Observations& obs, const Result& res) {
    driver::Report r;
    r.put(kLabelLine, {label});
    r.put(kHeading);
    r.put(kComposition, {res.comp.XH2O, res.comp.XCO2});
    r.put(kDensity, {res.comp.DB, res.comp.VM});
    r.put(kCo2Phase, {obs.TH, res.co2.DC, res.co2.PS, co2_water::phase_text(obs.phase)});
    r.put(kH2oPhase, {obs.TV, res.comp.DW, res.co2.P});
    // The fraction printed is recomputed from the stored water fraction, in double.
    r.put(kFraction, {1.0 - double(obs.Fw)});
    r.put(kIsochoreHeading);
    for (const SaltFreeRow& row : res.rows) {
        // Without a Greenwood pressure the row ends after the MRK value; no zero is printed in its
        // place.
        if (row.PHJG)
            r.put(kThreeColumns, {row.T, row.PMRK, *row.PHJG});
        else
            r.put(kTwoColumns, {row.T, row.PMRK});
    }
    return r;
}

std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::chm
