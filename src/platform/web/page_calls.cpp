#include "platform/web/page_calls.h"

#include <emscripten.h>

// Each call goes to Module.page, which web/page.js sets up before the editor starts.

EM_JS(int, PageTakeKeys, (uint8_t * buffer, int capacity),
      { return Module.page.takeKeys(HEAPU8, buffer, capacity); });

EM_ASYNC_JS(int, PageRest, (int milliseconds), { return await Module.page.rest(milliseconds); });

EM_JS(void, PageShow, (const uint8_t* screen, const uint8_t* tessellation),
      { Module.page.show(HEAPU8, screen, tessellation); });

EM_JS(int, PageLayout, (), { return Module.page.tessellationLayout(); });

EM_JS(void, PageBeep, (), { Module.page.beep(); });

EM_JS(void, PageStoreFiles, (), { Module.page.storeFiles(); });

EM_JS(void, PageEditorEnded, (), { Module.page.editorEnded(); });

int TakePageKeys(uint8_t* buffer, int capacity) {
    return PageTakeKeys(buffer, capacity);
}

bool RestUntilPageEvent(int milliseconds) {
    return PageRest(milliseconds) != 0;
}

void ShowOnPage(const uint8_t* screen, const uint8_t* tessellation) {
    PageShow(screen, tessellation);
}

int PageTessellationLayout() {
    return PageLayout();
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
