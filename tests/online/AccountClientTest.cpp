#include "online/AccountClient.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "online/DeviceIdentity.h"
#include "src/debug/LogCapture.h"
#include "support/AccountTestSupport.h"

namespace vexmoor {
namespace {

using namespace std::chrono_literals;

// What one request's callbacks were given.
struct Outcome {
    std::optional<AccountSession> session;
    std::optional<AccountFailure> failure;
    bool done = false;
};

std::function<void(const AccountSession&)> Into(Outcome& outcome) {
    return [&outcome](const AccountSession& session) {
        outcome.session = session;
        outcome.done = true;
    };
}
AccountClient::Failed FailureInto(Outcome& outcome) {
    return [&outcome](const AccountFailure& failure) {
        outcome.failure = failure;
        outcome.done = true;
    };
}
AccountClient::Done DoneInto(Outcome& outcome) {
    return [&outcome] { outcome.done = true; };
}

// A device identifier as the game sends them.
std::string Device(const std::string& name) {
    return DeviceIdentity::Hash(name);
}

// A loopback port that takes connections and never answers: the service hung.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    [[nodiscard]] int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nothing listens on (bound, then closed again).
int ClosedPort() {
    const SilentPort port;
    return port.Port();
}

class AccountClientTest : public testsupport::AccountServiceTest {};

TEST_F(AccountClientTest, ADeviceSignInMakesTheAccountOnceAndAnswersOnTheMainThreadInALaterFrame) {
    Outcome first;
    client_->LoginWithDevice(Device("a"), true, Into(first), FailureInto(first));
    EXPECT_FALSE(first.done) << "never answered from inside the call";
    EXPECT_EQ(client_->Outstanding(), 1);
    EXPECT_FALSE(client_->IsSignedIn());

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id answeredOn;
    Outcome second;
    client_->LoginWithDevice(
        Device("a"), true,
        [&](const AccountSession& session) {
            answeredOn = std::this_thread::get_id();
            Into(second)(session);
        },
        FailureInto(second));
    ASSERT_TRUE(Settle(*client_));

    ASSERT_TRUE(first.session.has_value()) << (first.failure ? first.failure->message : "no answer");
    ASSERT_TRUE(second.session.has_value());
    EXPECT_TRUE(first.session->created);
    EXPECT_FALSE(second.session->created) << "the device's account exists by then";
    EXPECT_EQ(first.session->account, second.session->account);
    EXPECT_FALSE(first.session->account.empty());
    EXPECT_GT(second.session->expires, 0);
    EXPECT_EQ(answeredOn, mainThread);
    EXPECT_TRUE(client_->IsSignedIn());
    EXPECT_EQ(client_->AccountId(), first.session->account);
}

TEST_F(AccountClientTest, AnAnswerWaitsForTheNextFrameOrAnExplicitDelivery) {
    Outcome outcome;
    client_->LoginWithDevice(Device("b"), true, Into(outcome), FailureInto(outcome));
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (client_->AnswersWaiting() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(client_->AnswersWaiting(), 1);
    EXPECT_FALSE(outcome.done);
    engine_->RunFrame();
    EXPECT_TRUE(outcome.done) << "delivered at the start of the frame after the answer came";
    EXPECT_EQ(client_->Outstanding(), 0);
}

TEST_F(AccountClientTest, SignedInRequestsCarryTheTokenAndFailWithoutOne) {
    Outcome unsignedRead;
    client_->GetPlayerData([&](const PlayerData&) { unsignedRead.done = true; }, FailureInto(unsignedRead));
    ASSERT_TRUE(Settle(*client_));
    ASSERT_TRUE(unsignedRead.failure.has_value());
    EXPECT_EQ(unsignedRead.failure->code, "Unauthorized");
    EXPECT_EQ(unsignedRead.failure->status, 401);

    Outcome login;
    client_->LoginWithDevice(Device("c"), true, Into(login), FailureInto(login));
    std::optional<PlayerData> records;
    client_->GetPlayerData([&](const PlayerData& data) { records = data; }, FailureInto(login));
    ASSERT_TRUE(Settle(*client_));
    ASSERT_TRUE(login.session.has_value());
    EXPECT_FALSE(login.failure.has_value()) << login.failure->message;
    ASSERT_TRUE(records.has_value()) << "the read made after the sign-in carries its token";
    EXPECT_TRUE(records->empty());

    SetRecord(login.session->account, "Score", "1200");
    SetRecord(login.session->account, "Coins", "35");
    records.reset();
    client_->GetPlayerData([&](const PlayerData& data) { records = data; }, FailureInto(login));
    ASSERT_TRUE(Settle(*client_));
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(*records, (PlayerData{{"Coins", "35"}, {"Score", "1200"}}));
}

TEST_F(AccountClientTest, EMailSignInRegisteringAndTheDeviceLinkReportTheServicesCodesAndMessages) {
    Outcome device;
    client_->LoginWithDevice(Device("d"), true, Into(device), FailureInto(device));
    Outcome registered;
    client_->AddUsernamePassword("rider@example.org", "bones and barrels", "Rider", DoneInto(registered),
                                 FailureInto(registered));
    ASSERT_TRUE(Settle(*client_));
    ASSERT_TRUE(registered.done);
    ASSERT_FALSE(registered.failure.has_value()) << registered.failure->message;

    const auto other = MakeClient();
    Outcome wrong;
    other->LoginWithEmail("rider@example.org", "not the password", Into(wrong), FailureInto(wrong));
    Outcome unknown;
    other->LoginWithEmail("nobody@example.org", "bones and barrels", Into(unknown), FailureInto(unknown));
    Outcome right;
    other->LoginWithEmail("rider@example.org", "bones and barrels", Into(right), FailureInto(right));
    ASSERT_TRUE(Settle(*other));
    for (const Outcome* failed : {&wrong, &unknown}) {
        ASSERT_TRUE(failed->failure.has_value());
        EXPECT_EQ(failed->failure->code, "InvalidCredentials");
        EXPECT_EQ(failed->failure->message, "The e-mail address or password is incorrect.");
        EXPECT_EQ(failed->failure->status, 401);
    }
    ASSERT_TRUE(right.session.has_value());
    EXPECT_EQ(right.session->account, device.session->account);

    // The account came from a device sign-in: its device goes, and a second unlink finds none.
    Outcome unlinked;
    other->UnlinkDevice(DoneInto(unlinked), FailureInto(unlinked));
    Outcome again;
    other->UnlinkDevice(DoneInto(again), FailureInto(again));
    Outcome linked;
    other->LinkDevice(Device("e"), true, DoneInto(linked), FailureInto(linked));
    ASSERT_TRUE(Settle(*other));
    EXPECT_TRUE(unlinked.done);
    EXPECT_FALSE(unlinked.failure.has_value()) << unlinked.failure->message;
    ASSERT_TRUE(again.failure.has_value());
    EXPECT_EQ(again.failure->code, "AccountNotLinked");
    EXPECT_FALSE(linked.failure.has_value()) << linked.failure->message;

    Outcome byNewDevice;
    const auto third = MakeClient();
    third->LoginWithDevice(Device("e"), false, Into(byNewDevice), FailureInto(byNewDevice));
    Outcome byOldDevice;
    third->LoginWithDevice(Device("d"), false, Into(byOldDevice), FailureInto(byOldDevice));
    ASSERT_TRUE(Settle(*third));
    ASSERT_TRUE(byNewDevice.session.has_value());
    EXPECT_EQ(byNewDevice.session->account, device.session->account);
    ASSERT_TRUE(byOldDevice.failure.has_value()) << "the unlinked device has no account any more";
    EXPECT_EQ(byOldDevice.failure->code, "AccountNotFound");
}

TEST_F(AccountClientTest, NoServiceAndAServiceThatNeverAnswersFailWithClearMessages) {
    struct Case {
        const char* name;
        std::string url;
        const char* code;
        const char* message;
    };
    const SilentPort silent;
    const std::vector<Case> cases = {
        {"nothing listening", "http://127.0.0.1:" + std::to_string(ClosedPort()), "Unreachable",
         "The account service cannot be reached"},
        {"never answers", "http://127.0.0.1:" + std::to_string(silent.Port()), "Timeout",
         "The account service did not answer within 0.4 s."},
        {"no URL", "", "Unreachable", "The account service is not available."},
    };
    for (const Case& c : cases) {
        AccountClient client({.baseUrl = c.url, .timeout = 400ms});
        Outcome outcome;
        client.LoginWithDevice(Device("f"), true, Into(outcome), FailureInto(outcome));
        ASSERT_TRUE(Settle(client)) << c.name;
        ASSERT_TRUE(outcome.failure.has_value()) << c.name;
        EXPECT_EQ(outcome.failure->code, c.code) << c.name;
        EXPECT_EQ(outcome.failure->message.rfind(c.message, 0), 0u) << c.name << ": " << outcome.failure->message;
        EXPECT_EQ(outcome.failure->status, 0) << c.name;
        EXPECT_FALSE(client.IsSignedIn());
    }
}

TEST_F(AccountClientTest, OverHttpsTheServicesCertificateIsChecked) {
    const std::filesystem::path cert = root_ / "tls" / "cert.pem";
    const std::filesystem::path key = root_ / "tls" / "key.pem";
    std::filesystem::create_directories(cert.parent_path());
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout '" +
        key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a test certificate with";

    account::AccountSettings settings;
    settings.database = "sqlite:" + (root_ / "tls" / "accounts.sqlite3").string();
    settings.tlsCertificate = cert.string();
    settings.tlsKey = key.string();
    settings.log = [](const std::string&) {};
    account::AccountServer server(std::move(settings));
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const std::string url = "https://127.0.0.1:" + std::to_string(server.Port());

    AccountClient trusting({.baseUrl = url, .caCertificateFile = cert.string()});
    trusting.SetTitleId(testsupport::LoopbackAccountService::TITLE);
    Outcome trusted;
    trusting.LoginWithDevice(Device("i"), true, Into(trusted), FailureInto(trusted));
    AccountClient doubting({.baseUrl = url});
    doubting.SetTitleId(testsupport::LoopbackAccountService::TITLE);
    Outcome doubted;
    doubting.LoginWithDevice(Device("i"), true, Into(doubted), FailureInto(doubted));
    ASSERT_TRUE(Settle(trusting));
    ASSERT_TRUE(Settle(doubting));

    ASSERT_TRUE(trusted.session.has_value()) << trusted.failure->message;
    EXPECT_TRUE(trusted.session->created);
    ASSERT_TRUE(doubted.failure.has_value()) << "a certificate nobody vouches for is refused";
    EXPECT_EQ(doubted.failure->code, "Unreachable");
    EXPECT_NE(doubted.failure->message.find("certificate"), std::string::npos) << doubted.failure->message;
    EXPECT_FALSE(doubting.IsSignedIn());
}

TEST_F(AccountClientTest, AnswersOfADestroyedClientAreDroppedAndItsWorkerStops) {
    bool called = false;
    {
        const SilentPort silent;
        AccountClient client({.baseUrl = "http://127.0.0.1:" + std::to_string(silent.Port()), .timeout = 10s});
        client.LoginWithDevice(
            Device("g"), true, [&](const AccountSession&) { called = true; },
            [&](const AccountFailure&) { called = true; });
        std::this_thread::sleep_for(50ms);
    }  // a request under way is stopped; this does not wait for the timeout
    engine_->RunFrames(3);
    EXPECT_FALSE(called);
}

TEST_F(AccountClientTest, NeitherThePasswordNorTheTokenReachesTheLog) {
    engine::LogCapture log;
    Outcome device;
    client_->LoginWithDevice(Device("h"), true, Into(device), FailureInto(device));
    Outcome registered;
    client_->AddUsernamePassword("quiet@example.org", "a secret of the rider", "Quiet", DoneInto(registered),
                                 FailureInto(registered));
    Outcome login;
    const auto other = MakeClient();
    ASSERT_TRUE(Settle(*client_));
    other->LoginWithEmail("quiet@example.org", "a secret of the rider", Into(login), FailureInto(login));
    ASSERT_TRUE(Settle(*other));
    ASSERT_TRUE(login.session.has_value());
    ASSERT_FALSE(other->TokenForTests().empty());
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find("a secret of the rider"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(other->TokenForTests()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(client_->TokenForTests()), std::string::npos) << line.text;
    }
    const std::vector<std::string> serviceLines = service_->ServiceLines();
    EXPECT_FALSE(serviceLines.empty());
    for (const std::string& line : serviceLines) {
        EXPECT_EQ(line.find("a secret of the rider"), std::string::npos) << line;
        EXPECT_EQ(line.find(other->TokenForTests()), std::string::npos) << line;
        EXPECT_EQ(line.find(client_->TokenForTests()), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vexmoor
