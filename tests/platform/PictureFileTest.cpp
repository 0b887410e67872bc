// BMP files: the bytes the program writes, and the window system reading
// them back.
#include "platform/PictureFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using canvas::Image;
using canvas::MakeDeviceColor;
using canvas::ToPixel;

namespace {

// A 3 x 2 picture: white, with one dark pixel in the top row.
Image Sample() {
  Image picture(3, 2, ToPixel(canvas::kWhite));
  picture.setPixel(1, 0, ToPixel(MakeDeviceColor(1, 2, 3)));
  return picture;
}

// Takes ints because values such as 0xff may not fit a signed char without a cast. Adding byte by
// byte also keeps the zeros, at which a string made from a plain literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

}  // namespace

TEST(PictureFileTest, ColourPicturesAre24BitBottomUpWithPaddedRows) {
  // A row of 3 pixels takes 9 bytes and is padded to 12, so the two rows make 24 (0x18); with 54
  // bytes of headers the file has 78 (0x4e).
  const std::string expected = Bytes({
      'B', 'M', 0x4e, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,                       // file header
      0x28, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,              // size, planes, depth, BI_RGB
      0x18, 0, 0, 0, 0x61, 0x0f, 0, 0, 0x61, 0x0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 100 dpi, no palette
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0,              // bottom row first
      0xff, 0xff, 0xff, 3, 2, 1, 0xff, 0xff, 0xff, 0, 0, 0,                       // blue, green, red
  });
  EXPECT_EQ(canvas::EncodeBmp(Sample(), false), expected);
}

TEST(PictureFileTest, MonochromePicturesKeepWhiteAndBlackenEveryColour) {
  // One bit a pixel, the leftmost in the highest bit: 0xa0 is 101, white, black, white. Each row
  // is padded to 4 bytes, so the file has 62 + 8 = 70 (0x46).
  const std::string expected = Bytes({
      'B', 'M', 0x46, 0, 0, 0, 0, 0, 0, 0, 0x3e, 0, 0, 0,
      0x28, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
      8, 0, 0, 0, 0x61, 0x0f, 0, 0, 0x61, 0x0f, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
      0, 0, 0, 0, 0xff, 0xff, 0xff, 0,  // palette: 0 black, 1 white
      0xe0, 0, 0, 0,                    // bottom row: white, white, white
      0xa0, 0, 0, 0,                    // top row: white, black, white
  });
  EXPECT_EQ(canvas::EncodeBmp(Sample(), true), expected);
}

TEST(PictureFileTest, WhatIsSavedReadsBackPixelForPixel) {
  TempDir dir;
  Image picture(37, 11);  // rows of 111 bytes: padded
  // At most 36 * 7 = 252 and 10 * 23 = 230, so no channel overflows a byte, and no two pixels
  // share a colour, so a swapped row or column would show.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, ToPixel(MakeDeviceColor(x * 7, y * 23, 255 - x)));
  const std::string name = dir.path("picture.bmp");
  platform::SaveBmp(name, picture, false);
  EXPECT_TRUE(platform::LoadBmp(name) == picture);
  platform::SaveBmp(name, picture, true);  // replaced whole
  const Image mono = platform::LoadBmp(name);
  ASSERT_EQ(mono.width(), 37);
  // This pixel was pure blue, so black shows that the second save made a colour black.
  EXPECT_EQ(mono.pixel(0, 0), ToPixel(canvas::kBlack));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"picture.bmp"}) << "no temporary file stays";
}

TEST(PictureFileTest, UnreadablePicturesAndUnwritableNamesRaiseErrorsNamingTheFile) {
  TempDir dir;
  const std::string junk = dir.path("junk.bmp");
  // The unnamed stream is closed at the end of this statement, so the bytes are in the file before
  // LoadBmp opens it. They begin with the "BM" of a real BMP, so the first two letters alone must
  // not be enough.
  std::ofstream(junk, std::ios::binary) << "BM not really a picture";
  for (const std::string& name : {junk, dir.path("missing.bmp")}) {
    try {
      platform::LoadBmp(name);
      ADD_FAILURE() << name << " was read";
    } catch (const std::runtime_error& error) {
      // Catching the error by hand lets the test look for the full path in its message.
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
  const std::string intoNowhere = dir.path("no-such-folder") + "/picture.bmp";
  try {
    platform::SaveBmp(intoNowhere, Image(2, 2), false);
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(intoNowhere), std::string::npos) << error.what();
  }
}
