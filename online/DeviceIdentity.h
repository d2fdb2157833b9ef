#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vexmoor {

// The identifier this device signs in with. It is never the raw machine id: the account service
// (and anyone reading its traffic or its database) gets a keyed hash of it, which says nothing
// about the machine and differs from what any other program derives from the same id.
//
// Source, first usable wins: the machine id (/etc/machine-id, 32 hexadecimal digits); else a
// random identifier made once and kept in the data folder as "device-id" (mode 0600), so that the
// device keeps its account across starts. The result is 64 lower-case hexadecimal digits.
class DeviceIdentity {
public:
    DeviceIdentity() = delete;

    static constexpr std::string_view MACHINE_ID_FILE = "/etc/machine-id";
    static constexpr std::string_view FALLBACK_FILE_NAME = "device-id";
    // The key of the hash: which application the identifier is for. It tells the identifiers of
    // our game apart from other uses of the machine id; it is no secret (any copy of the game
    // holds it), and changing it gives every device a new account.
    static constexpr std::string_view CONTEXT = "vexmoor.account.device-identity.v1";

    // The device's identifier, worked out on first use and kept for the process.
    [[nodiscard]] static const std::string& Get();

    // The identifier from the given machine id file and data folder (tests, and Get). Failures to
    // keep the fallback identifier are logged under "ACCOUNT"; the identifier is still returned
    // (the device then gets a new account on the next start).
    [[nodiscard]] static std::string Derive(const std::filesystem::path& machineIdFile,
                                            const std::filesystem::path& dataFolder);

    // The keyed hash of `source`, as hexadecimal digits.
    [[nodiscard]] static std::string Hash(std::string_view source);
};

}  // namespace vexmoor
