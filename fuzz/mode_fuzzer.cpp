// libFuzzer target: the whole dialogue of one mode, the fuzz bytes typed on the keyboard.
// QUARDO_FUZZ_MODE names the mode ("h2o", ...).

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FloatChecks fp = fuzz::float_checks_from_env(fuzz::FloatChecks::Trap);
    std::string failure = fuzz::check_mode(
        QUARDO_FUZZ_MODE, std::string_view(reinterpret_cast<const char*>(data), size), fp);
    if (!failure.empty()) {
        std::fprintf(stderr, "quardo %s dialogue: %s\n", QUARDO_FUZZ_MODE, failure.c_str());
        std::abort();
    }
    return 0;
}
