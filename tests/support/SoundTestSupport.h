// The level objects' sounds on the real headless audio system: sources with clips made in code,
// bodies to watch, and contacts delivered to a component as the physics would report them.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::testsupport {

class SoundTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::AudioListener::SetPause(false);
    }
    void TearDown() override {
        engine::AudioListener::SetPause(false);
        LevelTest::TearDown();
    }

    // An inactive object with a box collider, for the test to fill before showing it.
    static engine::GameObject& Piece(const std::string& name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetActive(false);
        object.AddComponent<engine::BoxCollider>();
        return object;
    }
    // A source on `object` playing a clip of `seconds` made for the test.
    engine::AudioSource& Source(engine::GameObject& object, float seconds = 2.0f, bool loop = false) {
        engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
        source.clip = &Clip("Clip" + std::to_string(seconds), seconds);
        source.loop = loop;
        return source;
    }
    // A body without gravity or drag, so that what a test sets is what the component reads.
    static engine::Rigidbody& FreeBody(engine::GameObject& object) {
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }

    // Something tagged `tag` touching `receiver` as the contact report gives it: the approach
    // speed along x (m/s) and the impulse along y (N*s). The callback may be one the receiver's
    // type inherits.
    template <class C, class B = C>
    requires std::derived_from<C, B>
    void Contact(C& receiver, const std::string& tag, float relativeSpeed, float impulse,
                 void (B::*callback)(const engine::Collision&) = &C::OnCollisionEnter) {
        engine::GameObject& other = engine::GameObject::Create("Other" + std::to_string(others_++));
        other.SetTag(tag);
        // Far below everything, so that the physics reports no contacts of its own with it.
        other.GetTransform().SetPosition({0, -1000.0f - 10.0f * static_cast<float>(others_), 0});
        engine::Collider& otherCollider = other.AddComponent<engine::BoxCollider>();
        engine::Collider& own = *receiver.template GetComponent<engine::BoxCollider>();
        const engine::Collision collision(own, otherCollider, nullptr, {relativeSpeed, 0, 0}, {0, impulse, 0}, {});
        (receiver.*callback)(collision);
    }

private:
    int others_ = 0;
};

}  // namespace vexmoor::testsupport
