#pragma once

#include "services/account/AccountServer.h"
#include "services/account/AccountStore.h"
#include "services/account/Crypto.h"
#include "services/account/RateLimiter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The account service's routes, apart from HTTP: a request in, an answer out. The server turns
// sockets into these; tests of the pieces and the fuzz target can call them directly.
namespace vexmoor::account {

struct ServiceRequest {
    std::string method;         // "GET", "POST", ...
    std::string path;           // without the query
    std::string authorization;  // the Authorization header, empty when absent
    std::string body;
    std::string remoteAddress;
};

struct ServiceResponse {
    int status = 200;
    std::string body;             // {"ok": ...} or {"error": {"code": ..., "message": ...}}
    std::int64_t retryAfter = 0;  // seconds, for the Retry-After header; 0: none
    std::string route;            // the route's name for the log ("POST /v1/login/device"); empty: unknown
    std::string account;          // the account concerned, for the log; empty: none
};

// Answers in the service's error envelope.
[[nodiscard]] ServiceResponse ErrorResponse(int status, std::string_view code, std::string_view message);

class AccountService {
public:
    // `settings` must hold the operator and device keys by now (the server fills them in).
    AccountService(const AccountSettings& settings, std::unique_ptr<AccountStore> store);

    // Safe from any number of threads at once. Never throws: a database failure is a 500.
    [[nodiscard]] ServiceResponse Handle(const ServiceRequest& request);

    // Housekeeping: drops expired sessions. Called now and then by the server.
    void PurgeExpired();
    // The database's upkeep, about once a second.
    void Maintain() { store_->Maintain(); }

    [[nodiscard]] AccountStore& Store() { return *store_; }

private:
    ServiceResponse SignInByDevice(const ServiceRequest& request);
    ServiceResponse SignInByEmail(const ServiceRequest& request);
    ServiceResponse SetCredentials(const ServiceRequest& request);
    ServiceResponse Unlink(const ServiceRequest& request);
    ServiceResponse Link(const ServiceRequest& request);
    ServiceResponse GetData(const ServiceRequest& request);
    ServiceResponse PutData(const ServiceRequest& request);

    // The signed-in account of the request, or the 401 to answer.
    std::variant<SessionAccount, ServiceResponse> SignedInAccount(const ServiceRequest& request);
    // A new session token: the answer's text, and what is stored.
    struct Token {
        std::string text;
        NewSession stored;
    };
    Token NewToken(std::int64_t nowMs) const;
    [[nodiscard]] std::string DeviceHash(const std::string& title, const std::string& device) const;
    ServiceResponse SignedInResponse(const std::string& account, const Token& token, const bool* created) const;

    AccountSettings settings_;
    PasswordCost cost_;
    LockoutPolicy lockout_;
    std::unique_ptr<AccountStore> store_;
    RateLimiter addressLimiter_, accountLimiter_;
    // What an unknown e-mail address is checked against, so that it costs what a wrong password does.
    std::string dummyHash_;
};

[[nodiscard]] std::int64_t NowMs();

}  // namespace vexmoor::account
