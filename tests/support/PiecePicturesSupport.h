// Each piece of a family, drawn in the first Beach level ahead of the rider, must show: the
// picture with it differs clearly from the course without it. The pictures stay in the suite's
// folder (VEXMOOR_SCREENSHOT_DIR keeps them) to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/Helpers.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor::testsupport {

// A piece as placed for its picture: `ahead` metres before the rider, its anchor at `height`.
struct PieceOnCourse {
    const char* name;
    float ahead;
    float height;
};

class PiecePicturesTest : public LevelPicturesTest {
protected:
    // `family`: the templates' folder under Templates/Pieces; `prefix`: of the pictures' names.
    PiecePicturesTest(std::string folder, std::string family, std::string prefix)
        : LevelPicturesTest(std::move(folder)), family_(std::move(family)), prefix_(std::move(prefix)) {}

    void ExpectEachShows(std::initializer_list<PieceOnCourse> pieces, float share = 0.01f) {
        Load(Helpers::EASY_MODE);
        StartRun();
        Carry({20.0f, 1.0f, 0.0f});
        engine_->RunFrames(90);  // the camera settles on the rider
        const float x = Manager().currentPlayer->GetTransform().Position().x;
        Picture(prefix_ + "-none.png");
        const auto course = engine::Texture::Load(folder_ / (prefix_ + "-none.png"));
        ASSERT_NE(course, nullptr);
        for (const PieceOnCourse& piece : pieces) {
            const engine::GameObject* found = Assets().LoadTemplate("Templates/Pieces/" + family_ + "/" + piece.name);
            ASSERT_NE(found, nullptr) << piece.name;
            engine::GameObject& placed =
                World().Spawn(*found, {x + piece.ahead, piece.height, 0}, engine::Quaternion::Identity());
            engine_->RunFrames(20);
            const std::string file = prefix_ + "-" + piece.name + ".png";
            Picture(file);
            const auto drawn = engine::Texture::Load(folder_ / file);
            ASSERT_NE(drawn, nullptr) << file;
            EXPECT_GT(ChangedShare(*course, *drawn), share) << piece.name << " does not show";
            engine::GameObject::Destroy(placed);
            engine_->RunFrames(2);
        }
    }

private:
    std::string family_;
    std::string prefix_;
};

}  // namespace vexmoor::testsupport
