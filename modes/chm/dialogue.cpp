/*
 * Console conversation that takes one inclusion after another and turns the answers into a report.
 * The answers fill one Observations object in the order TH, phase, TV, F, and the tests on TH and
 * F use the same refusal rules as the table rows do. Once the object is complete the warnings are
 * written, then the calculation runs and its report is opened, and the loop repeats until the user
 * declines.
 */
#include "modes/chm/dialogue.h"

#include <string>
#include <string_view>

#include "driver/promptio.h"
#include "modes/chm/calc.h"
#include "modes/chm/report.h"
#include "modes/common/co2_water_text.h"

namespace modes::chm {
namespace {

using co2_water::phase_text;

// Label and observations of one inclusion, each echoed as accepted.
Observations ask_observations(driver::Console& con, std::string& label) {
    // TH_total is not asked for in this dialogue, so it stays empty in the returned observations.
    Observations obs;
    con.set_video_mode(3);
    con.set_cursor(0, 0);
    con.line({"ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,"});
    con.line({"PLEASE.NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS)."});
    label = driver::ASKTEXT(con, " Now Enter Inclusion Label  : $");
    con.line({"STRING  ENTERED  : ", label});

    con.set_cursor(5, 0);
    con.line({"ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2"});
    con.line({"PHASE, PLEASE. THIS TEMPERATURE, TH, MUST BE LESS"});
    con.line({"THAN THE CRITICAL TEMPERATURE OF CO2, 31 DEGREES."});
    obs.TH = driver::ask_temperature(con, "  Now Enter Temperature(Deg C)  : $",
                                     accepting(obs, &Observations::TH, kTH, refusal),
                                     co2_water::kTHRefused);
    con.line({"VALUE ENTERED       : ", obs.TH});

    con.set_cursor(11, 0);
    con.line({"DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?"});
    obs.phase = driver::ASKLIQGAS(con, " Now Answer Question   : $") ? eos::Phase::liquid
                                                                     : eos::Phase::vapour;
    con.line({"VALUE  ENTERED  : ", phase_text(obs.phase)});

    con.set_cursor(15, 0);
    con.line({"ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME"});
    con.line({"FRACTION WAS ESTIMATED, PLEASE. THIS TEMPERATURE"});
    con.line({"SHOULD LIE BETWEEN TH AND 50 DEGREES C."});
    obs.TV = driver::ask_temperature(con, " Now Enter Temperature.(Deg C)  : $");
    con.line({"VALUE ENTERED       : ", obs.TV});

    con.set_cursor(21, 0);
    con.line({"WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?"});
    obs.F = driver::ask_real_accepted(con, " Answer Please     : $",
                                      accepting(obs, &Observations::F, kF, refusal),
                                      co2_water::kFRefused);
    con.line({"VALUE ENTERED      : ", obs.F});
    // The composition is computed from the water fraction, not from F, so the complement has to be
    // set once F is accepted: F = 0.3 gives Fw = 0.7.
    obs.Fw = 1.0f - obs.F;
    return obs;
}

}  // namespace

driver::ModeEnd RCHMIX(driver::Session& session) {
    driver::Console& con = session.console;
    do {
        // Label and observations are new on each pass, so no answer carries over to the next
        // inclusion.
        std::string label;
        const Observations obs = ask_observations(con, label);
        // The report is delivered whole once the destination is chosen.
        write_warnings(*session.errors, label, warnings(obs));
        driver::OPENREPORT(session, report(label, obs, calc(obs)));
    } while (driver::ASKYN(con, " DO YOU HAVE MORE DATA TO ENTER?(Y/N)$"));
    return driver::ModeEnd::NoMoreData;
}

}  // namespace modes::chm
