#include "brush/brush_keys.h"

#include <string>

#include "brush/brush.h"
#include "brush/grab_tool.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "shell/editor_state.h"

void HandleBrushKeys() {
    if (editor.mode != EditMode)
        return;
    const std::string key = LowerCase(editor.lastKey);
    if (key == "g") {
        GrabTool();
    } else if (key == KeyCtrlC) {
        TakeBrush(0, 0, TileSize, TileSize);
        ShowBrushSetting();
    } else if ((key == "p" || key == KeyCtrlV) && !StampBrush()) {
        HostBeep();
    }
}
