/*
 * Copies the asset's text into the UIText; without an asset, Start returns early and the existing
 * text stays.
 */
#include "behaviours/TxtImport.h"

#include "platform/scene/SceneObject.h"

namespace game {

void TxtImport::Start() {
    if (!TextToUse) {
        return;
    }
    const std::string text = TextToUse->text;
    UIText = GetSceneObject().GetComponent<platform::UIText>();
    if (platform::UIText* ui = UIText.Get()) {
        ui->text = text;
    }
}

} // namespace game
