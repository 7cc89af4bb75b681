/*
 * Asks for a label and a homogenization temperature, puts the temperature through the refusal that
 * table rows also meet, and delivers one report for each inclusion accepted. A refused temperature
 * ends the whole mode instead of being asked for again.
 */
#include "modes/co2/dialogue.h"

#include <string>

#include "driver/promptio.h"
#include "modes/co2/calc.h"
#include "modes/co2/report.h"

namespace modes::co2 {

driver::ModeEnd RCO2(driver::Session& session) {
    driver::Console& con = session.console;
    while (true) {
        con.set_video_mode(3);
        con.set_cursor(0, 0);
        con.line({"ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION,"});
        con.line({"PLEASE. NO MORE THAN 80 CHARACTERS(INCLUDING BLANKS)."});
        const std::string label = driver::ASKTEXT(con, " Now enter inclusion label  : $");
        con.line({"String entered  : ", label});

        con.set_cursor(5, 0);
        // No phase is asked for, so obs.phase stays empty and the result is not narrowed to the
        // liquid or the vapour.
        Observations obs;
        obs.Th = driver::ask_temperature(con, " Enter homogenization temp.(deg c)  : $");
        con.line({"Value entered              : ", obs.Th});

        if (refusal(obs)) {
            con.set_cursor(7, 0);
            con.line({"THE HOMOGENIZATION TEMPERATURE IS ABOVE THE"});
            con.line({"CRITICAL TEMPERATURE OF CO2. THE INCLUSION IS"});
            con.line({"NOT PURE CARBON DIOXIDE."});
            con.line({"YOU CANNOT USE THIS PROGRAM!"});
            return driver::ModeEnd::Refused;
        }

        // The report is delivered whole once the destination is chosen.
        write_warnings(*session.errors, label, warnings(obs));
        // A Th below the triple point has only been warned about on the errors stream; it is still
        // computed and reported.
        driver::OPENREPORT(session, report(label, obs, calc(obs)));

        if (!driver::ASKYN(con, " DO YOU HAVE MORE DATA TO ENTER?(Y/N)$"))
            return driver::ModeEnd::NoMoreData;
    }
}

}  // namespace modes::co2
