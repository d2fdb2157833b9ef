#include "online/PlayFabLogin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "core/Helpers.h"
#include "engine/assets/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/AccountDefaults.h"
#include "online/CredentialStore.h"
#include "online/DeviceIdentity.h"
#include "src/debug/LogCapture.h"
#include "support/AccountTestSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor {
namespace {

using testsupport::ReadBytes;

constexpr const char* EMAIL = "rider@example.org";
constexpr const char* PASSWORD = "bones and barrels";

// The main menu's account objects as the scene has them: the login panel open, the register
// panel shut, the login button on the menu, the busy indicator hidden.
struct AccountMenu {
    AccountMenu() {
        LoginPanel = &engine::GameObject::Create("SignIn");
        registerPanel = &engine::GameObject::Create("Account");
        registerPanel->SetActive(false);
        loginPanelButton = &engine::GameObject::Create("SignInButton");
        loginError = &engine::GameObject::Create("LoginError");
        loginError->AddComponent<engine::Text>();
        registerError = &engine::GameObject::Create("RegisterError");
        registerError->AddComponent<engine::Text>();
        loading = &engine::GameObject::Create("LoadingOnClick");
        loading->SetActive(false);
        login = &engine::GameObject::Create("PlayFabLogin").AddComponent<PlayFabLogin>();
        login->LoginPanel = LoginPanel;
        login->registerPanel = registerPanel;
        login->loginPanelButton = loginPanelButton;
        login->LoginByEmailError = loginError;
        login->RegisterError = registerError;
        login->LoadingOnClick = loading;
    }
    // Which of the panel objects show, as "login register button loading".
    [[nodiscard]] std::string Shown() const {
        std::string shown;
        for (const engine::GameObject* object : {LoginPanel, registerPanel, loginPanelButton, loading})
            shown += object->ActiveSelf() ? "1" : "0";
        return shown;
    }
    [[nodiscard]] std::string LoginError() const { return loginError->GetComponent<engine::Text>()->text; }
    [[nodiscard]] std::string RegisterError() const { return registerError->GetComponent<engine::Text>()->text; }

    engine::GameObject* LoginPanel;
    engine::GameObject* registerPanel;
    engine::GameObject* loginPanelButton;
    engine::GameObject* loginError;
    engine::GameObject* registerError;
    engine::GameObject* loading;
    PlayFabLogin* login;
};

class PlayFabLoginTest : public testsupport::AccountServiceTest {
protected:
    // An e-mail account with no device linked, made on the side.
    std::string AccountWithoutDevice(const std::string& email, const std::string& password) {
        const auto side = MakeClient();
        std::string account;
        side->LoginWithDevice(DeviceIdentity::Hash("a device of the past"), true,
                              [&](const AccountSession& s) { account = s.account; }, {});
        side->AddUsernamePassword(email, password, "Rider", {},
                                  [](const AccountFailure& f) { ADD_FAILURE() << f.message; });
        side->UnlinkDevice({}, [](const AccountFailure& f) { ADD_FAILURE() << f.message; });
        EXPECT_TRUE(Settle(*side));
        return account;
    }

    // The account this device signs in to now, without making one.
    std::string DevicesAccount() {
        const auto side = MakeClient();
        std::string account = "none";
        side->LoginWithDevice(DeviceIdentity::Get(), false, [&](const AccountSession& s) { account = s.account; }, {});
        EXPECT_TRUE(Settle(*side));
        return account;
    }

    bool SettleLogin() { return Settle(*client_); }
};

TEST_F(PlayFabLoginTest, TheFirstStartSignsInByDeviceMakingTheAccountAndLeavesThePanelsAlone) {
    engine::LogCapture log;
    AccountMenu menu;
    engine_->RunFrame();
    EXPECT_EQ(client_->Outstanding(), 1) << "one request, sent on the first frame";
    ASSERT_TRUE(SettleLogin());

    EXPECT_TRUE(client_->IsSignedIn());
    EXPECT_EQ(client_->AccountId(), DevicesAccount()) << "the device's new account";
    EXPECT_EQ(menu.Shown(), "1010");
    EXPECT_EQ(log.Count("ACCOUNT: Doesn't Has Email"), 1u);
    EXPECT_EQ(log.Count("ACCOUNT: login with android deveice"), 1u);
    EXPECT_EQ(log.Count("ACCOUNT: OnLoginMobileSuccess"), 1u);
    EXPECT_EQ(log.Count("Has Email"), 1u) << "only the line above";
    EXPECT_FALSE(engine::Prefs::HasKey(PlayFabLogin::EMAIL_KEY));
}

TEST_F(PlayFabLoginTest, AnEmptyTitleGetsTheDefaultAndASetOneIsKept) {
    for (const std::string& title : {std::string(), std::string("another-title")}) {
        Restart();
        client_->SetTitleId(title);
        AccountMenu menu;
        engine_->RunFrame();
        EXPECT_EQ(client_->TitleId(), title.empty() ? AccountDefaults::Get().titleId : title);
        ASSERT_TRUE(SettleLogin());
    }
    EXPECT_EQ(AccountDefaults::Get().titleId, "vexmoor") << "the game's settings asset";
}

TEST_F(PlayFabLoginTest, RegisteringKeepsTheAddressAndPasswordAndTheNextStartSignsInByEMail) {
    std::string account;
    {
        AccountMenu menu;
        engine_->RunFrame();
        ASSERT_TRUE(SettleLogin());
        account = client_->AccountId();
        menu.registerPanel->SetActive(true);
        menu.LoginPanel->SetActive(false);
        menu.login->GetUserEmail(EMAIL);
        menu.login->GetUserName("Rider");
        menu.login->GetUserPassword(PASSWORD);
        engine::LogCapture log;
        menu.login->onClickRegister();
        EXPECT_EQ(menu.Shown(), "0111") << "busy while registering";
        ASSERT_TRUE(SettleLogin());
        EXPECT_EQ(log.Count("ACCOUNT: OnRegisterSuccess"), 1u);
        EXPECT_EQ(menu.Shown(), "0000") << "panels, button and indicator gone";
        EXPECT_EQ(menu.RegisterError(), "");
    }
    EXPECT_EQ(engine::Prefs::GetString(PlayFabLogin::EMAIL_KEY), EMAIL);
    EXPECT_EQ(CredentialStore::Load(EMAIL), PASSWORD);
    struct stat info {};
    ASSERT_EQ(::stat(CredentialStore::FallbackFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Already on disk: the game writes its preferences at no other moment.
    EXPECT_NE(ReadBytes(engine::Prefs::FilePath()).find(EMAIL), std::string::npos);
    EXPECT_EQ(ReadBytes(engine::Prefs::FilePath()).find(PASSWORD), std::string::npos);

    Restart();
    engine::Prefs::Reload();
    engine::LogCapture log;
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Link Account Success"); }));
    EXPECT_EQ(log.Count("ACCOUNT: Has Email"), 1u);
    EXPECT_EQ(log.Count("ACCOUNT: OnLoginSuccess"), 1u);
    EXPECT_EQ(log.Count("ACCOUNT: Unlinking SuccessFull"), 1u) << "the account had this device";
    EXPECT_FALSE(log.Contains("Doesn't Has Email"));
    EXPECT_EQ(client_->AccountId(), account);
    EXPECT_EQ(menu.Shown(), "0000") << "the account panels are done with";
    EXPECT_EQ(DevicesAccount(), account);
}

TEST_F(PlayFabLoginTest, AnEMailAccountWithoutADeviceIsNotLinkedOnUnlinkAndStillGetsThisDevice) {
    const std::string account = AccountWithoutDevice(EMAIL, PASSWORD);
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());
    const std::string deviceAccount = client_->AccountId();
    ASSERT_NE(deviceAccount, account);

    engine::LogCapture log;
    menu.login->GetUserEmail(EMAIL);
    menu.login->GetUserPassword(PASSWORD);
    menu.login->onClickLoginByEmail();
    EXPECT_EQ(menu.Shown(), "1011");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Link Account Success"); }));
    ASSERT_TRUE(SettleLogin());

    EXPECT_EQ(log.Count("ACCOUNT: OnLoginSuccess"), 1u);
    EXPECT_EQ(log.Count("ACCOUNT: AccountNotLinked"), 1u);
    EXPECT_FALSE(log.Contains("Unlinking SuccessFull"));
    EXPECT_EQ(menu.Shown(), "0000");
    EXPECT_EQ(client_->AccountId(), account);
    EXPECT_EQ(DevicesAccount(), account) << "the device moved onto the e-mail account";
    EXPECT_EQ(engine::Prefs::GetString(PlayFabLogin::EMAIL_KEY), EMAIL);
    EXPECT_EQ(CredentialStore::Load(EMAIL), PASSWORD);
}

TEST_F(PlayFabLoginTest, AWrongPasswordShowsTheServicesMessageHidesTheIndicatorAndKeepsWhatIsStored) {
    AccountWithoutDevice(EMAIL, PASSWORD);
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());

    engine::LogCapture log;
    menu.login->GetUserEmail(EMAIL);
    menu.login->GetUserPassword("not the password");
    menu.login->onClickLoginByEmail();
    EXPECT_EQ(menu.Shown(), "1011");
    ASSERT_TRUE(SettleLogin());

    const std::string message = "The e-mail address or password is incorrect.";
    EXPECT_EQ(menu.LoginError(), message);
    EXPECT_EQ(menu.Shown(), "1010") << "the indicator goes, the panel stays";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ACCOUNT: " + message), 1u);
    EXPECT_FALSE(engine::Prefs::HasKey(PlayFabLogin::EMAIL_KEY));
    EXPECT_FALSE(std::filesystem::exists(CredentialStore::FallbackFile()));
    EXPECT_FALSE(log.Contains("not the password"));
}

TEST_F(PlayFabLoginTest, AStoredPasswordChangedElsewhereFailsAtStartIntoTheLoginPanelKeepingTheCredentials) {
    AccountWithoutDevice(EMAIL, PASSWORD);
    engine::Prefs::SetString(PlayFabLogin::EMAIL_KEY, EMAIL);
    ASSERT_TRUE(CredentialStore::Store(EMAIL, "an old password"));
    AccountMenu menu;
    menu.LoginPanel->SetActive(false);
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());
    EXPECT_EQ(menu.LoginError(), "The e-mail address or password is incorrect.");
    EXPECT_EQ(menu.Shown(), "0010");
    EXPECT_FALSE(client_->IsSignedIn()) << "plays on without an account";
    EXPECT_EQ(engine::Prefs::GetString(PlayFabLogin::EMAIL_KEY), EMAIL);
    EXPECT_EQ(CredentialStore::Load(EMAIL), "an old password");
}

TEST_F(PlayFabLoginTest, ARegistrationTheServiceRefusesShowsItsMessage) {
    AccountWithoutDevice(EMAIL, PASSWORD);
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());

    menu.registerPanel->SetActive(true);
    menu.login->GetUserEmail(EMAIL);  // taken by the account made above
    menu.login->GetUserName("Another");
    menu.login->GetUserPassword("a password of mine");
    engine::LogCapture log;
    menu.login->onClickRegister();
    ASSERT_TRUE(SettleLogin());
    EXPECT_FALSE(menu.RegisterError().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ACCOUNT: " + menu.RegisterError()), 1u);
    EXPECT_EQ(menu.Shown(), "1110") << "nothing hidden but the indicator";
    EXPECT_FALSE(engine::Prefs::HasKey(PlayFabLogin::EMAIL_KEY));
}

TEST_F(PlayFabLoginTest, ADeviceSignInWithoutAServiceIsOnlyLogged) {
    AccountClient unreachable({.baseUrl = "http://127.0.0.1:1", .timeout = std::chrono::milliseconds(500)});
    AccountClient::Install(&unreachable);
    client_ = &unreachable;
    engine::LogCapture log;
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(SettleLogin());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ACCOUNT: The account service cannot be reached"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    EXPECT_EQ(menu.Shown(), "1010");
}

TEST_F(PlayFabLoginTest, NeitherThePasswordNorTheTokenReachesTheLog) {
    engine::LogCapture log;
    {
        AccountMenu menu;
        engine_->RunFrame();
        ASSERT_TRUE(SettleLogin());
        menu.login->GetUserEmail(EMAIL);
        menu.login->GetUserName("Rider");
        menu.login->GetUserPassword(PASSWORD);
        menu.login->onClickRegister();
        ASSERT_TRUE(SettleLogin());
    }
    const std::string deviceToken = client_->TokenForTests();
    Restart();
    AccountMenu menu;
    engine_->RunFrame();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Link Account Success"); }));
    ASSERT_FALSE(deviceToken.empty());
    ASSERT_FALSE(client_->TokenForTests().empty());
    for (const engine::LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find(PASSWORD), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(deviceToken), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(client_->TokenForTests()), std::string::npos) << line.text;
    }
    for (const std::string& line : service_->ServiceLines()) {
        EXPECT_EQ(line.find(PASSWORD), std::string::npos) << line;
        EXPECT_EQ(line.find(deviceToken), std::string::npos) << line;
        EXPECT_EQ(line.find(client_->TokenForTests()), std::string::npos) << line;
    }
}

// An object below the scene root `root` by its path, shown or not; nullptr when there is none.
engine::GameObject* At(const std::string& root, const std::string& path) {
    engine::GameObject* top = engine::GameObject::Find(root);
    if (top == nullptr) return nullptr;
    engine::Transform* found = top->GetTransform().Find(path);
    return found != nullptr ? &found->Owner() : nullptr;
}

// The main menu scene as generated: the component on its object, every reference wired, the
// fields feeding it, and its buttons reaching it, all without a window.
TEST_F(PlayFabLoginTest, TheMainMenuCarriesItWiredToThePanelsTheButtonAndTheIndicator) {
    MenuManager::ResetForTests();
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(Helpers::MAIN_MENU_BUILD_INDEX));
    engine_->RunFrame();
    engine::GameObject* holder = engine::GameObject::Find("PlayFabLogin");
    ASSERT_NE(holder, nullptr);
    PlayFabLogin* login = holder->GetComponent<PlayFabLogin>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(SettleLogin());
    EXPECT_TRUE(client_->IsSignedIn()) << "the menu signs in on its first frame";

    MenuManager& screens = *MenuManager::GetInstance();
    EXPECT_EQ(login->LoginPanel.Get(), screens.screen10.Get());
    EXPECT_EQ(login->registerPanel.Get(), screens.screen11.Get());
    EXPECT_EQ(login->loginPanelButton.Get(), At("Canvas", "MainMenu/SignIn"));
    EXPECT_EQ(login->LoginByEmailError.Get(), At("Canvas", "SignIn/Card/Error"));
    EXPECT_EQ(login->RegisterError.Get(), At("Canvas", "Account/Card/Error"));
    EXPECT_EQ(login->LoadingOnClick.Get(), At("AccountBusy", "LoadingOnClick"));
    for (const auto* error : {login->LoginByEmailError.Get(), login->RegisterError.Get()}) {
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->GetComponent<engine::Text>(), nullptr) << error->Name();
    }
    ASSERT_NE(login->LoadingOnClick.Get(), nullptr);
    EXPECT_FALSE(login->LoadingOnClick->ActiveSelf());

    struct Entry {
        const char* path;
        engine::InputContentType type;
        std::string PlayFabLogin::*field;
    };
    const Entry entries[] = {
        {"SignIn/Card/Email/Field", engine::InputContentType::Email, &PlayFabLogin::userEmail},
        {"SignIn/Card/Password/Field", engine::InputContentType::Password, &PlayFabLogin::userPassword},
        {"Account/Card/Email/Field", engine::InputContentType::Email, &PlayFabLogin::userEmail},
        {"Account/Card/Username/Field", engine::InputContentType::Standard, &PlayFabLogin::username},
        {"Account/Card/Password/Field", engine::InputContentType::Password, &PlayFabLogin::userPassword},
    };
    for (const Entry& entry : entries) {
        engine::GameObject* object = At("Canvas", entry.path);
        ASSERT_NE(object, nullptr) << entry.path;
        auto* field = object->GetComponent<engine::InputField>();
        ASSERT_NE(field, nullptr) << entry.path;
        EXPECT_EQ(field->contentType, entry.type) << entry.path;
        const std::string typed = "typed" + std::to_string(&entry - entries);
        field->SetText(typed);
        EXPECT_EQ(login->*entry.field, typed) << entry.path;
    }

    // The menu's button opens the sign-in panel, whose Sign in button reaches the component.
    screens.ShowScreen(1);
    At("Canvas", "MainMenu/SignIn")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(screens.screen10->ActiveSelf());
    login->userEmail = EMAIL;
    login->userPassword = PASSWORD;
    At("Canvas", "SignIn/Card/Signin")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(client_->Outstanding(), 1);
    EXPECT_TRUE(login->LoadingOnClick->ActiveSelf());
    ASSERT_TRUE(SettleLogin());
    EXPECT_EQ(At("Canvas", "SignIn/Card/Error")->GetComponent<engine::Text>()->text,
              "The e-mail address or password is incorrect.")
        << "no account has the address yet";
    EXPECT_FALSE(login->LoadingOnClick->ActiveSelf());

    // Create account puts the register panel in its place; Register reaches the component.
    At("Canvas", "SignIn/Card/Createaccount")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(screens.screen10->ActiveSelf());
    EXPECT_TRUE(screens.screen11->ActiveSelf());
    login->username = "Rider";
    engine::LogCapture log;
    At("Canvas", "Account/Card/Register")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(client_->Outstanding(), 1);
    EXPECT_TRUE(login->LoadingOnClick->ActiveSelf());
    ASSERT_TRUE(SettleLogin());
    EXPECT_EQ(log.Count("ACCOUNT: OnRegisterSuccess"), 1u);
    EXPECT_FALSE(screens.screen11->ActiveSelf());
    EXPECT_FALSE(login->loginPanelButton->ActiveSelf());
    EXPECT_FALSE(login->LoadingOnClick->ActiveSelf());
    MenuManager::ResetForTests();
}

}  // namespace
}  // namespace vexmoor
