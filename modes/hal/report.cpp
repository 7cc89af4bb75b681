/*
 * Builds the printed report of one inclusion by pairing Fortran-style layouts with values. Each
 * put call names a layout and gives its values in the order of the layout's fields, so a layout
 * and its call must change together. The calls also run in printing order: low-temperature data,
 * homogenization, composition, then one line per isochore row.
 */
#include "modes/hal/report.h"

#include "driver/promptio.h"

namespace modes::hal {

namespace {

constexpr std::string_view kLabelLine = "(//,1X,A40)";
constexpr std::string_view kHeading = "(1X,'PROPERTIES AT LOW TEMPERATURES')";
// The pieces join into one layout, and the blanks after the commas lie between items, outside the
// quoted text. The single F7.3 at the end takes the melting temperature.
constexpr std::string_view kClathrateNotice =
    "(1X,'THE DATA PRINTED BELOW ARE APPROXIMATE.',/,                   "
    "1X,'THEY HAVE BEEN CALCULATED AS IF CO2 WERE ZERO.',/,            "
    "1X,'IF A VOLUME FRACTION CAN BE ESTIMATED FOR CO2',/,             "
    "1X,'AND IF THE HOMOGENIZATION TEMPERATURE FOR THE',/,             "
    "1X,'CO2-RICH PHASE IS KNOWN, THE PROGRAM ZUVUDI',/,               "
    "1X,'SHOULD BE USED INSTEAD.',//,                                  "
    "1X,'THE CLATHRATE MELTING TEMPERATURE IS: ',F7.3)";
// A4 takes the first four characters of the 40-character code, so ice prints as "ICE" and one
// blank.
constexpr std::string_view kLiquidus =
    "(1X,'LIQUIDUS TEMPERATURE: ',F7.3,5X,'LIQUIDUS SOLID: ',A4)";
constexpr std::string_view kHomogenization = "(/,1X,'PROPERTIES ON HOMOGENIZATION TO LIQUID')";
constexpr std::string_view kTemperature = "(  1X,'HOMOGENIZATION TEMPERATURE: ',F8.3)";
constexpr std::string_view kPressure = "(  1X,'HOMOGENIZATION PRESSURE (BARS): ',F8.2)";
// F6.4 has room for a density such as 1.0234, and F7.4 for a molar volume such as 18.0150.
constexpr std::string_view kDensity = "(  1X,'DENSITY (G/CC): ',F6.4,5X,'MOLAR VOLUME: ',F7.4)";
constexpr std::string_view kComposition = "(/,1X,'INCLUSION COMPOSITION')";
constexpr std::string_view kMolality = "(  1X,'MOLALITY (MOLES NACL/1000  G H2O): ',F6.3)";
constexpr std::string_view kMoleFraction = "(  1X,'MOLE FRACTION NACL: ',F6.4)";
constexpr std::string_view kWeightPercent = "(  1X,'WT PERCENT NACL: ',F6.2)";
constexpr std::string_view kIsochoreHeading =
    "(/,1X,'ISOCHORES. FIRST IS POTTER AND BROWN (1977)',               "
    "/,1X,'2ND IS BOWERS AND HELGESON (1983) MRK.',                    "
    "/,1X,'BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS.'               "
    "/,1X,'T DEG C',4X,'P(BARS)',4X,'P(BARS)')";
// One group repeated three times, for temperature and two pressures. F7.0 prints no decimals but
// keeps the point, so 300 appears as "300." set to the right.
constexpr std::string_view kRow = "(  1X,3(F7.0,3X))";

// layouts() hands out this table, so a layout added to report() must be added here too.
constexpr std::string_view kLayouts[] = {
    kLabelLine,    kHeading,       kClathrateNotice, kLiquidus,    kHomogenization,
    kTemperature,  kPressure,      kDensity,         kComposition, kMolality,
    kMoleFraction, kWeightPercent, kIsochoreHeading, kRow,
};

// A missing pressure leaves its field blank, so it can't be mistaken for a computed zero.
driver::Value value_or_blank(const std::optional<float>& v) {
    return v ? driver::Value(*v) : driver::Value::blank();
}

}  // namespace

std::string solid_code(LastSolid solid) {
    switch (solid) {
        case LastSolid::ice:
            return driver::pad40("ICE");
        case LastSolid::halite:
            return driver::pad40("NACL");
        case LastSolid::clathrate:
            break;
    }
    // The clathrate case breaks out of the switch to reach this return.
    return driver::pad40("CLAT");
}

driver::Report report(std::string_view label, const Observations& obs, const Result& res) {
    const Properties& p = res.p;
    driver::Report r;
    r.put(kLabelLine, {label});
    r.put(kHeading);
    // Just one of the two statements is printed. The clathrate notice already ends with the
    // melting temperature, so the liquidus line is left out.
    if (obs.solid == LastSolid::clathrate) {
        r.put(kClathrateNotice, {obs.Tm});
    } else {
        r.put(kLiquidus, {obs.Tm, solid_code(obs.solid)});
    }
    r.put(kHomogenization);
    r.put(kTemperature, {obs.TH});
    r.put(kPressure, {value_or_blank(p.Ph)});
    r.put(kDensity, {p.rho, p.V});
    r.put(kComposition);
    r.put(kMolality, {p.m});
    r.put(kMoleFraction, {p.X});
    r.put(kWeightPercent, {p.W});
    r.put(kIsochoreHeading);
    // The column order follows the heading: the density-table pressure first, the Redlich-Kwong
    // pressure second.
    for (const IsochoreRow& row : res.rows) r.put(kRow, {row.t, value_or_blank(row.Ppb), row.Pmrk});
    return r;
}

// The span refers to a constant array with static lifetime, so it stays valid after the call.
std::span<const std::string_view> layouts() { return kLayouts; }

}  // namespace modes::hal
