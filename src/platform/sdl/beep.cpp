#include "platform/sdl/beep.h"

#include <SDL.h>
#include <cmath>
#include <vector>

namespace {

constexpr int ToneHertz = 800;
constexpr int ToneMilliseconds = 150;
// Time left for the device to play out what it holds before it is closed.
constexpr int DrainMilliseconds = 300;

bool audioUnavailable;
SDL_AudioDeviceID device;
SDL_AudioSpec obtained;
uint64_t toneEnds;

bool OpenDevice() {
    if (audioUnavailable)
        return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioUnavailable = true;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        audioUnavailable = true;
        return false;
    }
    return true;
}

// A sine tone with short fades at either end, so that it starts and stops without a click.
std::vector<int16_t> Tone() {
    const int samples = obtained.freq * ToneMilliseconds / 1000;
    const int fade = obtained.freq / 200;
    std::vector<int16_t> tone(size_t(samples) * obtained.channels);
    for (int i = 0; i < samples; ++i) {
        double level = 0.25;
        if (i < fade)
            level *= double(i) / fade;
        if (samples - i < fade)
            level *= double(samples - i) / fade;
        const double phase = 2.0 * M_PI * ToneHertz * i / obtained.freq;
        const int16_t value = int16_t(32767.0 * level * std::sin(phase));
        for (int channel = 0; channel < obtained.channels; ++channel)
            tone[size_t(i) * obtained.channels + channel] = value;
    }
    return tone;
}

void CloseDevice() {
    if (device != 0)
        SDL_CloseAudioDevice(device);
    device = 0;
}

} // namespace

void PlayBeep() {
    if (device == 0 && !OpenDevice())
        return;
    const std::vector<int16_t> tone = Tone();
    SDL_ClearQueuedAudio(device);
    SDL_QueueAudio(device, tone.data(), Uint32(tone.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(device, 0);
    toneEnds = SDL_GetTicks64() + ToneMilliseconds;
}

void ReleaseIdleAudio() {
    if (device != 0 && SDL_GetQueuedAudioSize(device) == 0 &&
        SDL_GetTicks64() > toneEnds + DrainMilliseconds)
        CloseDevice();
}

void ShutdownAudio() {
    CloseDevice();
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUnavailable = false;
}
