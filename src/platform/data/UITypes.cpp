/*
 * Ties UIText's three field names to member pointers under one registered type name, so renaming a
 * C++ member leaves the registered names as they were.
 */
#include "platform/data/UITypes.h"

#include "platform/data/Registry.h"
#include "platform/render/UIText.h"

namespace platform {

void RegisterUITypes(Registry& registry) {
    RegisterComponent<UIText>(registry, "UIText")
        .Category("UI")
        .Description("User-interface text shown on its object.")
        .Field("text", &UIText::text, "The text shown.")
        .Field("color", &UIText::color, "Text colour.")
        .Field("fontSize", &UIText::fontSize, "Size in screen pixels.")
        .Unit("screen pixels");
}

} // namespace platform
