// The run setup: defaults, the options file's four lines, and paths of every
// kind that must neither hang nor crash the start.
#include "platform/Process.h"
#include "support/SimulationFixture.h"
#include "support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Simulation;

namespace {

struct Options {
  bool synodic, large, shadow;
  int direction;
};

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

}  // namespace

class RunSetupTest : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    State = SimulationState{};
  }
  void TearDown() override {
    platform::SetCommandLine(0, nullptr);
    platform::SetExecutablePathForTests({});
    SimulationTest::TearDown();
  }

  // Runs the setup with the given arguments after the program's name.
  void SetupWith(std::vector<std::string> args) {
    args.insert(args.begin(), "korbalind");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    platform::SetCommandLine(static_cast<int>(args.size()), argv.data());
    SetupRun();
  }

  Options Read() const { return {State.Synodic, State.LargeEarth, State.ShadowOn, State.TimeDirection}; }

  TempDir dir_;
};

#define EXPECT_OPTIONS(expected, what)                                \
  do {                                                                \
    const Options got = Read();                                       \
    EXPECT_EQ(got.synodic, (expected).synodic) << what << ": synodic"; \
    EXPECT_EQ(got.large, (expected).large) << what << ": large Earth"; \
    EXPECT_EQ(got.shadow, (expected).shadow) << what << ": shadow";    \
    EXPECT_EQ(got.direction, (expected).direction) << what << ": time"; \
  } while (0)

constexpr Options kDefaults{false, false, true, 1};

TEST_F(RunSetupTest, WithoutArgumentsTheDefaultsHold) {
  platform::SetExecutablePathForTests("/apps/Prog.exe");
  SetupWith({});
  EXPECT_OPTIONS(kDefaults, "no argument");
  EXPECT_TRUE(State.SetupDone);
  EXPECT_EQ(State.PictureCounter, 0);
  EXPECT_EQ(State.PictureBaseName, "Prog");
  EXPECT_EQ(KernGraf::ColorWhite, 15) << "the standard palette is loaded";
  EXPECT_EQ(KernGraf::TextBackground, 15);
}

TEST_F(RunSetupTest, TheFileDecidesAllFourOptions) {
  struct Case {
    const char* contents;
    Options expected;
  };
  const Case cases[] = {
      {"j\r\nj\r\nj\r\n+\r\n", {true, true, true, 1}},
      {"j\nj\nj\n+", {true, true, true, 1}},  // LF only, no end on the last line
      {"j\r\n", {true, false, false, -1}},    // one line: the rest count as no
      {"j", {true, false, false, -1}},
      {"", {false, false, false, -1}},
      {"ja\r\nj, large Earth\r\nj\r\n+ forwards\r\nignored\r\n", {true, true, true, 1}},
      {"J\r\n j\r\ny\r\n-\r\n", {false, false, false, -1}},
      {"n\r\nn\r\nn\r\nx\r\n", {false, false, false, -1}},
      {"\r\n\r\n\r\n\r\n", {false, false, false, -1}},
      {"\nj\n\n+", {false, true, false, 1}},
      {"\xEF\xBB\xBFj\r\nj\r\nj\r\n+\r\n", {true, true, true, 1}},  // a UTF-8 byte-order mark is passed over
      {"\xEF\xBB\xBF", {false, false, false, -1}},
      {"\xEF\xBBj\nj\nj\n+", {false, true, true, 1}},  // only a whole mark
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = dir_.path("options" + std::to_string(i++) + ".txt");
    WriteFile(path, c.contents);
    SetupWith({path});
    EXPECT_OPTIONS(c.expected, "\"" << c.contents << "\"");
  }
}

TEST_F(RunSetupTest, BinaryContentCountsByteByByte) {
  const std::string path = dir_.path("binary");
  WriteFile(path, std::string("j\0\nj\n\xff\xfe\n+", 10));
  SetupWith({path});
  EXPECT_OPTIONS((Options{true, true, false, 1}), "binary");
}

TEST_F(RunSetupTest, ASecondArgumentHasNoEffect) {
  const std::string first = dir_.path("first"), second = dir_.path("second");
  WriteFile(first, "j\nn\nj\n+\n");
  WriteFile(second, "n\nj\nn\n-\n");
  SetupWith({first, second});
  EXPECT_OPTIONS((Options{true, false, true, 1}), "first file only");
}

TEST_F(RunSetupTest, PathsThatNameNoReadableFileLeaveTheDefaults) {
  WriteFile(dir_.path("plain"), "j\n");
  ASSERT_EQ(::symlink(dir_.path("nowhere").c_str(), dir_.path("dangling").c_str()), 0);
  const std::string paths[] = {
      dir_.path("missing.txt"), dir_.path(), dir_.path("plain/below"), dir_.path("dangling"), "",
  };
  for (const std::string& path : paths) {
    SetupWith({path});
    EXPECT_OPTIONS(kDefaults, "path \"" << path << "\"");
  }
}

TEST_F(RunSetupTest, FilesThatCannotBeOpenedLeaveTheDefaults) {
  // A socket cannot be opened for reading, not even by root.
  const std::string socketPath = dir_.path("socket");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  SetupWith({socketPath});
  EXPECT_OPTIONS(kDefaults, "a socket");
  ::close(listener);
  if (::geteuid() != 0) {  // root reads files whatever their mode
    const std::string locked = dir_.path("locked");
    WriteFile(locked, "j\nj\nn\n-\n");
    ::chmod(locked.c_str(), 0);
    SetupWith({locked});
    EXPECT_OPTIONS(kDefaults, "a file without read permission");
  }
}

TEST_F(RunSetupTest, PipesAndDevicesAreNotReadAndLeaveTheDefaults) {
  ASSERT_EQ(::mkfifo(dir_.path("pipe").c_str(), 0600), 0);
  for (const std::string& path : {dir_.path("pipe"), std::string("/dev/null"), std::string("/dev/zero"),
                                 std::string("/dev/urandom")}) {
    SetupWith({path});
    EXPECT_OPTIONS(kDefaults, path);
    EXPECT_TRUE(State.SetupDone);
  }
}

TEST_F(RunSetupTest, OneLineSaysWhatTheOptionsFileGave) {
  KernGraf::ProgramName = "korbalind";
  WriteFile(dir_.path("lesson.txt"), "j\nj\nJ\n+\n");
  WriteFile(dir_.path("empty.txt"), "");
  ASSERT_EQ(::mkfifo(dir_.path("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string line;
  };
  const std::string defaults = "defaults: sidereal view, small Earth, shadow on, time forwards\n";
  const Case cases[] = {
      {dir_.path("lesson.txt"),
       "korbalind: options from " + dir_.path("lesson.txt") + ": synodic view, large Earth, shadow off, time forwards\n"},
      {dir_.path("empty.txt"),
       "korbalind: options from " + dir_.path("empty.txt") + ": sidereal view, small Earth, shadow off, time backwards\n"},
      {dir_.path("missing.txt"), "korbalind: options file " + dir_.path("missing.txt") + " not read (missing); " + defaults},
      {dir_.path(), "korbalind: options file " + dir_.path() + " not read (a folder); " + defaults},
      {dir_.path("pipe"), "korbalind: options file " + dir_.path("pipe") + " not read (not a regular file); " + defaults},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    SetupWith({c.path});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  }
  ::testing::internal::CaptureStderr();
  SetupWith({});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no file asked for, nothing to say";
}

TEST_F(RunSetupTest, AHugeFileIsReadOnlyAsFarAsNeeded) {
  const std::string path = dir_.path("huge");
  {
    std::ofstream out(path, std::ios::binary);
    out << "j" << std::string(20 << 20, 'x') << "\nj\nj\n+\n";  // a 20 MB first line
  }
  SetupWith({path});
  EXPECT_OPTIONS((Options{true, false, true, 1}), "lines past what an options file holds keep their defaults");
}

TEST_F(RunSetupTest, SetupRunsOncePerRunAndRestartsKeepItsValues) {
  const std::string path = dir_.path("options");
  WriteFile(path, "j\nj\nn\n-\n");
  SetupWith({path});
  Start();
  EXPECT_TRUE(State.Synodic);
  EXPECT_EQ(State.EarthRadius, 25) << "InitModel reads LargeEarth";
  EXPECT_EQ(State.TimeDirection, -1);
  EXPECT_FALSE(State.ShadowOn);
}
