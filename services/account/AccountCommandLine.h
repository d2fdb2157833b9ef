#pragma once

#include "services/account/AccountServer.h"

#include <string>
#include <vector>

namespace vexmoor::account {

// What `vexmoor-account` was asked to do.
struct AccountCommandLine {
    AccountSettings settings;
    bool help = false;
    std::string error;  // set when the arguments or the settings file cannot be used
};

// Reads `--config FILE` first (a JSON object whose keys are the flags' names without the dashes),
// then the flags, which win over the file. `arguments` excludes the program's name.
[[nodiscard]] AccountCommandLine ParseAccountCommandLine(const std::vector<std::string>& arguments);

// The --help text: every setting, one a line.
[[nodiscard]] std::string AccountUsage();

}  // namespace vexmoor::account
