#include "modes/common/mode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace modes {

std::size_t model_index(const ModeInfo& mode, eos::Model model) {
    std::size_t k = 0;
    while (k < mode.models.size() && mode.models[k].model != model) ++k;
    return k;
}

bool requested(const Request& request, eos::Model model) {
    return request.models.empty() ||
           std::find(request.models.begin(), request.models.end(), model) != request.models.end();
}

bool has_isochore_of(const Inclusion& inclusion, eos::Model model) {
    return std::any_of(inclusion.isochores.begin(), inclusion.isochores.end(),
                       [model](const eos::Isochore& iso) { return iso.model == model; });
}

void append_number_text(std::string& out, std::optional<double> value, eos::Precision precision) {
    if (!value || !std::isfinite(*value)) return;
    char buf[64];
    const std::to_chars_result r = precision == eos::Precision::Single
                                       ? std::to_chars(buf, buf + sizeof buf, float(*value))
                                       : std::to_chars(buf, buf + sizeof buf, *value);
    out.append(buf, r.ptr);
}

std::string number_text(std::optional<double> value, eos::Precision precision) {
    std::string out;
    append_number_text(out, value, precision);
    return out;
}

std::string number_text(float value) { return number_text(double(value), eos::Precision::Single); }

std::string number_text(double value) { return number_text(value, eos::Precision::Double); }

}  // namespace modes
