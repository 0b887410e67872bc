// What the program lets a student hear, alike on every system: a tone whose
// pitch follows how near the picture shows the mark to its line (or the
// planet to the Sun's rim), a tick at each single step, and a chime where
// the picture shows a crossing or a contact.  The sounds' samples are made
// here, once for all backends; each backend plays them its own way (Qt's
// multimedia, the page's Web Audio), or, without a sound device, not at all.
#pragma once

#include <cstddef>
#include <vector>

namespace FensterGraf {

// Samples a second of every sound made here: telephone quality, enough
// for a tone of a few kilohertz.
constexpr int kSoundRate = 22050;

// What one picture sounds: its tone (0: none), and whether it ticks or
// chimes.
struct Sounding {
  double toneHz = 0;
  bool tick = false;
  bool chime = false;
  bool operator==(const Sounding&) const = default;
};

// The tick of a single step: 25 ms of 1.5 kHz, dying away.
std::vector<float> TickSamples();
// The chime of a crossing or a contact: 0.4 s of a fifth (660 and 990 Hz),
// dying away; unlike the tone and the tick in pitch and length.
std::vector<float> ChimeSamples();

// The sounds mixed into one stream of samples (mono, kSoundRate, -1 to 1),
// as a backend's sound device asks for them: the tone glides to its new
// pitch without a click, the ticks and chimes are added as they come.
class SoundMixer {
 public:
  void Play(const Sounding& sounding);
  // The next `count` samples.
  void Fill(float* out, std::size_t count);

 private:
  double hz_ = 0, targetHz_ = 0;  // the tone's pitch now and where it glides
  double level_ = 0, targetLevel_ = 0;
  double phase_ = 0;  // radians
  struct Playing {
    const std::vector<float>* samples;
    std::size_t at;
  };
  std::vector<Playing> playing_;
  std::vector<float> tick_ = TickSamples(), chime_ = ChimeSamples();
};

// What the program sounds now, for the backend (PlaySounding); the last,
// and how many were, for the tests.
extern Sounding LastSounding;
extern int SoundingCount;
void Sound(const Sounding& sounding);
void PlaySounding(const Sounding& sounding);  // each backend's own

}  // namespace FensterGraf
