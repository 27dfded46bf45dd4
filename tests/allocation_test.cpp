// The loops that run without a key — the main loop and the shape tools' previews — never
// allocate memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/script/script_host.h"
#include "shapes/circle_tool.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "tile/zoom_view.h"

namespace {
bool counting;
long allocations;
} // namespace

// Counting replacements of the plain forms, and of the nothrow forms, which must come from
// the same heap as the deletes below (a sanitizer's own nothrow new would not); the
// others keep the library's own.
void* operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
template <typename Pass> long AllocationsIn(Pass pass) {
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i)
        pass();
    counting = false;
    return allocations;
}
} // namespace

TEST(Allocation, PassesWithoutAKeyAllocateNothing) {
    SetEndRunWhenIdle(false);
    StartEditor();
    EXPECT_EQ(AllocationsIn(MainLoopPass), 0);
    editor.mode = EditMode;
    EXPECT_EQ(AllocationsIn(MainLoopPass), 0);
    SetEndRunWhenIdle(true);

    editor.lineStart = {0, 0};
    editor.lineEnd = {19, 19};
    editor.currentColour = 9;
    for (int16_t kind = 0; kind < 3; ++kind) {
        editor.boxOption = kind > 0 ? On : Off;
        editor.fillOption = kind > 1 ? On : Off;
        EXPECT_EQ(AllocationsIn(RenderLinePreview), 0) << kind;
    }
    editor.circleCentre = {10, 10};
    for (int16_t radius : {0, 10, 30000}) {
        editor.circleRadius = radius;
        for (int16_t fill : {Off, On}) {
            editor.circleFill = fill;
            EXPECT_EQ(AllocationsIn(RenderCirclePreview), 0) << radius << " " << fill;
        }
    }
    EXPECT_EQ(AllocationsIn(RedrawZoomGrid), 0);
}

TEST(Allocation, TheCounterSeesAnAllocation) {
    EXPECT_EQ(AllocationsIn([] {
                  int* volatile p = new int(3);
                  delete p;
              }),
              100);
}
