// The PC speaker through SDL audio: a square wave at the asked frequency, faded
// in and out over a few milliseconds so that it starts and stops without a click.
#pragma once
#include <cstdint>

// The generator's state, owned by the audio thread while the device runs (the
// main thread changes it only with the device locked).
struct ToneState {
  int sampleRate = 48000;
  unsigned frequencyHz = 0;
  bool sounding = false;      // asked to sound (between start and its end)
  int64_t samplesLeft = -1;   // samples still to sound after the stop; -1: until stopped
  int64_t samplesPlayed = 0;  // of the current tone
  double phase = 0.0;         // in periods, 0 to 1
  double level = 0.0;         // envelope, 0 (silent) to 1
};

constexpr double ToneRampSeconds = 0.002;
constexpr int16_t ToneAmplitude = 6000;

// The next `count` samples (mono, signed 16 bits).
void FillTone(ToneState& state, int16_t* out, int count);
// A tone starts: the wave runs on from where it is, so a tone that follows
// another at once has no gap.
void BeginTone(ToneState& state, unsigned frequencyHz);
// The tone was asked to stop after soundedMs: it still sounds that long in all,
// counted from the moment the device began to play it, so that a short beep is
// heard whole even when the device started late.
void EndTone(ToneState& state, unsigned soundedMs);

// The audio device. Opening can fail (no sound hardware, no sound server), and
// then every tone is silent; the program's waits still take their time.
bool OpenToneDevice();
void CloseToneDevice();
void StartDeviceTone(unsigned frequencyHz);
void StopDeviceTone();
