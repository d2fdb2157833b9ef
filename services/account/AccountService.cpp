#include "services/account/AccountService.h"

#include "services/account/AccountRequest.h"
#include "services/account/Crypto.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

namespace vexmoor::account {

namespace {

using nlohmann::json;

constexpr std::string_view INVALID_CREDENTIALS = "The e-mail address or password is incorrect.";
constexpr std::string_view NOT_SIGNED_IN = "You are not signed in, or your session has expired.";

std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

ServiceResponse Ok(json body) {
    ServiceResponse response;
    response.body = Dump(json{{"ok", std::move(body)}});
    return response;
}

ServiceResponse FromError(const RequestError& error) {
    return ErrorResponse(error.status, error.code, error.message);
}

ServiceResponse Limited(std::string_view code, const std::string& message, std::int64_t seconds) {
    ServiceResponse response = ErrorResponse(429, code, message);
    response.retryAfter = std::max<std::int64_t>(seconds, 1);
    return response;
}

std::string Seconds(std::int64_t seconds) {
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// The operator's and the database's texts may quote values of the request (PostgreSQL's DETAIL
// lines do); the log keeps only the first line, up to any quoted detail.
std::string LoggableReason(std::string_view reason) {
    reason = reason.substr(0, reason.find_first_of("\r\n"));
    if (const auto detail = reason.find("DETAIL"); detail != std::string_view::npos) reason = reason.substr(0, detail);
    if (const auto key = reason.find("Key ("); key != std::string_view::npos) reason = reason.substr(0, key);
    return std::string(reason.substr(0, 200));
}

}  // namespace

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ServiceResponse ErrorResponse(int status, std::string_view code, std::string_view message) {
    ServiceResponse response;
    response.status = status;
    response.body = Dump(json{{"error", {{"code", code}, {"message", message}}}});
    return response;
}

AccountService::AccountService(const AccountSettings& settings, std::unique_ptr<AccountStore> store)
    : settings_(settings),
      cost_{settings.passwordOpsLimit, settings.passwordMemLimit},
      lockout_{settings.lockoutAfter, std::int64_t(std::llround(settings.lockoutSeconds * 1000)),
               std::int64_t(std::llround(settings.lockoutMaxSeconds * 1000))},
      store_(std::move(store)),
      addressLimiter_(settings.addressBurst, settings.addressPerSecond),
      accountLimiter_(settings.accountBurst, settings.accountPerSecond) {
    dummyHash_ = HashPassword(Base64UrlEncode(RandomBytes(24)), cost_).value_or("");
}

ServiceResponse AccountService::Handle(const ServiceRequest& request) {
    using Route = ServiceResponse (AccountService::*)(const ServiceRequest&);
    struct Entry {
        std::string_view method, path;
        Route route;
    };
    static constexpr Entry ROUTES[] = {
        {"POST", "/v1/login/device", &AccountService::SignInByDevice},
        {"POST", "/v1/login/email", &AccountService::SignInByEmail},
        {"POST", "/v1/account/credentials", &AccountService::SetCredentials},
        {"POST", "/v1/device/unlink", &AccountService::Unlink},
        {"POST", "/v1/device/link", &AccountService::Link},
        {"GET", "/v1/data", &AccountService::GetData},
        {"PUT", "/v1/data", &AccountService::PutData},
    };
    if (request.path == "/v1/health") {
        ServiceResponse response =
            request.method == "GET" || request.method == "HEAD"
                ? Ok(json{{"status", "up"}})
                : ErrorResponse(405, "MethodNotAllowed", "This route does not take that method.");
        response.route = request.method + " /v1/health";
        return response;
    }
    bool pathKnown = false;
    for (const Entry& entry : ROUTES) {
        if (request.path != entry.path) continue;
        pathKnown = true;
        if (request.method != entry.method) continue;
        ServiceResponse response;
        try {
            response = (this->*entry.route)(request);
        } catch (const std::exception& failure) {
            response = ErrorResponse(500, "InternalError", "Something went wrong on our side. Please try again later.");
            response.route =
                std::string(entry.method) + " " + std::string(entry.path) + " (" + LoggableReason(failure.what()) + ")";
            return response;
        }
        response.route = std::string(entry.method) + " " + std::string(entry.path);
        return response;
    }
    if (pathKnown) {
        ServiceResponse response = ErrorResponse(405, "MethodNotAllowed", "This route does not take that method.");
        response.route = request.method + " " + request.path;
        return response;
    }
    return ErrorResponse(404, "NotFound", "There is no such route.");
}

void AccountService::PurgeExpired() {
    store_->PurgeExpiredSessions(NowMs());
}

AccountService::Token AccountService::NewToken(std::int64_t nowMs) const {
    const std::string bytes = RandomBytes(TOKEN_BYTES);
    return Token{Base64UrlEncode(bytes), NewSession{Sha256Hex(bytes), nowMs + settings_.sessionSeconds * 1000}};
}

std::string AccountService::DeviceHash(const std::string& title, const std::string& device) const {
    // The title is part of the message so that one device's links in two titles do not match.
    return KeyedHashHex(settings_.deviceKey, title + '\n' + device);
}

ServiceResponse AccountService::SignedInResponse(const std::string& account, const Token& token,
                                                 const bool* created) const {
    json ok = {{"account", account}, {"token", token.text}, {"expires", token.stored.expiresMs / 1000}};
    if (created) ok["created"] = *created;
    ServiceResponse response = Ok(std::move(ok));
    response.account = account;
    return response;
}

std::variant<SessionAccount, ServiceResponse> AccountService::SignedInAccount(const ServiceRequest& request) {
    const auto token = DecodeBearer(request.authorization);
    if (!token) return ErrorResponse(401, "Unauthorized", NOT_SIGNED_IN);
    auto session = store_->FindSession(Sha256Hex(*token), NowMs());
    if (!session) return ErrorResponse(401, "Unauthorized", NOT_SIGNED_IN);
    return *session;
}

ServiceResponse AccountService::SignInByDevice(const ServiceRequest& request) {
    const std::int64_t now = NowMs();
    if (const auto wait = addressLimiter_.Take(AddressKey(request.remoteAddress), now)) {
        return Limited("TooManyRequests", "Too many sign-ins from this address. Try again in " + Seconds(wait) + ".",
                       wait);
    }
    auto decoded = DecodeDeviceLogin(request.body);
    if (auto* error = std::get_if<RequestError>(&decoded)) return FromError(*error);
    const DeviceLogin& login = std::get<DeviceLogin>(decoded);
    const Token token = NewToken(now);
    const auto signedIn =
        store_->DeviceSignIn(login.title, DeviceHash(login.title, login.device), login.create, token.stored, now);
    if (!signedIn) return ErrorResponse(404, "AccountNotFound", "No account is linked to this device.");
    return SignedInResponse(signedIn->account, token, &signedIn->created);
}

ServiceResponse AccountService::SignInByEmail(const ServiceRequest& request) {
    const std::int64_t now = NowMs();
    if (const auto wait = addressLimiter_.Take(AddressKey(request.remoteAddress), now)) {
        return Limited("TooManyRequests", "Too many sign-ins from this address. Try again in " + Seconds(wait) + ".",
                       wait);
    }
    auto decoded = DecodeEmailLogin(request.body);
    if (auto* error = std::get_if<RequestError>(&decoded)) return FromError(*error);
    const EmailLogin& login = std::get<EmailLogin>(decoded);
    const auto found = store_->FindByEmail(login.title, Fold(login.email));
    if (!found) {
        // The same work and the same answer as a wrong password: addresses cannot be probed.
        (void)VerifyPassword(dummyHash_, login.password);
        return ErrorResponse(401, "InvalidCredentials", INVALID_CREDENTIALS);
    }
    auto lockedAnswer = [&](std::int64_t untilMs) {
        const std::int64_t wait = (untilMs - NowMs() + 999) / 1000;
        ServiceResponse response = Limited(
            "AccountLocked", "Too many failed sign-ins. This account is locked for " + Seconds(wait) + ".", wait);
        response.account = found->account;
        return response;
    };
    // A locked account is refused without checking the password, so that guesses during the lock
    // tell nothing and cost nothing.
    if (found->lockedUntilMs > now) return lockedAnswer(found->lockedUntilMs);
    if (const auto wait = accountLimiter_.Take(found->account, now)) {
        ServiceResponse response =
            Limited("TooManyRequests", "Too many sign-ins to this account. Try again in " + Seconds(wait) + ".", wait);
        response.account = found->account;
        return response;
    }
    if (!VerifyPassword(found->passwordHash, login.password)) {
        const PasswordAccount after = store_->EmailSignInFailed(found->account, lockout_, NowMs());
        if (after.lockedUntilMs > now) return lockedAnswer(after.lockedUntilMs);
        ServiceResponse response = ErrorResponse(401, "InvalidCredentials", INVALID_CREDENTIALS);
        response.account = found->account;
        return response;
    }
    std::optional<std::string> rehashed;
    if (PasswordNeedsRehash(found->passwordHash, cost_)) rehashed = HashPassword(login.password, cost_);
    const Token token = NewToken(now);
    store_->EmailSignInSucceeded(found->account, rehashed, token.stored);
    return SignedInResponse(found->account, token, nullptr);
}

ServiceResponse AccountService::SetCredentials(const ServiceRequest& request) {
    auto signedIn = SignedInAccount(request);
    if (auto* refused = std::get_if<ServiceResponse>(&signedIn)) return *refused;
    const SessionAccount& session = std::get<SessionAccount>(signedIn);
    auto decoded = DecodeCredentials(request.body);
    if (auto* error = std::get_if<RequestError>(&decoded)) {
        ServiceResponse response = FromError(*error);
        response.account = session.account;
        return response;
    }
    const Credentials& credentials = std::get<Credentials>(decoded);
    auto answer = [&](ServiceResponse response) {
        response.account = session.account;
        return response;
    };
    // Hashing is the expensive part: an account may not make the service do it without bound.
    if (const auto wait = accountLimiter_.Take(session.account, NowMs())) {
        return answer(Limited("TooManyRequests", "Too many requests. Try again in " + Seconds(wait) + ".", wait));
    }
    const auto hash = HashPassword(credentials.password, cost_);
    if (!hash) throw std::runtime_error("cannot hash a password (out of memory)");
    const NewCredentials stored{credentials.email, Fold(credentials.email), credentials.username,
                                Fold(credentials.username), *hash};
    switch (store_->SetCredentials(session.account, stored)) {
        case CredentialsOutcome::Stored:
            return answer(Ok(json::object()));
        case CredentialsOutcome::EmailTaken:
            return answer(ErrorResponse(409, "EmailTaken", "This e-mail address is already in use."));
        case CredentialsOutcome::UsernameTaken:
            return answer(ErrorResponse(409, "UsernameTaken", "This user name is already taken."));
        case CredentialsOutcome::AlreadySet:
            return answer(ErrorResponse(409, "CredentialsAlreadySet",
                                        "This account already has an e-mail address and password."));
        case CredentialsOutcome::NoAccount:
            break;
    }
    return answer(ErrorResponse(401, "Unauthorized", NOT_SIGNED_IN));
}

ServiceResponse AccountService::Unlink(const ServiceRequest& request) {
    auto signedIn = SignedInAccount(request);
    if (auto* refused = std::get_if<ServiceResponse>(&signedIn)) return *refused;
    const SessionAccount& session = std::get<SessionAccount>(signedIn);
    ServiceResponse response;
    if (const auto error = DecodeEmptyObject(request.body)) {
        response = FromError(*error);
    } else if (store_->UnlinkDevices(session.account)) {
        response = Ok(json::object());
    } else {
        response = ErrorResponse(404, "AccountNotLinked", "This account has no device linked.");
    }
    response.account = session.account;
    return response;
}

ServiceResponse AccountService::Link(const ServiceRequest& request) {
    auto signedIn = SignedInAccount(request);
    if (auto* refused = std::get_if<ServiceResponse>(&signedIn)) return *refused;
    const SessionAccount& session = std::get<SessionAccount>(signedIn);
    auto decoded = DecodeDeviceLink(request.body);
    ServiceResponse response;
    if (auto* error = std::get_if<RequestError>(&decoded)) {
        response = FromError(*error);
    } else {
        const DeviceLink& link = std::get<DeviceLink>(decoded);
        switch (
            store_->LinkDevice(session.account, session.title, DeviceHash(session.title, link.device), link.force)) {
            case LinkOutcome::Linked:
                response = Ok(json::object());
                break;
            case LinkOutcome::LinkedElsewhere:
                response = ErrorResponse(409, "DeviceLinkedElsewhere", "This device is linked to another account.");
                break;
        }
    }
    response.account = session.account;
    return response;
}

ServiceResponse AccountService::GetData(const ServiceRequest& request) {
    auto signedIn = SignedInAccount(request);
    if (auto* refused = std::get_if<ServiceResponse>(&signedIn)) return *refused;
    const SessionAccount& session = std::get<SessionAccount>(signedIn);
    json data = json::object();
    for (const auto& [key, value] : store_->Data(session.account)) data[key] = json{{"value", value}};
    ServiceResponse response = Ok(json{{"data", std::move(data)}});
    response.account = session.account;
    return response;
}

ServiceResponse AccountService::PutData(const ServiceRequest& request) {
    if (request.authorization.empty()) {
        return ErrorResponse(401, "Unauthorized", "This route needs the operator key.");
    }
    const auto key = DecodeOperator(request.authorization);
    if (!key) return ErrorResponse(401, "Unauthorized", "This route needs the operator key.");
    // Compared as digests, so that the comparison takes the same time whatever the length given.
    if (settings_.operatorKey.empty() || !SameSecret(Sha256Hex(*key), Sha256Hex(settings_.operatorKey))) {
        return ErrorResponse(403, "Forbidden", "The operator key is not valid.");
    }
    auto decoded = DecodeDataPut(request.body);
    if (auto* error = std::get_if<RequestError>(&decoded)) return FromError(*error);
    const DataPut& put = std::get<DataPut>(decoded);
    ServiceResponse response = store_->PutData(put.title, put.account, put.changes)
                                   ? Ok(json::object())
                                   : ErrorResponse(404, "AccountNotFound", "The title has no such account.");
    if (response.status == 200) response.account = put.account;
    return response;
}

}  // namespace vexmoor::account
