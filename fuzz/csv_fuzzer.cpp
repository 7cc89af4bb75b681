// libFuzzer target: the fuzz bytes as an input file of quardo-batch, read, split by the
// delimiter of its header line and validated row by row in every mode its header fits.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/csv_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        fuzz::check_csv(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "quardo-batch CSV input: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
