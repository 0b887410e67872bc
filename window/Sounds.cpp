// The sounds' samples and their mixing: see Sounds.h.
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FensterGraf {

Sounding LastSounding;
int SoundingCount = 0;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The tone's loudness, and how fast it and its pitch follow a change: some
// 20 ms, quick against a step, slow enough to make no click.
constexpr double kToneLevel = 0.2;
constexpr double kGlidePerSample = 1.0 / (0.02 * kSoundRate);
constexpr double kTickHz = 1500, kTickSeconds = 0.025, kTickLevel = 0.5;
constexpr double kChimeLow = 660, kChimeHigh = 990, kChimeSeconds = 0.4, kChimeLevel = 0.35;

// A sine of `hz` for `seconds`, dying away exponentially to a thousandth.
std::vector<float> Decaying(std::initializer_list<double> hz, double seconds, double level) {
  const std::size_t count = static_cast<std::size_t>(seconds * kSoundRate);
  std::vector<float> samples(count);
  const double decay = std::log(1000.0) / static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    double s = 0;
    for (const double f : hz) s += std::sin(kTwoPi * f * static_cast<double>(i) / kSoundRate);
    samples[i] = static_cast<float>(level * std::exp(-decay * static_cast<double>(i)) * s / static_cast<double>(hz.size()));
  }
  return samples;
}

}  // namespace

std::vector<float> TickSamples() { return Decaying({kTickHz}, kTickSeconds, kTickLevel); }

std::vector<float> ChimeSamples() { return Decaying({kChimeLow, kChimeHigh}, kChimeSeconds, kChimeLevel); }

void SoundMixer::Play(const Sounding& sounding) {
  targetLevel_ = sounding.toneHz > 0 ? kToneLevel : 0;
  if (sounding.toneHz > 0) {
    targetHz_ = sounding.toneHz;
    if (level_ == 0) hz_ = targetHz_;  // from silence: at once at its pitch
  }
  if (sounding.tick) playing_.push_back({&tick_, 0});
  if (sounding.chime) playing_.push_back({&chime_, 0});
}

void SoundMixer::Fill(float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Glide a fraction of the way each sample: pitch by ratio, level by step.
    hz_ *= std::pow(targetHz_ > 0 && hz_ > 0 ? targetHz_ / hz_ : 1.0, kGlidePerSample);
    level_ += std::clamp(targetLevel_ - level_, -kGlidePerSample * kToneLevel, kGlidePerSample * kToneLevel);
    phase_ = std::fmod(phase_ + kTwoPi * hz_ / kSoundRate, kTwoPi);
    double s = level_ * std::sin(phase_);
    for (Playing& p : playing_)
      if (p.at < p.samples->size()) s += (*p.samples)[p.at++];
    out[i] = static_cast<float>(std::clamp(s, -1.0, 1.0));
  }
  std::erase_if(playing_, [](const Playing& p) { return p.at >= p.samples->size(); });
}

void Sound(const Sounding& sounding) {
  LastSounding = sounding;
  ++SoundingCount;
  PlaySounding(sounding);
}

}  // namespace FensterGraf
