// Which levels the editor opens, and the refusal's text.
#include "editor/editor_limits.h"
#include "app/language.h"

bool fitsEditor(const GameMap& map) {
    return map.width <= kEditorMaxWidth && map.height <= kEditorMaxHeight;
}

std::string tooLargeForEditorText() {
    // One length for every size, so the line never runs into the browser's page label.
    return trFormat("Mapa za duża dla edytora (najwyżej {1} x {2}).",
                    {std::to_string(kEditorMaxWidth), std::to_string(kEditorMaxHeight)});
}
