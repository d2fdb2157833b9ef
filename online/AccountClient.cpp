#include "online/AccountClient.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/scene/NullReferenceError.h"
#include "online/AccountDefaults.h"
#include "online/EmbeddedAccountService.h"
#include "online/ServiceEndpoints.h"

namespace vexmoor {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// What came back for one request: the service's JSON, or the failure that took its place.
struct AccountClient::Reply {
    bool ok = false;
    Json result;  // the "ok" object when ok
    AccountFailure failure;
};

namespace {

constexpr const char* TAG = "ACCOUNT";

// The process's live clients, whose answers the frame's delivery hands over. Main thread.
std::vector<AccountClient*>& LiveClients() {
    static std::vector<AccountClient*> clients;
    return clients;
}

AccountClient*& Installed() {
    static AccountClient* client = nullptr;
    return client;
}

// Hands every live client's answers over at the start of each frame.
class AccountDelivery final : public engine::Subsystem {
public:
    void BeginFrame() override {
        // A callback may make or destroy clients; each one still live is served once.
        const std::vector<AccountClient*> clients = LiveClients();
        for (AccountClient* client : clients)
            if (std::find(LiveClients().begin(), LiveClients().end(), client) != LiveClients().end()) client->Deliver();
    }
};

std::string Seconds(std::chrono::milliseconds duration) {
    const auto whole = duration.count() / 1000;
    const auto tenths = (duration.count() % 1000) / 100;
    return std::to_string(whole) + (tenths != 0 ? "." + std::to_string(tenths) : "") + " s";
}

// Why no answer came, in words for the player.
std::string Reason(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "no connection";
        case httplib::Error::Read:
        case httplib::Error::Write:
            return "the connection broke off";
        case httplib::Error::SSLConnection:
            return "the secure connection failed";
        case httplib::Error::SSLServerVerification:
            return "its certificate cannot be trusted";
        case httplib::Error::SSLLoadingCerts:
            return "the trusted certificates cannot be read";
        default:
            return httplib::to_string(error);
    }
}

AccountFailure BadResponse(int status) {
    return {"BadResponse", "The account service gave an answer the game does not understand.", status};
}

// The service's answer: {"ok": {...}} or {"error": {"code", "message"}}.
AccountClient::Reply Interpret(int status, const std::string& body) {
    AccountClient::Reply reply;
    const Json json = Json::parse(body, nullptr, false);
    if (json.is_object() && status == 200 && json.contains("ok") && json["ok"].is_object()) {
        reply.ok = true;
        reply.result = json["ok"];
        return reply;
    }
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        const Json& error = json["error"];
        if (error.contains("code") && error["code"].is_string() && error.contains("message") &&
            error["message"].is_string()) {
            reply.failure = {error["code"].get<std::string>(), error["message"].get<std::string>(), status};
            return reply;
        }
    }
    reply.failure = BadResponse(status);
    return reply;
}

}  // namespace

// --- the worker

struct AccountClient::Worker {
    using Session = AccountClient::Session;
    struct Job {
        const char* method;
        std::string path;
        std::string body;
        Session session;
        std::function<void(const Reply&)> handle;
    };
    struct Answer {
        Reply reply;
        std::function<void(const Reply&)> handle;
    };

    explicit Worker(AccountClientSettings settings) : settings_(std::move(settings)), thread_([this] { Run(); }) {}

    ~Worker() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            if (client_ != nullptr) client_->stop();  // a request under way ends now
        }
        wake_.notify_one();
        thread_.join();
    }

    void Post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    int AnswerCount() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(answers_.size());
    }

    std::deque<Answer> TakeAnswers() {
        const std::lock_guard lock(mutex_);
        return std::exchange(answers_, {});
    }

private:
    void Run() {
        std::string base = settings_.baseUrl;
        while (!base.empty() && base.back() == '/') base.pop_back();
        httplib::Client client(base);
        const auto timeout = settings_.timeout;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout - seconds);
        client.set_connection_timeout(seconds.count(), micros.count());
        client.set_read_timeout(seconds.count(), micros.count());
        client.set_write_timeout(seconds.count(), micros.count());
        client.set_keep_alive(true);
        // A request is one small write and its answer: without this, the delayed acknowledgement
        // of the body costs each request tens of milliseconds.
        client.set_tcp_nodelay(true);
        if (!settings_.caCertificateFile.empty()) client.set_ca_cert_path(settings_.caCertificateFile);
        {
            const std::lock_guard lock(mutex_);
            client_ = &client;
        }

        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Reply reply = Perform(client, base, job);
            lock.lock();
            answers_.push_back({std::move(reply), std::move(job.handle)});
        }
        client_ = nullptr;
    }

    Reply Perform(httplib::Client& client, const std::string& base, const Job& job) {
        if (!client.is_valid() || base.empty()) {
            Reply reply;
            reply.failure = {"Unreachable", "The account service is not available.", 0};
            return reply;
        }
        httplib::Headers headers;
        if (job.session == Session::Carried && !token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
        const Clock::time_point start = Clock::now();
        httplib::Result result = std::string_view(job.method) == "GET"
                                     ? client.Get(job.path, headers)
                                     : client.Post(job.path, headers, job.body, "application/json");
        if (result) {
            Reply reply = Interpret(result->status, result->body);
            // A request made after a sign-in carries its session, even when it was made before
            // the sign-in's answer reached the main thread.
            if (job.session == Session::Started && reply.ok && reply.result.contains("token") &&
                reply.result["token"].is_string())
                token_ = reply.result["token"].get<std::string>();
            return reply;
        }

        Reply reply;
        const httplib::Error error = result.error();
        const bool late = error == httplib::Error::ConnectionTimeout ||
                          Clock::now() - start >= settings_.timeout - std::chrono::milliseconds(50);
        if (late)
            reply.failure = {"Timeout", "The account service did not answer within " + Seconds(settings_.timeout) + ".",
                             0};
        else
            reply.failure = {"Unreachable", "The account service cannot be reached (" + Reason(error) + ").", 0};
        return reply;
    }

    const AccountClientSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Answer> answers_;
    bool stopping_ = false;
    std::string token_;                  // the worker's own: the session of the last sign-in it made
    httplib::Client* client_ = nullptr;  // the worker's, while it runs
    std::thread thread_;                 // last: it uses the members above
};

// --- the client

AccountClient::AccountClient(AccountClientSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<Worker>(settings_)) {
    LiveClients().push_back(this);
}

AccountClient::~AccountClient() {
    auto& live = LiveClients();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (Installed() == this) Installed() = nullptr;
    worker_.reset();
}

void AccountClient::Send(const char* method, std::string path, std::string body, Session session,
                         std::function<void(const Reply&)> handle) {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->EmplaceSubsystem<AccountDelivery>();
    ++outstanding_;
    worker_->Post({method, std::move(path), std::move(body), session, std::move(handle)});
}

void AccountClient::Deliver() {
    for (Worker::Answer& answer : worker_->TakeAnswers()) {
        --outstanding_;
        if (!answer.handle) continue;
        // The callbacks use designer-set references; an empty one is reported as a component
        // callback's would be, and the next answer is still delivered.
        try {
            answer.handle(answer.reply);
        } catch (const engine::NullReferenceError& error) {
            engine::Log::Error(TAG, std::string(error.what()) + "\n  at an account service answer");
        }
    }
}

int AccountClient::AnswersWaiting() const {
    return worker_->AnswerCount();
}

void AccountClient::SignedIn(const Reply& reply, const std::function<void(const AccountSession&)>& succeeded,
                             const Failed& failed) {
    if (reply.ok) {
        const Json& ok = reply.result;
        if (ok.contains("token") && ok["token"].is_string() && ok.contains("account") && ok["account"].is_string() &&
            !ok["token"].get<std::string>().empty()) {
            token_ = ok["token"].get<std::string>();
            session_.account = ok["account"].get<std::string>();
            session_.expires =
                ok.contains("expires") && ok["expires"].is_number_integer() ? ok["expires"].get<std::int64_t>() : 0;
            session_.created = ok.contains("created") && ok["created"].is_boolean() && ok["created"].get<bool>();
            if (succeeded) succeeded(session_);
            return;
        }
        if (failed) failed(BadResponse(200));
        return;
    }
    if (failed) failed(reply.failure);
}

namespace {

// Success of a request whose answer carries nothing the game uses.
std::function<void(const AccountClient::Reply&)> Plain(AccountClient::Done succeeded, AccountClient::Failed failed);

}  // namespace

void AccountClient::LoginWithDevice(const std::string& device, bool create,
                                    std::function<void(const AccountSession&)> succeeded, Failed failed) {
    const Json body = {{"title", titleId_}, {"device", device}, {"create", create}};
    Send("POST", "/v1/login/device", body.dump(), Session::Started,
         [this, succeeded = std::move(succeeded), failed = std::move(failed)](const Reply& reply) {
             SignedIn(reply, succeeded, failed);
         });
}

void AccountClient::LoginWithEmail(const std::string& email, const std::string& password,
                                   std::function<void(const AccountSession&)> succeeded, Failed failed) {
    const Json body = {{"title", titleId_}, {"email", email}, {"password", password}};
    Send("POST", "/v1/login/email", body.dump(), Session::Started,
         [this, succeeded = std::move(succeeded), failed = std::move(failed)](const Reply& reply) {
             SignedIn(reply, succeeded, failed);
         });
}

void AccountClient::AddUsernamePassword(const std::string& email, const std::string& password,
                                        const std::string& username, Done succeeded, Failed failed) {
    const Json body = {{"email", email}, {"password", password}, {"username", username}};
    Send("POST", "/v1/account/credentials", body.dump(), Session::Carried,
         Plain(std::move(succeeded), std::move(failed)));
}

void AccountClient::UnlinkDevice(Done succeeded, Failed failed) {
    Send("POST", "/v1/device/unlink", "{}", Session::Carried, Plain(std::move(succeeded), std::move(failed)));
}

void AccountClient::LinkDevice(const std::string& device, bool force, Done succeeded, Failed failed) {
    const Json body = {{"device", device}, {"force", force}};
    Send("POST", "/v1/device/link", body.dump(), Session::Carried, Plain(std::move(succeeded), std::move(failed)));
}

void AccountClient::GetPlayerData(std::function<void(const PlayerData&)> succeeded, Failed failed) {
    Send("GET", "/v1/data", {}, Session::Carried,
         [succeeded = std::move(succeeded), failed = std::move(failed)](const Reply& reply) {
             if (!reply.ok) {
                 if (failed) failed(reply.failure);
                 return;
             }
             const Json& data = reply.result.contains("data") ? reply.result["data"] : Json();
             if (!data.is_object()) {
                 if (failed) failed(BadResponse(200));
                 return;
             }
             PlayerData records;
             for (const auto& [key, record] : data.items())
                 if (record.is_object() && record.contains("value") && record["value"].is_string())
                     records.emplace(key, record["value"].get<std::string>());
             if (succeeded) succeeded(records);
         });
}

namespace {

std::function<void(const AccountClient::Reply&)> Plain(AccountClient::Done succeeded, AccountClient::Failed failed) {
    return [succeeded = std::move(succeeded), failed = std::move(failed)](const AccountClient::Reply& reply) {
        if (reply.ok) {
            if (succeeded) succeeded();
        } else if (failed) {
            failed(reply.failure);
        }
    };
}

}  // namespace

// --- the game's client

AccountClient& AccountClient::Game() {
    if (AccountClient* installed = Installed()) return *installed;
    // The list of live clients outlives the process's own client, which leaves it when destroyed.
    (void)LiveClients();
    // So does the game's own service: at the process's end the client (and its worker) go first,
    // then the service.
    (void)EmbeddedAccountService::Running();
    static std::unique_ptr<AccountClient> own;
    if (!own) {
        AccountClientSettings settings;
        const float seconds = AccountDefaults::Get().requestTimeoutSeconds;
        if (seconds > 0.0f) settings.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0f));
        const std::string& configured = AccountDefaults::Get().serviceUrl;
        if (const std::optional<std::string>& url = ServiceEndpoints::AccountUrl()) {
            settings.baseUrl = *url;
        } else if (!configured.empty()) {
            if (const std::optional<std::string> problem = ServiceEndpoints::CheckAccountUrl(configured))
                engine::Log::Warning(TAG, std::string(AccountDefaults::RESOURCE_PATH) + " serviceUrl " + *problem);
            else
                settings.baseUrl = configured;
        } else {
            settings.baseUrl = EmbeddedAccountService::Url();
        }
        own = std::make_unique<AccountClient>(std::move(settings));
        engine::Log::Info(TAG, own->Settings().baseUrl.empty() ? "No account service: the game plays on signed out"
                                                               : "Account service at " + own->Settings().baseUrl);
    }
    return *own;
}

void AccountClient::Install(AccountClient* client) {
    Installed() = client;
}

}  // namespace vexmoor
