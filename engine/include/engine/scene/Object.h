#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Identity shared by everything a handle can point at: scene objects, components and data assets.
// An object registers in the handle table on construction and leaves it on destruction, so every
// Ref to it reads as none from then on.
class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object: new slot, new instance id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process, increasing in creation order; never reused.
    [[nodiscard]] std::int64_t InstanceId() const { return instanceId_; }

    // Slot in the handle table and its generation; what Ref stores.
    [[nodiscard]] std::uint32_t HandleSlot() const { return slot_; }
    [[nodiscard]] std::uint32_t HandleGeneration() const { return generation_; }

private:
    std::int64_t instanceId_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// The process-wide handle table: slot -> (object, generation). Main thread only.
namespace handles {
[[nodiscard]] Object* Resolve(std::uint32_t slot, std::uint32_t generation);
}

}  // namespace engine
