// End-to-end checks of a recording: the GIF read by giflib and by Qt, the
// two alike frame by frame, and the pictures "s" saved meanwhile found
// among the frames.
#pragma once

#include "XSession.h"
#include "support/Giflib.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A picture as 0xRRGGBB by rows, as giflib::Screens gives a frame.
inline std::vector<std::uint32_t> Rgb(const QImage& picture) {
  std::vector<std::uint32_t> rgb;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) rgb.push_back(picture.pixel(x, y) & 0xFFFFFFu);
  }
  return rgb;
}

// A saved picture and the frame that must show it; no frame: any one.
struct SavedFrame {
  std::string picture;
  std::optional<std::size_t> frame;
};

// Checks that the GIF at `gif` decodes and shows every saved picture.
inline void ExpectSavedPicturesInTheGif(const std::string& gif, const std::string& folder,
                                        const std::vector<SavedFrame>& saved) {
  const giflib::File file = giflib::Decode(giflib::ReadBytes(folder + "/" + gif));
  ASSERT_TRUE(file.ok) << gif << ": " << file.error;
  EXPECT_TRUE(file.loopsForever);
  const auto screens = giflib::Screens(file);
  // Qt's reader, the second decoder, shows the same screens.
  const std::vector<std::uint8_t> bytes = giflib::ReadBytes(folder + "/" + gif);
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(frame.isNull()) << "Qt reads no frame " << i;
    ASSERT_TRUE(Rgb(frame) == screens[i]) << "Qt's frame " << i << " differs from giflib's";
  }
  for (const SavedFrame& s : saved) {
    SCOPED_TRACE(s.picture);
    const QImage picture = WaitForPicture(folder + "/" + s.picture);
    ASSERT_FALSE(picture.isNull());
    const std::vector<std::uint32_t> rgb = Rgb(picture);
    if (s.frame) {
      ASSERT_LT(*s.frame, screens.size());
      EXPECT_TRUE(screens[*s.frame] == rgb) << "frame " << *s.frame << " differs";
    } else {
      EXPECT_TRUE(std::find(screens.begin(), screens.end(), rgb) != screens.end()) << "no frame of the GIF";
    }
  }
}

}  // namespace e2e
