// File test, the wait, saving and showing pictures, text pages and the
// kernel's start-up call.
#include "kernel/ModulGraf.h"
#include "support/KernelFixture.h"
#include "support/TempDir.h"
#include "platform/FontFaces.h"
#include "platform/PictureFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace KernGraf;
using canvas::MakeDeviceColor;

namespace {

// Exercises the kernel's file work against real files in a temporary directory and compares the
// results with the in-memory canvas. Saved pictures are read back through LoadBmp, and pictures
// and text pages are written here first and then shown. Missing input is passed over silently,
// whereas an unreadable picture or a failed save raises an error that names the file. Fonts, the
// default file names and the page flag are shared globals, so the order of calls within a test
// matters.
void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

// Bits per pixel from a BMP file's header.
int BmpBitsPerPixel(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string header(30, '\0');
  // The bit count sits in bytes 28 and 29, low byte first, so 30 bytes are enough; 24 is stored as
  // 18 00 in hexadecimal. A shorter file or one without the BM mark gives -1, which no expected
  // depth equals.
  if (!file.read(header.data(), 30) || header.substr(0, 2) != "BM") return -1;
  return static_cast<unsigned char>(header[28]) | (static_cast<unsigned char>(header[29]) << 8);
}

}  // namespace

// Gives each test its own temporary directory and a loaded palette. The base set-up has to run
// before LoadPalette, which draws on the canvas; without the palette the colour variables would
// share one entry.
class FilesTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    LoadPalette();
  }
  TempDir dir_;
};

TEST_F(FilesTest, FileExistsOnEachKindOfPath) {
  WriteFile(dir_.path("options.txt"), "j\n");
  EXPECT_TRUE(FileExists(dir_.path("options.txt")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(dir_.path("missing.txt")));
  EXPECT_FALSE(FileExists(dir_.path())) << "a directory";
  EXPECT_TRUE(FileExists("/dev/null")) << "a device opens at once";
  // Opening a pipe for reading normally waits for a writer, so a plain blocking open would hang
  // the test here instead of failing it.
  ASSERT_EQ(::mkfifo(dir_.path("pipe").c_str(), 0600), 0);
  EXPECT_TRUE(FileExists(dir_.path("pipe"))) << "a pipe without a writer must not block";
}

TEST_F(FilesTest, DelayWaitsMoreThanTheGivenTime) {
  // The comparison is strict, so even a delay of 0 must take measurable time.
  for (int ms : {0, 1, 12}) {
    const auto start = std::chrono::steady_clock::now();
    Delay(ms);
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
  }
}

TEST_F(FilesTest, SavePictureWritesTheRectangleAsA24BitBmp) {
  SetFill(255, ColorYellow, ColorYellow);
  ModulGraf::DrawEllipse(100, 100, 30, 20);
  DrawLine(0, 0, 319, 239, ColorRed);
  DrawText(20, 40, "Korbalind", ColorBlue);
  const std::string name = dir_.path("Prog01.bmp");
  // The last two arguments are the far corner, itself included, so MaxX() and MaxY() give the full
  // canvas size. The comparison below masks off the top byte, which is no part of the 24-bit
  // colour.
  ModulGraf::SavePicture(name, 0, 0, MaxX(), MaxY());
  EXPECT_EQ(BmpBitsPerPixel(name), 24);
  const canvas::Image saved = platform::LoadBmp(name);
  ASSERT_EQ(saved.width(), kWidth);
  ASSERT_EQ(saved.height(), kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(saved.pixel(x, y) & 0xFFFFFF, canvas().image().pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

TEST_F(FilesTest, SavePictureOfAPartStartsAtItsTopLeft) {
  // Three different components, 10, 20 and 30, become 0A, 14 and 1E, so swapped red and blue would
  // show as well as a wrong starting corner. Columns 50 to 59 and rows 60 to 64 make 10 by 5
  // pixels.
  SetRGBColor(40, 1, 10, 20, 30);
  canvas().setPixel(50, 60, ColorTable[40]);
  const std::string name = dir_.path("part.bmp");
  SavePicture(name, 50, 60, 59, 64);
  const canvas::Image saved = platform::LoadBmp(name);
  ASSERT_EQ(saved.width(), 10);
  ASSERT_EQ(saved.height(), 5);
  EXPECT_EQ(saved.pixel(0, 0) & 0xFFFFFF, 0x0A141Eu);
}

TEST_F(FilesTest, SavePictureInMonochromeWritesOneBitPerPixel) {
  ColorMode = false;
  SetFill(255, ColorRed, ColorRed);
  // The bar covers 10 to 29 both ways, so (15, 15) lies inside it and (5, 5) outside.
  FillBar(10, 10, 20, 20);
  const std::string name = dir_.path("mono.bmp");
  SavePicture(name, 0, 0, MaxX(), MaxY());
  EXPECT_EQ(BmpBitsPerPixel(name), 1);
  const canvas::Image saved = platform::LoadBmp(name);
  EXPECT_EQ(saved.pixel(15, 15) & 0xFFFFFF, 0u) << "a colour becomes black";
  EXPECT_EQ(saved.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "white stays white";
}

// Two failures are provoked: a parent directory that does not exist, and a target name already
// taken by a directory. The listing at the end must show just that directory, so a temporary file
// left beside it would fail the test.
TEST_F(FilesTest, FailedSaveRaisesAnErrorNamingTheFileAndLeavesNothing) {
  const std::string intoMissingDir = dir_.path("no/such/dir/Prog01.bmp");
  try {
    SavePicture(intoMissingDir, 0, 0, MaxX(), MaxY());
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(intoMissingDir), std::string::npos) << error.what();
  }
  ASSERT_TRUE(std::filesystem::create_directory(dir_.path("Prog02.bmp")));
  EXPECT_THROW(SavePicture(dir_.path("Prog02.bmp"), 0, 0, MaxX(), MaxY()), std::runtime_error)
      << "a directory of that name";
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"Prog02.bmp"}) << "no partial or temporary file";
}

TEST_F(FilesTest, SaveReplacesAnOlderPictureWhole) {
  const std::string name = dir_.path("Prog01.bmp");
  // The older file is far longer than a 10 by 10 picture and is no BMP, so loading succeeds only
  // if its beginning was really replaced.
  WriteFile(name, std::string(100000, 'x'));
  SavePicture(name, 0, 0, 9, 9);
  const canvas::Image saved = platform::LoadBmp(name);
  EXPECT_EQ(saved.width(), 10);
  EXPECT_EQ(saved.height(), 10);
}

TEST_F(FilesTest, ShowPictureDrawsUnscaledAndCentresTheDefaultPicture) {
  // Five pixels wider than MaxX(), so that centring gives a negative column: (MaxX() - (MaxX() +
  // 5)) / 2 = -5 / 2, which integer division cuts to -2. Rounding down to -3 would put a blue
  // column at the left edge instead of the red one.
  canvas::Image picture(MaxX() + 5, 20, canvas::ToPixel(MakeDeviceColor(0, 0, 255)));
  for (int y = 0; y < 20; ++y) picture.setPixel(2, y, canvas::ToPixel(MakeDeviceColor(255, 0, 0)));  // column 2 red
  const std::string name = dir_.path("korbalind.bmp");
  WriteFile(name, canvas::EncodeBmp(picture, false));

  FensterGraf::ShowPicture(name, 0, 100);
  EXPECT_EQ(At(2, 100), MakeDeviceColor(255, 0, 0)) << "not the default picture: placed as given";

  ClearScreen();
  // Naming the file as the default picture is what switches centring on; the position 0, 0 passed
  // next is then disregarded.
  FensterGraf::DefaultPictureFile = name;
  FensterGraf::ShowPicture(name, 0, 0);
  const int y = (MaxY() - 20) / 2;
  EXPECT_EQ(At(0, y), MakeDeviceColor(255, 0, 0)) << "x = -2: picture column 2 at screen column 0";
  EXPECT_EQ(At(0, y - 1), canvas::kWhite);
}

TEST_F(FilesTest, ShowPictureOfANonBmpRaisesAnErrorNamingTheFile) {
  const std::string name = dir_.path("broken.bmp");
  WriteFile(name, "this is no picture");
  try {
    FensterGraf::ShowPicture(name, 0, 0);
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
  }
  EXPECT_TRUE(ChangedArea(canvas(), canvas::kWhite).isEmpty());
  // A missing picture raises nothing and draws nothing, unlike the broken one above.
  FensterGraf::ShowPicture(dir_.path("missing.bmp"), 0, 0);
  EXPECT_TRUE(ChangedArea(canvas(), canvas::kWhite).isEmpty());
}

TEST_F(FilesTest, ShowTextFileShowsAPageAndPutsTheFontBack) {
  const std::string name = dir_.path("page.txt");
  // Mixes both line endings, holds an empty line and ends without a newline. That makes four
  // lines, the last one counted although nothing ends it.
  WriteFile(name, "first line\r\nsecond line\n\nlast");
  SetFont("Courier", 14, 0);
  const canvas::FontSpec before = canvas().font;
  SetFont("Courier", 10, 0);
  // The page metrics have to be measured in advance by switching to 10 points and back, since
  // CharHeight and CharWidth describe the font set last.
  const int pageCharHeight = CharHeight, pageCharWidth = CharWidth;
  SetFont("Courier", 14, 0);
  // The cursor is placed with the 14-point metrics, and startY is read before the page moves it.
  MoveTextCursor(CharWidth, CharHeight);
  const int startY = TextCursorY;

  FensterGraf::ShowTextFile(name, 10);
  EXPECT_TRUE(FensterGraf::TextPageShown);
  EXPECT_EQ(canvas().font, before) << "face and size from before the call";
  // The font is back at 14 points while CharHeight and CharWidth are still those of 10 points.
  // Code that lays out text after a page must call SetFont again to get matching metrics.
  EXPECT_EQ(CharHeight, pageCharHeight) << "CharHeight still describes the page font";
  EXPECT_EQ(CharWidth, pageCharWidth);
  EXPECT_EQ(TextCursorY, startY + 5 * pageCharHeight) << "an empty first line and four lines";
  EXPECT_GT(CountColor(canvas(), canvas::kBlack), 50) << "the lines are drawn in black";
}

TEST_F(FilesTest, ShowTextFileOfAMissingFileDoesNothing) {
  FensterGraf::ShowTextFile(dir_.path("missing.txt"), 10);
  EXPECT_FALSE(FensterGraf::TextPageShown);
  EXPECT_TRUE(ChangedArea(canvas(), canvas::kWhite).isEmpty());
}

TEST_F(FilesTest, InitGraphicsSetsTheFontAndClears) {
  // Paints something first, so that a white canvas afterwards proves the clearing. The default
  // text file is pointed at a missing name, because a page would put black pixels on it.
  SetFill(255, ColorRed, ColorRed);
  FillBar(0, 0, 50, 50);
  FensterGraf::DefaultTextFile = dir_.path("missing.txt");
  InitGraphics(true, false, "Courier", 10, 0);
  // The size is given in points but kept in pixels: 10 points become 13.
  EXPECT_EQ(canvas().font, (canvas::FontSpec{"Courier", 13, false}));
  EXPECT_EQ(CountColor(canvas(), canvas::kWhite), kWidth * kHeight);
  EXPECT_FALSE(FensterGraf::TextPageShown);
}

TEST_F(FilesTest, InitGraphicsShowsThePageInTenPointsWhateverTheFontSize) {
  FensterGraf::DefaultTextFile = dir_.path("page.txt");
  WriteFile(FensterGraf::DefaultTextFile, "hello\n");
  InitGraphics(true, false, "Courier", 14, 0);
  EXPECT_TRUE(FensterGraf::TextPageShown);
  EXPECT_EQ(canvas().font.pixelHeight, platform::PointsToPixels(14)) << "the call's font stays";
  SetFont("Courier", 10, 0);
  const int tenPointHeight = CharHeight;
  // The second call is needed because SetFont has just changed CharHeight. It sets 14 points
  // before showing the page, so a page written in the call's own size would leave the larger
  // height behind.
  InitGraphics(true, false, "Courier", 14, 0);
  EXPECT_EQ(CharHeight, tenPointHeight) << "the page was written in 10 points";
}

TEST_F(FilesTest, ASaveIntoADirectoryThatCannotBeWrittenFailsCleanly) {
  // Root may write anywhere on an ordinary file system, but not into /proc.
  std::string target = "/proc/korbalind-test.bmp";
  if (::geteuid() != 0) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.path("locked")));
    ::chmod(dir_.path("locked").c_str(), 0555);
    // Mode 0555 takes away writing but keeps searching, so the check at the end can still look up
    // the name inside.
    target = dir_.path("locked/Prog01.bmp");
  }
  EXPECT_THROW(SavePicture(target, 0, 0, MaxX(), MaxY()), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(target));
}
