// The cursor: shown and free in every new engine, hidden or confined by the game, and what the input
// system is told.
#include "engine/input/Cursor.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::Cursor;
using engine::CursorLockMode;

TEST(Cursor, EachEngineStartsVisibleAndFree) {
    {
        engine::Engine engine{{.headless = true}};
        EXPECT_TRUE(Cursor::Visible());
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
        Cursor::SetVisible(false);
        Cursor::SetLockState(CursorLockMode::Confined);
        EXPECT_FALSE(Cursor::Visible());
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::Confined);
        EXPECT_FALSE(engine::InputSystem::Current()->CursorVisible());
    }
    engine::Engine next{{.headless = true}};
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
}

}  // namespace
