/*
 * Runs the pure-water mode as a console loop. Each pass asks for a label and a homogenization
 * temperature, computes the inclusion and opens its report. A refused temperature ends the whole
 * mode; otherwise the loop repeats until the user has no more data.
 */
#include "modes/h2o/dialogue.h"

#include <string>

#include "driver/promptio.h"
#include "modes/h2o/calc.h"
#include "modes/h2o/report.h"

namespace modes::h2o {

driver::ModeEnd RH2O(driver::Session& session) {
    driver::Console& con = session.console;
    while (true) {
        con.set_video_mode(3);
        con.set_cursor(0, 0);
        con.line({"ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION"});
        con.line({"PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)"});
        std::string label = driver::ASKTEXT(con, " Now enter inclusion label  : $");
        con.line({"String entered  : ", label});

        con.set_cursor(5, 0);
        // The phase is not asked for and stays unset, so isochores of both phases are kept.
        Observations obs;
        obs.TH = driver::ask_temperature(con, " Enter homogenization temp.(deg c)   : $");
        con.line({"Value entered               : ", obs.TH});
        // Must precede calc, which does not check the temperature range itself.
        if (refusal(obs)) {
            con.line({"THE HOMOGENIZATION TEMPERATURE IS ABOVE THE"});
            con.line({"CRITICAL TEMPERATURE OF H2O. THE INCLUSION IS"});
            con.line({"NOT PURE WATER. YOU CANNOT USE THIS PROGRAM."});
            return driver::ModeEnd::Refused;
        }

        con.set_cursor(10, 30);
        con.line({" One Moment Please "});
        write_warnings(*session.errors, label, warnings(obs));
        driver::OPENREPORT(session, report(label, obs, calc(obs)));
        if (!driver::ASKYN(con, " DO YOU HAVE MORE DATA ? (Y/N)$"))
            return driver::ModeEnd::NoMoreData;
    }
}

}  // namespace modes::h2o
