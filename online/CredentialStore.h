#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoor {

// Where the account password ("PASSWORD") is kept: never in the preference store. It belongs to
// one e-mail address ("EMAIL", which is in the preference store) and is stored and read only
// with it: a password is found only for the address it was stored with.
//
// On a desktop with a Secret Service on its session bus (a keyring), the password is an item of
// our own schema there, found by its "email" attribute. Without one (headless, CI, no session
// bus, no keyring) it is in the data folder's "account-password" file, mode 0600. Whether there
// is a Secret Service is asked once per process, on the bus directly and with a short time
// limit, before the keyring library is used: that library can wait a long time for a bus or a
// keyring that does not answer. Every keyring call has a time limit too; a keyring that fails or
// does not answer is logged under "ACCOUNT" and the file serves instead.
//
// Main thread only (calls block for at most a few seconds, only when a keyring is slow).
class CredentialStore {
public:
    CredentialStore() = delete;

    enum class Backend { SecretService, File };

    static constexpr std::string_view FILE_NAME = "account-password";
    static constexpr std::string_view SCHEMA_NAME = "org.vexmoor.Account";

    // Keeps `password` as the one for `email`, replacing what was kept before (for any address).
    // False, logged, when it could be kept nowhere.
    static bool Store(const std::string& email, const std::string& password);
    // The password kept for `email`; none when none was kept, or it was kept for another address.
    [[nodiscard]] static std::optional<std::string> Load(const std::string& email);

    // Which store serves this process (asked on first use).
    [[nodiscard]] static Backend ActiveBackend();
    // The fallback file in the current data folder.
    [[nodiscard]] static std::filesystem::path FallbackFile();

    // Forgets the answer about the Secret Service and the keyring library's connection, so the
    // next call asks the session bus named by the environment then (tests that start a bus).
    static void ResetForTests();
};

}  // namespace vexmoor
