#include "ui/ThemeSelector.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"
#include "ui/ThemeUI.h"

namespace vexmoor {

VEX_REGISTER(ThemeSelector) {
    type.Field("_ThemeUI", &ThemeSelector::_ThemeUI).Field("Content", &ThemeSelector::Content);
}

void ThemeSelector::Start() {
    for (ThemeItem* theme : ThemesManager::GetAllThemes()) {
        engine::GameObject& card = engine::GameObject::Instantiate(_ThemeUI.Checked(), &Content->GetTransform());
        ThemeUI* filler = card.GetComponent<ThemeUI>();
        if (filler == nullptr) engine::ThrowNullReference("ThemeSelector._ThemeUI's ThemeUI");
        filler->SetObject(*theme);
    }
}

}  // namespace vexmoor
