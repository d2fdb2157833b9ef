// The ambient props' suites: the real templates of tools/content/ambient.py placed in a level
// scene as a course places them, stepped in frames of exactly 0.02 s (PieceTest's frames).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/PieceTestSupport.h"

namespace vexmoor::testsupport {

class AmbientTest : public PieceTest {
protected:
    AmbientTest() : PieceTest("Ambient") {}

    // The component of type T on the object at `path` below `piece`; fails the test when missing.
    template <class T>
    static T& On(engine::GameObject& piece, const std::string& path) {
        T* found = Below(piece, path).GetComponent<T>();
        if (found == nullptr) throw std::runtime_error("no component on " + path);
        return *found;
    }

    // The shader of the first material of the renderer on `object`; "" without one.
    static std::string ShaderOf(engine::GameObject& object) {
        const engine::Renderer* renderer = object.GetComponent<engine::Renderer>();
        if (renderer == nullptr || renderer->sharedMaterial() == nullptr) return "";
        return renderer->sharedMaterial()->shader;
    }
};

}  // namespace vexmoor::testsupport
