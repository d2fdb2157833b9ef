#pragma once

#include <cstdint>

namespace engine::detail {

// Counts, over the whole process, the times an existing transform left its parent (a re-parent,
// or a member of a destroyed subtree leaving a parent that stays). A subsystem that has worked out
// which of its objects sit under which (the physics layer's colliders and their bodies) knows that
// answer still holds while the count is the one it worked from. New objects do not count: they
// come with components of their own, which the subsystems hear of anyway.
[[nodiscard]] std::uint64_t HierarchyRevision();
void NoteHierarchyChanged();

}  // namespace engine::detail
