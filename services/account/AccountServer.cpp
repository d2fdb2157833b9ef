#include "services/account/AccountServer.h"

#include "services/account/AccountService.h"
#include "services/account/Crypto.h"

#include <httplib.h>
#include <sodium.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace vexmoor::account {

namespace {

constexpr unsigned long long MIN_OPS_LIMIT = 2;
constexpr std::size_t MIN_MEM_LIMIT = 19 * 1024 * 1024;

// Why the settings cannot run a service; none when they can.
std::optional<std::string> CheckSettings(const AccountSettings& s) {
    if (s.database.empty()) return "no database is set (\"sqlite:<path>\" or \"postgresql://...\")";
    if (s.database.rfind("sqlite:", 0) != 0 && s.database.rfind("postgresql://", 0) != 0 &&
        s.database.rfind("postgres://", 0) != 0) {
        return "the database must be \"sqlite:<path>\" or a \"postgresql://...\" URI";
    }
    if (s.port < 0 || s.port > 65535) return "the port must be between 0 and 65535";
    if (s.tlsCertificate.empty() != s.tlsKey.empty()) return "TLS needs both a certificate and a key";
    if (s.threads < 1 || s.threads > 1024) return "threads must be between 1 and 1024";
    if (s.databaseConnections < 1 || s.databaseConnections > 256) return "database connections must be 1 to 256";
    if (s.sessionSeconds <= 0) return "the session lifetime must be positive";
    if (s.bodyLimit < 256) return "the body limit must be at least 256 bytes";
    if (!(s.addressBurst >= 1 && s.addressPerSecond > 0 && s.accountBurst >= 1 && s.accountPerSecond > 0)) {
        return "rate limits need a burst of at least 1 and a positive rate";
    }
    if (s.lockoutAfter < 1 || !(s.lockoutSeconds > 0) || !(s.lockoutMaxSeconds >= s.lockoutSeconds)) {
        return "the lockout needs a threshold of at least 1 and 0 < seconds <= max seconds";
    }
    if (s.passwordOpsLimit < crypto_pwhash_OPSLIMIT_MIN || s.passwordMemLimit < crypto_pwhash_MEMLIMIT_MIN) {
        return "the password hash cost is below what argon2id takes at all";
    }
    if ((s.passwordOpsLimit < MIN_OPS_LIMIT || s.passwordMemLimit < MIN_MEM_LIMIT) && !s.insecureFastHashForTests) {
        return "the password hash cost must be at least 2 passes and 19 MiB";
    }
    return std::nullopt;
}

// The keys file beside a SQLite database: read when it exists, else written with new random keys.
// It must be readable by its owner only.
std::optional<std::string> LoadOrCreateKeys(const std::string& databasePath, std::string& operatorKey,
                                            std::string& deviceKey) {
    const std::string path = databasePath + ".keys";
    nlohmann::json keys;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        keys = {{"operator-key", Base64UrlEncode(RandomBytes(32))}, {"device-key", Base64UrlEncode(RandomBytes(32))}};
        const std::string text = keys.dump(2) + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written) {
            ::unlink(path.c_str());
            return "cannot write " + path;
        }
    } else if (errno == EEXIST) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return "cannot read " + path;
        if ((info.st_mode & 077) != 0) return path + " is readable by others (it must be mode 0600)";
        std::ifstream in(path);
        keys = nlohmann::json::parse(in, nullptr, false);
        if (keys.is_discarded() || !keys.is_object() || !keys.value("operator-key", nlohmann::json()).is_string() ||
            !keys.value("device-key", nlohmann::json()).is_string()) {
            return path + " is not a keys file";
        }
    } else {
        return "cannot create " + path + ": " + std::strerror(errno);
    }
    if (operatorKey.empty()) operatorKey = keys["operator-key"].get<std::string>();
    if (deviceKey.empty()) deviceKey = keys["device-key"].get<std::string>();
    return std::nullopt;
}

}  // namespace

struct AccountServer::Running {
    std::unique_ptr<AccountService> service;
    std::unique_ptr<httplib::Server> http;
    std::thread serving, housekeeping;
    std::mutex mutex;
    std::condition_variable stopping;
    bool stop = false;
    int port = 0;
};

AccountServer::AccountServer(AccountSettings settings) : settings_(std::move(settings)) {
    if (!settings_.log) settings_.log = [](const std::string& line) { std::cerr << line + "\n" << std::flush; };
}

AccountServer::~AccountServer() {
    Stop();
}

int AccountServer::Port() const {
    return running_ ? running_->port : 0;
}

bool AccountServer::Start(std::string* error) {
    auto fail = [&](const std::string& reason) {
        settings_.log("ACCOUNT: cannot start: " + reason);
        if (error) *error = reason;
        return false;
    };
    if (running_) return fail("already running");
    if (const auto problem = CheckSettings(settings_)) return fail(*problem);
    if (!InitialiseCrypto()) return fail("libsodium cannot be initialised");

    AccountSettings settings = settings_;
    const bool sqlite = settings.database.rfind("sqlite:", 0) == 0;
    if (sqlite && (settings.operatorKey.empty() || settings.deviceKey.empty())) {
        if (const auto problem =
                LoadOrCreateKeys(settings.database.substr(7), settings.operatorKey, settings.deviceKey)) {
            return fail(*problem);
        }
    }
    if (settings.deviceKey.empty()) return fail("a device key must be set for a shared database");
    if (settings.operatorKey.empty()) settings_.log("ACCOUNT: no operator key set: PUT /v1/data is refused");

    auto running = std::make_unique<Running>();
    try {
        running->service = std::make_unique<AccountService>(
            settings,
            AccountStore::Open(settings.database, sqlite ? settings.threads + 1 : settings.databaseConnections));
    } catch (const std::exception& failure) {
        return fail(std::string("database: ") + failure.what());
    }

    if (!settings.tlsCertificate.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(settings.tlsCertificate.c_str(), settings.tlsKey.c_str());
        if (!tls->is_valid()) return fail("the TLS certificate or key cannot be used");
        running->http = std::move(tls);
    } else {
        running->http = std::make_unique<httplib::Server>();
    }
    httplib::Server& http = *running->http;
    const int threads = settings.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    // httplib refuses a longer body with 413 before any handler sees it; the error handler below
    // gives that answer the service's envelope.
    http.set_payload_max_length(settings.bodyLimit);
    // Answers go out in two writes (head, body): without this, Nagle's algorithm holds the second
    // until the client's delayed acknowledgement, some 40 ms per request.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1000);
    // Stop waits for idle keep-alive connections to time out (httplib cannot cut them short): one
    // second bounds how long, and costs a client that idles longer only a new connection.
    http.set_keep_alive_timeout(1);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);

    AccountService* service = running->service.get();
    auto log = settings_.log;
    auto serve = [service, log](const httplib::Request& req, httplib::Response& res) {
        ServiceRequest request{req.method, req.path, req.get_header_value("Authorization"), req.body, req.remote_addr};
        const ServiceResponse response = service->Handle(request);
        res.status = response.status;
        res.set_content(response.body, "application/json");
        if (response.retryAfter > 0) res.set_header("Retry-After", std::to_string(response.retryAfter));
        // The route, the status and the account only: never a body, a header or an unknown path.
        std::string line = "ACCOUNT: " + (response.route.empty() ? std::string("unknown route") : response.route) +
                           " " + std::to_string(response.status);
        if (!response.account.empty()) line += " account " + response.account;
        log(line);
    };
    http.Get(".*", serve);
    http.Post(".*", serve);
    http.Put(".*", serve);
    http.Delete(".*", serve);
    http.Patch(".*", serve);
    // httplib caps bodies by their Content-Length only: a chunked body would be read whole, however
    // long. The game never sends one, so none is taken; this runs before any body is read, and the
    // connection closes after the answer (the rest of the body is never read as a request).
    http.set_pre_routing_handler([log](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Transfer-Encoding")) return httplib::Server::HandlerResponse::Unhandled;
        const ServiceResponse response = ErrorResponse(411, "InvalidInput", "A request body needs a Content-Length.");
        res.status = 411;
        res.set_header("Connection", "close");
        res.set_content(response.body, "application/json");
        log("ACCOUNT: refused request 411");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse([log](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;  // ours, already logged
        const ServiceResponse response =
            res.status == 413   ? ErrorResponse(413, "BodyTooLarge", "The request is too large.")
            : res.status == 404 ? ErrorResponse(404, "NotFound", "There is no such route.")
                                : ErrorResponse(res.status, "InvalidInput", "The request cannot be read.");
        res.set_content(response.body, "application/json");
        log("ACCOUNT: refused request " + std::to_string(res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([log](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
        const ServiceResponse response =
            ErrorResponse(500, "InternalError", "Something went wrong on our side. Please try again later.");
        res.status = 500;
        res.set_content(response.body, "application/json");
        log("ACCOUNT: request failed 500");
    });

    if (settings.port == 0) {
        running->port = http.bind_to_any_port(settings.listen);
        if (running->port <= 0) return fail("cannot bind " + settings.listen);
    } else {
        if (!http.bind_to_port(settings.listen, settings.port)) {
            return fail("cannot bind " + settings.listen + ":" + std::to_string(settings.port));
        }
        running->port = settings.port;
    }

    Running* r = running.get();
    r->serving = std::thread([r] { r->http->listen_after_bind(); });
    // Stop before the loop runs would not reach it: Start returns once it does.
    for (int waited = 0; !http.is_running() && waited < 5000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r->housekeeping = std::thread([r, log] {
        std::unique_lock lock(r->mutex);
        for (int second = 1; !r->stopping.wait_for(lock, std::chrono::seconds(1), [r] { return r->stop; }); ++second) {
            lock.unlock();
            try {
                r->service->Maintain();
                if (second % 60 == 0) r->service->PurgeExpired();
            } catch (const std::exception&) {
                log("ACCOUNT: database upkeep failed");
            }
            lock.lock();
        }
    });
    running_ = std::move(running);
    settings_.log("ACCOUNT: serving on " + settings.listen + ":" + std::to_string(running_->port) +
                  (settings.tlsCertificate.empty() ? " (HTTP)" : " (HTTPS)"));
    return true;
}

void AccountServer::Stop() {
    if (!running_) return;
    {
        const std::lock_guard lock(running_->mutex);
        running_->stop = true;
    }
    running_->stopping.notify_all();
    // Stops accepting; the thread pool finishes the requests under way before listen returns.
    running_->http->stop();
    if (running_->serving.joinable()) running_->serving.join();
    if (running_->housekeeping.joinable()) running_->housekeeping.join();
    running_.reset();  // closes the database
    settings_.log("ACCOUNT: stopped");
}

}  // namespace vexmoor::account
