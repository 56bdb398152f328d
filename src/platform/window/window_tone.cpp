#include "platform/window/window_tone.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

SDL_AudioDeviceID toneDevice = 0;
ToneState deviceTone;
uint64_t toneStartMs = 0;

void AudioCallback(void*, Uint8* stream, int length) {
  FillTone(deviceTone, reinterpret_cast<int16_t*>(stream), length / int(sizeof(int16_t)));
}

// The sound libraries that SDL probes print a screenful of complaints on a
// machine without a sound card. A failed open already means a silent beep, so
// their words are dropped while the device is opened.
struct QuietStandardError {
  int saved = -1;
  QuietStandardError() {
    std::fflush(stderr);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved = dup(STDERR_FILENO);
    if (saved >= 0) dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStandardError() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
};

}  // namespace

void FillTone(ToneState& state, int16_t* out, int count) {
  const double rampStep = 1.0 / (ToneRampSeconds * state.sampleRate);
  const double periodStep = double(state.frequencyHz) / state.sampleRate;
  for (int i = 0; i < count; ++i) {
    if (state.sounding && state.samplesLeft == 0) state.sounding = false;
    const double target = state.sounding ? 1.0 : 0.0;
    state.level = state.level < target ? std::min(target, state.level + rampStep)
                                       : std::max(target, state.level - rampStep);
    if (state.level == 0.0) {
      out[i] = 0;
      continue;
    }
    const double wave = state.phase < 0.5 ? 1.0 : -1.0;
    out[i] = int16_t(wave * state.level * ToneAmplitude);
    state.phase += periodStep;
    state.phase -= double(int(state.phase));
    if (state.sounding) {
      ++state.samplesPlayed;
      if (state.samplesLeft > 0) --state.samplesLeft;
    }
  }
}

void BeginTone(ToneState& state, unsigned frequencyHz) {
  // Above half the sample rate the wave would alias into a different pitch.
  state.frequencyHz = std::min(frequencyHz, unsigned(state.sampleRate / 2));
  state.sounding = true;
  state.samplesLeft = -1;
  state.samplesPlayed = 0;
}

void EndTone(ToneState& state, unsigned soundedMs) {
  if (!state.sounding) return;
  const int64_t wanted = int64_t(soundedMs) * state.sampleRate / 1000;
  state.samplesLeft = std::max<int64_t>(0, wanted - state.samplesPlayed);
}

bool OpenToneDevice() {
  if (toneDevice != 0) return true;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // about 10 ms: a 30 ms beep starts promptly
  wanted.callback = AudioCallback;
  SDL_AudioSpec got{};
  toneDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (toneDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceTone = ToneState{};
  deviceTone.sampleRate = got.freq;
  SDL_PauseAudioDevice(toneDevice, 0);
  return true;
}

void CloseToneDevice() {
  if (toneDevice == 0) return;
  SDL_CloseAudioDevice(toneDevice);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  toneDevice = 0;
}

void StartDeviceTone(unsigned frequencyHz) {
  if (toneDevice == 0) return;
  SDL_LockAudioDevice(toneDevice);
  BeginTone(deviceTone, frequencyHz);
  toneStartMs = SDL_GetTicks64();
  SDL_UnlockAudioDevice(toneDevice);
}

void StopDeviceTone() {
  if (toneDevice == 0) return;
  SDL_LockAudioDevice(toneDevice);
  const uint64_t sounded = SDL_GetTicks64() - toneStartMs;
  EndTone(deviceTone, unsigned(std::min<uint64_t>(sounded, 60'000)));
  SDL_UnlockAudioDevice(toneDevice);
}
