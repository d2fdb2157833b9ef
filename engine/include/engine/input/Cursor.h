#pragma once

namespace engine {

enum class CursorLockMode {
    None,      // the pointer moves freely, in and out of the window
    Locked,    // held at the window's centre
    Confined,  // kept inside the window
};

// The mouse cursor as the game wants it; the window backend applies it, headless runs only keep
// it. Each engine starts with a visible, free cursor. Without a running engine the setters do
// nothing and the getters read those defaults.
class Cursor {
public:
    Cursor() = delete;

    static void SetVisible(bool visible);
    [[nodiscard]] static bool Visible();
    static void SetLockState(CursorLockMode mode);
    [[nodiscard]] static CursorLockMode LockState();
};

}  // namespace engine
