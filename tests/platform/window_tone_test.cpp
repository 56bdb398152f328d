#include "platform/window/window_tone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int16_t> Samples(ToneState& state, int count) {
  std::vector<int16_t> out(size_t(count), 12345);
  FillTone(state, out.data(), count);
  return out;
}

int SignChanges(const std::vector<int16_t>& samples) {
  int changes = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if ((samples[i - 1] < 0) != (samples[i] < 0) && samples[i - 1] != 0 && samples[i] != 0) ++changes;
  return changes;
}

TEST(WindowTone, SilentUntilAToneStarts) {
  ToneState state;
  for (int16_t sample : Samples(state, 1000)) ASSERT_EQ(sample, 0);
}

TEST(WindowTone, SquareWaveAtTheAskedFrequencyFadesInWithoutAClick) {
  ToneState state;
  BeginTone(state, 1000);
  const std::vector<int16_t> second = Samples(state, state.sampleRate);
  // No jump to full loudness: the first samples are quiet and grow.
  EXPECT_LT(std::abs(second[0]), ToneAmplitude / 20);
  const int rampSamples = int(ToneRampSeconds * state.sampleRate);
  EXPECT_LT(std::abs(second[size_t(rampSamples / 2)]), ToneAmplitude);
  EXPECT_EQ(std::abs(second[size_t(rampSamples * 2)]), ToneAmplitude);
  // A 1000 Hz square wave changes sign twice a period.
  EXPECT_NEAR(SignChanges(second), 2000, 2);
}

TEST(WindowTone, StopFadesOutAfterTheSoundedTime) {
  ToneState state;
  BeginTone(state, 440);
  Samples(state, 480);  // 10 ms played so far
  EndTone(state, 30);   // the tone was asked to sound 30 ms in all
  const std::vector<int16_t> rest = Samples(state, 4800);
  const int toneEnd = 1440 - 480;
  EXPECT_NE(rest[size_t(toneEnd - 10)], 0);
  const int rampSamples = int(ToneRampSeconds * state.sampleRate);
  // The fade: the loudness only falls, from full to nothing.
  for (size_t i = size_t(toneEnd); i < size_t(toneEnd + rampSamples); ++i)
    ASSERT_LE(std::abs(rest[i]), std::abs(rest[i - 1])) << i;
  for (size_t i = size_t(toneEnd + rampSamples + 1); i < rest.size(); ++i) ASSERT_EQ(rest[i], 0) << i;
}

TEST(WindowTone, ABeepStoppedBeforeTheDeviceRanIsStillHeardWhole) {
  ToneState state;
  BeginTone(state, 1000);
  EndTone(state, 30);  // the device's first callback comes only now
  const std::vector<int16_t> samples = Samples(state, 4800);
  int sounding = 0;
  for (int16_t sample : samples) sounding += sample != 0;
  const int thirtyMs = state.sampleRate * 30 / 1000;
  EXPECT_GE(sounding, thirtyMs);
  EXPECT_LE(sounding, thirtyMs + int(ToneRampSeconds * state.sampleRate) + 1);
}

TEST(WindowTone, ToneWithoutStopGoesOn) {
  ToneState state;
  BeginTone(state, 500);
  Samples(state, 48000);
  const std::vector<int16_t> later = Samples(state, 480);
  EXPECT_EQ(std::abs(later[100]), ToneAmplitude);
}

TEST(WindowTone, FrequencyAboveHalfTheSampleRateIsCapped) {
  ToneState state;
  BeginTone(state, 1'000'000);
  EXPECT_EQ(state.frequencyHz, unsigned(state.sampleRate / 2));
}

}  // namespace
