// Key codes: every key has a name of its own that parses back to it.
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>

namespace {

using engine::KeyCode;

TEST(KeyCode, EveryKeyHasItsOwnNameThatReadsBack) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < engine::KEY_CODE_COUNT; ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string name(engine::KeyCodeName(key));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(engine::ParseKeyCode(name), key) << name;
    }
    EXPECT_EQ(engine::KeyCodeName(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(engine::KeyCodeName(KeyCode::Alpha7), "Alpha7");
    EXPECT_EQ(engine::KeyCodeName(static_cast<KeyCode>(engine::KEY_CODE_COUNT)), "");
    for (const char* text : {"", "space", "SPACE", " Space", "Mouse0"})
        EXPECT_EQ(engine::ParseKeyCode(text), std::nullopt) << text;
}

}  // namespace
