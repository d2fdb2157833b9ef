#include "online/PlayFabLogin.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "online/AccountDefaults.h"
#include "online/CredentialStore.h"
#include "online/DeviceIdentity.h"
#include "progress/SaveSystem.h"

namespace vexmoor {

namespace {

constexpr const char* TAG = "ACCOUNT";
constexpr const char* ACCOUNT_NOT_LINKED = "AccountNotLinked";

// A callback that runs `handler` on the component while it exists: the answer may come after the
// menu scene has gone.
template <class... Args>
auto On(PlayFabLogin* login, void (PlayFabLogin::*handler)(Args...)) {
    return [self = engine::Ref<PlayFabLogin>(login), handler](Args... args) {
        if (PlayFabLogin* live = self.Get()) (live->*handler)(args...);
    };
}

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    object->SetActive(active);
}

}  // namespace

VEX_REGISTER(PlayFabLogin) {
    type.Field("userEmail", &PlayFabLogin::userEmail)
        .Field("userPassword", &PlayFabLogin::userPassword)
        .Field("username", &PlayFabLogin::username)
        .Field("LoginPanel", &PlayFabLogin::LoginPanel)
        .Field("registerPanel", &PlayFabLogin::registerPanel)
        .Field("loginPanelButton", &PlayFabLogin::loginPanelButton)
        .Field("LoginByEmailError", &PlayFabLogin::LoginByEmailError)
        .Field("RegisterError", &PlayFabLogin::RegisterError)
        .Field("LoadingOnClick", &PlayFabLogin::LoadingOnClick)
        .Method("GetUserEmail", &PlayFabLogin::GetUserEmail)
        .Method("GetUserPassword", &PlayFabLogin::GetUserPassword)
        .Method("GetUserName", &PlayFabLogin::GetUserName)
        .Method("onClickLoginByEmail", &PlayFabLogin::onClickLoginByEmail)
        .Method("onClickRegister", &PlayFabLogin::onClickRegister);
}

void PlayFabLogin::Start() {
    AccountClient& client = AccountClient::Game();
    if (client.TitleId().empty()) client.SetTitleId(AccountDefaults::Get().titleId);

    if (engine::Prefs::HasKey(EMAIL_KEY)) {
        engine::Log::Info(TAG, "Has Email");
        userEmail = engine::Prefs::GetString(EMAIL_KEY);
        userPassword = CredentialStore::Load(userEmail).value_or("");
        SendLoginByEmail();
        return;
    }
    engine::Log::Info(TAG, "Doesn't Has Email");
    client.LoginWithDevice(DeviceIdentity::Get(), true, On(this, &PlayFabLogin::OnLoginMobileSuccess),
                           On(this, &PlayFabLogin::OnLoginMobileFailure));
    engine::Log::Info(TAG, "login with android deveice");
}

void PlayFabLogin::onClickLoginByEmail() {
    SendLoginByEmail();
    Show(LoadingOnClick, true);
}

void PlayFabLogin::onClickRegister() {
    AccountClient::Game().AddUsernamePassword(userEmail, userPassword, username,
                                              On(this, &PlayFabLogin::OnRegisterSuccess),
                                              On(this, &PlayFabLogin::OnRegisterFailure));
    Show(LoadingOnClick, true);
}

void PlayFabLogin::SendLoginByEmail() {
    AccountClient::Game().LoginWithEmail(userEmail, userPassword, On(this, &PlayFabLogin::OnLoginByEmailSucess),
                                         On(this, &PlayFabLogin::OnLoginByEmailFailure));
}

// --- device sign-in: only logged; the game plays on without an account when it fails

void PlayFabLogin::OnLoginMobileSuccess(const AccountSession& /*session*/) {
    engine::Log::Info(TAG, "OnLoginMobileSuccess");
}

void PlayFabLogin::OnLoginMobileFailure(const AccountFailure& failure) {
    engine::Log::Warning(TAG, failure.message);
}

// --- e-mail sign-in, then the device link moves onto the signed-in account

void PlayFabLogin::OnLoginByEmailSucess(const AccountSession& /*session*/) {
    engine::Log::Info(TAG, "OnLoginSuccess");
    StoreCredentials();
    SaveSystem::GetOnlineUserData();
    AccountClient::Game().UnlinkDevice(On(this, &PlayFabLogin::OnUnlinkSuccess),
                                       On(this, &PlayFabLogin::OnUnlinkFailure));
}

void PlayFabLogin::OnLoginByEmailFailure(const AccountFailure& failure) {
    // The stored credentials stay: the service may be down, or the password changed elsewhere.
    Show(LoadingOnClick, false);
    SetMessage(LoginByEmailError, failure.message);
    engine::Log::Warning(TAG, failure.message);
}

void PlayFabLogin::OnUnlinkSuccess() {
    engine::Log::Info(TAG, "Unlinking SuccessFull");
    LinkThisDevice();
}

void PlayFabLogin::OnUnlinkFailure(const AccountFailure& failure) {
    // An account that never had a device is linked all the same; any other failure ends here.
    if (failure.code != ACCOUNT_NOT_LINKED) return;
    engine::Log::Info(TAG, failure.code);
    LinkThisDevice();
}

void PlayFabLogin::LinkThisDevice() {
    AccountClient::Game().LinkDevice(DeviceIdentity::Get(), true, On(this, &PlayFabLogin::OnLinkSuccess),
                                     On(this, &PlayFabLogin::OnLinkFailure));
}

void PlayFabLogin::OnLinkSuccess() {
    engine::Log::Info(TAG, "Link Account Success");
    Show(LoadingOnClick, false);
    HideAccountPanels();
}

void PlayFabLogin::OnLinkFailure(const AccountFailure& failure) {
    engine::Log::Warning(TAG, failure.message);
    Show(LoadingOnClick, false);
    HideAccountPanels();
}

// --- registering

void PlayFabLogin::OnRegisterSuccess() {
    Show(LoadingOnClick, false);
    engine::Log::Info(TAG, "OnRegisterSuccess");
    StoreCredentials();
    HideAccountPanels();
}

void PlayFabLogin::OnRegisterFailure(const AccountFailure& failure) {
    Show(LoadingOnClick, false);
    SetMessage(RegisterError, failure.message);
    engine::Log::Warning(TAG, failure.message);
}

// --- helpers

void PlayFabLogin::StoreCredentials() {
    CredentialStore::Store(userEmail, userPassword);
    engine::Prefs::SetString(EMAIL_KEY, userEmail);
    // Written at once: the game keeps no other moment to write the preferences, and an address
    // lost with the process would leave its password orphaned and the next start on the device.
    engine::Prefs::Save();
}

void PlayFabLogin::HideAccountPanels() {
    Show(loginPanelButton, false);
    Show(LoginPanel, false);
    Show(registerPanel, false);
}

void PlayFabLogin::SetMessage(const engine::Ref<engine::GameObject>& holder, const std::string& message) {
    engine::Ref<engine::Text>(holder->GetComponent<engine::Text>())->SetText(message);
}

}  // namespace vexmoor
