// End-to-end checks of a recording: the GIF read by giflib, and the
// pictures "s" saved meanwhile found among its frames.
#pragma once

#include "XSession.h"
#include "support/Giflib.h"

#include <QImage>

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
