/*
 * Asks for one inclusion after another: label, last solid, its melting temperature and the
 * homogenization temperature, then calculates, writes the warnings and delivers the report. The
 * answers gather in one Observations. Its solid must be set before the melting temperature is
 * asked, because the acceptance test judges Tm by that solid's own salinity formula. This is also
 * how calc gets the usable salinity it requires.
 */
#include "modes/hal/dialogue.h"

#include <string>

#include "driver/promptio.h"
#include "modes/hal/calc.h"
#include "modes/hal/report.h"

namespace modes::hal {

namespace {

// Asks for the melting temperature of the solid in `obs` until it gives a usable salinity,
// then echoes it; what a refused answer shows that cannot be goes to standard error as it is
// refused.
void ask_melting_temperature(driver::Session& session, std::string_view label,
                             std::string_view prompt, std::string_view echo, Observations& obs) {
    const auto accept = [&](float Tm) {
        if (accepting(obs, &Observations::Tm, kTm, refusal)(Tm)) return true;
        // TH still holds its default of 0 C here, so comparing Tm with it means nothing yet; kTm
        // names the column in question.
        write_warnings(*session.errors, label, warnings(obs), kTm);
        return false;
    };
    obs.Tm = driver::ask_temperature(session.console, prompt, accept, kSalinityRefused);
    session.console.line({echo, obs.Tm});
}

}  // namespace

bool ASKNI(driver::Console& console, std::string_view prompt) {
    return driver::ask_choice(console, prompt, "nNhH", "iI");
}

driver::ModeEnd RHALWAT(driver::Session& session) {
    driver::Console& con = session.console;
    while (true) {
        con.set_video_mode(3);
        con.set_cursor(0, 0);
        con.line({"ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION,"});
        con.line({"PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)"});
        const std::string label = driver::ASKTEXT(con, " Now enter inclusion label  : $");
        con.line({" String entered   : ", label});

        con.set_cursor(5, 0);
        con.line({"DO YOU HAVE A CLATHRATE MELTING TEMPERATURE"});
        con.line({"TO USE FOR THE SALINITY CALCULATION?"});
        const bool clathrate = driver::ASKYN(con, "  Answer (yes/no)  :  $");
        const std::string answer = driver::pad40(clathrate ? "YES" : "NO");
        con.line({"String entered   : ", answer});

        // A fresh object each turn, so nothing carries over from the last inclusion. The phase is
        // never asked and stays empty, for which the calculations take the liquid.
        Observations obs;
        // The answer is padded with blanks, so a plain comparison with "YES" would fail; code_is
        // ignores the padding.
        if (code_is(answer, "YES")) {
            obs.solid = LastSolid::clathrate;
            con.set_cursor(11, 0);
            ask_melting_temperature(session, label, "  WHAT IS IT? DEGREES C PLEASE  :  $",
                                    "Value entered        : ", obs);
        } else {
            con.set_cursor(11, 0);
            con.line({"WHICH PHASE DISAPPEARED LAST?"});
            con.line({"THE NACL-RICH SOLID OR THE ICE?"});
            const bool nacl = ASKNI(con, " Enter either nacl or ice   :  $");
            obs.solid = nacl ? LastSolid::halite : LastSolid::ice;
            const std::string code = solid_code(obs.solid);
            con.line({"String entered    : ", code});

            con.set_cursor(18, 0);
            con.line({"WHAT WAS THE TEMPERATURE OF FINAL MELTING AT"});
            con.line({"WHICH ", code, " DISAPPEARED?"});
            ask_melting_temperature(session, label, "  Enter Temperature   :  $",
                                    "Value entered      : ", obs);
        }

        con.set_cursor(23, 0);
        // A TH that conflicts with Tm is not asked again: ice melting at -5 C with TH of -10 C is
        // still calculated, and warnings(obs) reports it afterwards.
        obs.TH = driver::ask_temperature(con, " ENTER FINAL HOMOGENIZATION TEMP.  : $");
        con.line({"Value entered        : ", obs.TH});

        // The report is delivered whole, so a report file is complete and closed before
        // the more-data question.
        const Result result = calc(obs);
        write_warnings(*session.errors, label, warnings(obs));
        // Needs the finished result, because it explains the blank pressures in its rows.
        write_warnings(*session.errors, label, table_warnings(obs, result));
        driver::OPENREPORT(session, report(label, obs, result));

        if (!driver::ASKYN(con, " DO YOU HAVE MORE DATA ? (Y/N)$"))
            return driver::ModeEnd::NoMoreData;
    }
}

}  // namespace modes::hal
