#pragma once
// The prompt's beep, a short tone through the desktop's audio.

// Opens the audio device on first use; without one the beep is silent.
void PlayBeep();
// Closes the device once a tone has finished, so that no audio thread runs while idle.
void ReleaseIdleAudio();
// Closes the device and the audio subsystem; the next beep tries the desktop's audio anew.
void ShutdownAudio();
