/*
 * Finds modes by an exact, case-sensitive match of their code in a fixed table, and writes numbers
 * as table text.
 */
#include "batch/mode.h"

#include <cmath>
#include <iterator>

#include "driver/shortest.h"

namespace batch {

std::string format_number(const Number& n) {
    if (!n.present() || !std::isfinite(n.value)) return {};
    // A single was widened to double when stored; narrowing it again is exact and lets 0.1f come
    // out as 0.1, not 0.10000000149011612.
    return n.kind == Number::Kind::Single ? driver::shortest_text(float(n.value))
                                          : driver::shortest_text(n.value);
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
