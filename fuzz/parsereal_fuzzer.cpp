// libFuzzer target: PARSEREAL of any text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Initialised on the first call only, so each input of a run is checked with the same setting.
    static const fuzz::FloatChecks fp = fuzz::float_checks_from_env(fuzz::FloatChecks::Trap);
    std::string failure =
        fuzz::check_parsereal(std::string_view(reinterpret_cast<const char*>(data), size), fp);
    // abort() makes libFuzzer keep the failing input as a crash.
    if (!failure.empty()) {
        std::fprintf(stderr, "PARSEREAL: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
