// The browser host: the page shows the screen, takes the keys and sounds the beep, and
// keeps the files in the browser's storage. The editor's loops poll as they do everywhere;
// an idle poll rests here through Asyncify, so the page stays responsive meanwhile.
#include <array>
#include <cstring>
#include <string>

#include "cycling/cycle_clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/steady_clock.h"
#include "platform/video.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_picture.h"
#include "platform/web/spoken_words.h"
#include "tile/plane_fold.h"

namespace {

// A key or a change of view wakes a rest at once; the rests only bound how late the
// editor's own timed waits notice their time is up. The one such wait, the pause before a
// fatal report takes its key, always follows a key, so after a second without news the
// rests grow long and a tab left alone barely wakes.
constexpr int RestMilliseconds = 10;
constexpr int LongRestMilliseconds = 1000;
constexpr int QuietRestsBeforeLongRest = 100;
int quietRests;

// What the page shows now, to tell whether anything changed since: the screen's bytes,
// the palette they are shown through (cycled, while ranges cycle) and the view.
std::array<uint8_t, FrameBufferSize> shownScreen;
PaletteComponents shownPalette;
uint32_t shownDacChanges;
int shownView = -1;
bool shownOnce;

std::array<uint8_t, 4 * FrameBufferSize> screenPicture;
std::array<uint8_t, 4 * TessellationSide * TessellationSide> tessellationPicture;

// The view as one number: closed, open on the plain grid, or open on a layout.
constexpr int ViewClosed = -1, ViewWithoutRepeat = RepeatLayoutCount;

// Shows what changed; true when it showed more than a step of the cycling.
bool PresentIfChanged() {
    RepeatLayout layout = RepeatLayout::Grid;
    const bool wrapping = RepeatLayoutInForce(layout);
    const bool tessellationOpen = PageTessellationOpen();
    const int view = !tessellationOpen ? ViewClosed : wrapping ? int(layout) : ViewWithoutRepeat;
    PaletteComponents palette;
    ShownPaletteNow(palette);
    const bool news = !shownOnce || shownDacChanges != DacChangeCount() || shownView != view ||
                      std::memcmp(shownScreen.data(), FrameBuffer, FrameBufferSize) != 0;
    if (!news && palette == shownPalette)
        return false;
    std::memcpy(shownScreen.data(), FrameBuffer, FrameBufferSize);
    shownPalette = palette;
    shownDacChanges = DacChangeCount();
    shownView = view;
    shownOnce = true;
    SetPageColours(shownPalette);
    ConvertScreenForPage(screenPicture.data());
    if (tessellationOpen)
        ConvertTessellationForPage(layout, tessellationPicture.data());
    ShowOnPage(screenPicture.data(), tessellationOpen ? tessellationPicture.data() : nullptr,
               wrapping ? int(layout) : -1);
    return news;
}

} // namespace

void HostPumpEvents() {
    uint8_t buffer[256];
    int length;
    while ((length = TakePageKeys(buffer, sizeof buffer)) > 0) {
        for (int at = 0; at < length;) {
            const int size = buffer[at];
            PushKey(std::string(reinterpret_cast<const char*>(buffer + at + 1), size_t(size)));
            at += 1 + size;
        }
    }
}

void HostIdle() {
    // Before the frame goes to the page, so that the page finds its words with it.
    KeepSpokenChanges();
    if (PresentIfChanged())
        quietRests = 0;
    const bool longQuiet = quietRests >= QuietRestsBeforeLongRest;
    if (RestUntilPageEvent(
            RestBeforeNextCycleStep(longQuiet ? LongRestMilliseconds : RestMilliseconds)))
        quietRests = 0;
    else if (!longQuiet)
        ++quietRests;
}

int64_t HostMicroseconds() {
    return SteadyMicroseconds();
}

void HostBeep() {
    BeepOnPage();
}

bool HostKeyboardIsPerson() {
    return true;
}

std::string HostStateFolder() {
    // A store of its own in the browser, beside the one that holds the user's files.
    return "/state";
}

std::string HostNoStateFolderReason() {
    return {};
}

void HostFilesChanged() {
    StoreFilesOnPage();
}

void HostShutdown() {
    KeepSpokenChanges();
    PresentIfChanged();
    DiscardKeys();
    quietRests = 0;
    TellPageEditorEnded();
}
