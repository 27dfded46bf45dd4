// The prompt's beep: a short tone through the desktop's audio, silence without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "dummy_display.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;

class Beep : public ::testing::Test {
  protected:
    void TearDown() override {
        HostShutdown();
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

// SDL's disk driver plays into a file: the tone can be measured there.
TEST_F(Beep, IsAShortToneOfAFewHundredHertz) {
    const fs::path file =
        fs::temp_directory_path() / ("tesselcraft-beep-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    HostBeep();

    // Half a second of 16-bit mono samples at 44,100 a second: the tone and silence after it.
    const uintmax_t wanted = 44100 * 2 / 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code error;
    while (std::chrono::steady_clock::now() < deadline &&
           (!fs::exists(file, error) || fs::file_size(file, error) < wanted))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    HostShutdown();

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples(wanted / 2);
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(wanted));
    fs::remove(file, error);
    ASSERT_EQ(uintmax_t(in.gcount()), wanted);

    int sounding = 0, crossings = 0, peak = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 100)
            ++sounding;
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
        peak = std::max(peak, std::abs(int(samples[i])));
    }
    const double seconds = sounding / 44100.0;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 0.5);
    EXPECT_GT(peak, 2000);
    // Two zero crossings a cycle.
    const double hertz = crossings / 2.0 / seconds;
    EXPECT_NEAR(hertz, 800, 100);
}

TEST_F(Beep, WithoutAnAudioDeviceTheEditorGoesOnSilently) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    StartHostOnDummyDisplay();
    HostBeep();
    HostBeep();
    PushText("q");
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"q"});
}

} // namespace
