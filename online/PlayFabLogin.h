#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "online/AccountClient.h"

namespace vexmoor {

// The player's sign-in, on the main menu. On its first frame it signs in silently: by e-mail when
// an address is stored under "EMAIL" (with the password the credential store keeps for it),
// otherwise by the device identifier, making an anonymous account the first time. The login panel
// signs in by e-mail; the register panel gives the signed-in account an e-mail address, a user
// name and a password. After an e-mail sign-in this device's link moves onto that account, so the
// device and the address lead to the same account, and the player's online data is read
// (SaveSystem::GetOnlineUserData).
//
// Requests go through the game's account client (AccountClient::Game); every answer arrives on
// the main thread in a later frame. Nothing is queued or repeated here: a second press while a
// request is under way sends a second request. The password is never written to the log.
class PlayFabLogin : public engine::Component {
public:
    // The preference key of the stored address; its password is CredentialStore's.
    static constexpr std::string_view EMAIL_KEY = "EMAIL";

    void Start() override;

    // --- bound to the panels' input fields and buttons
    void GetUserEmail(const std::string& emailIn) { userEmail = emailIn; }
    void GetUserPassword(const std::string& passwordIn) { userPassword = passwordIn; }
    void GetUserName(const std::string& usernameIn) { username = usernameIn; }
    void onClickLoginByEmail();
    void onClickRegister();

    // --- answers of the service
    void OnLoginMobileSuccess(const AccountSession& session);
    void OnLoginMobileFailure(const AccountFailure& failure);
    void OnLoginByEmailSucess(const AccountSession& session);
    void OnLoginByEmailFailure(const AccountFailure& failure);
    void OnUnlinkSuccess();
    void OnUnlinkFailure(const AccountFailure& failure);
    void OnLinkSuccess();
    void OnLinkFailure(const AccountFailure& failure);
    void OnRegisterSuccess();
    void OnRegisterFailure(const AccountFailure& failure);

    // --- what the player typed (and, at start, what is stored)
    std::string userEmail;
    std::string userPassword;
    std::string username;

    // --- designer-set
    engine::Ref<engine::GameObject> LoginPanel;         // the e-mail login panel
    engine::Ref<engine::GameObject> registerPanel;      // the register panel
    engine::Ref<engine::GameObject> loginPanelButton;   // the main menu's button that opens the login panel
    engine::Ref<engine::GameObject> LoginByEmailError;  // with a Text: a failed e-mail sign-in's message
    engine::Ref<engine::GameObject> RegisterError;      // with a Text: a failed registration's message
    engine::Ref<engine::GameObject> LoadingOnClick;     // busy while a button's request is under way

private:
    void SendLoginByEmail();
    void LinkThisDevice();
    // Keeps userEmail under "EMAIL" and userPassword as its credential.
    void StoreCredentials();
    // The account panels and their button go once the account has an e-mail address.
    void HideAccountPanels();
    static void SetMessage(const engine::Ref<engine::GameObject>& holder, const std::string& message);
};

}  // namespace vexmoor
