#include "modes/h2o/report.h"

namespace modes::h2o {

driver::Report build_report(const std::string& label, const InclusionResult& r) {
    driver::Report report;
    report.put("(//,1X,A40)", {label});
    report.put("(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')");
    report.put("(/,1X,'T DEG C ',F8.2)", {r.TH});
    report.put("(  1X,'P(BARS) ',F8.2)", {r.P});
    report.put("(  1X,'LIQUID DENSITY (GM/CC):',F8.5)", {r.rhoL});
    report.put("(  1X,'VAPOR DENSITY (GM/CC):',F8.5)", {r.rhoV});
    report.put("(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)", {r.vL});
    report.put("(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)", {r.vV});
    report.put("(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)",
               {int(r.n), r.max_correction});
    report.put(
        "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
        "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                4X,'P(BARS)')");
    for (const IsochoreRow& row : r.rows)
        report.put("(1X,5(F7.0,3X))",
                   {row.t, row.liquid, row.vapour, row.liquid_mrk, row.vapour_mrk});
    return report;
}

}  // namespace modes::h2o
