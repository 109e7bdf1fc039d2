#pragma once
/// Fills the UI text on its object with a text asset's whole text at start.

#include <memory>

#include "platform/render/UIText.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/TextAsset.h"

namespace game {

class TxtImport : public platform::Behaviour {
public:
    std::shared_ptr<platform::TextAsset> TextToUse;
    platform::Ref<platform::UIText> UIText;  ///< found on the same object at start

    void Start() override;
};

} // namespace game
