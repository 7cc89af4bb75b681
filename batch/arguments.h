#pragma once
// The command lines of the batch programs: positional arguments, --help and --version, and
// options written "--name VALUE", "--name=VALUE" or, for a switch, "--name".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct ScannedArguments {
    bool help = false;     // --help or -h came before any error
    bool version = false;  // --version came before any error
    std::string error;     // the first error, "" when there is none
    std::vector<std::string> positional;
};

/// Reads the arguments after the program name in order. An argument that does not start
/// with '-', "-" itself, "" and everything after "--" are positional. Any other argument is
/// an option: its name is the text before '=', and `option(name, argument, value)` is called
/// with the text after '=' as value, or, when `takes_value(name)` and there is no '=', the
/// next argument (no value when there is none). `option` returns "" or an error, which ends
/// the reading, as --help and --version do.
ScannedArguments scan_arguments(
    const std::vector<std::string>& args, const std::function<bool(std::string_view)>& takes_value,
    const std::function<std::string(const std::string& name, const std::string& argument,
                                    const std::optional<std::string>& value)>& option);

}  // namespace batch
