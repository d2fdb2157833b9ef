// The account service under load: the real vexmoor-account on a loopback port, driven by closed-loop
// clients (each sends its next request when the last is answered) on keep-alive connections.
// Goal: device sign-ins >= 1,000/s on one server thread at p99 <= 20 ms on SQLite; the same on
// PostgreSQL beside it; and e-mail sign-ins per second, which argon2id bounds (~50 ms of one core
// each at 19 MiB and 2 passes).
//
// One iteration is one whole run: a fresh database, the service started, a warm-up, then
// MEASURE_SECONDS of load. The sign-in limits per address and per account are raised for the run:
// the clients stand for many players, and a load from one address is what those limits refuse.
//
//   AccountLoadBench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "services/account/AccountLaunchSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vexmoor::testsupport::LaunchedService;
using vexmoor::testsupport::ScratchPostgres;

constexpr double WARM_UP_SECONDS = 1;
constexpr double MEASURE_SECONDS = 5;

enum class Database { Sqlite, Postgres };
enum class Route { NewDevice, ReturningDevice, Email };

// Kept for the whole process (also for removing it at the end, after other statics are gone).
const std::filesystem::path& Scratch() {
    static const auto* folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                                          ("vexmoor-account-bench-" + std::to_string(::getpid())));
    return *folder;
}

ScratchPostgres& Postgres() {
    static ScratchPostgres cluster(Scratch() / "pg");
    static const std::string started = cluster.Start(/*durable=*/true);  // fsync on, as in use
    if (!started.empty()) throw std::runtime_error(started);
    return cluster;
}

std::string NewDatabase(Database database) {
    static int count = 0;
    const std::string name = "bench_" + std::to_string(++count);
    if (database == Database::Sqlite) {
        std::filesystem::create_directories(Scratch());
        return "sqlite:" + (Scratch() / (name + ".db")).string();
    }
    const auto uri = Postgres().NewDatabase(name);
    if (!uri) throw std::runtime_error("cannot create a PostgreSQL database");
    return *uri;
}

double Percentile(std::vector<double>& values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

struct ClientResult {
    std::vector<double> latencies;  // ms, of the measured requests
    int failures = 0;
};

// What client `client` sends as its `i`-th request.
httplib::Result Send(httplib::Client& http, Route route, int client, long i) {
    switch (route) {
        case Route::NewDevice:
            return http.Post("/v1/login/device",
                             nlohmann::json{{"title", "vexmoor"},
                                            {"device", "new-" + std::to_string(client) + "-" + std::to_string(i)},
                                            {"create", true}}
                                 .dump(),
                             "application/json");
        case Route::ReturningDevice:
            return http.Post(
                "/v1/login/device",
                nlohmann::json{{"title", "vexmoor"},
                               {"device", "known-" + std::to_string(client) + "-" + std::to_string(i % 500)},
                               {"create", true}}
                    .dump(),
                "application/json");
        case Route::Email:
            return http.Post("/v1/login/email",
                             nlohmann::json{{"title", "vexmoor"},
                                            {"email", "bench" + std::to_string(client) + "." + std::to_string(i % 5) +
                                                          "@example.com"},
                                            {"password", "bench password"}}
                                 .dump(),
                             "application/json");
    }
    return http.Get("/v1/health");
}

// Gives every client its returning devices or e-mail accounts before the clock starts.
bool Prepare(int port, Route route, int clients) {
    httplib::Client http("127.0.0.1", port);
    http.set_tcp_nodelay(true);
    for (int c = 0; c < clients; ++c) {
        const int count = route == Route::ReturningDevice ? 500 : route == Route::Email ? 5 : 0;
        for (int i = 0; i < count; ++i) {
            const std::string device =
                (route == Route::Email ? "email-device-" : "known-") + std::to_string(c) + "-" + std::to_string(i);
            const auto signedIn = http.Post(
                "/v1/login/device", nlohmann::json{{"title", "vexmoor"}, {"device", device}, {"create", true}}.dump(),
                "application/json");
            if (!signedIn || signedIn->status != 200) return false;
            if (route != Route::Email) continue;
            const std::string token = nlohmann::json::parse(signedIn->body)["ok"]["token"];
            const auto registered = http.Post(
                "/v1/account/credentials", {{"Authorization", "Bearer " + token}},
                nlohmann::json{{"email", "bench" + std::to_string(c) + "." + std::to_string(i) + "@example.com"},
                               {"password", "bench password"},
                               {"username", "bench_" + std::to_string(c) + "_" + std::to_string(i)}}
                    .dump(),
                "application/json");
            if (!registered || registered->status != 200) return false;
        }
    }
    return true;
}

void RunLoad(benchmark::State& state, Database database, Route route, int serverThreads, int clients) {
    for (auto _ : state) {
        LaunchedService service;
        const std::string problem =
            service.Launch(VEXMOOR_ACCOUNT_EXE,
                           {"--db", NewDatabase(database), "--device-key", "bench-device-key", "--operator-key",
                            "bench-operator-key", "--threads", std::to_string(serverThreads), "--db-connections",
                            std::to_string(serverThreads), "--address-burst", "1e12", "--address-per-second", "1e12",
                            "--account-burst", "1e12", "--account-per-second", "1e12"},
                           Scratch() / "service.log");
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        if (!Prepare(service.Port(), route, clients)) {
            state.SkipWithError("preparing the accounts failed");
            return;
        }
        std::atomic<bool> measuring{false}, done{false};
        auto results = std::vector<ClientResult>(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", service.Port());
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);  // a request's head and body are two writes
                ClientResult& result = results[std::size_t(c)];
                for (long i = 0; !done; ++i) {
                    const auto start = Clock::now();
                    const auto answer = Send(http, route, c, i);
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    if (!measuring) continue;
                    if (!answer || answer->status != 200) {
                        ++result.failures;
                    } else {
                        result.latencies.push_back(ms);
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(WARM_UP_SECONDS));
        measuring = true;
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(MEASURE_SECONDS));
        measuring = false;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
        for (auto& thread : threads) thread.join();
        service.Stop();

        std::vector<double> all;
        int failures = 0;
        for (const auto& result : results) {
            all.insert(all.end(), result.latencies.begin(), result.latencies.end());
            failures += result.failures;
        }
        state.SetIterationTime(seconds);
        state.counters["per_s"] = double(all.size()) / seconds;
        state.counters["failed"] = failures;
        state.counters["p50_ms"] = Percentile(all, 0.50);
        state.counters["p99_ms"] = Percentile(all, 0.99);
        state.counters["max_ms"] = all.empty() ? 0 : all.back();
    }
}

// One server thread, one connection: the figure the goal is about.
void BM_DeviceSignIn_New_Sqlite_OneThread(benchmark::State& s) {
    RunLoad(s, Database::Sqlite, Route::NewDevice, 1, 1);
}
void BM_DeviceSignIn_Returning_Sqlite_OneThread(benchmark::State& s) {
    RunLoad(s, Database::Sqlite, Route::ReturningDevice, 1, 1);
}
void BM_DeviceSignIn_New_Postgres_OneThread(benchmark::State& s) {
    RunLoad(s, Database::Postgres, Route::NewDevice, 1, 1);
}
void BM_DeviceSignIn_Returning_Postgres_OneThread(benchmark::State& s) {
    RunLoad(s, Database::Postgres, Route::ReturningDevice, 1, 1);
}
// Four server threads and four connections, on a machine of two cores or more.
void BM_DeviceSignIn_New_Sqlite_FourThreads(benchmark::State& s) {
    RunLoad(s, Database::Sqlite, Route::NewDevice, 4, 4);
}
void BM_DeviceSignIn_New_Postgres_FourThreads(benchmark::State& s) {
    RunLoad(s, Database::Postgres, Route::NewDevice, 4, 4);
}
// E-mail sign-ins: argon2id's cost per request; two server threads for two cores.
void BM_EmailSignIn_Sqlite_TwoThreads(benchmark::State& s) {
    RunLoad(s, Database::Sqlite, Route::Email, 2, 2);
}
void BM_EmailSignIn_Postgres_TwoThreads(benchmark::State& s) {
    RunLoad(s, Database::Postgres, Route::Email, 2, 2);
}

#define ACCOUNT_LOAD(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)
ACCOUNT_LOAD(BM_DeviceSignIn_New_Sqlite_OneThread);
ACCOUNT_LOAD(BM_DeviceSignIn_Returning_Sqlite_OneThread);
ACCOUNT_LOAD(BM_DeviceSignIn_New_Postgres_OneThread);
ACCOUNT_LOAD(BM_DeviceSignIn_Returning_Postgres_OneThread);
ACCOUNT_LOAD(BM_DeviceSignIn_New_Sqlite_FourThreads);
ACCOUNT_LOAD(BM_DeviceSignIn_New_Postgres_FourThreads);
ACCOUNT_LOAD(BM_EmailSignIn_Sqlite_TwoThreads);
ACCOUNT_LOAD(BM_EmailSignIn_Postgres_TwoThreads);

// The scratch folder (databases, the cluster) goes when the benchmarks end.
struct RemoveScratch {
    ~RemoveScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(Scratch(), ignored);
    }
} removeScratch;

}  // namespace

BENCHMARK_MAIN();
