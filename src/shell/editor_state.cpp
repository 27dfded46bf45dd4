#include "shell/editor_state.h"

EditorState editor;
