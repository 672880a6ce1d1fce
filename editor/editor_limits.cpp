// Which levels the editor opens, and the refusal's text.
#include "editor/editor_limits.h"

bool fitsEditor(const GameMap& map) {
    return map.width <= kEditorMaxWidth && map.height <= kEditorMaxHeight;
}

std::string tooLargeForEditorText() {
    // One length for every size, so the line never runs into the browser's page label.
    return "Mapa za duża dla edytora (najwyżej " + std::to_string(kEditorMaxWidth) + " x " +
           std::to_string(kEditorMaxHeight) + ").";
}
