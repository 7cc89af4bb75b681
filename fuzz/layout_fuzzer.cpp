// libFuzzer target: the report layout writer and the free-form number field on their own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FloatChecks fp = fuzz::float_checks_from_env(fuzz::FloatChecks::Trap);
    std::string failure =
        fuzz::check_layout(std::string_view(reinterpret_cast<const char*>(data), size), fp);
    if (!failure.empty()) {
        std::fprintf(stderr, "layout writer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
