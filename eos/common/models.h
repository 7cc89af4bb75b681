#pragma once
// The equations of state that give isochores, and the one name each has wherever an isochore
// is named (the batch table's model column, plot legends, usage texts, the batch's --model):
// the source, with its year where the report heading of the classic equation gives one.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace eos {

enum class Model {
    Kkhm1969,            // water, Keenan, Keyes, Hill and Moore (1969)
    WaterMrk,            // water, modified Redlich-Kwong
    Iupac1976,           // CO2, IUPAC International Thermodynamic Tables (Angus et al. 1976)
    Co2Mrk,              // CO2, modified Redlich-Kwong
    PotterBrown1977,     // water-NaCl isochores of Potter and Brown (1977)
    BowersHelgeson1983,  // water-NaCl (and CO2) modified Redlich-Kwong of Bowers and Helgeson
    Co2WaterMrk,         // H2O-CO2 mixtures, modified Redlich-Kwong
    Greenwood,           // H2O-CO2 mixtures from Greenwood's compressibilities
    Iapws95,             // water, IAPWS-95 (Wagner and Pruss 2002)
    SpanWagner1996,      // CO2, Span and Wagner (1996)
    Driesner2007,        // water-NaCl, Driesner and Heinrich (2007) and Driesner (2007)
    DuanZhang2006,       // H2O-CO2 mixtures, Duan and Zhang (2006)
};

struct ModelName {
    Model model;
    std::string_view name;
    bool modern = false;  // a reference equation of today, not one of the classic reports
};

// clang-format off
inline constexpr ModelName kModelNames[] = {
    {Model::Kkhm1969, "KKHM-1969"},
    {Model::WaterMrk, "MRK"},
    {Model::Iupac1976, "IUPAC-1976"},
    {Model::Co2Mrk, "MRK"},
    {Model::PotterBrown1977, "Potter-Brown-1977"},
    {Model::BowersHelgeson1983, "Bowers-Helgeson-1983"},
    {Model::Co2WaterMrk, "MRK"},
    {Model::Greenwood, "Greenwood"},
    {Model::Iapws95, "IAPWS-95", true},
    {Model::SpanWagner1996, "Span-Wagner", true},
    {Model::Driesner2007, "Driesner", true},
    {Model::DuanZhang2006, "Duan-Zhang-2006", true},
};
// clang-format on
static_assert(std::size(kModelNames) == std::size_t(Model::DuanZhang2006) + 1,
              "one name per model");

/// The name of a model, as every output writes it.
constexpr std::string_view model_name(Model m) {
    for (const ModelName& n : kModelNames)
        if (n.model == m) return n.name;
    return {};
}

/// True for a reference equation of today, false for one of the classic reports.
constexpr bool is_modern(Model m) {
    for (const ModelName& n : kModelNames)
        if (n.model == m) return n.modern;
    return false;
}

}  // namespace eos
