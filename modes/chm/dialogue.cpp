#include "modes/chm/dialogue.h"

#include <string_view>

#include "driver/promptio.h"
#include "modes/chm/calc.h"
#include "modes/chm/report.h"

namespace modes::chm {
namespace {

// Label and observations of one inclusion, each echoed as accepted.
Observations ask_observations(driver::Console& con) {
    Observations obs;
    con.set_video_mode(3);
    con.set_cursor(0, 0);
    con.line({"ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,"});
    con.line({"PLEASE.NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS)."});
    obs.label = driver::ASKTEXT(con, " Now Enter Inclusion Label  : $");
    con.line({"STRING  ENTERED  : ", obs.label});

    con.set_cursor(5, 0);
    con.line({"ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2"});
    con.line({"PHASE, PLEASE. THIS TEMPERATURE, TH, MUST BE LESS"});
    con.line({"THAN THE CRITICAL TEMPERATURE OF CO2, 31 DEGREES."});
    obs.TH = driver::ask_temperature(con, "  Now Enter Temperature(Deg C)  : $", TH_accepted,
                                     chn::kTHRefused);
    con.line({"VALUE ENTERED       : ", obs.TH});

    con.set_cursor(11, 0);
    con.line({"DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?"});
    obs.phase = driver::ASKLIQGAS(con, " Now Answer Question   : $") ? Homogenization::Liquid
                                                                     : Homogenization::Gas;
    con.line({"VALUE  ENTERED  : ", chn::phase_text(obs.phase)});

    con.set_cursor(15, 0);
    con.line({"ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME"});
    con.line({"FRACTION WAS ESTIMATED, PLEASE. THIS TEMPERATURE"});
    con.line({"SHOULD LIE BETWEEN TH AND 50 DEGREES C."});
    obs.TV = driver::ask_temperature(con, " Now Enter Temperature.(Deg C)  : $");
    con.line({"VALUE ENTERED       : ", obs.TV});

    con.set_cursor(21, 0);
    con.line({"WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?"});
    obs.F = driver::ask_real_accepted(con, " Answer Please     : $", F_accepted, chn::kFRefused);
    con.line({"VALUE ENTERED      : ", obs.F});
    obs.Fw = 1.0f - obs.F;
    return obs;
}

}  // namespace

driver::ModeEnd RCHMIX(driver::Session& session) {
    driver::Console& con = session.console;
    do {
        const Observations obs = ask_observations(con);
        const Results res = calculate(obs);
        // The report is delivered whole once the destination is chosen.
        driver::OPENREPORT(session, chm_report(obs, res));
    } while (driver::ASKYN(con, " DO YOU HAVE MORE DATA TO ENTER?(Y/N)$"));
    return driver::ModeEnd::NoMoreData;
}

}  // namespace modes::chm
