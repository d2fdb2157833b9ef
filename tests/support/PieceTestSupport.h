// The base of the level pieces' suites: a family's real templates (tools/content/<family>.py)
// placed as a course places them. Frames are of exactly one physics step (0.02 s), so that
// simulated time is frames * 0.02. Any error logged while a test runs (a template that does not
// load cleanly, a component that finds its set-up broken) fails it, unless the test expects errors.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"

namespace vexmoor::testsupport {

inline constexpr float PIECE_STEP = 0.02f;  // seconds per test frame

// Frames of PIECE_STEP that make up `seconds`.
inline int PieceFrames(float seconds) {
    return static_cast<int>(std::lround(seconds / PIECE_STEP));
}

class PieceTest : public LevelTest {
protected:
    // The family's folder of templates, as "Templates/Pieces/<family>/".
    explicit PieceTest(std::string family) : folder_("Templates/Pieces/" + std::move(family) + "/") {}

    void TearDown() override {
        if (!errorsExpected) {
            EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{}) << "an error was logged";
        }
        LevelTest::TearDown();
    }

    [[nodiscard]] std::string PiecePath(const std::string& name) const { return folder_ + name; }

    // The piece's template as the asset database loads it.
    const engine::GameObject& PieceTemplate(const std::string& name) {
        const engine::GameObject* found = Assets().LoadTemplate(PiecePath(name));
        if (found == nullptr) throw std::runtime_error("no template " + PiecePath(name));
        return *found;
    }

    // A copy of the piece placed as a course places it: its root at `at`, turned `degrees` about
    // the view axis. `tune` sees the copy before any of its callbacks has run (a designer's fields).
    engine::GameObject& Place(const std::string& name, engine::Vector3 at, float degrees = 0.0f,
                              const std::function<void(engine::GameObject&)>& tune = {}) {
        engine::GameObject& holder = engine::GameObject::Create("Placed" + name);
        holder.SetActive(false);
        engine::GameObject& piece =
            World().Spawn(PieceTemplate(name), at, engine::Quaternion::Euler(0, 0, degrees), &holder.GetTransform());
        if (tune) tune(piece);
        holder.SetActive(true);
        return piece;
    }

    // The object at `path` below `root` (`root` itself for an empty path); throws when there is none.
    static engine::GameObject& Below(engine::GameObject& root, const std::string& path) {
        engine::Transform* found = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
        if (found == nullptr) throw std::runtime_error("no object " + path + " below " + root.Name());
        return found->Owner();
    }

    engine::LogCapture log;
    bool errorsExpected = false;

private:
    std::string folder_;
};

}  // namespace vexmoor::testsupport
