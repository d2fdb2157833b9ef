#include "levelobjects/PieceReferences.h"

#include <string>

#include "engine/debug/Log.h"
#include "engine/scene/Component.h"

namespace vexmoor {

namespace {
std::string Where(const engine::Component& piece, std::string_view field) {
    return piece.TypeName() + " on '" + piece.Name() + "': " + std::string(field) + " is not set";
}
}  // namespace

bool PieceReferences::Require(engine::Component& piece, std::initializer_list<Reference> required) {
    bool complete = true;
    for (const Reference& reference : required) {
        if (reference.set) continue;
        engine::Log::Error("LEVEL", Where(piece, reference.field) + "; the piece stays as it is");
        complete = false;
    }
    if (!complete) piece.SetEnabled(false);
    return complete;
}

void PieceReferences::WarnSilent(const engine::Component& piece, std::initializer_list<Reference> sounds) {
    for (const Reference& reference : sounds)
        if (!reference.set) engine::Log::Warning("LEVEL", Where(piece, reference.field) + "; the piece is silent");
}

}  // namespace vexmoor
