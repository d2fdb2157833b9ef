#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// dynamic_cast<T*>(object), remembered per dynamic type of `object`. Within objects of one
// complete type the cast either always fails or always lands at the same offset from the source
// pointer, so after the first cast from an object of a given type the answer is a table look-up
// instead of a walk up the class hierarchy with a type-name comparison at every level (what a
// component search, done every frame, mostly spends its time on). Main thread only, as the scene
// is.
template <class T, class From>
[[nodiscard]] T* CachedCast(From* object) {
    static_assert(std::is_polymorphic_v<From> && !std::is_const_v<From>);
    if (object == nullptr) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;  // none yet
        std::ptrdiff_t offset = 0;             // bytes from `object` to the T inside it
        bool match = false;
    };
    constexpr int INDEX_BITS = 7;  // 128 entries; a collision only costs a fresh cast
    static Entry table[std::size_t{1} << INDEX_BITS];
    const std::type_info* type = &typeid(*object);
    // Fibonacci hashing of the address: type descriptors sit close together in memory.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull;
    Entry& entry = table[key >> (64 - INDEX_BITS)];
    auto* bytes = reinterpret_cast<char*>(object);
    if (entry.type != type) {
        T* cast = dynamic_cast<T*>(object);
        entry = {type, cast != nullptr ? reinterpret_cast<const char*>(cast) - bytes : 0, cast != nullptr};
        return cast;
    }
    return entry.match ? reinterpret_cast<T*>(bytes + entry.offset) : nullptr;
}

}  // namespace engine::detail
