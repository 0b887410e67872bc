// The program's sounds on Windows: the window module's mixer
// (window/Sounds.h) played through the wave-out device (winmm).  A few
// short buffers stand queued; each sounding refills those the device has
// played, on the window's own thread, so that no other thread touches the
// mixer.  Opened at the first sound; without a device nothing is heard and
// nothing else changes.
#include "Win32Sound.h"
#include "WindowsApi.h"

#include "window/FensterGraf.h"
#include "window/Sounds.h"

#include <mmsystem.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace FensterGraf {

namespace {

// Buffers of 40 ms, four of them: a tick reaches the speaker within some
// 160 ms of its step, and a busy tick or two does not starve the device.
constexpr int kBuffers = 4;
constexpr std::size_t kBufferSamples = kSoundRate / 25;

struct Output {
  HWAVEOUT device = nullptr;
  bool tried = false;
  SoundMixer mixer;
  std::array<std::vector<std::int16_t>, kBuffers> samples;  // 16-bit, as every wave-out device takes
  std::vector<float> mixed = std::vector<float>(kBufferSamples);
  std::array<WAVEHDR, kBuffers> headers{};
};
Output g_output;  // the window's own: one thread

bool Open() {
  Output& o = g_output;
  if (o.tried) return o.device != nullptr;
  o.tried = true;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSoundRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = format.nChannels * format.wBitsPerSample / 8;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  if (waveOutOpen(&o.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    o.device = nullptr;
    std::fprintf(stderr, "korbalind: no sound output: the sounds are not heard\n");
    return false;
  }
  for (int i = 0; i < kBuffers; ++i) {
    o.samples[i].assign(kBufferSamples, 0);
    o.headers[i].lpData = reinterpret_cast<LPSTR>(o.samples[i].data());
    o.headers[i].dwBufferLength = static_cast<DWORD>(kBufferSamples * sizeof(std::int16_t));
    waveOutPrepareHeader(o.device, &o.headers[i], sizeof(WAVEHDR));
    o.headers[i].dwFlags |= WHDR_DONE;  // free to fill
  }
  return true;
}

// Every buffer the device has played, filled from the mixer and queued.
void Refill() {
  Output& o = g_output;
  for (int i = 0; i < kBuffers; ++i) {
    if ((o.headers[i].dwFlags & WHDR_DONE) == 0) continue;
    o.mixer.Fill(o.mixed.data(), kBufferSamples);
    for (std::size_t k = 0; k < kBufferSamples; ++k) o.samples[i][k] = static_cast<std::int16_t>(std::lround(o.mixed[k] * 32767.0f));
    o.headers[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(o.device, &o.headers[i], sizeof(WAVEHDR));
  }
}

}  // namespace

void KeepSounding() {
  if (g_output.device != nullptr) Refill();
}

void PlaySounding(const Sounding& sounding) {
  if (sounding == Sounding{} && !g_output.tried) return;  // silence needs no device
  if (!Open()) return;
  g_output.mixer.Play(sounding);
  Refill();
}

}  // namespace FensterGraf
