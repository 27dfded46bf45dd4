#include <gtest/gtest.h>

#include "editor_harness.h"
#include "shell/editor_state.h"

TEST(Spine, StartsInPaletteModeWithDrawTool) {
    EXPECT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(editor.mode, PaletteMode);
    EXPECT_EQ(editor.pixelTool, Draw);
}
