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

// Each test puts bytes or a special file into a temporary folder, hands its path to SetupRun
// through the process command line, and compares the four answers left in the global State with
// the expected ones. The answers are gathered in this struct, in the order of the file's lines.
// State and the command line outlive a single setup, so the fixture resets them around each test,
// while the loops inside a test run one setup upon another.
struct Options {
  bool synodic, large, shadow;
  int direction;
};

// Binary mode keeps CR, LF and NUL bytes as given. The stream closes on return, so the contents
// are in the file before a setup opens it.
void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

}  // namespace

class RunSetupTest : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    // Comes after the base class's SetUp, so that each test starts from the initial values of
    // SimulationState whatever that did to State.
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
    // The pointers are taken only once the program's name is in, because an insert may move the
    // strings. They point into this method's own locals and hold just until it returns, which is
    // long enough for SetupRun.
    for (std::string& a : args) argv.push_back(a.data());
    // Ends the array with a null as main's argv does; the count passed on leaves it out.
    argv.push_back(nullptr);
    platform::SetCommandLine(static_cast<int>(args.size()), argv.data());
    SetupRun();
  }

  Options Read() const { return {State.Synodic, State.LargeEarth, State.ShadowOn, State.TimeDirection}; }

  TempDir dir_;
};

// A macro, so that a failure names the line of the test and `what` can be a chain of << pieces.
// `expected` is evaluated four times, and an Options{...} with commas needs parentheses of its
// own.
#define EXPECT_OPTIONS(expected, what)                                \
  do {                                                                \
    const Options got = Read();                                       \
    EXPECT_EQ(got.synodic, (expected).synodic) << what << ": synodic"; \
    EXPECT_EQ(got.large, (expected).large) << what << ": large Earth"; \
    EXPECT_EQ(got.shadow, (expected).shadow) << what << ": shadow";    \
    EXPECT_EQ(got.direction, (expected).direction) << what << ": time"; \
  } while (0)

// These differ from what an empty file gives, which is shadow off and time -1, so a test can tell
// a file that was not read from one that was read as empty.
constexpr Options kDefaults{false, false, true, 1};

TEST_F(RunSetupTest, WithoutArgumentsTheDefaultsHold) {
  // The picture name expected below is this path without its folder and ending; the argument
  // "korbalind" in first place does not supply it.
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
  // State is not reset between the cases, so a setup must write all four options: the one-line
  // file comes after a case with every answer yes and must still turn the others off.
  for (const Case& c : cases) {
    const std::string path = dir_.path("options" + std::to_string(i++) + ".txt");
    WriteFile(path, c.contents);
    SetupWith({path});
    EXPECT_OPTIONS(c.expected, "\"" << c.contents << "\"");
  }
}

TEST_F(RunSetupTest, BinaryContentCountsByteByByte) {
  const std::string path = dir_.path("binary");
  // The length is given because a plain C string would end at the first NUL; the 10 bytes take in
  // the literal's closing NUL, after the "+". The third line starts with FF FE, which is no
  // byte-order mark there and counts as no.
  WriteFile(path, std::string("j\0\nj\n\xff\xfe\n+", 10));
  SetupWith({path});
  EXPECT_OPTIONS((Options{true, true, false, 1}), "binary");
}

TEST_F(RunSetupTest, ASecondArgumentHasNoEffect) {
  const std::string first = dir_.path("first"), second = dir_.path("second");
  // The two files disagree on all four lines, so an answer taken from the second would show.
  WriteFile(first, "j\nn\nj\n+\n");
  WriteFile(second, "n\nj\nn\n-\n");
  SetupWith({first, second});
  EXPECT_OPTIONS((Options{true, false, true, 1}), "first file only");
}

TEST_F(RunSetupTest, PathsThatNameNoReadableFileLeaveTheDefaults) {
  WriteFile(dir_.path("plain"), "j\n");
  ASSERT_EQ(::symlink(dir_.path("nowhere").c_str(), dir_.path("dangling").c_str()), 0);
  // In turn a missing file, a folder, a path that goes through a plain file as if it were a
  // folder, and a link to nothing.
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
  // Binding creates the socket's entry in the folder, so the path exists and yet opening it as a
  // file fails.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  SetupWith({socketPath});
  EXPECT_OPTIONS(kDefaults, "a socket");
  ::close(listener);
  if (::geteuid() != 0) {  // root reads files whatever their mode
    const std::string locked = dir_.path("locked");
    // Every answer here is the opposite of its default, so reading even one line would show.
    WriteFile(locked, "j\nj\nn\n-\n");
    ::chmod(locked.c_str(), 0);
    SetupWith({locked});
    EXPECT_OPTIONS(kDefaults, "a file without read permission");
  }
}

TEST_F(RunSetupTest, PipesAndDevicesAreNotReadAndLeaveTheDefaults) {
  // Opening a pipe for reading normally waits for a writer, and none ever comes here; /dev/zero
  // and /dev/urandom never end. /dev/null would read as an empty file and turn the shadow off.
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
  // Shared by the three cases whose path is not read; the empty file was read, so its line gives
  // answers of no instead.
  const std::string defaults = "defaults: sidereal view, small Earth, shadow on, time forwards\n";
  const Case cases[] = {
      {dir_.path("lesson.txt"),
       "korbalind: options from " + dir_.path("lesson.txt") +
           ": synodic view, large Earth, shadow off, time forwards; line 3 \"J\" is not \"j\": shadow off\n"},
      {dir_.path("empty.txt"), "korbalind: options file " + dir_.path("empty.txt") +
                                   " is empty, so every answer is no: sidereal view, small Earth, shadow off, time "
                                   "backwards\n"},
      {dir_.path("missing.txt"), "korbalind: options file " + dir_.path("missing.txt") + " not read (missing); " + defaults},
      {dir_.path(), "korbalind: options file " + dir_.path() + " not read (a folder); " + defaults},
      {dir_.path("pipe"), "korbalind: options file " + dir_.path("pipe") + " not read (not a regular file); " + defaults},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    // Capturing starts just before the setup and ends with the comparison, so each case sees its
    // own line alone.
    SetupWith({c.path});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  }
  ::testing::internal::CaptureStderr();
  SetupWith({});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no file asked for, nothing to say";
}

// Files as teachers write them: the rule stays (only "j" and "+" at the
// start of a line mean yes), and a line that looks like a meant yes is named
// with what it gave instead.
TEST_F(RunSetupTest, ALineThatLooksLikeAMeantYesIsNamed) {
  KernGraf::ProgramName = "korbalind";
  struct Case {
    const char* name;
    std::string contents;
    Options options;
    std::string why;  // what follows the four options in words; empty when nothing
  };
  // Both texts hold NUL bytes, hence the explicit lengths: three lines of "j", CR and LF at 6
  // bytes each and a "+" of 2 make 20. The big-endian text has seven characters, 14 bytes, and
  // reads j, n, j, -.
  const std::string utf16 = std::string("\xFF\xFE") + std::string("j\0\r\0\n\0j\0\r\0\n\0j\0\r\0\n\0+\0", 20);
  const std::string utf16BigEndian = std::string("\xFE\xFF") + std::string("\0j\0\n\0n\0\n\0j\0\n\0-", 14);
  const Case cases[] = {
      {"as the rule asks", "j\nj\nj\n+\n", {true, true, true, 1}, ""},
      {"yes in English", "yes\ny\nj\n+\n", {false, false, true, 1},
       "; line 1 \"yes\" is not \"j\": sidereal view; line 2 \"y\" is not \"j\": small Earth"},
      {"a capital J and a blank before j", "J\n j\nJa\n+\n", {false, false, false, 1},
       "; line 1 \"J\" is not \"j\": sidereal view; line 2 \" j\" is not \"j\": small Earth; line 3 \"Ja\" is not "
       "\"j\": shadow off"},
      {"forwards in words", "j\nj\nj\nforwards\r\n", {true, true, true, -1},
       "; line 4 \"forwards\" is not \"+\": time backwards"},
      {"a blank before +", "n\nn\nn\n +\n", {false, false, false, -1}, "; line 4 \" +\" is not \"+\": time backwards"},
      {"yes in Spanish and French", "s\xC3\xAD\no\noui\n+\n", {false, false, false, 1},
       "; line 1 \"s\xC3\xAD\" is not \"j\": sidereal view; line 2 \"o\" is not \"j\": small Earth; line 3 \"oui\" is not "
       "\"j\": shadow off"},
      {"no and backwards meant", "n\nnein\n\n-\n", {false, false, false, -1}, ""},
      {"ja with a comment counts as yes", "ja, synodic\nj # large\nj\n+\n", {true, true, true, 1}, ""},
      {"UTF-16 as saved as Unicode", utf16, {true, true, true, 1}, ""},
      {"UTF-16 big-endian", utf16BigEndian, {true, false, true, -1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_.path("lesson.txt"), c.contents);
    ::testing::internal::CaptureStderr();
    SetupWith({dir_.path("lesson.txt")});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_OPTIONS(c.options, c.name);
    const std::string prefix = "korbalind: options from " + dir_.path("lesson.txt") + ": ";
    // rfind from position 0 can match only at the start, so this checks the prefix. It is an
    // assertion because the substr below relies on the prefix being there.
    ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
    const std::string rest = said.substr(prefix.size());
    // The options in words are parted by commas, so the first semicolon opens the reasons.
    const std::size_t reasons = rest.find(';');
    // The length leaves out the closing newline: in "ab; x\n" the semicolon is at 2 and the size
    // is 6, so 3 characters remain, "; x".
    EXPECT_EQ(reasons == std::string::npos ? "" : rest.substr(reasons, rest.size() - 1 - reasons), c.why);
    // The message for the screen has neither the program's name nor the newline, so one is cut
    // from the captured line and the other added to the message.
    EXPECT_EQ(State.StartMessage + "\n", said.substr(std::string("korbalind: ").size()))
        << "the same words for the screen";
    EXPECT_GT(State.StartMessageUntil, KernGraf::Milliseconds() + 5000) << "for the first seconds";
  }
}

TEST_F(RunSetupTest, AHugeFileIsReadOnlyAsFarAsNeeded) {
  const std::string path = dir_.path("huge");
  {
    // The inner block closes the stream, so the whole file is written before the setup reads it.
    std::ofstream out(path, std::ios::binary);
    out << "j" << std::string(20 << 20, 'x') << "\nj\nj\n+\n";  // a 20 MB first line
  }
  SetupWith({path});
  // The first line still counts by its "j". Had the later lines been read, the Earth would be
  // large; had they counted as missing, the shadow would be off and time would run backwards.
  EXPECT_OPTIONS((Options{true, false, true, 1}), "lines past what an options file holds keep their defaults");
}

TEST_F(RunSetupTest, SetupRunsOncePerRunAndRestartsKeepItsValues) {
  const std::string path = dir_.path("options");
  // All four answers differ from the defaults, so a Start that put any default back would be
  // noticed; the large Earth is seen through its radius.
  WriteFile(path, "j\nj\nn\n-\n");
  SetupWith({path});
  Start();
  EXPECT_TRUE(State.Synodic);
  EXPECT_EQ(State.EarthRadius, 25) << "InitModel reads LargeEarth";
  EXPECT_EQ(State.TimeDirection, -1);
  EXPECT_FALSE(State.ShadowOn);
}
