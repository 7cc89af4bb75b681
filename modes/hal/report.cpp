#include "modes/hal/report.h"

namespace modes::hal {

namespace {

driver::Value value_or_blank(const std::optional<float>& v) {
    return v ? driver::Value(*v) : driver::Value::blank();
}

}  // namespace

driver::Report hal_report(const std::string& label, const Observations& obs, const Properties& p,
                          const std::vector<IsochoreRow>& rows) {
    driver::Report r;
    r.put("(//,1X,A40)", {label});
    r.put("(1X,'PROPERTIES AT LOW TEMPERATURES')");
    if (code_is(obs.solid, "CLAT")) {
        r.put(
            "(1X,'THE DATA PRINTED BELOW ARE APPROXIMATE.',/,                   "
            "1X,'THEY HAVE BEEN CALCULATED AS IF CO2 WERE ZERO.',/,            "
            "1X,'IF A VOLUME FRACTION CAN BE ESTIMATED FOR CO2',/,             "
            "1X,'AND IF THE HOMOGENIZATION TEMPERATURE FOR THE',/,             "
            "1X,'CO2-RICH PHASE IS KNOWN, THE PROGRAM ZUVUDI',/,               "
            "1X,'SHOULD BE USED INSTEAD.',//,                                  "
            "1X,'THE CLATHRATE MELTING TEMPERATURE IS: ',F7.3)",
            {obs.Tm});
    } else {
        r.put("(1X,'LIQUIDUS TEMPERATURE: ',F7.3,5X,'LIQUIDUS SOLID: ',A4)", {obs.Tm, obs.solid});
    }
    r.put("(/,1X,'PROPERTIES ON HOMOGENIZATION TO LIQUID')");
    r.put("(  1X,'HOMOGENIZATION TEMPERATURE: ',F8.3)", {obs.TH});
    r.put("(  1X,'HOMOGENIZATION PRESSURE (BARS): ',F8.2)", {value_or_blank(p.Ph)});
    r.put("(  1X,'DENSITY (G/CC): ',F6.4,5X,'MOLAR VOLUME: ',F7.4)", {p.rho, p.V});
    r.put("(/,1X,'INCLUSION COMPOSITION')");
    r.put("(  1X,'MOLALITY (MOLES NACL/1000  G H2O): ',F6.3)", {p.m});
    r.put("(  1X,'MOLE FRACTION NACL: ',F6.4)", {p.X});
    r.put("(  1X,'WT PERCENT NACL: ',F6.2)", {p.W});
    r.put(
        "(/,1X,'ISOCHORES. FIRST IS POTTER AND BROWN (1977)',               "
        "/,1X,'2ND IS BOWERS AND HELGESON (1983) MRK.',                    "
        "/,1X,'BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS.'               "
        "/,1X,'T DEG C',4X,'P(BARS)',4X,'P(BARS)')");
    for (const IsochoreRow& row : rows)
        r.put("(  1X,3(F7.0,3X))", {row.t, value_or_blank(row.Ppb), row.Pmrk});
    return r;
}

}  // namespace modes::hal
