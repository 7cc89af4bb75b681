/*
 * Holds two fixed tables over the same five mode descriptors: pointers for listing and lookup, and
 * code, system and dialogue triples for the interactive program. Their last two rows stand in
 * opposite order, so an index into one table does not serve for the other.
 */
#include "modes/registry.h"

#include <iterator>

#include "modes/chm/mode.h"
#include "modes/chn/mode.h"
#include "modes/co2/mode.h"
#include "modes/h2o/mode.h"
#include "modes/hal/mode.h"

namespace modes {
namespace {

constexpr const ModeInfo* kModes[] = {&h2o::kMode, &co2::kMode, &hal::kMode, &chn::kMode,
                                      &chm::kMode};

// The interactive program compares a code with "h2oco2halchmchn" and names the codes in that
// order.
const driver::ModeEntry kDialogues[] = {
    {h2o::kMode.code, h2o::kMode.system, h2o::kMode.dialogue},
    {co2::kMode.code, co2::kMode.system, co2::kMode.dialogue},
    {hal::kMode.code, hal::kMode.system, hal::kMode.dialogue},
    {chm::kMode.code, chm::kMode.system, chm::kMode.dialogue},
    {chn::kMode.code, chn::kMode.system, chn::kMode.dialogue},
};
static_assert(std::size(kDialogues) == std::size(kModes), "every mode has its dialogue");

}  // namespace

std::span<const ModeInfo* const> all_modes() { return kModes; }

// An exact, case-sensitive match. The pointer refers to an object of static storage, so the caller
// may keep it.
const ModeInfo* find_mode(std::string_view code) {
    for (const ModeInfo* m : kModes)
        if (m->code == code) return m;
    return nullptr;
}

std::span<const driver::ModeEntry> dialogue_modes() { return kDialogues; }

}  // namespace modes
