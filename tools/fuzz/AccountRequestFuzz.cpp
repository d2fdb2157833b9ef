// libFuzzer target for the account service's request decoding: whatever a client sends as a body
// or an Authorization header must be decoded or refused with a 4xx, without crashing, hanging or
// throwing; what is accepted must meet the field rules; and a bearer token has one spelling only.
// The same input then goes through the whole route (AccountService::Handle) on an in-memory
// database, where only a 2xx or 4xx may come back.
//
// Input: the first byte picks the route, the bytes up to the first newline are the Authorization
// header, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "services/account/AccountRequest.h"
#include "services/account/AccountService.h"
#include "services/account/AccountStore.h"
#include "services/account/Crypto.h"

namespace {

using namespace vexmoor::account;

template <class T>
const T* Accepted(const Decoded<T>& decoded) {
    if (const auto* error = std::get_if<RequestError>(&decoded)) {
        if (error->status < 400 || error->status > 499 || error->code.empty() || error->message.empty()) {
            __builtin_trap();
        }
        return nullptr;
    }
    return &std::get<T>(decoded);
}

void CheckBodies(std::string_view body) {
    if (const auto decoded = DecodeDeviceLogin(body); const auto* login = Accepted(decoded)) {
        if (!ValidTitle(login->title) || !ValidDevice(login->device)) __builtin_trap();
    }
    if (const auto decoded = DecodeEmailLogin(body); const auto* login = Accepted(decoded)) {
        if (!ValidTitle(login->title) || !ValidEmail(login->email) || login->email.size() > MAX_EMAIL) __builtin_trap();
        if (login->password.size() < MIN_PASSWORD || login->password.size() > 4 * MAX_PASSWORD) __builtin_trap();
    }
    if (const auto decoded = DecodeCredentials(body); const auto* credentials = Accepted(decoded)) {
        if (!ValidEmail(credentials->email) || !ValidUsername(credentials->username)) __builtin_trap();
        // Folding is what makes addresses unique: a valid address stays valid, and folds to itself.
        if (!ValidEmail(Fold(credentials->email)) || Fold(Fold(credentials->email)) != Fold(credentials->email)) {
            __builtin_trap();
        }
    }
    if (const auto decoded = DecodeDeviceLink(body); const auto* link = Accepted(decoded)) {
        if (!ValidDevice(link->device)) __builtin_trap();
    }
    if (const auto decoded = DecodeDataPut(body); const auto* put = Accepted(decoded)) {
        if (!ValidTitle(put->title) || put->changes.size() > MAX_DATA_CHANGES) __builtin_trap();
        for (const auto& [key, value] : put->changes) {
            if (!ValidDataKey(key) || (value && value->size() > MAX_DATA_VALUE)) __builtin_trap();
        }
    }
    if (const auto error = DecodeEmptyObject(body); error && error->status != 400) __builtin_trap();
}

void CheckAuthorization(std::string_view authorization) {
    if (const auto token = DecodeBearer(authorization)) {
        if (token->size() != TOKEN_BYTES) __builtin_trap();
        if ("Bearer " + Base64UrlEncode(*token) != authorization) __builtin_trap();  // one spelling
    }
    if (const auto key = DecodeOperator(authorization)) {
        if ("Operator " + *key != authorization) __builtin_trap();
    }
    // Any base64url that decodes encodes back to itself.
    if (const auto bytes = Base64UrlDecode(authorization)) {
        if (Base64UrlEncode(*bytes) != authorization) __builtin_trap();
    }
}

// A fresh service now and then: the in-memory database grows with every account made.
AccountService& Service() {
    static std::unique_ptr<AccountService> service;
    static int uses = 0;
    if (!service || ++uses % 20000 == 0) {
        if (!InitialiseCrypto()) __builtin_trap();
        AccountSettings settings;
        settings.database = "sqlite::memory:";
        settings.operatorKey = "fuzz-operator-key";
        settings.deviceKey = "fuzz-device-key";
        // A cheap hash (the fuzzer is after the decoding and the routes, not argon2id), and no
        // limits in the way of the routes behind them.
        settings.passwordOpsLimit = 1;
        settings.passwordMemLimit = 8 * 1024;
        settings.insecureFastHashForTests = true;
        settings.addressBurst = settings.accountBurst = 1e12;
        service.reset();
        service = std::make_unique<AccountService>(settings, AccountStore::Open(settings.database, 1));
    }
    return *service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = input.find('\n');
    const std::string_view authorization =
        newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
    const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);

    CheckBodies(body);
    CheckAuthorization(authorization);

    static constexpr std::pair<const char*, const char*> ROUTES[] = {
        {"POST", "/v1/login/device"},  {"POST", "/v1/login/email"}, {"POST", "/v1/account/credentials"},
        {"POST", "/v1/device/unlink"}, {"POST", "/v1/device/link"}, {"GET", "/v1/data"},
        {"PUT", "/v1/data"},           {"GET", "/v1/health"},
    };
    const auto& [method, path] = ROUTES[data[0] % std::size(ROUTES)];
    const ServiceResponse response =
        Service().Handle({method, path, std::string(authorization), std::string(body), "127.0.0.1"});
    if (response.status != 200 && (response.status < 400 || response.status > 499)) __builtin_trap();
    if (response.body.empty()) __builtin_trap();
    return 0;
}
