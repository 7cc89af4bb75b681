/*
 * Supplies a fixed table of Fortran FORMAT strings as compile-time data, so the fuzzer can drive
 * the layout writer with real report layouts without running a mode. Entries are views of string
 * literals, so nothing is allocated and a view taken from the table stays valid for the whole run.
 * Nothing in this header ties an entry to the statement it mirrors, so a layout changed in a mode
 * has to be changed here by hand as well. The check below the table guards the number of entries,
 * not their text.
 */
#pragma once
// Every layout string of the report statements the modes write, verbatim (inner blank runs
// included), for the layout writer fuzzer.

#include <iterator>
#include <string_view>

namespace fuzz {

// Blanks between items carry no meaning in a Fortran format, but blanks inside quotes are printed,
// so the two kinds must not be tidied alike. Some entries differ only in the first kind, such as
// the two with 3(F7.0,3X), and some have no comma beside a slash, which Fortran allows and a
// parser has to accept. A repeat count applies to its whole group: (1X,5(F7.0,3X)) takes five
// values and spans 1 + 5 * (7 + 3) = 51 columns, the last three blank. Widths include the point
// and any sign, so F6.4 holds 9.9999 but not 10.0000, which needs seven characters.
inline constexpr std::string_view kHeldLayouts[] = {
    "(1X,5(F7.0,3X))",
    "(//,1X,A40)",
    "(1X,'PROPERTIES AT THE HOMOGENIZATION TEMPERATURE')",
    "(/,1X,'T DEG C ',F8.2)",
    "(  1X,'P(BARS) ',F8.2)",
    "(  1X,'LIQUID DENSITY (GM/CC):',F8.5)",
    "(  1X,'VAPOR DENSITY (GM/CC):',F8.5)",
    "(  1X,'LIQUID SPECIFIC VOL. (CC/GM):',F10.2)",
    "(  1X,'VAPOR SPECIFIC VOL. (CC/GM):',F10.2)",
    "(  1X,'NUMBER OF ITERATIONS ',I5,1X,'MAXIMUM CORRECTION ',  E12.4)",
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         /,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                4X,'P(BARS)')",
    "(/,1X,'ISOCHORES FOR LIQUID AND VAPOR. 2ND SET FROM MRK.',         /,1X,'THE FIRST SET ARE EXTRAPOLATIONS BEYOND THE DATA',          /,1X,'FOR PRESSURES ABOVE 1000 BARS.'                             /,1X,'T DEC C',4X,'P(BARS)',4X,'P(BARS)',4X,'P(BARS)',                4X,'P(BARS)')",
    "(1X,'PROPERTIES AT LOW TEMPERATURES')",
    "(1X,'THE DATA PRINTED BELOW ARE APPROXIMATE.',/,                   1X,'THEY HAVE BEEN CALCULATED AS IF CO2 WERE ZERO.',/,            1X,'IF A VOLUME FRACTION CAN BE ESTIMATED FOR CO2',/,             1X,'AND IF THE HOMOGENIZATION TEMPERATURE FOR THE',/,             1X,'CO2-RICH PHASE IS KNOWN, THE PROGRAM ZUVUDI',/,               1X,'SHOULD BE USED INSTEAD.',//,                                  1X,'THE CLATHRATE MELTING TEMPERATURE IS: ',F7.3)",
    "(1X,'LIQUIDUS TEMPERATURE: ',F7.3,5X,'LIQUIDUS SOLID: ',A4)",
    "(/,1X,'PROPERTIES ON HOMOGENIZATION TO LIQUID')",
    "(  1X,'HOMOGENIZATION TEMPERATURE: ',F8.3)",
    "(  1X,'HOMOGENIZATION PRESSURE (BARS): ',F8.2)",
    "(  1X,'DENSITY (G/CC): ',F6.4,5X,'MOLAR VOLUME: ',F7.4)",
    "(/,1X,'INCLUSION COMPOSITION')",
    "(  1X,'MOLALITY (MOLES NACL/1000  G H2O): ',F6.3)",
    "(  1X,'MOLE FRACTION NACL: ',F6.4)",
    "(  1X,'WT PERCENT NACL: ',F6.2)",
    "(/,1X,'ISOCHORES. FIRST IS POTTER AND BROWN (1977)',               /,1X,'2ND IS BOWERS AND HELGESON (1983) MRK.',                    /,1X,'BOTH ISOCHORES EXTRAPOLATED ABOVE 2000 BARS.'               /,1X,'T DEG C',4X,'P(BARS)',4X,'P(BARS)')",
    "(  1X,3(F7.0,3X))",
    "(1X,'PROPERTIES NEAR THE HOMOGENIZATION TEMPERATURE')",
    "(/,1X,'INCLUSION COMPOSITION: XH2O = ',F6.4,                ' XCO2 = ',F6.4)",
    "(1X,'INCLUSION DENSITY: ',F8.6,/,                           1X,'MEAN MOLAR VOLUME: ',F8.4)",
    "(1X,'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,            1X,'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,            5X,'DENSITY: ',F8.6,/,5X,'PRESSURE: ',F6.1,' BARS',/,             5X,'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)",
    "(1X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,            1X,'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                     ' DEGREES C',/,5X,'DENSITY: ',F8.6,/,5X,                          'INTERNAL PRESSURE: ',F6.1,' BARS')",
    "(5X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)",
    "(/,1X,'ISOCHORES: MRK AND GREENWOOD (IF CALCULATED)',              /,11X,'  MRK  ',4X,'  HJG  ',                                     /1X,'T DEG C',3X,'P(BARS)',4X,'P(BARS)')",
    "(1X,3(F7.0,3X))",
    "(1X,2(F7.0,3X))",
    "(1X,'OBSERVATIONAL DATA AND INCLUSION PROPERTIES')",
    "(/,1X,'INCLUSION COMPOSITION',/,5X,'MOLE FRACTIONS:',/,8X,        'H2O:  ',F7.4,/,8X,'NACL: ',F7.4,/,8X,'CO2 ',F7.4)",
    "(/,5X,'AQUEOUS PHASE COMPOSITION:',/,8X,                               'MOLALITY (MOLES NACL/1000 G H2O): ',F6.3,/,8X,                    'MOLE FRACTION NACL: ',F6.4,/,8X,                                 'WT PERCENT NACL: ',F6.2)",
    "(/,1X,'OBSERVATIONAL TEMPERATURES AND INFERRED DATA',/,5X,      'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,5X,                           'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,8X,            'DENSITY: ',F8.6,/,8X,'PRESSURE: ',F6.1,' BARS',/,8X,             'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)",
    "(/,5X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,5X,                   'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                        'DEGREES C',/,8X,'DENSITY: ',F8.6,/,8X,                           'INTERNAL PRESSURE: ',F6.1,'BARS')",
    "(8X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)",
    "(/,5X,'CLATHRATE MELTING TEMPERATURE: ',F6.2,' DEGREES C')",
    "(/,5X,'INCLUSION DENSITY: ',F8.6,' GM/CC',/,5X,                         'INCLUSION MOLAR VOLUME: ',F8.3,/)",
    "(/,1X,'ISOCHORES FROM BOWERS AND HELGESON (1983)',                 /,1X,'DATA ARE THOUGHT VALID FOR NACL CONTENTS LESS',             /,1X,'35 WT PERCENT, TEMPERATURES IN THE RANGE,',                 /,1X,'350 TO 600 DEGREES C AND PRESSURES IN THE RANGE',           /,1X,'500 TO 2000 BARS. USE OTHERS AT YOUR OWN RISK.')",
    "(1X,'PROPERTIES OF THE CO2-RICH PHASE AT THE',/,            1X,'HOMOGENIZATION TEMPERATURE: ',F6.2,' DEGREES C',/,            1X,'DENSITY: ',F8.6,/,1X,'PRESSURE: ',F6.1,' BARS',/,             1X,'THE CO2-RICH PHASE HOMOGENIZED TO A ',A6)",
    "(1X,'PROPERTIES OF THE H2O-RICH PHASE AT THE',/,            1X,'TEMPERATURE OF VOLUME ESTIMATION: ',F6.2,                     ' DEGREES C',/,1X,'DENSITY: ',F8.6,/,1X,                          'INTERNAL PRESSURE: ',F6.1,' BARS')",
    "(1X,'VOLUME FRACTION OF CO2 ESTIMATED: ',F5.3)",
};
// Adjacent string literals are joined by the compiler, so a comma lost between two entries would
// still build and silently turn two layouts into one malformed string. The count would then be 45
// instead of 46 and the build stops here. Adding or removing a layout on purpose means changing
// this number in the same edit. An altered character, or one entry dropped while another is added,
// leaves the count the same and passes.
static_assert(std::size(kHeldLayouts) == 46);

}  // namespace fuzz
