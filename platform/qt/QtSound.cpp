// The program's sounds through Qt's multimedia: the window module's mixer
// (window/Sounds.h) pulled by an audio sink on the system's default output.
// Opened at the first sound; without an output (a machine with no sound
// device, a test's X server) nothing is heard and nothing else changes.
#include "window/FensterGraf.h"
#include "window/Sounds.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <cstdio>
#include <memory>

namespace FensterGraf {

namespace {

// The mixer as a device the sink reads from, as fast as it plays.
class MixerDevice : public QIODevice {
 public:
  SoundMixer mixer;

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const std::size_t count = static_cast<std::size_t>(maxSize) / sizeof(float);
    mixer.Fill(reinterpret_cast<float*>(data), count);
    return static_cast<qint64>(count * sizeof(float));
  }
  qint64 writeData(const char*, qint64) override { return -1; }
  qint64 bytesAvailable() const override { return 1 << 16; }  // a stream without end
};

struct Output {
  std::unique_ptr<MixerDevice> device;
  std::unique_ptr<QAudioSink> sink;
  bool tried = false;
};
Output g_output;  // the window's own: one thread

bool Open() {
  Output& o = g_output;
  if (o.tried) return o.sink != nullptr;
  o.tried = true;
  const QAudioDevice speaker = QMediaDevices::defaultAudioOutput();
  if (speaker.isNull()) {
    std::fprintf(stderr, "korbalind: no sound output: the sounds are not heard\n");
    return false;
  }
  QAudioFormat format;
  format.setSampleRate(kSoundRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Float);
  if (!speaker.isFormatSupported(format)) {
    std::fprintf(stderr, "korbalind: the sound output takes no %d Hz mono: the sounds are not heard\n", kSoundRate);
    return false;
  }
  o.device = std::make_unique<MixerDevice>();
  o.device->open(QIODevice::ReadOnly);
  o.sink = std::make_unique<QAudioSink>(speaker, format);
  o.sink->setBufferSize(static_cast<qsizetype>(kSoundRate / 20 * sizeof(float)));  // 50 ms: a tick in time with its step
  o.sink->start(o.device.get());
  return true;
}

}  // namespace

void PlaySounding(const Sounding& sounding) {
  if (sounding == Sounding{} && !g_output.tried) return;  // silence needs no device
  if (!Open()) return;
  g_output.device->mixer.Play(sounding);
}

}  // namespace FensterGraf
