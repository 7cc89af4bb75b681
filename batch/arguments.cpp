/*
 * Sorts command-line strings into positional arguments and options in one left-to-right pass;
 * option names and values are judged by the caller's two callbacks, and the pass ends early at
 * help, version or the first error.
 */
#include "batch/arguments.h"

namespace batch {

ScannedArguments scan_arguments(
    const std::vector<std::string>& args, const std::function<bool(std::string_view)>& takes_value,
    const std::function<std::string(const std::string& name, const std::string& argument,
                                    const std::optional<std::string>& value)>& option) {
    ScannedArguments s;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_end || a == "-" || a.empty() || a[0] != '-') {
            s.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            s.help = true;
            return s;
        }
        if (a == "--version") {
            s.version = true;
            return s;
        }
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        std::optional<std::string> value;
        // "--csv=" gives an empty value, not an absent one. Otherwise the next argument is taken
        // even if it starts with '-', as in "--tmax -5", and ++i keeps it from being scanned
        // again.
        if (eq != std::string::npos)
            value = a.substr(eq + 1);
        else if (takes_value(name) && i + 1 < args.size())
            value = args[++i];
        s.error = option(name, a, value);
        if (!s.error.empty()) return s;
    }
    return s;
}

}  // namespace batch
