// What the program tells about itself: the usage text of --help, and the
// page of keys that F1 and "h" show on the screen.  Both take the keys from
// the program's one table of keys.
#include "Simulation.h"

#include "kernel/KernGraf.h"
#include "platform/Process.h"
#include "languages/Translation.h"
#include "languages/Utf8.h"

#include <algorithm>
#include <cstddef>

namespace Simulation {

using languages::Fill;
using languages::N_;
using languages::Tr;

namespace {

// A folder as the page shows it: a long one by its last part, so that the
// page keeps a large font.
constexpr std::size_t kFolderShown = 44;
std::string ShownFolder(const std::string& folder) {
  if (folder.empty()) return Tr("the folder the program was started in");
  if (languages::CharacterCount(folder) <= kFolderShown) return folder;
  return "..." + languages::LastCharacters(folder, kFolderShown - 3);
}

// Width of the key column.
constexpr std::size_t kKeyColumn = 8;

// A key's lines: its name, then what it does from the key column on; a
// name too long for the column (some languages' "Up, Down") stands on a
// line of its own, so that every meaning starts in the same column.
void AddKeyLines(std::vector<std::string>& lines, const KeyEntry& k, const std::string& indent) {
  const std::string keys = Tr(k.name);
  const std::string meaning = Tr(MeaningOf(k));
  if (languages::CharacterCount(keys) < kKeyColumn) {
    lines.push_back(indent + languages::PadToWidth(keys, kKeyColumn) + meaning);
    return;
  }
  lines.push_back(indent + keys);
  lines.push_back(indent + std::string(kKeyColumn, ' ') + meaning);
}

// The lines of the keys that the page of keys (the keys in use) and --help
// (every key) name.
std::vector<std::string> KeyLines(const std::string& indent, bool everyKey) {
  std::vector<std::string> lines;
  for (const KeyEntry& k : KeyTable())
    if (k.name != nullptr && (everyKey || KeyInUse(k))) AddKeyLines(lines, k, indent);
  return lines;
}

// Font sizes the page tries, largest first, until its lines fit: large
// enough to read from the back of a classroom where the screen allows.
constexpr int kPageSizes[] = {24, 20, 18, 16, 14, 12, 10, 9, 8, 7, 6};

// The largest page font size at which `lines` fit on the screen; 0 when
// they fit at none.
int FittingPageSize(const std::vector<std::string>& lines) {
  using namespace KernGraf;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, TextLength(line));
  for (const int size : kPageSizes) {
    SetFont("Courier", size, 0);  // fixed pitch: every character is as wide as "T"
    const bool fitsAcross = static_cast<long>(longest + 1) * CharWidth <= MaxX();
    const bool fitsDown = static_cast<long>(lines.size() + 1) * CharHeight <= MaxY();
    if (fitsAcross && fitsDown) return size;
  }
  return 0;
}

}  // namespace

std::vector<std::string> HelpPageLines() {
  std::vector<std::string> lines = {Tr("Korbalind: keys"), ""};
  for (const std::string& line : KeyLines("", false)) lines.push_back(line);
  lines.push_back("");
  lines.push_back(Fill(Tr("\"s\" saves the next picture as %s in"),
                       {PictureFileName(State.PictureBaseName, FreePictureNumber(State.PictureCounter))}));
  lines.push_back("  " + ShownFolder(platform::CurrentFolder()));
  return lines;
}

bool PageFits(const std::vector<std::string>& lines) { return FittingPageSize(lines) > 0; }

void ShowPageOfLines(const std::vector<std::string>& lines) {
  const int fitting = FittingPageSize(lines);
  const int size = fitting > 0 ? fitting : kPageSizes[std::size(kPageSizes) - 1];
  KernGraf::MoveTextCursor(KernGraf::CharWidth, 0);
  KernGraf::ShowTextLines(lines, size);
  State.PageLinesShown = lines;  // for a screen reader, as text
}

void ShowHelpPage() {
  std::vector<std::string> lines = HelpPageLines();
  // On a screen too small for every line, the blank lines go first.
  if (!PageFits(lines)) std::erase(lines, std::string());
  ShowPageOfLines(lines);
}

std::string UsageText(const std::string& program, const std::string& version) {
  const std::string usage = Tr("Usage:");
  const std::string indent(languages::CharacterCount(usage), ' ');
  std::string text = usage + " " + program + " [--screen S] [--scale N] [--lang CODE] [--] [options-file]\n" +  //
                     indent + " " + program + " --record FILE.gif --ticks N [--size WxH] [--keys KEYS]\n" +
                     indent + "           [--scale N] [--lang CODE] [--] [options-file]\n" +
                     indent + " " + program + " --class [--port N] [--page FILE] [--transit N] [options...]\n" +
                     indent + " " + program + " --class --date DATE [--place PLACE]... [--black-drop S] [--port N]\n" +
                     indent + "           [--page FILE] [options...]\n" +
                     indent + " " + program + " --class-results FILE...\n" +
                     indent + " " + program + " --date DATE [--place PLACE]... [options...]\n" +
                     indent + " " + program + " --transits YEAR YEAR [--place PLACE]...\n" +
                     indent + " " + program + " --timings FILE [--show]\n" +
                     indent + " " + program + " --list-places | --list-screens | --help | --version\n\n";
  text += Fill(Tr("Korbalind %s: the Sun, Venus and the Earth seen from above, full screen, with the\n"
                  "lines from the Sun's rim through Venus and the shadow between them, for the\n"
                  "contact time method of measuring the distance to the Sun.\n"),
               {version});
  text += "\n";
  // TRANSLATORS: keep the option names and their values' words (S, N, FILE.gif, WxH, KEYS, CODE) as they are.
  text += Fill(Tr("Options:\n"
             "  -h, --help    this text\n"
             "  --version     the version\n"
             "  --screen S    fill screen S, a number or a name as --list-screens gives\n"
             "                them (a projector, say); without it, the primary screen\n"
             "  --list-screens  the screens there are, one a line\n"
             "  --scale N     every pixel as an N x N block (N from 1 to 4), for\n"
             "                projectors in big rooms; pictures keep the drawn size\n"
             "  --lang CODE   the language of the texts, one of %s;\n"
             "                without it, the system's\n"
             "  --record FILE.gif  no window: run N ticks (--ticks N) of the animation at\n"
             "                once, without waiting, and record them as FILE.gif, as \"a\"\n"
             "                records; no display is needed\n"
             "  --size WxH    the screen of --record, from 320x240 to 7680x4320 (1280x720\n"
             "                when not given); with --scale N the pictures are N times\n"
             "                smaller, as \"s\" saves them, and W and H multiples of N\n"
             "  --keys KEYS   keys for --record, one read a tick from the first: \"rgz\"\n"
             "                switches the view, the Earth and the shadow in three ticks\n"
             "  --            ends the options: what follows is the options file\n"
             "A long option may be typed with one dash as well: -screen 1, -scale 2.\n"),
               {languages::LanguageList()});
  text += "\n";
  // TRANSLATORS: keep the option names and their values' words (N, FILE) as they are.
  text += Fill(Tr("A class measuring together:\n"
                  "  --class       the lesson, and a server on the local network from which each\n"
                  "                student's tablet or phone loads the page and joins as an\n"
                  "                observer at a place of its own; the projector shows the\n"
                  "                address, a QR code and the class code (\"j\"), and the\n"
                  "                results as the reports come in (\"k\"); the class is kept in\n"
                  "                %1$s in the current folder, and taken up from it\n"
                  "  --port N      the server's port (%2$s when not given)\n"
                  "  --page FILE   the page to serve (build-web/korbalind.html); without it,\n"
                  "                the installed one\n"
                  "  --transit N   the class observes the N-th transit from the start; when not\n"
                  "                given, its file's, or the first\n"
                  "  --class-results FILE...  the results page of class files, and of the\n"
                  "                files students' pages downloaded: several classes combine\n"),
               {"korbalind-class.tsv", "8765"});
  text += "\n";
  // TRANSLATORS: keep the option names and their values' words (DATE, PLACE, S) as they are.
  text += Tr("A class on a real transit:\n"
             "  --class --date DATE  the class times the transit nearest DATE, each\n"
             "                device an observer at a real place: the Sun's disc seen from\n"
             "                there, its clock in UT to the second, \"contact\" (\"t\") timing\n"
             "                the contact I to IV it takes to be next (\"i\": another); the\n"
             "                projector's results (\"k\") give the Sun's distance in km by\n"
             "                least squares, with its 95 % range, on a map of the places\n"
             "  --place PLACE  with --class --date, once or more: the class's places, the\n"
             "                devices taking them in turn; without it, places the program\n"
             "                chooses where the Sun is up at II and III, far apart; a\n"
             "                student may name a town of their own on the page\n"
             "  --black-drop S  the black drop on the devices, the seconds it joins the\n"
             "                planet to the Sun's rim about II and III (0 to 120, 30 when not\n"
             "                given, 0: the geometric discs)\n");
  text += "\n";
  // TRANSLATORS: keep the option names and their values' words (DATE, YEAR, PLACE, LAT,LON) as they are.
  text += Fill(Tr("The real sky:\n"
                  "  --date DATE   the true orbits on a date from %1$s to %2$s, YYYY-MM-DD or\n"
                  "                YYYY-MM-DDTHH:MM in UT, instead of the lesson's model; \"w\"\n"
                  "                switches between the two while the program runs\n"
                  "  --place PLACE  where the observer stands, once or twice: a name that\n"
                  "                --list-places prints, or LAT,LON in degrees, north and\n"
                  "                east positive; without it, the Earth's centre\n"
                  "  --transits YEAR YEAR  no window: the transits in those years, one\n"
                  "                a line: the day of the greatest transit, the contacts I to\n"
                  "                IV seen from the Earth's centre in UT, the least distance\n"
                  "                of the centres in arcseconds, and for each --place its\n"
                  "                contacts with the Sun's altitude (below 0: below the horizon)\n"
                  "  --list-places  the places there are, one a line, with their latitude and\n"
                  "                longitude\n"),
               {"1600", "2200"});
  // TRANSLATORS: keep the option's name, PLANET and the planets' words venus and mercury as they are.
  text += Tr("  --planet PLANET  venus (when not given) or mercury: the planet whose\n"
             "                transits the real sky, a class with --date, --transits,\n"
             "                --timings and --prepare show\n");
  text += "\n";
  // TRANSLATORS: keep the option names and their values' words (DATE, PLACE, N, FILE) as they are.
  text += Tr("A school preparing a transit:\n"
             "  --prepare DATE  no window: for the transit nearest DATE, each --place's\n"
             "                contacts to the second in UT, the Sun's altitude and azimuth\n"
             "                at each, and where on the Sun's rim to look, in degrees from\n"
             "                north and from the zenith through east; for two places, how\n"
             "                far apart their contacts fall and how closely their\n"
             "                timings give the Sun's distance\n"
             "  --timing-error N  with --prepare: each timing N seconds off at most (2\n"
             "                when not given)\n"
             "  --partners    with --prepare and one --place: the best places of\n"
             "                --list-places to time the transit with, the Sun up at both\n"
             "  --partners-from FILE  the same among the places of a CSV with the\n"
             "                columns place, latitude and longitude\n");
  text += "\n";
  // TRANSLATORS: keep the option's name, FILE and the columns' names as they are.
  text += Tr("Timings from the field:\n"
             "  --timings FILE  no window: contacts timed by observers, a CSV with the\n"
             "                columns place, latitude, longitude, contact (I to IV), time\n"
             "                in UT (or local_apparent_time, with days: civil or\n"
             "                astronomical) and observer; each row's reading, the Sun's\n"
             "                distance in km with the range that holds it at 95 in 100,\n"
             "                and Delisle's and Halley's results for each pair of places\n"
             "  --show        with --timings: and the page of contacts of them over the real\n"
             "                sky, Up and Down picking the pair of places, \"s\" saving it\n");
  text += "\n";
  text += Tr("The options file has four lines; only the first character of each counts:\n"
             "  line 1   j: synodic (Earth-fixed) view, else sidereal\n"
             "  line 2   j: large Earth with observer mark, else small\n"
             "  line 3   j: shadow on, else off\n"
             "  line 4   +: time forwards, else backwards\n"
             "\"j\" must be lower case and come first: \"J\", \" j\" or a missing line mean no,\n"
             "and anything but \"+\" in line 4 means backwards. For example, the four lines\n"
             "  n\n"
             "  j\n"
             "  j\n"
             "  +\n"
             "give the sidereal view, the large Earth, the shadow and time forwards.\n"
             "Without a file: sidereal view, small Earth, shadow on, time forwards. What the\n"
             "file gave is said in one line on standard error, and on the screen for the\n"
             "first seconds; a line that looks like a meant yes (\"yes\", \"J\") is named.\n");
  text += "\n";
  text += Tr("Keys:\n");
  for (const std::string& line : KeyLines("  ", true)) text += line + "\n";
  text += "\n";
  // TRANSLATORS: %1$s is the program's name, as in korbalind01.bmp.
  text += Fill(Tr("Pictures: \"s\" saves the screen as %1$sNN.bmp in the current folder, NN\n"
                  "being the first number from 01 under which neither %1$sNN.bmp nor\n"
                  "%1$sNN.csv stands yet, so no earlier file is replaced. On the page of\n"
                  "contacts it saves the page, and its numbers beside it as %1$sNN.csv.\n"),
               {program});
  text += "\n";
  text += Fill(Tr("Recordings: \"a\" records the pictures as %1$sNN.gif in the current\n"
                  "folder (the first number free for a GIF), each as long as it stood on the\n"
                  "screen, so the GIF plays in the lesson's time; \"a\" again, Esc or the\n"
                  "program's end finish the file. A red dot in the top right corner shows that a\n"
                  "recording runs; it is in no picture. A file that cannot be written whole is not\n"
                  "left at all.\n"),
               {program});
  return text;
}

}  // namespace Simulation
