// The two scraping twins: silent until the board touches something other than the barrel, then
// as loud and as high as it is fast (15 m/s: volume 0.5; pitch 1.45 for the surfboard, 0.85 for
// the wood), silent again once the contact ends.
#include "levelobjects/SurfboardSound.h"

#include <gtest/gtest.h>

#include "core/Helpers.h"
#include "levelobjects/SlidingWoodSound.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

template <class T>
class ScrapeSoundTest : public testsupport::SoundTest {
protected:
    T& Make() {
        engine::GameObject& piece = Piece("Board");
        body = &FreeBody(piece);
        source = &Source(piece, 1.0f, true);
        source->volume = 0.8f;  // authored loud: creation silences it
        T& sound = piece.AddComponent<T>();
        sound.audioSource = source;
        piece.SetActive(true);
        return sound;
    }
    void Slide(float speed) {
        body->SetVelocity({speed, 0, 0});
        Step();
    }

    engine::Rigidbody* body = nullptr;
    engine::AudioSource* source = nullptr;
};

template <class T>
struct Expected;
template <>
struct Expected<SurfboardSound> {
    static constexpr float PITCH_AT_15 = 1.45f;
};
template <>
struct Expected<SlidingWoodSound> {
    static constexpr float PITCH_AT_15 = 0.85f;
};

using Twins = ::testing::Types<SurfboardSound, SlidingWoodSound>;
TYPED_TEST_SUITE(ScrapeSoundTest, Twins);

TYPED_TEST(ScrapeSoundTest, ScrapesAtItsSpeedOnlyWhileTouchingSomethingButTheBarrel) {
    TypeParam& sound = this->Make();
    EXPECT_EQ(this->source->volume, 0.0f) << "silent from creation";
    EXPECT_EQ(sound.rb.Get(), this->body);

    this->Slide(15.0f);
    EXPECT_EQ(this->source->volume, 0.0f) << "in the air";

    this->Contact(sound, std::string(Helpers::BARREL_TAG), 0, 0, &TypeParam::OnCollisionStay);
    this->Slide(15.0f);
    EXPECT_EQ(this->source->volume, 0.0f) << "the barrel on it is no ground";

    this->Contact(sound, "Road", 0, 0, &TypeParam::OnCollisionStay);
    this->Slide(15.0f);
    EXPECT_NEAR(this->source->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(this->source->pitch, Expected<TypeParam>::PITCH_AT_15, 1e-4f);
    this->Slide(6.0f);
    EXPECT_NEAR(this->source->volume, 0.2f, 1e-4f);

    this->Contact(sound, std::string(Helpers::BARREL_TAG), 0, 0, &TypeParam::OnCollisionExit);
    this->Slide(15.0f);
    EXPECT_EQ(this->source->volume, 0.0f) << "any contact ending clears the touch";
}

}  // namespace
}  // namespace vexmoor
