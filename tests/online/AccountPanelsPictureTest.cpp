// The main menu's account panels drawn in a real window on a virtual display, and used through it
// as a player would: the menu's sign-in button, typing into the fields, a sign-in the service
// refuses with its message on the panel, the register panel reached from the sign-in panel, and a
// registration that closes the panels. With VEXMOOR_SCREENSHOT_DIR set the pictures are kept there
// (docs/screenshots/menu-sign-in.png and menu-register.png come from here); otherwise they go to the
// test's own folder.
#include <gtest/gtest.h>

#include <string>

#include "core/Helpers.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "online/CredentialStore.h"
#include "online/PlayFabLogin.h"
#include "support/AccountTestSupport.h"
#include "support/LevelPicturesSupport.h"
#include "ui/MenuManager.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class AccountPanelsPictureTest : public testsupport::LevelPicturesTest {
protected:
    AccountPanelsPictureTest() : LevelPicturesTest("vexmoor-account-panels") {}

    void SetUp() override {
        LevelPicturesTest::SetUp();
        if (IsSkipped()) return;
        MenuManager::ResetForTests();
        credentials_.emplace();
        service_.emplace(engine::DataFolders::Data() / "service");
        ASSERT_TRUE(service_->Started());
    }
    void TearDown() override {
        service_.reset();
        credentials_.reset();
        MenuManager::ResetForTests();
        LevelPicturesTest::TearDown();
    }

    static GameObject& Menu(const std::string& path) {
        GameObject* canvas = GameObject::Find("Canvas");
        if (canvas == nullptr) throw std::runtime_error("no menu canvas");
        return Below(*canvas, path);
    }
    static engine::Rect RectOf(const std::string& path) {
        return Menu(path).GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static std::string Shown(const std::string& path) { return Menu(path).GetComponent<engine::Text>()->text; }

    // Focuses the field by a tap and types `text` into it.
    void Type(const std::string& fieldPath, const std::string& text) {
        Tap(Menu(fieldPath));
        ASSERT_EQ(engine::UiSystem::Current()->FocusedInputField(), Menu(fieldPath).GetComponent<engine::InputField>())
            << fieldPath;
        engine::UiSystem::Current()->PushText(text);
        engine_->RunFrame();
    }

    // Frames in real time too: the service answers on its own threads.
    bool Await(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine_->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return done();
    }

    std::optional<testsupport::FileCredentials> credentials_;
    std::optional<testsupport::LoopbackAccountService> service_;
};

TEST_F(AccountPanelsPictureTest, SignInAndRegisterPanelsAsDrawnAndUsed) {
    ASSERT_TRUE(engine_->Scenes().LoadSceneNow(Helpers::MAIN_MENU_BUILD_INDEX));
    ASSERT_TRUE(RunUntil([] { return Menu("MainMenu").ActiveInHierarchy(); }, 300));
    AccountClient& client = service_->Client();
    ASSERT_TRUE(Await([&] { return client.IsSignedIn() && client.Outstanding() == 0; })) << "the first start's sign-in";

    Tap(Menu("MainMenu/SignIn"));
    engine_->RunFrames(5);
    ASSERT_TRUE(Menu("SignIn").ActiveInHierarchy());
    Type("SignIn/Card/Email/Field", "rider@example.org");
    Type("SignIn/Card/Password/Field", "wrong horse");
    EXPECT_EQ(Shown("SignIn/Card/Email/Field/Text"), "rider@example.org");
    EXPECT_EQ(Shown("SignIn/Card/Password/Field/Text"), "***********") << "the password is masked";
    EXPECT_FALSE(Menu("SignIn/Card/Email/Field/Placeholder").GetComponent<engine::Text>()->Enabled())
        << "the hint gives way to the text";

    Tap(Menu("SignIn/Card/Signin"));
    GameObject* busy = GameObject::Find("AccountBusy/LoadingOnClick");
    ASSERT_NE(busy, nullptr);
    ASSERT_TRUE(Await([&] { return !Shown("SignIn/Card/Error").empty(); }));
    EXPECT_EQ(Shown("SignIn/Card/Error"), "The e-mail address or password is incorrect.");
    EXPECT_FALSE(busy->ActiveSelf());
    engine_->RunFrames(5);
    // Everything of the panel on its card, and nothing on top of anything else.
    const std::vector<std::string> parts = {"Heading", "Line",   "Email",         "Password",
                                            "Error",   "Signin", "Createaccount", "Close"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(RectOf("SignIn/Card/" + parts[i]), RectOf("SignIn/Card"))) << parts[i];
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(RectOf("SignIn/Card/" + parts[i]), RectOf("SignIn/Card/" + parts[j])))
                << parts[i] << " and " << parts[j];
    }
    Picture("menu-sign-in.png");

    // The register panel, from the sign-in panel, takes its place.
    Tap(Menu("SignIn/Card/Createaccount"));
    engine_->RunFrames(5);
    ASSERT_TRUE(Menu("Account").ActiveInHierarchy());
    EXPECT_FALSE(Menu("SignIn").ActiveInHierarchy());
    Type("Account/Card/Email/Field", "rider@example.org");
    Type("Account/Card/Username/Field", "Rider");
    Type("Account/Card/Password/Field", "bones and barrels");
    busy->SetActive(true);  // as while the request is under way
    engine_->RunFrames(3);
    Picture("menu-register.png");
    busy->SetActive(false);

    Tap(Menu("Account/Card/Register"));
    ASSERT_TRUE(Await([&] { return !Menu("Account").ActiveSelf(); }));
    EXPECT_FALSE(Menu("MainMenu/SignIn").ActiveSelf()) << "the sign-in button goes once the account has an address";
    EXPECT_EQ(Shown("Account/Card/Error"), "");
    EXPECT_EQ(engine::Prefs::GetString(PlayFabLogin::EMAIL_KEY), "rider@example.org");
    EXPECT_EQ(CredentialStore::Load("rider@example.org"), "bones and barrels");
}

}  // namespace
}  // namespace vexmoor
