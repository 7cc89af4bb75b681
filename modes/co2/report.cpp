#include "modes/co2/report.h"

namespace modes::co2 {

driver::Report co2_report(const std::string& label, float Th, const Saturation& s,
                          const std::vector<IsochoreRow>& rows) {
    driver::Report r;
    r.put("(//,1X,A40)", {label});
    r.put("(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')");
    r.put("(/,1X,'T DEG C ',F8.2)", {Th});
    r.put("(  1X,'P(BARS) ',F8.2)", {s.Psat});
    r.put("(  1X,'LIQUID DENSITY (GM/CC):',F8.5)", {s.DL});
    r.put("(  1X,'VAPOR DENSITY (GM/CC):',F8.5)", {s.DV});
    r.put("(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)", {s.SL});
    r.put("(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)", {s.SV});
    r.put("(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         "
          "/,1X,'THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA',          "
          "/,1X,'FOR PRESSURES ABOVE 1000 BARS.'                             "
          "/,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                "
          "4X,'P(BARS)')");
    for (const IsochoreRow& row : rows) {
        r.put("(1X,5(F7.0,3X))", {row.t, row.PL, row.PV, row.PML, row.PMV});
    }
    return r;
}

}  // namespace modes::co2
