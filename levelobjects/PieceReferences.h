#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {
class Component;
}

namespace vexmoor {

// The check a hazard makes of its designer-set references on its first frame. A piece placed
// without a part it moves cannot work: that is said once, as an error naming the piece, its
// object and the field, and the component is disabled (its physics messages, which still reach
// a disabled component, are ignored by the caller). A missing sound only leaves the piece silent:
// that is a warning, and the piece works on.
class PieceReferences {
public:
    struct Reference {
        std::string_view field;
        bool set;
    };

    PieceReferences() = delete;

    // False, with one error per missing field, when any of `required` is not set; the component
    // is disabled then.
    static bool Require(engine::Component& piece, std::initializer_list<Reference> required);
    // One warning per missing field of `sounds`; the piece goes on without them.
    static void WarnSilent(const engine::Component& piece, std::initializer_list<Reference> sounds);
};

}  // namespace vexmoor
