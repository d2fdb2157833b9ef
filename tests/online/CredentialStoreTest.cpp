#include "online/CredentialStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/prefs/Prefs.h"
#include "src/debug/LogCapture.h"
#include "support/AccountTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedEnvironment;
using testsupport::WriteBytes;

class CredentialStoreTest : public testsupport::OnlineTest {
protected:
    [[nodiscard]] static mode_t Mode(const fs::path& file) {
        struct stat info {};
        return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
};

class CredentialFileTest : public CredentialStoreTest {
protected:
    testsupport::FileCredentials noBus;
};

TEST_F(CredentialFileTest, WithoutASessionBusThePasswordIsKeptInAPrivateFileForItsAddressOnly) {
    EXPECT_EQ(CredentialStore::ActiveBackend(), CredentialStore::Backend::File);
    ASSERT_TRUE(CredentialStore::Store("rider@example.org", "bones and barrels"));

    const fs::path file = CredentialStore::FallbackFile();
    EXPECT_EQ(file, DataFolder() / "account-password");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "bones and barrels");
    EXPECT_EQ(CredentialStore::Load("other@example.org"), std::nullopt) << "read only with its own address";
    EXPECT_EQ(CredentialStore::Load(""), std::nullopt);

    // One address at a time: a new one replaces the old one with its password.
    ASSERT_TRUE(CredentialStore::Store("second@example.org", "skull"));
    EXPECT_EQ(CredentialStore::Load("second@example.org"), "skull");
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), std::nullopt);

    // Never the preference store.
    engine::Prefs::Save();
    EXPECT_EQ(ReadBytes(engine::Prefs::FilePath()).find("skull"), std::string::npos);
}

TEST_F(CredentialFileTest, ADamagedOrForeignFileGivesNoPasswordAndAWideOpenOneIsNarrowed) {
    struct Case {
        const char* name;
        const char* content;
        bool warned;
    };
    const Case cases[] = {
        {"not JSON", "rider@example.org:bones", true},
        {"no password", R"({"email": "rider@example.org"})", true},
        {"a number", R"({"email": "rider@example.org", "password": 7})", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        WriteBytes(CredentialStore::FallbackFile(), c.content);
        engine::LogCapture log;
        EXPECT_EQ(CredentialStore::Load("rider@example.org"), std::nullopt) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "damaged"), c.warned ? 1u : 0u) << c.name;
    }

    WriteBytes(CredentialStore::FallbackFile(), R"({"email": "rider@example.org", "password": "bones"})");
    ::chmod(CredentialStore::FallbackFile().c_str(), 0644);
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "bones");
    EXPECT_EQ(Mode(CredentialStore::FallbackFile()), 0600u);
}

TEST_F(CredentialFileTest, ALinkInThePlaceOfTheFileIsNeitherReadNorWrittenThrough) {
    const fs::path elsewhere = root_ / "elsewhere.json";
    WriteBytes(elsewhere, R"({"email": "rider@example.org", "password": "planted"})");
    fs::create_directories(DataFolder());
    fs::create_symlink(elsewhere, CredentialStore::FallbackFile());
    engine::LogCapture log;
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "a link, which is not followed"));

    ASSERT_TRUE(CredentialStore::Store("rider@example.org", "mine"));
    EXPECT_EQ(ReadBytes(elsewhere).find("mine"), std::string::npos) << "the link's target is left alone";
    EXPECT_FALSE(fs::is_symlink(CredentialStore::FallbackFile()));
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "mine");
}

// A session bus socket that takes the connection and never says a word: the check gives up in
// time and the file serves.
TEST_F(CredentialStoreTest, ABusThatNeverAnswersDoesNotHoldTheGameUp) {
    const fs::path socketPath = root_ / "mute-bus";
    fs::create_directories(root_);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    const std::string bus = "unix:path=" + socketPath.string();
    const ScopedEnvironment env("DBUS_SESSION_BUS_ADDRESS", bus.c_str());
    CredentialStore::ResetForTests();
    EXPECT_EQ(CredentialStore::ActiveBackend(), CredentialStore::Backend::File);
    ASSERT_TRUE(CredentialStore::Store("rider@example.org", "bones"));
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "bones");
    CredentialStore::ResetForTests();
    ::close(listener);
}

// A session bus of the test's own with a keyring on it, when the keyring daemon is installed.
class PrivateKeyring {
public:
    // `home`: a short path (the keyring's sockets live under it, and socket paths are short).
    explicit PrivateKeyring(const fs::path& home) : home_(home) {
        // A bus that starts no services of its own: the desktop's keyring, were it started by
        // the bus, would open the player's own keyrings.
        const fs::path config = home / "bus.conf";
        WriteBytes(config, R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        bus_ = ::fork();
        if (bus_ == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config.string()).c_str(), "--nofork",
                     "--print-address=1", nullptr);
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char buffer[512] = {};
        const ssize_t count = ::read(pipeFds[0], buffer, sizeof buffer - 1);
        ::close(pipeFds[0]);
        if (count <= 0) return;
        address_.assign(buffer, static_cast<std::size_t>(count));
        while (!address_.empty() && address_.back() == '\n') address_.pop_back();

        fs::create_directories(home / "runtime");
        ::chmod((home / "runtime").c_str(), 0700);
        keyring_ = ::fork();
        if (keyring_ == 0) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
            // A login password on standard input: a new, unlocked login keyring, the default one.
            int input[2];
            if (::pipe(input) != 0) ::_exit(127);
            constexpr std::string_view password = "the tests' keyring";
            if (::write(input[1], password.data(), password.size()) != static_cast<ssize_t>(password.size()))
                ::_exit(127);
            ::close(input[1]);
            ::dup2(input[0], STDIN_FILENO);
            ::execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets",
                     nullptr);
            ::_exit(127);
        }
    }
    ~PrivateKeyring() {
        for (const pid_t pid : {keyring_, bus_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    [[nodiscard]] const std::string& Address() const { return address_; }

private:
    fs::path home_;
    pid_t bus_ = -1;
    pid_t keyring_ = -1;
    std::string address_;
};

bool KeyringInstalled() {
    return std::system("command -v gnome-keyring-daemon >/dev/null 2>&1") == 0 &&
           std::system("command -v dbus-daemon >/dev/null 2>&1") == 0;
}

TEST_F(CredentialStoreTest, WithAKeyringThePasswordGoesThereAndNoFileIsLeft) {
    if (!KeyringInstalled())
        GTEST_SKIP() << "no gnome-keyring-daemon to run a private Secret Service with (Debian package gnome-keyring)";
    char home[] = "/tmp/vexmoor-keyring-XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    const PrivateKeyring keyring(home);
    ASSERT_FALSE(keyring.Address().empty()) << "dbus-daemon did not start";
    const ScopedEnvironment env("DBUS_SESSION_BUS_ADDRESS", keyring.Address().c_str());
    CredentialStore::ResetForTests();

    // The daemon takes a moment to claim its name on the bus.
    bool found = false;
    for (int attempt = 0; attempt < 50 && !found; ++attempt) {
        CredentialStore::ResetForTests();
        found = CredentialStore::ActiveBackend() == CredentialStore::Backend::SecretService;
        if (!found) ::usleep(100 * 1000);
    }
    ASSERT_TRUE(found) << "the keyring did not come up on the private bus";

    WriteBytes(CredentialStore::FallbackFile(), R"({"email": "old@example.org", "password": "old"})");
    ASSERT_TRUE(CredentialStore::Store("rider@example.org", "bones and barrels"));
    EXPECT_FALSE(fs::exists(CredentialStore::FallbackFile())) << "no copy stays in a file";
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "bones and barrels");
    EXPECT_EQ(CredentialStore::Load("other@example.org"), std::nullopt);
    ASSERT_TRUE(CredentialStore::Store("second@example.org", "skull"));
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), std::nullopt) << "one address at a time";
    EXPECT_EQ(CredentialStore::Load("second@example.org"), "skull");
    // Let go of the bus before it stops.
    CredentialStore::ResetForTests();
}

}  // namespace
}  // namespace vexmoor
