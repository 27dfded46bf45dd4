#include "platform/web/page_calls.h"

#include <emscripten.h>

// Each call goes to Module.page, which web/page.js sets up before the editor starts.

EM_JS(int, PageTakeKeys, (uint8_t * buffer, int capacity),
      { return Module.page.takeKeys(HEAPU8, buffer, capacity); });

EM_ASYNC_JS(int, PageRest, (int milliseconds), { return await Module.page.rest(milliseconds); });

EM_JS(void, PageShow, (const uint8_t* screen, const uint8_t* tessellation, int layout),
      { Module.page.show(HEAPU8, screen, tessellation, layout); });

EM_JS(int, PageViewOpen, (), { return Module.page.tessellationOpen() ? 1 : 0; });

EM_JS(void, PageBeep, (), { Module.page.beep(); });

EM_JS(void, PageStoreFiles, (), { Module.page.storeFiles(); });

EM_JS(void, PageEditorEnded, (), { Module.page.editorEnded(); });

int TakePageKeys(uint8_t* buffer, int capacity) {
    return PageTakeKeys(buffer, capacity);
}

bool RestUntilPageEvent(int milliseconds) {
    return PageRest(milliseconds) != 0;
}

void ShowOnPage(const uint8_t* screen, const uint8_t* tessellation, int layout) {
    PageShow(screen, tessellation, layout);
}

bool PageTessellationOpen() {
    return PageViewOpen() != 0;
}

void BeepOnPage() {
    PageBeep();
}

void StoreFilesOnPage() {
    PageStoreFiles();
}

void TellPageEditorEnded() {
    PageEditorEnded();
}
