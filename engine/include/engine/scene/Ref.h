#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/scene/NullReferenceError.h"
#include "engine/scene/Object.h"

namespace engine {

[[nodiscard]] std::string TypeNameOf(const std::type_info& type);

// A checked handle to a scene object, component or data asset. It reads as none once its object
// has been destroyed (after the end-of-frame destroy flush), and using an empty handle through
// -> or * raises the engine's null-reference error. Cheap to copy: a slot index and a generation.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* object = nullptr) {
        if (object == nullptr) {
            slot_ = 0;
            generation_ = 0;
            return;
        }
        const Object* base = object;
        slot_ = base->HandleSlot();
        generation_ = base->HandleGeneration();
    }

    // The object, or nullptr when the handle is empty or its object is gone.
    [[nodiscard]] T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(handles::Resolve(slot_, generation_));
    }
    [[nodiscard]] bool IsSet() const { return Get() != nullptr; }
    explicit operator bool() const { return IsSet(); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    [[nodiscard]] T& Checked() const {
        T* object = Get();
        if (object == nullptr) ThrowNullReference("Ref<" + TypeNameOf(typeid(T)) + ">");
        return *object;
    }

    // Two handles are equal when they name the same live object, or are both none.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }

    // Raw identity, valid even after the object is gone (for maps and logs).
    [[nodiscard]] std::uint64_t Key() const { return (std::uint64_t(generation_) << 32) | slot_; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 means none; live objects never have generation 0
};

}  // namespace engine
