#include "ui/CameraIcon.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "progress/PrefSave.h"

namespace vexmoor {

namespace {

// Read before the first launch has stored anything.
constexpr float NOTHING_STORED = -1.0f;

float StoredZoom() {
    return PrefSave::GetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Default);
}

}  // namespace

VEX_REGISTER(CameraIcon) {
    type.Field("Event", &CameraIcon::Event)
        .Field("ZoomXText", &CameraIcon::ZoomXText)
        .Method("CameraZoomPressed", &CameraIcon::CameraZoomPressed)
        .Method("SetZoomText", &CameraIcon::SetZoomText);
}

void CameraIcon::Start() {
    // The fallback of -1 tells an absent setting from a stored one; StoredZoom falls back to the
    // default and would hide the difference.
    if (PrefSave::GetFloat(Helpers::Camera_Zoom_Mode, NOTHING_STORED) == NOTHING_STORED)
        PrefSave::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Default);
    SetZoomText();
}

void CameraIcon::SetZoomText() {
    const float zoom = StoredZoom();
    // Exact float comparison relies on PrefSave returning the very constants that were stored.
    if (zoom == Helpers::Camera_Zoom_Level_Default) {
        ZoomXText->SetText("2X");
    } else if (zoom == Helpers::Camera_Zoom_Level_Far) {
        ZoomXText->SetText("1X");
    } else if (zoom == Helpers::Camera_Zoom_Level_Close) {
        ZoomXText->SetText("4X");
    }
}

void CameraIcon::CameraZoomPressed() {
    ZoomLevelMode = StoredZoom();
    if (ZoomLevelMode == Helpers::Camera_Zoom_Level_Default) {
        PrefSave::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Far);
    } else if (ZoomLevelMode == Helpers::Camera_Zoom_Level_Far) {
        PrefSave::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Close);
    } else if (ZoomLevelMode == Helpers::Camera_Zoom_Level_Close) {
        PrefSave::SetFloat(Helpers::Camera_Zoom_Mode, Helpers::Camera_Zoom_Level_Default);
    }
    // Must follow the store, because the label is read back from PrefSave. Event comes last, so a
    // listener that reads the setting finds the new level.
    SetZoomText();
    Event->Raise();
}

}  // namespace vexmoor
