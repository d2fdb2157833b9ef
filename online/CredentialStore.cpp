#include "online/CredentialStore.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "online/AccountFiles.h"

namespace vexmoor {

namespace {

constexpr const char* TAG = "ACCOUNT";
constexpr const char* SECRETS_NAME = "org.freedesktop.secrets";
constexpr const char* EMAIL_ATTRIBUTE = "email";
// How long the bus may take to say whether a keyring is there, and a keyring to answer a call.
constexpr std::chrono::milliseconds PROBE_LIMIT{1500};
constexpr std::chrono::milliseconds CALL_LIMIT{3000};
constexpr std::size_t MAX_FILE_BYTES = 8192;

const SecretSchema& Schema() {
    static const SecretSchema schema = {
        CredentialStore::SCHEMA_NAME.data(),
        SECRET_SCHEMA_NONE,
        {{EMAIL_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return schema;
}

// Cancels `cancellable` when `limit` passes before it is destroyed: the bus and keyring calls
// below wait on a main loop of their own, which a cancellation ends.
class Watchdog {
public:
    Watchdog(GCancellable* cancellable, std::chrono::milliseconds limit)
        : thread_([this, cancellable, limit] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, limit, [this] { return done_; })) g_cancellable_cancel(cancellable);
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;  // last: it uses the members above
};

// A cancellable with its watchdog, for one call.
struct TimedCall {
    explicit TimedCall(std::chrono::milliseconds limit)
        : cancellable(g_cancellable_new()), watchdog(cancellable, limit) {}
    ~TimedCall() { g_object_unref(cancellable); }
    TimedCall(const TimedCall&) = delete;
    TimedCall& operator=(const TimedCall&) = delete;
    GCancellable* cancellable;
    Watchdog watchdog;
};

std::string TakeError(GError*& error) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}

// The session bus the keyring library would use, without letting it start one of its own
// (GLib launches a bus for an X display when nothing names one).
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        const std::filesystem::path bus = std::filesystem::path(runtime) / "bus";
        std::error_code error;
        if (std::filesystem::is_socket(bus, error)) return "unix:path=" + bus.string();
    }
    return {};
}

// Whether `reply` of a bus call holds `name`, given as a boolean answer or in a list of names.
bool Answers(GVariant* reply, const char* name) {
    if (reply == nullptr) return false;
    bool found = false;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned != FALSE;
    } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(as)"))) {
        GVariantIter* names = nullptr;
        const gchar* each = nullptr;
        g_variant_get(reply, "(as)", &names);
        while (g_variant_iter_next(names, "&s", &each))
            if (g_strcmp0(each, name) == 0) found = true;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return found;
}

// Asks the session bus, on a connection of our own, whether a Secret Service runs or can be
// started there. Nothing here waits longer than PROBE_LIMIT.
bool SecretServiceOnBus() {
    const std::string address = SessionBusAddress();
    if (address.empty()) return false;
    GError* error = nullptr;
    GDBusConnection* bus = nullptr;
    {
        const TimedCall call(PROBE_LIMIT);
        bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, call.cancellable, &error);
    }
    if (bus == nullptr) {
        engine::Log::Info(TAG, "No session bus (" + TakeError(error) + "): the password is kept in a file");
        return false;
    }
    const int limit = static_cast<int>(PROBE_LIMIT.count());
    bool found =
        Answers(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", SECRETS_NAME),
                                            G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, limit, nullptr, nullptr),
                SECRETS_NAME);
    if (!found)
        found = Answers(
            g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
                                        limit, nullptr, nullptr),
            SECRETS_NAME);
    g_object_unref(bus);
    if (!found) engine::Log::Info(TAG, "No keyring on the session bus: the password is kept in a file");
    return found;
}

struct Probe {
    bool asked = false;
    bool secretService = false;
    // The session bus connection the keyring library shares, held so that it stays the one whose
    // exit-on-close we turned off: a bus that goes away must not end the game.
    GDBusConnection* sharedBus = nullptr;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

bool UseSecretService() {
    Probe& probe = TheProbe();
    if (!probe.asked) {
        probe.asked = true;
        probe.secretService = SecretServiceOnBus();
        if (probe.secretService) {
            GError* error = nullptr;
            const TimedCall call(PROBE_LIMIT);
            probe.sharedBus = g_bus_get_sync(G_BUS_TYPE_SESSION, call.cancellable, &error);
            if (probe.sharedBus != nullptr) {
                g_dbus_connection_set_exit_on_close(probe.sharedBus, FALSE);
            } else {
                engine::Log::Warning(
                    TAG, "The session bus went away (" + TakeError(error) + "): the password is kept in a file");
                probe.secretService = false;
            }
        }
    }
    return probe.secretService;
}

// --- the keyring

bool KeyringStore(const std::string& email, const std::string& password) {
    GError* error = nullptr;
    {
        // One address's password at a time: what was kept for another address goes.
        const TimedCall call(CALL_LIMIT);
        secret_password_clear_sync(&Schema(), call.cancellable, &error, nullptr);
    }
    if (error != nullptr) {
        engine::Log::Warning(TAG, "The keyring did not clear the old password: " + TakeError(error));
        return false;
    }
    const TimedCall call(CALL_LIMIT);
    const gboolean stored =
        secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, "Vexmoor account", password.c_str(),
                                   call.cancellable, &error, EMAIL_ATTRIBUTE, email.c_str(), nullptr);
    if (stored == FALSE) {
        engine::Log::Warning(TAG, "The keyring did not keep the password: " + TakeError(error));
        return false;
    }
    return true;
}

std::optional<std::string> KeyringLoad(const std::string& email) {
    GError* error = nullptr;
    const TimedCall call(CALL_LIMIT);
    gchar* found =
        secret_password_lookup_sync(&Schema(), call.cancellable, &error, EMAIL_ATTRIBUTE, email.c_str(), nullptr);
    if (error != nullptr) {
        engine::Log::Warning(TAG, "The keyring did not answer: " + TakeError(error));
        return std::nullopt;
    }
    if (found == nullptr) return std::nullopt;
    std::string password = found;
    secret_password_free(found);
    return password;
}

// --- the file

bool FileStore(const std::string& email, const std::string& password) {
    const nlohmann::json content = {{"email", email}, {"password", password}};
    std::string fault;
    if (AccountFiles::Write(CredentialStore::FallbackFile(), content.dump() + "\n", fault)) return true;
    engine::Log::Warning(TAG, CredentialStore::FallbackFile().string() + " " + fault);
    return false;
}

std::optional<std::string> FileLoad(const std::string& email) {
    std::string fault;
    const std::optional<std::string> bytes = AccountFiles::Read(CredentialStore::FallbackFile(), MAX_FILE_BYTES, fault);
    if (!bytes) {
        if (!fault.empty()) engine::Log::Warning(TAG, CredentialStore::FallbackFile().string() + " " + fault);
        return std::nullopt;
    }
    const nlohmann::json content = nlohmann::json::parse(*bytes, nullptr, false);
    if (!content.is_object() || !content.contains("email") || !content["email"].is_string() ||
        !content.contains("password") || !content["password"].is_string()) {
        engine::Log::Warning(TAG,
                             CredentialStore::FallbackFile().string() + " is damaged; no password is read from it");
        return std::nullopt;
    }
    if (content["email"].get<std::string>() != email) return std::nullopt;
    return content["password"].get<std::string>();
}

}  // namespace

bool CredentialStore::Store(const std::string& email, const std::string& password) {
    if (UseSecretService() && KeyringStore(email, password)) {
        // No copy stays behind in a file once the keyring holds it.
        std::string fault;
        if (!AccountFiles::Remove(FallbackFile(), fault))
            engine::Log::Warning(TAG, FallbackFile().string() + " " + fault);
        return true;
    }
    return FileStore(email, password);
}

std::optional<std::string> CredentialStore::Load(const std::string& email) {
    if (UseSecretService())
        if (std::optional<std::string> password = KeyringLoad(email)) return password;
    return FileLoad(email);
}

CredentialStore::Backend CredentialStore::ActiveBackend() {
    return UseSecretService() ? Backend::SecretService : Backend::File;
}

std::filesystem::path CredentialStore::FallbackFile() {
    return engine::DataFolders::Data() / FILE_NAME;
}

void CredentialStore::ResetForTests() {
    secret_service_disconnect();
    if (TheProbe().sharedBus != nullptr) g_object_unref(TheProbe().sharedBus);
    TheProbe() = Probe{};
}

}  // namespace vexmoor
