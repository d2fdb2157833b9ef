// The room server under a full house: 250 rooms of 4 clients, each client sending its player's
// state at 30 Hz, all served by the server's one thread over loopback. Goals: the clients' clock
// round trip p99 <= 5 ms and the shared clock's error p99 <= 1 ms; then a flood (peers sending ten
// times their message budget) must be cut off within a second each and raise the others' p99 round
// trip by at most 2 ms.
//
// One iteration is the whole scenario (about 20 s): connect (spread over one ping interval, so that
// the clients' pings are spread over it too, as players' are), fill the rooms, spawn, 3 s of
// warm-up, 10 s of steady load measured, then 1.5 s of flood measured on its own (flood_*), and
// within it the time until the last flooder is cut off (flooding_*). The clients run on a few
// threads of the benchmark's own, each pumping its share once a millisecond or so; the round trips
// measured include that pumping, as a game's frame loop would.
//
//   RoomLoadBench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"

namespace {

using namespace vexmoor::rooms;
using Clock = std::chrono::steady_clock;

constexpr int PER_ROOM = 4;
constexpr double STATE_HZ = 30;
constexpr int CLIENT_THREADS = 6;
// The clients of the first rooms run on a thread of their own that pumps them every 100 us and
// pings 20 times a second: their round trips show the server's part of the delay, the others'
// include the load threads' passes over 160-odd clients.
constexpr int PROBE_ROOMS = 4;
constexpr int FLOODERS = 20;
constexpr double FLOOD_FACTOR = 10;  // times the message budget
constexpr double WARM_UP_SECONDS = 3;
constexpr double MEASURE_SECONDS = 10;
constexpr double FLOOD_SECONDS = 1.5;

enum Phase : int { Setup = 0, WarmUp, Steady, Flood, Done };

double Seconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

struct Percentiles {
    double p50 = 0, p99 = 0, max = 0;
};
Percentiles Of(std::vector<double> values) {
    Percentiles out;
    if (values.empty()) return out;
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
    };
    out.p50 = at(0.5);
    out.p99 = at(0.99);
    out.max = values.back();
    return out;
}

// What one client thread measured, by phase.
struct Samples {
    std::vector<double> roundTrip[Done];   // seconds
    std::vector<double> clockError[Done];  // seconds, absolute
    std::vector<double> relay[Done];       // seconds from the owner's send to another member's receipt
    std::vector<double> loop[Done];        // seconds one pass over the thread's clients took
    std::vector<double> floodRoundTripAt;  // seconds from the flood's start of each roundTrip[Flood]
};

struct LoadClient {
    std::unique_ptr<RoomClient> client;
    std::uint32_t view = 0;
    double nextState = 0;
    int sent = 0;
};

class Load {
public:
    Load(RoomServer& server, int rooms) : server_(server), rooms_(rooms) {}

    std::atomic<int> phase{Setup};
    std::atomic<double> floodStart{0};  // Seconds() when the flooders start
    std::atomic<int> roomsCreated{0};
    std::atomic<int> joined{0};
    std::atomic<int> spawnedViews{0};
    std::atomic<int> connected{0};
    std::atomic<int> failures{0};
    std::mutex reasonsMutex;
    std::vector<std::string> reasons;  // of the first failures, for the report

    void Failed(const std::string& what) {
        failures.fetch_add(1);
        std::lock_guard<std::mutex> lock(reasonsMutex);
        if (reasons.size() < 5) reasons.push_back(what);
    }

    // Load thread `index` runs the clients of rooms PROBE_ROOMS + index, + CLIENT_THREADS, ...;
    // index CLIENT_THREADS is the probe thread, with rooms 0 to PROBE_ROOMS - 1. The first client of
    // each room creates it; once every room exists the others join at random (which fills every
    // room exactly, there being as many places as joiners).
    void RunThread(int index, Samples& samples) {
        std::vector<int> rooms;
        const bool probe = index == CLIENT_THREADS;
        for (int room = probe ? 0 : PROBE_ROOMS + index; room < (probe ? PROBE_ROOMS : rooms_);
             room += probe ? 1 : CLIENT_THREADS) {
            rooms.push_back(room);
        }
        const auto pause = std::chrono::microseconds(probe ? 100 : 200);
        RunClients(rooms, pause, probe ? 0.05 : 0.5, samples);
    }

    void RunClients(const std::vector<int>& rooms, std::chrono::microseconds pause, double pingInterval,
                    Samples& samples) {
        std::vector<LoadClient> clients(rooms.size() * PER_ROOM);
        std::vector<double> connectAt(clients.size());
        // The vector no longer moves: the callbacks may hold their client's record.
        for (LoadClient& record : clients) {
            LoadClient* c = &record;
            RoomEvents events;
            events.log = [](const std::string&) {};
            events.clockSample = [this, &samples](double roundTrip) {
                const int p = phase.load(std::memory_order_relaxed);
                if (p < Done) samples.roundTrip[p].push_back(roundTrip);
                if (p == Flood) samples.floodRoundTripAt.push_back(Seconds() - floodStart.load());
            };
            events.spawned = [this, c](const Spawned& spawned) {
                if (spawned.owner == c->client->ActorNumber() && c->view == 0) {
                    c->view = spawned.view;
                    spawnedViews.fetch_add(1);
                }
            };
            events.state = [this, c, &samples](int, const ViewState& state) {
                const int p = phase.load(std::memory_order_relaxed);
                if (p < Done) samples.relay[p].push_back(c->client->ServerTime() - state.time);
            };
            events.joinedRoom = [this, c](const std::string&, bool created) {
                (created ? roomsCreated : joined).fetch_add(1);
                c->client->Spawn("Player", Pose{{0, 1, 0}, {0, 0, 0, 1}}, 0);
            };
            events.joinRandomFailed = [this](int, const std::string& m) { Failed("join: " + m); };
            events.createRoomFailed = [this](int, const std::string& m) { Failed("create: " + m); };
            events.disconnected = [this](const std::string& m) { Failed("disconnected: " + m); };
            events.connected = [this](int) { connected.fetch_add(1); };
            record.client = std::make_unique<RoomClient>(std::move(events));
            record.client->SetPingInterval(pingInterval);
        }
        // Connections spread over one ping interval, as players' are: a client's pings keep the
        // phase of its connection, and a thousand clients pinging in the same millisecond every
        // half second would make the round trips of a short window those of two or three moments.
        const double setupStart = Seconds();
        for (std::size_t i = 0; i < clients.size(); ++i) {
            connectAt[i] = setupStart + pingInterval * static_cast<double>(i) / static_cast<double>(clients.size());
        }
        std::size_t connecting = 0;
        auto pump = [&] {
            for (; connecting < clients.size() && Seconds() >= connectAt[connecting]; ++connecting) {
                clients[connecting].client->Connect("127.0.0.1", server_.Port(), "vexmoor");
            }
            for (std::size_t i = 0; i < connecting; ++i) clients[i].client->Service();
        };
        auto pumpUntil = [&](const std::function<bool()>& done) {
            while (!done() && phase.load() != Done) {
                pump();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        };
        pumpUntil([&] { return connected.load() >= rooms_ * PER_ROOM; });
        for (std::size_t i = 0; i < clients.size(); i += PER_ROOM) {
            clients[i].client->CreateRoom(
                {.name = "Room" + std::to_string(rooms[i / PER_ROOM]), .maxPlayers = PER_ROOM});
        }
        pumpUntil([&] { return roomsCreated.load() >= rooms_; });
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (i % PER_ROOM != 0) clients[i].client->JoinRandomRoom();
        }
        pumpUntil([&] { return phase.load() >= WarmUp; });

        // Steady state: each client's state at 30 Hz (their phases spread over the period), the
        // shared clock checked against the server's every 100 ms.
        const double start = Seconds();
        for (std::size_t i = 0; i < clients.size(); ++i) clients[i].nextState = start + (i % 33) / 1000.0;
        double nextClockCheck = start;
        double lastPass = start;
        while (true) {
            const int p = phase.load(std::memory_order_relaxed);
            if (p == Done) break;
            const double now = Seconds();
            samples.loop[p].push_back(now - lastPass);
            lastPass = now;
            for (LoadClient& c : clients) {
                if (c.view != 0 && now >= c.nextState) {
                    c.client->SendState({c.view, Pose{{static_cast<float>(c.sent++), 1, 0}, {0, 0, 0, 1}}, {}, 0});
                    c.nextState += 1 / STATE_HZ;
                    if (c.nextState < now) c.nextState = now + 1 / STATE_HZ;
                }
                c.client->Service();
            }
            if (now >= nextClockCheck) {
                nextClockCheck = now + 0.1;
                for (LoadClient& c : clients) {
                    const double before = server_.Now();
                    const double estimate = c.client->ServerTime();
                    const double after = server_.Now();
                    const double error = estimate < before  ? before - estimate
                                         : estimate > after ? estimate - after
                                                            : 0;
                    samples.clockError[p].push_back(error);
                }
            }
            std::this_thread::sleep_for(pause);
        }
    }

    // Flooders in rooms of their own: each sends FLOOD_FACTOR times the message budget from the
    // moment the flood starts; the time from then to its cut-off is written down.
    void RunFlooders(double budget, std::vector<double>& cutOffAfter) {
        struct Flooder {
            std::unique_ptr<RoomClient> client;
            std::uint32_t view = 0;
            bool cut = false;
            double cutAt = 0;
        };
        std::vector<Flooder> flooders(FLOODERS);
        for (int i = 0; i < FLOODERS; ++i) {
            Flooder* f = &flooders[i];
            RoomEvents events;
            events.log = [](const std::string&) {};
            events.connected = [f, i](int) {
                // Hidden, so that no honest client joins a flooder at random.
                f->client->CreateRoom({.name = "Flood" + std::to_string(i), .visible = false});
            };
            events.joinedRoom = [f](const std::string&, bool) {
                f->client->Spawn("Player", Pose{{0, 0, 0}, {0, 0, 0, 1}}, 0);
            };
            events.spawned = [f](const Spawned& s) { f->view = s.view; };
            events.disconnected = [f](const std::string&) {
                f->cut = true;
                f->cutAt = Seconds();
            };
            f->client = std::make_unique<RoomClient>(std::move(events));
            f->client->Connect("127.0.0.1", server_.Port(), "vexmoor");
        }
        while (phase.load() < Flood) {
            for (Flooder& f : flooders) f.client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double start = Seconds();
        floodStart = start;
        double sent = 0;
        while (phase.load() == Flood) {
            const double due = (Seconds() - start) * budget * FLOOD_FACTOR;
            const int burst = static_cast<int>(due - sent);
            for (Flooder& f : flooders) {
                if (f.cut || f.view == 0) continue;
                for (int k = 0; k < burst; ++k) f.client->SendState({f.view, Pose{{0, 0, 0}, {0, 0, 0, 1}}, {}, 0});
                f.client->Service();
            }
            sent += burst;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (Flooder& f : flooders) cutOffAfter.push_back(f.cut ? f.cutAt - start : 1e9);
    }

private:
    RoomServer& server_;
    const int rooms_;
};

// The argument is the number of rooms: 250 is the goal's full house; a fifth of it shows the same
// clients' figures with the server far from busy.
void RoomLoad(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RoomServerSettings settings;
        settings.maxPeers = rooms * PER_ROOM + FLOODERS + 16;
        settings.log = [](const std::string&) {};
        RoomServer server(settings);
        std::string error;
        if (!server.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Load load(server, rooms);
        std::vector<Samples> samples(CLIENT_THREADS + 1);  // the last: the probe thread's
        std::vector<std::thread> threads;
        for (int t = 0; t <= CLIENT_THREADS; ++t) threads.emplace_back([&, t] { load.RunThread(t, samples[t]); });
        std::vector<double> cutOffAfter;
        std::thread flooders([&] { load.RunFlooders(settings.messagesPerSecond, cutOffAfter); });

        const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
        while (load.spawnedViews.load() < rooms * PER_ROOM && Clock::now() < setupDeadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const bool ready = load.spawnedViews.load() >= rooms * PER_ROOM;
        auto phaseFor = [&](Phase phase, double seconds) {
            load.phase = phase;
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
        RoomServerStats before{}, after{};
        if (ready) {
            phaseFor(WarmUp, WARM_UP_SECONDS);
            before = server.Stats();
            const double steadyStart = Seconds();
            phaseFor(Steady, MEASURE_SECONDS);
            after = server.Stats();
            const double steadyWall = Seconds() - steadyStart;
            phaseFor(Flood, FLOOD_SECONDS);
            state.counters["server_cpu_share"] = (after.cpuSeconds - before.cpuSeconds) / steadyWall;
            state.counters["messages_in_per_s"] =
                static_cast<double>(after.messagesIn - before.messagesIn) / steadyWall;
        }
        load.phase = Done;
        for (auto& thread : threads) thread.join();
        flooders.join();
        const RoomServerStats end = server.Stats();
        server.Stop();
        if (!ready) {
            state.SkipWithError("the rooms did not fill in time");
            return;
        }

        std::vector<double> rtt[Done], clock[Done], relay[Done], loop[Done];
        for (int t = 0; t < CLIENT_THREADS; ++t) {
            const Samples& s = samples[t];
            for (int p = 0; p < Done; ++p) {
                rtt[p].insert(rtt[p].end(), s.roundTrip[p].begin(), s.roundTrip[p].end());
                clock[p].insert(clock[p].end(), s.clockError[p].begin(), s.clockError[p].end());
                relay[p].insert(relay[p].end(), s.relay[p].begin(), s.relay[p].end());
                loop[p].insert(loop[p].end(), s.loop[p].begin(), s.loop[p].end());
            }
        }
        const Percentiles steadyRtt = Of(rtt[Steady]), floodRtt = Of(rtt[Flood]);
        const Percentiles steadyClock = Of(clock[Steady]), steadyRelay = Of(relay[Steady]);
        const Samples& probe = samples[CLIENT_THREADS];
        const Percentiles probeRtt = Of(probe.roundTrip[Steady]), probeFloodRtt = Of(probe.roundTrip[Flood]);
        state.counters["probe_rtt_p50_ms"] = probeRtt.p50 * 1e3;
        state.counters["probe_rtt_p99_ms"] = probeRtt.p99 * 1e3;
        state.counters["probe_rtt_samples"] = static_cast<double>(probe.roundTrip[Steady].size());
        state.counters["probe_clock_err_p99_ms"] = Of(probe.clockError[Steady]).p99 * 1e3;
        state.counters["probe_relay_p99_ms"] = Of(probe.relay[Steady]).p99 * 1e3;
        state.counters["probe_flood_rtt_p99_ms"] = probeFloodRtt.p99 * 1e3;
        state.counters["probe_flood_rtt_rise_ms"] = (probeFloodRtt.p99 - probeRtt.p99) * 1e3;
        state.counters["rtt_p50_ms"] = steadyRtt.p50 * 1e3;
        state.counters["rtt_p99_ms"] = steadyRtt.p99 * 1e3;
        state.counters["rtt_max_ms"] = steadyRtt.max * 1e3;
        state.counters["rtt_samples"] = static_cast<double>(rtt[Steady].size());
        state.counters["clock_err_p99_ms"] = steadyClock.p99 * 1e3;
        state.counters["clock_err_max_ms"] = steadyClock.max * 1e3;
        state.counters["relay_p50_ms"] = steadyRelay.p50 * 1e3;
        state.counters["relay_p99_ms"] = steadyRelay.p99 * 1e3;
        state.counters["relayed_per_s"] = static_cast<double>(relay[Steady].size()) / MEASURE_SECONDS;
        state.counters["flood_rtt_p99_ms"] = floodRtt.p99 * 1e3;
        state.counters["flood_rtt_rise_ms"] = (floodRtt.p99 - steadyRtt.p99) * 1e3;
        state.counters["flood_rtt_samples"] = static_cast<double>(rtt[Flood].size());
        const double lastCut = *std::max_element(cutOffAfter.begin(), cutOffAfter.end());
        state.counters["flooders_cut_max_s"] = lastCut;
        // While any flooder was still connected: the flood itself, not the phase around it.
        std::vector<double> duringFlood;
        for (int t = 0; t < CLIENT_THREADS; ++t) {
            const Samples& s = samples[t];
            for (std::size_t i = 0; i < s.roundTrip[Flood].size() && i < s.floodRoundTripAt.size(); ++i)
                if (s.floodRoundTripAt[i] <= lastCut) duringFlood.push_back(s.roundTrip[Flood][i]);
        }
        state.counters["flooding_rtt_p99_ms"] = Of(duringFlood).p99 * 1e3;
        state.counters["flooding_rtt_rise_ms"] = (Of(duringFlood).p99 - steadyRtt.p99) * 1e3;
        state.counters["flooding_rtt_samples"] = static_cast<double>(duringFlood.size());
        state.counters["peers_cut_off"] = static_cast<double>(end.peersCutOff);
        state.counters["client_failures"] = load.failures.load();
        state.counters["client_pass_p99_ms"] = Of(loop[Steady]).p99 * 1e3;
        std::string label;
        for (const std::string& reason : load.reasons) label += (label.empty() ? "" : "; ") + reason;
        state.SetLabel(label);
    }
}

BENCHMARK(RoomLoad)->Arg(250)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
