// The server's budgets on a clock of the test's own: RoomCore with a transport that only writes
// down what it is asked to do.
#include <gtest/gtest.h>

#include <map>

#include "services/rooms/RoomCore.h"

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

class RecordingTransport : public Transport {
public:
    void Send(std::span<const PeerId> peers, Channel, std::span<const std::uint8_t> bytes) override {
        const wire::Message* message = ReadMessage(bytes, MAX_SERVER_PACKET_BYTES);
        ASSERT_NE(message, nullptr);
        for (PeerId peer : peers) {
            received[peer].push_back(message->body_type());
            if (auto* goodbye = message->body_as_Goodbye()) goodbyes[peer] = Text(goodbye->reason());
        }
    }
    void Disconnect(PeerId peer) override { cut.push_back(peer); }

    [[nodiscard]] std::size_t Count(PeerId peer, wire::Body type) {
        return static_cast<std::size_t>(std::count(received[peer].begin(), received[peer].end(), type));
    }

    std::map<PeerId, std::vector<wire::Body>> received;
    std::map<PeerId, std::string> goodbyes;
    std::vector<PeerId> cut;
};

class RoomCoreBudgetTest : public ::testing::Test {
protected:
    RoomCoreBudgetTest() {
        settings_.log = [](const std::string&) {};
        core_ = std::make_unique<RoomCore>(settings_, transport_);
    }

    template <typename Make>
    void Receive(PeerId peer, double now, Make make) {
        flatbuffers::FlatBufferBuilder builder;
        core_->Receive(peer, Channel::Control, FinishMessage(builder, make(builder)), now);
    }
    // A peer with its hello done, in a room of its own with one view; returns the view.
    std::uint32_t Member(PeerId peer, double now) {
        core_->Connected(peer, now);
        Receive(peer, now, [](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION, "vexmoor", 0.0); });
        Receive(peer, now,
                [&](auto& b) { return wire::CreateCreateRoomDirect(b, ("Room" + std::to_string(peer)).c_str()); });
        const auto pose = ToWire(Pose{{0, 0, 0}, {0, 0, 0, 1}});
        Receive(peer, now, [&](auto& b) { return wire::CreateSpawnDirect(b, "Player", &pose, 0); });
        return nextView_++;
    }
    // `rate` states a second of `padding` bytes of parameters from `start` to `end`, with a ping a
    // second; the time of the cut-off, or -1.
    double Stream(PeerId peer, std::uint32_t view, double rate, double start, double end, std::size_t padding = 0) {
        const auto pose = ToWire(Pose{{0, 0, 0}, {0, 0, 0, 1}});
        const std::string name(std::min<std::size_t>(padding, MAX_PARAMETER_NAME_BYTES), 'p');
        double nextPing = start;
        for (double now = start; now < end; now += 1 / rate) {
            if (IsCut(peer)) return lastCut_;
            if (now >= nextPing) {
                Receive(peer, now, [&](auto& b) { return wire::CreatePing(b, now); });
                nextPing += 1;
            }
            Receive(peer, now, [&](auto& b) {
                std::vector<flatbuffers::Offset<wire::Parameter>> parameters;
                for (std::size_t i = 0; i < std::min(padding / (name.size() + 16), MAX_PARAMETERS); ++i) {
                    parameters.push_back(wire::CreateParameterDirect(b, name.c_str(), 1.0f));
                }
                return wire::CreateViewStateDirect(b, view, &pose, &parameters, now);
            });
            if (IsCut(peer)) lastCut_ = now;
        }
        return IsCut(peer) ? lastCut_ : -1;
    }
    bool IsCut(PeerId peer) { return std::count(transport_.cut.begin(), transport_.cut.end(), peer) > 0; }

    RoomServerSettings settings_;
    RecordingTransport transport_;
    std::unique_ptr<RoomCore> core_;
    std::uint32_t nextView_ = 1;
    double lastCut_ = -1;
};

TEST_F(RoomCoreBudgetTest, APlayersPaceIsNeverWarnedButATenfoldFloodIsCutOffWithinASecond) {
    const std::uint32_t honest = Member(1, 0);
    const std::uint32_t flooder = Member(2, 0);
    EXPECT_EQ(Stream(1, honest, 30, 0, 20), -1);
    EXPECT_EQ(transport_.Count(1, wire::Body_Warning), 0u);

    const double start = 20;
    const double cutAt = Stream(2, flooder, 300, start, start + 5);
    ASSERT_GE(cutAt, start);
    EXPECT_LT(cutAt - start, 1.0);
    EXPECT_EQ(transport_.Count(2, wire::Body_Warning), 1u);
    EXPECT_EQ(transport_.goodbyes[2], "over budget");
    EXPECT_EQ(core_->PeerCount(), 1u);
    EXPECT_GT(core_->MessagesDropped(), 0u);
}

TEST_F(RoomCoreBudgetTest, AFloodEndsOnceItIsRefusedABucketfulMoreAndAPeerJustOverItsBudgetGetsTheGrace) {
    // The budget is 120 messages a second and the bucket holds 60: at `rate` the bucket is empty
    // (and the peer warned) after 60 / (rate - 120) seconds.
    struct Case {
        double rate;
        double earliest, latest;  // seconds from the start to the cut-off
    };
    const Case cases[] = {
        // Tenfold: warned after 0.056 s, a bucketful more refused 0.056 s later, far inside the
        // grace that would have ended it at 0.31 s.
        {1200, 0.10, 0.13},
        // Fivefold: the refusals fill a bucket in 0.125 s after the warning, still inside the grace.
        {600, 0.24, 0.27},
        // Just over: warned after about 1.9 s (its pings count too); the grace runs out long before
        // a bucketful more is refused.
        {150, 1.85 + settings_.graceSeconds, 1.95 + settings_.graceSeconds},
    };
    PeerId peer = 1;
    for (const Case& c : cases) {
        const std::uint32_t view = Member(peer, 0);
        const double cutAt = Stream(peer, view, c.rate, 1, 10);
        EXPECT_GE(cutAt - 1, c.earliest) << c.rate << " a second";
        EXPECT_LE(cutAt - 1, c.latest) << c.rate << " a second";
        EXPECT_EQ(transport_.Count(peer, wire::Body_Warning), 1u) << c.rate << " a second";
        EXPECT_EQ(transport_.goodbyes[peer], "over budget") << c.rate << " a second";
        ++peer;
    }
}

TEST_F(RoomCoreBudgetTest, TooManyBytesAtAnHonestMessageRateIsCutOffToo) {
    const std::uint32_t view = Member(1, 0);
    // 60 states a second (half the message budget) of nearly 2 KiB each: twice the byte budget.
    const double cutAt = Stream(1, view, 60, 0, 5, 4000);
    ASSERT_GE(cutAt, 0);
    EXPECT_LT(cutAt, 1.5);  // the bucket holds half a second of budget, then the grace
    EXPECT_EQ(transport_.Count(1, wire::Body_Warning), 1u);
    EXPECT_EQ(transport_.goodbyes[1], "over budget");
}

TEST_F(RoomCoreBudgetTest, ABurstIsWarnedButForgivenWhenThePeerCalmsDown) {
    const std::uint32_t view = Member(1, 0);
    for (int i = 0; i < 100; ++i) {  // all at once: more than the bucket holds
        Receive(1, 0.0, [](auto& b) { return wire::CreatePing(b, 0.0); });
    }
    EXPECT_EQ(transport_.Count(1, wire::Body_Warning), 1u);
    EXPECT_FALSE(IsCut(1));
    EXPECT_EQ(Stream(1, view, 30, 0.1, 10), -1);
    // Long calm: a new burst is warned again instead of cutting the peer off.
    for (int i = 0; i < 100; ++i) {
        Receive(1, 10.0, [](auto& b) { return wire::CreatePing(b, 0.0); });
    }
    EXPECT_EQ(transport_.Count(1, wire::Body_Warning), 2u);
    EXPECT_FALSE(IsCut(1));
}

TEST_F(RoomCoreBudgetTest, APeerThatIsCutOffIsForgottenAndItsLaterPacketsIgnored) {
    const std::uint32_t view = Member(1, 0);
    ASSERT_GE(Stream(1, view, 1000, 0, 2), 0);
    const std::size_t answers = transport_.received[1].size();
    Receive(1, 3.0, [](auto& b) { return wire::CreatePing(b, 0.0); });
    core_->Disconnected(1, 3.0);
    EXPECT_EQ(transport_.received[1].size(), answers);
    EXPECT_EQ(core_->RoomCount(), 0u);
    EXPECT_EQ(core_->PeerCount(), 0u);
}

}  // namespace
}  // namespace rooms_test
