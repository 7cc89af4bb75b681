#pragma once
// The equations of state whose isochores the batch writes, and the one name each has in the
// table's model column, the plot legend and the usage text: the source the mode's report
// heading names, with its year where the heading gives one.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace batch {

enum class Model {
    Kkhm1969,            // water, Keenan, Keyes, Hill and Moore (1969)
    WaterMrk,            // water, modified Redlich-Kwong
    Iupac1976,           // CO2, IUPAC International Thermodynamic Tables (Angus et al. 1976)
    Co2Mrk,              // CO2, modified Redlich-Kwong
    PotterBrown1977,     // water-NaCl isochores of Potter and Brown (1977)
    BowersHelgeson1983,  // water-NaCl (and CO2) modified Redlich-Kwong of Bowers and Helgeson
    Co2WaterMrk,         // H2O-CO2 mixtures, modified Redlich-Kwong
    Greenwood,           // H2O-CO2 mixtures from Greenwood's compressibilities
};

struct ModelName {
    Model model;
    std::string_view name;
};

inline constexpr ModelName kModelNames[] = {
    {Model::Kkhm1969, "KKHM-1969"},
    {Model::WaterMrk, "MRK"},
    {Model::Iupac1976, "IUPAC-1976"},
    {Model::Co2Mrk, "MRK"},
    {Model::PotterBrown1977, "Potter-Brown-1977"},
    {Model::BowersHelgeson1983, "Bowers-Helgeson-1983"},
    {Model::Co2WaterMrk, "MRK"},
    {Model::Greenwood, "Greenwood"},
};
static_assert(std::size(kModelNames) == std::size_t(Model::Greenwood) + 1, "one name per model");

/// The name of a model, as every output of the batch writes it.
constexpr std::string_view model_name(Model m) {
    for (const ModelName& n : kModelNames)
        if (n.model == m) return n.name;
    return {};
}

}  // namespace batch
