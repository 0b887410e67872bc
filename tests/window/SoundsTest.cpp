// The sounds' samples and their mixing, as a sound device would take them:
// the tone at its pitch, gliding and stopping without a click; the tick
// and the chime told apart by pitch and length; all within -1 to 1.
#include "window/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using FensterGraf::kSoundRate;

// A signal's pitch from its zero crossings, Hz.
double PitchOf(const std::vector<float>& samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return crossings / 2.0 / (static_cast<double>(samples.size()) / kSoundRate);
}

std::vector<float> Mixed(FensterGraf::SoundMixer& mixer, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kSoundRate));
  mixer.Fill(out.data(), out.size());
  return out;
}

double Peak(const std::vector<float>& samples, std::size_t from = 0) {
  double peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<double>(samples[i])));
  return peak;
}

TEST(Sounds, TheToneSoundsAtItsPitchGlidesToANewOneAndStopsWithoutAClick) {
  FensterGraf::SoundMixer mixer;
  mixer.Play({440, false, false});
  EXPECT_NEAR(PitchOf(Mixed(mixer, 1)), 440, 3);
  mixer.Play({880, false, false});
  Mixed(mixer, 0.2);  // the glide, some 20 ms
  EXPECT_NEAR(PitchOf(Mixed(mixer, 1)), 880, 5);
  mixer.Play({});
  const std::vector<float> stopping = Mixed(mixer, 0.1);
  // No step: sample to sample the tone changes by no more than a sine of
  // 880 Hz at its level does.
  double jump = 0;
  for (std::size_t i = 1; i < stopping.size(); ++i) jump = std::max(jump, std::abs(static_cast<double>(stopping[i] - stopping[i - 1])));
  EXPECT_LT(jump, 0.2 * 2 * 3.1416 * 880 / kSoundRate * 1.01);
  EXPECT_EQ(Peak(stopping, stopping.size() / 2), 0) << "silent after the fade";
}

TEST(Sounds, TheTickAndTheChimeDifferInPitchAndLengthAndComeOverTheTone) {
  const std::vector<float> tick = FensterGraf::TickSamples(), chime = FensterGraf::ChimeSamples();
  EXPECT_NEAR(static_cast<double>(tick.size()) / kSoundRate, 0.025, 0.001);
  EXPECT_NEAR(static_cast<double>(chime.size()) / kSoundRate, 0.4, 0.001);
  EXPECT_NEAR(PitchOf(tick), 1500, 100);
  EXPECT_LT(PitchOf(chime), 1000);
  EXPECT_LE(Peak(tick), 1.0);
  EXPECT_LE(Peak(chime), 1.0);
  // Mixed over silence: the chime's own samples, then silence.
  FensterGraf::SoundMixer mixer;
  mixer.Play({0, false, true});
  const std::vector<float> heard = Mixed(mixer, 0.5);
  for (std::size_t i = 0; i < chime.size(); i += 97) ASSERT_FLOAT_EQ(heard[i], chime[i]) << i;
  EXPECT_EQ(Peak(heard, chime.size()), 0);
}

}  // namespace
