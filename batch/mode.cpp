#include "batch/mode.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace batch {

std::string format_number(const Number& n) {
    if (!n.present() || !std::isfinite(n.value)) return {};
    char buf[64];
    const std::to_chars_result r = n.kind == Number::Kind::Single
                                       ? std::to_chars(buf, buf + sizeof buf, float(n.value))
                                       : std::to_chars(buf, buf + sizeof buf, n.value);
    return std::string(buf, r.ptr);
}

namespace {
constexpr const ModeInfo* kModes[] = {&kH2oMode, &kCo2Mode, &kHalMode, &kChnMode, &kChmMode};
}  // namespace

std::span<const ModeInfo* const> all_modes() { return kModes; }

const ModeInfo* find_mode(std::string_view code) {
    for (const ModeInfo* m : kModes)
        if (m->code == code) return m;
    return nullptr;
}

}  // namespace batch
