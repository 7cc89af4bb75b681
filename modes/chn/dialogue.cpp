/*
 * Console dialogue that collects one inclusion at a time and opens its report. A first screen
 * takes the label and the CO2 observations; a second asks whether a clathrate melted, and only a
 * yes leads to the question for its temperature. Both paths write the warnings before calculating
 * and end in OPENREPORT, each with its own menu variant. TH, F and Tm are all judged by the same
 * refusal rules, applied to the one observations object as it fills.
 */
#include "modes/chn/dialogue.h"

#include "driver/promptio.h"
#include "modes/chn/calc.h"
#include "modes/chn/report.h"
#include "modes/common/co2_water_text.h"

namespace modes::chn {
namespace {

using co2_water::kFRefused;
using co2_water::kTHRefused;
using co2_water::phase_text;

// Label and CO2 observations of one inclusion, each echoed as entered.
Observations ask_co2_observations(driver::Console& con, std::string& label) {
    // The clathrate flag is still false while these questions run, so refusal does not reach its
    // tests on Tm when it judges TH and F.
    Observations obs;
    con.set_video_mode(3);
    con.set_cursor(0, 0);
    con.line({"ENTER THE IDENTIFICATION STRING FOR THE INCLUSION,"});
    con.line({"PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)."});
    label = driver::ASKTEXT(con, " Now enter inclusion label  : $");
    con.line({"String entered   : ", label});

    con.set_cursor(4, 0);
    con.line({"ENTER THE HOMOGENIZATION TEMPERATURE OF THE CO2"});
    con.line({"PHASE, PLEASE. THIS TEMPERATURE, TH, MUST BE LESS"});
    con.line({"THAN THE CRITICAL TEMPERATURE OF CO2, 31 DEGREES."});
    obs.TH = driver::ask_temperature(con, " Enter temperature   :  $",
                                     accepting(obs, &Observations::TH, kTH, refusal), kTHRefused);
    con.line({" Value entered     : ", obs.TH});

    con.set_cursor(11, 0);
    con.line({"DID THE CO2 FRACTION HOMOGENIZE TO A LIQUID OR GAS?"});
    obs.phase = driver::ASKLIQGAS(con, " Enter liquid/gas    :  $") ? eos::Phase::liquid
                                                                    : eos::Phase::vapour;
    con.line({" String entered    : ", phase_text(obs.phase)});

    con.set_cursor(15, 0);
    con.line({"ENTER THE TEMPERATURE AT WHICH THE CO2 VOLUME"});
    con.line({"FRACTION WAS ESTIMATED, PLEASE. THIS TEMPERATURE"});
    con.line({"SHOULD LIE BETWEEN TH AND 50 DEGREES C."});
    obs.TV = driver::ask_temperature(con, " Enter temperature  : $");
    con.line({" Value entered  : ", obs.TV});

    con.set_cursor(21, 0);
    con.line({"WHAT CO2 FRACTION (NOT PERCENT) WAS ESTIMATED?"});
    obs.F = driver::ask_real_accepted(con, " Enter co2 fraction  : $",
                                      accepting(obs, &Observations::F, kF, refusal), kFRefused);
    con.line({" Value entered   : ", obs.F});
    // Both branches of the calculation read the aqueous fraction Fw instead of F, so it must be
    // set before calc: F = 0.25 gives 0.75.
    obs.Fw = 1.0f - obs.F;
    return obs;
}

}  // namespace

driver::ModeEnd RZUVUDI(driver::Session& session) {
    driver::Console& con = session.console;
    do {
        // A new label and new observations on each pass keep a clathrate answer from carrying over
        // to the next inclusion.
        std::string label;
        Observations obs = ask_co2_observations(con, label);

        con.set_video_mode(3);
        con.set_cursor(0, 0);
        con.line({"DO YOU HAVE A FINAL MELTING TEMPERATURE FOR A"});
        con.line({"CLATHRATE IN THIS INCLUSION? PLEASE ENTER YES"});
        // Must be stored before Tm is asked for: while the flag is false, refusal and warnings
        // both ignore Tm, and its range would not be enforced.
        obs.clathrate = driver::ASKYN(con, " Answer yes or no  :  $");
        con.line({"String entered  : ", driver::pad40(obs.clathrate ? "YES" : "NO")});

        if (!obs.clathrate) {
            write_warnings(*session.errors, label, warnings(obs));
            driver::OPENREPORT(session, report(label, obs, calc(obs)),
                               driver::MenuVariant::Standard);
        } else {
            con.line({"WHAT IS THE FINAL MELTING TEMPERATURE"});
            con.line({"OF THE CLATHRATE?"});
            // A refused answer is asked again; what it shows that cannot be goes to standard
            // error as it is refused.
            const auto accept = [&](float Tm) {
                if (accepting(obs, &Observations::Tm, kTm, refusal)(Tm)) return true;
                // warnings takes Tm from obs, so the refused value has to be there when this runs,
                // before the next answer replaces it.
                write_warnings(*session.errors, label, warnings(obs), kTm);
                return false;
            };
            // The bounds in the message repeat kMinTm and kMaxTm as text; a change to those
            // constants has to be made here and in the refusal's wording as well.
            obs.Tm = driver::ask_real_accepted(
                con, " Enter temperature  : $", accept,
                "THE MELTING TEMPERATURE MUST LIE BETWEEN -29.361 AND 10 DEGREES C.");
            con.line({" Value entered    : ", obs.Tm});
            // obs now holds the accepted Tm, so this covers the complete set of observations,
            // those of the CO2 phase included.
            write_warnings(*session.errors, label, warnings(obs));
            driver::OPENREPORT(session, report(label, obs, calc(obs)),
                               driver::MenuVariant::NoneOfTheAbove);
        }
        con.line({});
    } while (driver::ASKYN(con, " DO YOU HAVE MORE DATA ?(Y/N)$"));
    return driver::ModeEnd::NoMoreData;
}

}  // namespace modes::chn
