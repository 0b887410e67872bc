// The page end to end: korbalind.html opened from the disk in Debian's
// Chromium, driven by playwright-core (tests/web/drive.mjs) with real key
// presses, taps and clicks; the canvas's pixels and the downloads are read
// back and checked against the model as the desktop's pictures are.
#include "ModelCheck.h"
#include "sky/De405.h"
#include "sky/Places.h"
#include "sky/SkyConstants.h"
#include "sky/TimeScales.h"
#include "sky/Transits.h"
#include "XSession.h"
#include "classroom/ClassFile.h"
#include "classroom/Results.h"
#include "kernel/KernGraf.h"
#include "simulation/Simulation.h"
#include "languages/Translation.h"
#include "support/Giflib.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::CountColor;
using e2e::Expected;
using e2e::View;
using canvas::DeviceColor;

namespace {

const std::string kDriver = KORBALIND_SOURCE_DIR "/tests/web/drive.mjs";

// Chromium, node and playwright-core, or why the test cannot run.
bool PageAndBrowser() {
  if (!e2e::RequireTools({"node", "chromium"})) return false;
  if (!std::filesystem::exists(KORBALIND_SOURCE_DIR "/tests/web/node_modules/playwright-core")) {
    return e2e::Lacking("playwright-core (npm ci in tests/web)");
  }
  return true;
}

// Steps of the driver's script.
QJsonObject Key(const char* key) { return {{"key", key}}; }
QJsonObject Settle() { return {{"settle", true}}; }
QJsonObject Wait(int milliseconds) { return {{"wait", milliseconds}}; }
QJsonObject Snap(const char* name) { return {{"snap", name}}; }
QJsonObject Tap(const char* key) { return {{"tap", key}}; }
QJsonObject Read(const char* selector, const char* as) { return {{"read", selector}, {"as", as}}; }
// The moments, on the page's clock, at which an element is shown or hidden
// from now on; read back with Watched.
QJsonObject Watch(const char* selector, const char* as) { return {{"watch", selector}, {"as", as}}; }
QJsonObject Watched(const char* as) { return {{"watched", as}}; }
// The page's thread held for a while, as a busy machine holds it, and `key`
// pressed meanwhile: the page acts on it as soon as it is free.
QJsonObject PressedWhileBusy(const char* key, int milliseconds) { return {{"busy", milliseconds}, {"pressing", key}}; }
// The text alternative, once the page has brought it up to date.
QJsonArray Label(const char* as) { return {Wait(1100), QJsonObject{{"label", as}}}; }
// The canvas and its text alternative, which tells the time shown: the
// page's font is not the desktop's, so its time line is not compared with
// the desktop's rendering of it.
QJsonArray SnapAndLabel(const std::string& name) {
  return {Settle(), Snap(name.c_str()), Label(("label " + name).c_str())};
}

// The browser's window: its size in CSS pixels, device pixels to one of
// them, and whether it is a touch screen.
struct Window {
  int width = e2e::kWidth;
  int height = e2e::kHeight;
  int deviceScale = 1;
  bool touch = false;
  bool noFrames = false;  // the display never gives the page a frame
  bool listen = false;    // what the page plays is kept for a {heard} step
};

// One visit of the page: its address's query, the window, the steps, and
// what came of them.
class Visit {
 public:
  Visit(const std::string& query, const QJsonArray& steps, Window window = {}) {
    QJsonArray flat;
    Flatten(steps, flat);
    const QJsonObject script{{"page", QString::fromStdString("file://" KORBALIND_WEB_PAGE)},
                             {"query", QString::fromStdString(query)},
                             {"width", window.width},
                             {"height", window.height},
                             {"deviceScale", window.deviceScale},
                             {"touch", window.touch},
                             {"noFrames", window.noFrames},
                             {"listen", window.listen},
                             {"out", QString::fromStdString(dir_.path())},
                             {"steps", flat}};
    e2e::Process node({"node", kDriver, QJsonDocument(script).toJson(QJsonDocument::Compact).toStdString()}, {},
                      KORBALIND_SOURCE_DIR "/tests/web");
    const std::optional<int> status = node.waitExit(150s);
    ok_ = status.has_value() && *status == 0;
    EXPECT_TRUE(ok_) << "the driver failed: " << node.standardError();
    QFile file(QString::fromStdString(dir_.path("results.json")));
    if (file.open(QIODevice::ReadOnly)) results_ = QJsonDocument::fromJson(file.readAll()).object();
  }

  bool ok() const { return ok_; }
  // The canvas's pixels at a snap, opaque.
  QImage snap(const std::string& name) const { return Picture(name + ".png"); }
  // A file the page offered for download, as it came.
  QImage picture(const std::string& name) const { return Picture(name); }
  std::string path(const std::string& name) const { return dir_.path(name); }
  std::string file(const std::string& name) const {
    QFile f(QString::fromStdString(dir_.path(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  QStringList downloads() const {
    QStringList names;
    for (const QJsonValue& name : results_["downloads"].toArray()) names << name.toString();
    return names;
  }
  std::string text(const char* read) const { return results_["reads"][read]["text"].toString().toStdString(); }
  bool shown(const char* read) const { return results_["reads"][read]["shown"].toBool(); }
  // Where an element read stood: its top edge in CSS pixels.
  double top(const char* read) const { return results_["reads"][read]["top"].toDouble(); }
  // Any edge of its box, and its font's size, in CSS pixels.
  double edge(const char* read, const char* which) const { return results_["reads"][read][which].toDouble(); }
  // The time the text alternative told with a snap, in days; nothing when it
  // told none.
  std::optional<double> time(const std::string& snap) const {
    const std::string label = text(("label " + snap).c_str());
    const std::size_t at = label.find("Time: ");
    if (at == std::string::npos) return std::nullopt;
    return std::stod(label.substr(at + 6));
  }
  // The moments a Watch saw, in order: "shown" or "hidden", and the page's
  // clock then in milliseconds.
  std::vector<std::pair<std::string, double>> moments(const char* read) const {
    std::vector<std::pair<std::string, double>> seen;
    std::istringstream words(text(read));
    std::string what;
    double at = 0;
    while (words >> what >> at) seen.emplace_back(what, at);
    return seen;
  }
  // How often the page asked before it was left.
  int dialogs() const { return results_["dialogs"].toInt(); }
  std::string console() const {
    std::string lines;
    for (const QJsonValue& line : results_["console"].toArray()) lines += line.toString().toStdString() + "\n";
    return lines;
  }

 private:
  // Steps made of steps, in order, as one list.
  static void Flatten(const QJsonArray& steps, QJsonArray& flat) {
    for (const QJsonValue& step : steps) {
      if (step.isArray()) {
        Flatten(step.toArray(), flat);
      } else {
        flat.append(step);
      }
    }
  }

  QImage Picture(const std::string& name) const {
    const QImage image(QString::fromStdString(dir_.path(name)));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
  }

  TempDir dir_;
  QJsonObject results_;
  bool ok_ = false;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Pixels in which two pictures of the same size differ; all of them when the
// sizes differ.
long long Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return static_cast<long long>(std::max(a.width() * a.height(), b.width() * b.height()) + 1);
  long long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += Expected::at(a, x, y) != Expected::at(b, x, y);
  return differing;
}

}  // namespace

TEST(BrowserEndToEnd, KeysDriveTheClockAndTheCanvasShowsTheModel) {
  if (!PageAndBrowser()) return;
  // The large Earth from the address; the rest of the settings by default:
  // sidereal, shadow on, forwards.  Single steps from an unknown moment on,
  // the canvas taken before each "s", which saves the picture, then steps.
  const Visit visit("?earth=large",
                    {Key("e"), SnapAndLabel("1"), Key("s"), Key("ArrowRight"), SnapAndLabel("2"), Key("s"), Key("-"),
                     Key("ArrowLeft"), SnapAndLabel("3"), Key("s"), Key("r"), SnapAndLabel("4"), Key("s"), Key("g"),
                     Key("z"), SnapAndLabel("5"), Key("s"), Key("0"), SnapAndLabel("6"), Key("s"), Key("p"), Key("x"),
                     SnapAndLabel("7"), Key("s"), Settle(),
                     // Esc restarts in the continuous mode; the settings and the counter stay.
                     Key("Escape"), Wait(400), Key("e"), SnapAndLabel("8"), Key("s"), Settle()});
  ASSERT_TRUE(visit.ok());
  // The time as the canvas's text alternative tells it, to a tenth of a day.
  const auto timeShown = [&](int n, double elapsed) {
    const std::optional<double> told = visit.time(std::to_string(n));
    return told.has_value() && std::abs(*told - elapsed) < 0.05 + 1e-9;
  };
  std::vector<QImage> snaps;
  for (int n = 1; n <= 8; ++n) {
    snaps.push_back(visit.snap(std::to_string(n)));
    ASSERT_FALSE(snaps.back().isNull()) << "snap " << n;
    EXPECT_EQ(snaps.back().size(), QSize(e2e::kWidth, e2e::kHeight)) << "the canvas fills the window";
    // What "s" downloaded is the picture on the canvas, pixel for pixel.
    const std::string name = Simulation::PictureFileName("korbalind", n);
    EXPECT_TRUE(visit.downloads().contains(QString::fromStdString(name))) << name;
    EXPECT_EQ(Differing(visit.picture(name), snaps.back()), 0) << name;
  }

  // The first snap's moment, then the keys replayed on the clock.
  Expected expected;
  const std::vector<Clock> candidates = e2e::FirstPictureClocks(expected, snaps[0], timeShown);
  ASSERT_EQ(candidates.size(), 1u) << "the first snap fits no single model time";
  e2e::CheckKeyTour(expected, snaps, candidates[0], timeShown);
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(Expected::at(snaps[static_cast<std::size_t>(n - 1)], 511, 383), expected.color(KernGraf::ColorYellow))
        << "the Sun in the middle, snap " << n;
  }

  Clock again;
  again.direction = -1;
  bool found = false;
  for (int k = 1; k < 40000 && !found; ++k) {
    again.tick();
    found = timeShown(8, again.elapsed) && expected.bodiesMatch(snaps[7], again.model, {true, false, false});
  }
  EXPECT_TRUE(found) << "no backwards model time from the restart fits";
  EXPECT_EQ(CountColor(snaps[7], expected.color(KernGraf::ColorLightGray)), 0) << "the restart cleared the old shadow";
  // The page's console has what the desktop's standard error would: the
  // options, here from the address, and nothing gone wrong.
  EXPECT_EQ(visit.console(), "korbalind: options from /?earth=large: sidereal view, large Earth, shadow on, time forwards\n");
}

TEST(BrowserEndToEnd, ATransitOnTheCanvasAndItsContactsDownloaded) {
  if (!PageAndBrowser()) return;
  // The large Earth, 0.8 days a step, "n" to a few days before the first
  // transit, then single steps over it, the canvas taken after every second
  // step; then the page of contacts saved with its CSV.
  QJsonArray steps{Key("g"), Key("ArrowRight"), Key("ArrowRight"), Key("ArrowRight"), Key("n"), Wait(3000)};
  constexpr int kSnaps = 20;
  for (int n = 0; n < kSnaps; ++n) {
    steps.append(Key("x"));
    steps.append(Key("x"));
    steps.append(SnapAndLabel("t" + std::to_string(n)));
  }
  steps.append(Key("c"));
  steps.append(Settle());
  steps.append(Key("s"));
  steps.append(Settle());
  steps.append(Read("#notice", "saved"));
  steps.append(QJsonObject{{"screenshot", "contacts saved"}});
  steps.append(Wait(6000));  // longer than a saved picture's name stands: a link stands to be clicked
  steps.append(Read("#notice a", "link"));
  steps.append(QJsonObject{{"clickOn", "#notice a"}});
  steps.append(Wait(500));
  const Visit visit("", steps);
  ASSERT_TRUE(visit.ok());

  // Each snap's moment from the time it shows (forwards from the start, so
  // the model time is the start's and the shown time's sum), then its bodies.
  Expected expected;
  const View large{false, true, true};
  int inTransit = 0;
  for (int n = 0; n < kSnaps; ++n) {
    const QImage snap = visit.snap("t" + std::to_string(n));
    ASSERT_FALSE(snap.isNull());
    const std::optional<double> shown = visit.time("t" + std::to_string(n));
    ASSERT_TRUE(shown.has_value()) << "snap " << n << " tells no time";
    const std::optional<double> moment = Simulation::StartTime + *shown;
    bool fits = false;
    double t = *moment - 0.05;
    for (; t <= *moment + 0.05 && !fits; t += 0.001) fits = expected.bodiesMatch(snap, t, large);
    EXPECT_TRUE(fits) << "snap " << n << " at " << *moment << " d";
    if (!fits || !Simulation::CentreInShadow(t)) continue;
    // In the transit: the shadow reaches the Earth, and the Sun stays whole.
    ++inTransit;
    expected.place(t, large);
    const KernGraf::Point e = expected.earth();
    const DeviceColor grey = expected.color(KernGraf::ColorLightGray);
    int greyNearEarth = 0;
    for (int dy = -40; dy <= 40; ++dy)
      for (int dx = -40; dx <= 40; ++dx) greyNearEarth += Expected::at(snap, e.x + dx, e.y + dy) == grey;
    EXPECT_GT(greyNearEarth, 0) << "snap " << n << ": the shadow over the Earth";
    EXPECT_EQ(Expected::at(snap, 511, 383), expected.color(KernGraf::ColorYellow)) << "snap " << n;
  }
  EXPECT_GT(inTransit, 0) << "no snap fell in the transit";

  // One key, one download: the picture; the numbers when their link in the
  // line is clicked, as Chromium asks before a page's second download.
  const QString bmp = QString::fromStdString(Simulation::PictureFileName("korbalind", 1));
  const QString csvName = QString::fromStdString(Simulation::PictureFileName("korbalind", 1, "csv"));
  EXPECT_EQ(visit.downloads(), (QStringList{bmp, csvName})) << "the picture, then the numbers on their link";
  EXPECT_EQ(visit.text("saved"), "saved: " + bmp.toStdString() + ", " + csvName.toStdString());
  EXPECT_TRUE(visit.shown("link")) << "the link still stands after six seconds";
  const std::string csv = visit.file(Simulation::PictureFileName("korbalind", 1, "csv"));
  EXPECT_TRUE(csv.starts_with("transit,line,centre_t_d,observer_t_d,delta_t_d,baseline_au,distance_au,period_d\n")) << csv;
  EXPECT_TRUE(Contains(csv, ",in,") && Contains(csv, ",out,")) << csv;
  EXPECT_TRUE(visit.downloads().contains(QString::fromStdString(Simulation::PictureFileName("korbalind", 1))));
}

// The real sky from the address: ?date= starts it held on that date; "n"
// runs to three hours before 2012's transit, the snap shows the true orbits
// there; "b" the Sun's disc seen from the Earth's centre; the page of
// contacts saved with its CSV in ISO 8601 UT.
TEST(BrowserEndToEnd, TheAddressDateStartsTheRealSkyAndNRunsToItsTransit) {
  if (!PageAndBrowser()) return;
  const Visit visit("?date=2012-01-01",
                    {Settle(), Label("label start"), Key("g"), Key("r"), Key("n"), Wait(4000), SnapAndLabel("transit"),
                     Key("b"), Settle(), Snap("disc"), QJsonObject{{"screenshot", "disc"}}, Key("c"), Settle(), Key("s"),
                     Settle(), Wait(500), QJsonObject{{"clickOn", "#notice a"}}, Wait(500)});
  ASSERT_TRUE(visit.ok());
  EXPECT_TRUE(Contains(visit.text("label start"), "the real sky")) << visit.text("label start");
  EXPECT_TRUE(Contains(visit.text("label start"), "on 2012-01-01 00:00 UT")) << visit.text("label start");
  EXPECT_TRUE(Contains(visit.text("label transit"), "on 2012-06-05 19:10 UT")) << visit.text("label transit");
  // The bodies where the true orbits put them three hours before the first
  // contact (22:09:40 UT): "g" and "r" at the date, then "n" ran.
  const double start = *Sky::ParseUtDate("2012-01-01");
  const Sky::Passage transit = Sky::NextTransit(Sky::Vsop87(), Sky::Body::Venus, Sky::TtFromUt(start), false);
  Expected expected;
  Simulation::RealSkyAsked = {start, {}};
  Simulation::EnterRealSky(start);
  const QImage snap = visit.snap("transit");
  ASSERT_FALSE(snap.isNull());
  const double stop = *transit.contacts[Sky::kFirst] - 3.0 / 24 - Sky::kJ2000;
  // Without a place the observer is the Earth's centre: no mark on it.
  EXPECT_TRUE(expected.bodiesMatch(snap, stop, {true, false, true}));
  // The disc: yellow over much of the canvas, Venus's path in red on it.
  const QImage disc = visit.snap("disc");
  ASSERT_FALSE(disc.isNull());
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorYellow)), disc.width() * disc.height() / 8);
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorRed)), 200);
  Simulation::State.Model = nullptr;
  Simulation::RealSkyAsked = {};
  const std::string csv = visit.file(Simulation::PictureFileName("korbalind", 1, "csv"));
  EXPECT_TRUE(Contains(csv, "contact,\"Earth's centre\",,,I,2012-06-05T22:09:40Z,")) << csv;
  EXPECT_TRUE(Contains(csv, "\nastronomical_unit,,,,,,,,,149597870.7,")) << csv;
}

// The real sky's places from the address: ?at= twice gives the disc with
// both paths and the page of contacts with Delisle's and Halley's methods;
// its CSV's contacts at Sydney are those DE405 gives, to a second.
TEST(BrowserEndToEnd, TheAddressPlacesGiveTheSunsDistanceInKm) {
  if (!PageAndBrowser()) return;
  const std::unique_ptr<SkyTests::De405> de405 = SkyTests::De405::Read();
  if (!de405 && !e2e::Lacking(SkyTests::kDe405File)) return;
  const Visit visit("?date=2012-06-05T23:00&at=Sydney&at=Honolulu&lang=en",
                    {Settle(), Key("b"), Settle(), Label("label disc"), Key("c"), Settle(), Key("s"), Settle(), Wait(500),
                     QJsonObject{{"clickOn", "#notice a"}}, Wait(500)});
  ASSERT_TRUE(visit.ok()) << visit.console();
  EXPECT_TRUE(Contains(visit.text("label disc"), "the Sun's disc seen from Sydney and Honolulu")) << visit.text("label disc");
  const std::string csv = visit.file(Simulation::PictureFileName("korbalind", 1, "csv"));
  ASSERT_FALSE(csv.empty()) << visit.console();
  EXPECT_TRUE(Contains(csv, "\ndelisle,\"Sydney & Honolulu\",")) << csv;
  EXPECT_TRUE(Contains(csv, "\nhalley,\"Sydney & Honolulu\",")) << csv;
  // Each of Sydney's contacts against the same reduction on DE405.
  const Sky::Place sydney = *Sky::PlaceFromText("Sydney");
  const Sky::Passage centre = Sky::NextTransit(*de405, Sky::Body::Venus, Sky::TtFromUt(*Sky::ParseUtDate("2012-06-01")), false);
  const Sky::Passage there = Sky::PassageSeenFrom(*de405, Sky::Body::Venus, {sydney}, centre.greatest);
  for (int c = 0; c < 4; ++c) {
    ASSERT_TRUE(there.contacts[c].has_value()) << c;
    const std::string prefix = std::string("contact,\"Sydney\",-33.8688,151.2093,") + Sky::kContactNames[c] + ",";
    const std::size_t at = csv.find(prefix);
    ASSERT_NE(at, std::string::npos) << prefix << "\n" << csv;
    const std::optional<double> shown = Sky::ParseUtDate(csv.substr(at + prefix.size(), 19));
    ASSERT_TRUE(shown.has_value()) << csv.substr(at, 80);
    EXPECT_NEAR((*shown - Sky::UtFromTt(*there.contacts[c])) * Sky::kSecondsPerDay, 0, 1.5) << csv.substr(at, 80);
  }
}

// ?planet=mercury: the page's own cut-down series of Mercury, the disc from
// Paris and Cape Town at 2032's transit with both paths, and the page of
// contacts' CSV with Paris's contacts as the same reduction on DE405 has
// them, to a second.
TEST(BrowserEndToEnd, MercuryIn2032FromTheAddressOnTheDiscAndThePageOfContacts) {
  if (!PageAndBrowser()) return;
  const std::unique_ptr<SkyTests::De405> de405 = SkyTests::De405::Read();
  if (!de405 && !e2e::Lacking(SkyTests::kDe405File)) return;
  const Visit visit("?date=2032-11-13T09:00&at=Paris&at=Cape%20Town&planet=mercury&lang=en",
                    {Settle(), Key("b"), Settle(), Label("label disc"), Snap("disc"), Key("c"), Settle(), Key("s"),
                     Settle(), Wait(500), QJsonObject{{"clickOn", "#notice a"}}, Wait(500)});
  ASSERT_TRUE(visit.ok()) << visit.console();
  EXPECT_TRUE(Contains(visit.text("label disc"), "Mercury on it")) << visit.text("label disc");
  EXPECT_TRUE(Contains(visit.text("label disc"), "the Sun's disc seen from Paris and Cape Town")) << visit.text("label disc");
  Expected expected;
  const QImage disc = visit.snap("disc");
  ASSERT_FALSE(disc.isNull());
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorYellow)), disc.width() * disc.height() / 8);
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorRed)), 200) << "Paris's path";
  EXPECT_GT(e2e::CountColor(disc, expected.color(KernGraf::ColorBlue)), 200) << "Cape Town's path";
  const std::string csv = visit.file(Simulation::PictureFileName("korbalind", 1, "csv"));
  ASSERT_FALSE(csv.empty()) << visit.console();
  EXPECT_TRUE(Contains(csv, "\ndelisle,\"Paris & Cape Town\",")) << csv;
  const Sky::Place paris = *Sky::PlaceFromText("Paris");
  const Sky::Passage centre =
      Sky::NextTransit(*de405, Sky::Body::Mercury, Sky::TtFromUt(*Sky::ParseUtDate("2032-11-01")), false);
  const Sky::Passage there = Sky::PassageSeenFrom(*de405, Sky::Body::Mercury, {paris}, centre.greatest);
  for (int c = 0; c < 4; ++c) {
    ASSERT_TRUE(there.contacts[c].has_value()) << c;
    const std::string prefix = std::string("contact,\"Paris\",48.8361,2.3364,") + Sky::kContactNames[c] + ",";
    const std::size_t at = csv.find(prefix);
    ASSERT_NE(at, std::string::npos) << prefix << "\n" << csv;
    const std::optional<double> shown = Sky::ParseUtDate(csv.substr(at + prefix.size(), 19));
    ASSERT_TRUE(shown.has_value()) << csv.substr(at, 80);
    EXPECT_NEAR((*shown - Sky::UtFromTt(*there.contacts[c])) * Sky::kSecondsPerDay, 0, 1.5) << csv.substr(at, 80);
  }
}

// A device of a class on Mercury's transit of 2032 at Paris drills before
// it: "d" shows the disc of the transit of 2019 November 11, whose first
// contact Paris saw (12:35 UT from the Earth's centre, Espenak's tables),
// without times, and says what to press; Up takes it back to 2032 where it
// stood.
TEST(BrowserEndToEnd, AClasssDeviceDrillsOnAnEarlierTransitAndAStepTakesItBack) {
  if (!PageAndBrowser()) return;
  const Visit visit("?place=1&date=2032-11-13&at=Paris&planet=mercury&lang=en",
                    {Settle(), Label("label device"), Key("d"), Wait(1500), Label("label drill"),
                     Key("ArrowUp"), Settle(), Label("label back")});
  ASSERT_TRUE(visit.ok()) << visit.console();
  EXPECT_TRUE(Contains(visit.text("label device"), "on 2032-11-13 ")) << visit.text("label device");
  EXPECT_TRUE(Contains(visit.text("label drill"), "on 2019-11-11 12:3")) << visit.text("label drill");
  EXPECT_TRUE(Contains(visit.text("label back"), "on 2032-11-13 ")) << visit.text("label back");
  EXPECT_EQ(visit.text("label back"), visit.text("label device")) << "where the device stood";
  // The drill's lines, as the picture shows them.
  EXPECT_TRUE(Contains(visit.text("label drill"), "drill 1 of 10: press \"d\" at contact I.")) << visit.text("label drill");
  EXPECT_TRUE(Contains(visit.text("label drill"), "Up, Down: back to the class's transit.")) << visit.text("label drill");
  EXPECT_FALSE(Contains(visit.text("label drill"), "Paris: I ")) << "no contact's time";
}

// ---- For every student: the page read out --------------------------------

namespace {

QJsonObject Aria(const char* selector, const std::string& as) {
  return {{"aria", selector}, {"as", QString::fromStdString(as)}};
}
QJsonObject Axe(const char* as) { return {{"axe", as}}; }

// The live region's words in its snapshot (- status: "..."); empty when
// it says nothing.
std::string StatusWords(const std::string& snapshot) {
  const std::size_t at = snapshot.find("status: ");
  if (at == std::string::npos) return {};
  std::string words = snapshot.substr(at + 8);
  words = words.substr(0, words.find('\n'));
  if (words.size() >= 2 && words.front() == '"' && words.back() == '"') words = words.substr(1, words.size() - 2);
  return words;
}

// What the live region said after each of `steps` single steps (ArrowUp),
// read from the accessibility tree, after `before`.
std::vector<std::string> SaidAtEachStep(const Visit& visit, int steps) {
  std::vector<std::string> said;
  for (int i = 0; i < steps; ++i) said.push_back(StatusWords(visit.text(("said " + std::to_string(i)).c_str())));
  return said;
}
QJsonArray StepsRead(int steps) {
  QJsonArray read;
  for (int i = 0; i < steps; ++i) read.append(QJsonArray{Key("ArrowUp"), Settle(), Aria("#said", "said " + std::to_string(i))});
  return read;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += std::to_string(i) + ": " + lines[i] + "\n";
  return text;
}

// Axe's violations as "rule (impact): elements" lines; empty when none.
std::string Violations(const std::string& json) {
  std::string text;
  for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray::fromStdString(json)).array()) {
    const QJsonObject o = v.toObject();
    text += o["id"].toString().toStdString() + " (" + o["impact"].toString().toStdString() + "):";
    for (const QJsonValue& node : o["nodes"].toArray()) text += " " + node.toString().toStdString();
    text += "\n";
  }
  return text;
}

}  // namespace

// The lesson stepped towards a transit with the large Earth, in English
// and in German: the live region counts the steps to the first line, says
// the mark on it at the step the picture shows it there, then in the
// shadow; and, once, before, that the shadow reaches the Earth.
TEST(BrowserEndToEnd, TheLiveRegionCountsTheStepsToTheLineAndSaysTheCrossing) {
  if (!PageAndBrowser()) return;
  struct Language {
    const char* code;
    std::vector<std::string> approach;  // the steps' words, in order, to the crossing
    const char* inside;
    const char* reached;
  };
  const Language languages[] = {
      {"en",
       {"the mark is 3 steps before the first line.", "the mark is 2 steps before the first line.",
        "the mark is 1 step before the first line.", "the mark is on the first line."},
       "the mark is in the shadow.", "Venus's shadow reaches the Earth"},
      {"de",
       {"die Marke ist 3 Schritte vor der ersten Linie.", "die Marke ist 2 Schritte vor der ersten Linie.",
        "die Marke ist 1 Schritt vor der ersten Linie.", "die Marke ist auf der ersten Linie."},
       "die Marke ist im Schatten.", "der Schatten der Venus erreicht die Erde"},
  };
  constexpr int kSteps = 40;
  for (const Language& language : languages) {
    SCOPED_TRACE(language.code);
    // "g": the large Earth with its mark; "n": to just before the next
    // transit, in single steps; two quicker steps, of 0.4 d.
    const Visit visit(std::string("?lang=") + language.code,
                      {Settle(), Key("g"), Key("n"), Wait(4000), Key("ArrowRight"), Key("ArrowRight"), StepsRead(kSteps),
                       Aria("body", "tree")});
    ASSERT_TRUE(visit.ok());
    const std::vector<std::string> said = SaidAtEachStep(visit, kSteps);
    const auto first = std::find(said.begin(), said.end(), language.approach.front());
    ASSERT_NE(first, said.end()) << Listed(said);
    const std::size_t at = static_cast<std::size_t>(first - said.begin());
    ASSERT_LT(at + language.approach.size(), said.size()) << Listed(said);
    for (std::size_t k = 0; k < language.approach.size(); ++k) EXPECT_EQ(said[at + k], language.approach[k]) << Listed(said);
    EXPECT_EQ(said[at + language.approach.size()], language.inside) << Listed(said);
    const auto reached = [&](const std::string& words) { return Contains(words, language.reached); };
    EXPECT_EQ(std::count_if(said.begin(), said.end(), reached), 1) << Listed(said);
    EXPECT_LT(std::find_if(said.begin(), said.end(), reached) - said.begin(), static_cast<long>(at)) << Listed(said);
    // The picture's words and the page's controls, named, with their state.
    const std::string tree = visit.text("tree");
    EXPECT_TRUE(Contains(tree, "heading \"Korbalind\" [level=1]")) << tree;
    EXPECT_TRUE(Contains(tree, "- img \"Korbalind: ") || Contains(tree, "- 'img \"Korbalind: ")) << tree;
  }
}

// On the disc, in German, a minute a step, as 2012's transit begins seen
// from the Earth's centre: Venus's distance from the rim in its diameters,
// smaller at each step, then its touching the rim at the minute of the
// first contact (22:09:38 UT in NASA's tables), then over the rim.
TEST(BrowserEndToEnd, OnTheDiscTheLiveRegionSaysVenusTouchingTheRimAtTheFirstContact) {
  if (!PageAndBrowser()) return;
  constexpr int kSteps = 14;
  QJsonArray steps{Settle(), Key("b"), Settle(), QJsonObject{{"key", "ArrowLeft"}, {"times", 12}}};
  for (int i = 0; i < kSteps; ++i)
    steps.append(QJsonArray{Key("ArrowUp"), Settle(), Aria("#said", "said " + std::to_string(i)),
                            Label(("label " + std::to_string(i)).c_str())});
  const Visit visit("?date=2012-06-05T22:00&lang=de", steps);
  ASSERT_TRUE(visit.ok());
  const std::vector<std::string> said = SaidAtEachStep(visit, kSteps);
  const auto touching = std::find(said.begin(), said.end(), "Venus berührt den Rand.");
  ASSERT_NE(touching, said.end()) << Listed(said);
  const std::size_t at = static_cast<std::size_t>(touching - said.begin());
  ASSERT_GE(at, 2u) << Listed(said);
  double last = 1e9;
  for (std::size_t i = 0; i < at; ++i) {
    double diameters = 0;
    std::string number = said[i].substr(std::string("Venus ").size());
    std::replace(number.begin(), number.end(), ',', '.');
    ASSERT_EQ(std::sscanf(number.c_str(), "%lf", &diameters), 1) << said[i];
    EXPECT_TRUE(Contains(said[i], " ihrer Durchmesser außerhalb des Randes.")) << said[i];
    EXPECT_LE(diameters, last) << Listed(said);
    last = diameters;
  }
  const std::string label = visit.text(("label " + std::to_string(at)).c_str());
  EXPECT_TRUE(Contains(label, "2012-06-05 22:09 UT") || Contains(label, "2012-06-05 22:10 UT")) << label;
  ASSERT_NE(std::find(touching, said.end(), "Venus steht auf dem Rand."), said.end()) << Listed(said);
}

// With sound on ("q"), stepping to the first line: at each step a tick
// and the tone a little higher as the mark nears the line, up to 1760 Hz
// on it, with the chime, lower and longer than the tick, at that step and
// not before; on a class's device, steps far from a crossing chime not.
TEST(BrowserEndToEnd, WithSoundTheToneRisesToTheLineAndTheCrossingChimes) {
  if (!PageAndBrowser()) return;
  Window listening;
  listening.listen = true;
  const Visit lesson("?lang=en",
                     {Settle(), Key("g"), Key("q"), Key("n"), Wait(4000), Key("ArrowRight"), Key("ArrowRight"),
                      QJsonObject{{"key", "ArrowUp"}, {"times", 1}}, Settle(), StepsRead(30),
                      QJsonObject{{"heard", "heard"}}},
                     listening);
  ASSERT_TRUE(lesson.ok());
  const QJsonArray heard = QJsonDocument::fromJson(QByteArray::fromStdString(lesson.text("heard"))).array();
  ASSERT_FALSE(heard.isEmpty()) << "nothing played";
  std::vector<double> tones;
  int ticks = 0, chimesBeforeTheLine = 0;
  bool chimed = false;
  for (const QJsonValue& v : heard) {
    const QJsonObject o = v.toObject();
    if (o.contains("tone")) tones.push_back(o["tone"].toDouble());
    if (o.contains("tick")) {
      ++ticks;
      EXPECT_NEAR(o["tick"].toObject()["hz"].toDouble(), 1500, 100);
      EXPECT_NEAR(o["tick"].toObject()["seconds"].toDouble(), 0.025, 0.002);
    }
    if (o.contains("chime") && !chimed) {
      chimed = true;
      EXPECT_LT(o["chime"].toObject()["hz"].toDouble(), 1100);
      EXPECT_NEAR(o["chime"].toObject()["seconds"].toDouble(), 0.4, 0.01);
      ASSERT_FALSE(tones.empty());
      EXPECT_DOUBLE_EQ(tones.back(), 1760) << "the chime comes with the mark on the line";
      chimesBeforeTheLine += tones.back() < 1760;
    }
  }
  EXPECT_TRUE(chimed) << lesson.text("heard");
  EXPECT_EQ(chimesBeforeTheLine, 0);
  EXPECT_GE(ticks, 30);
  // Rising to the line: each tone up to the first 1760 above the last.
  const auto top = std::find(tones.begin(), tones.end(), 1760.0);
  ASSERT_NE(top, tones.end());
  ASSERT_GE(top - tones.begin(), 10);
  for (auto t = top - 10; t != top; ++t) EXPECT_LT(*t, *(t + 1));
  // A device of the lesson's class, 20 steps from the class clock's 0.
  const Visit device("?place=7&transit=1&lang=en", {Settle(), Key("q"), StepsRead(20), QJsonObject{{"heard", "heard"}}},
                     listening);
  ASSERT_TRUE(device.ok());
  const std::string deviceHeard = device.text("heard");
  EXPECT_NE(deviceHeard.find("\"tick\""), std::string::npos) << deviceHeard;
  EXPECT_EQ(deviceHeard.find("\"chime\""), std::string::npos) << deviceHeard;
}

// axe-core on the page, for WCAG 2.2 at levels A and AA: the lesson with
// the row of keys shown, the page of keys as text on a phone, the real
// sky's disc, a class's device in the lesson and on a real transit, and
// its drill.
TEST(BrowserEndToEnd, AxeFindsNoViolationOnTheLessonTheDiscTheDevicesAndTheDrill) {
  if (!PageAndBrowser()) return;
  const struct {
    const char* what;
    const char* query;
    QJsonArray steps;
    Window window;
  } pages[] = {
      {"the lesson", "?lang=en", {Settle(), QJsonObject{{"clickId", "show-keys"}}, Settle(), Axe("found")}, {}},
      {"the page of keys on a phone", "?lang=de", {Settle(), Key("h"), Settle(), Axe("found")}, {412, 915, 3, true}},
      {"the disc", "?date=2012-06-05T23:00&at=Sydney&lang=fr", {Settle(), Key("b"), Settle(), Axe("found")}, {}},
      {"a device of the lesson's class", "?place=7&transit=1&lang=es", {Settle(), Key("m"), Settle(), Axe("found")},
       {412, 915, 3, true}},
      {"a device on a real transit, drilling", "?place=1&date=2032-11-13&at=Paris&planet=mercury&lang=en",
       {Settle(), Axe("device"), Key("d"), Wait(1000), Axe("found")}, {}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.what);
    const Visit visit(page.query, page.steps, page.window);
    ASSERT_TRUE(visit.ok());
    ASSERT_FALSE(visit.text("found").empty()) << "axe ran";
    EXPECT_EQ(Violations(visit.text("found")), "");
    if (!visit.text("device").empty()) {
      EXPECT_EQ(Violations(visit.text("device")), "") << "before the drill";
    }
  }
}

// A page whose place comes from its address, on a network that keeps
// devices apart: its contact, the clock and the step survive a reload, and
// the file it downloads is a class file that counts the contact once,
// however often it is given.
TEST(BrowserEndToEnd, APlaceFromTheAddressKeepsItsContactThroughAReload) {
  if (!PageAndBrowser()) return;
  const Visit visit("?place=7&transit=1&lang=en",
                    {Settle(), Key("ArrowLeft"), QJsonObject{{"key", "ArrowUp"}, {"times", 60}}, Key("t"), Wait(1500), Settle(),
                     Read("#class-contacts", "before"), Label("label before"), QJsonObject{{"reload", true}}, Wait(1000),
                     Settle(), Read("#class-contacts", "after"), Label("label after"),
                     QJsonObject{{"clickOn", "#class-file"}}, Wait(500)});
  ASSERT_TRUE(visit.ok());
  const std::string before = visit.text("before");
  EXPECT_TRUE(Contains(before, "place 7") && Contains(before, "t = ")) << before;
  EXPECT_EQ(visit.text("after"), before);
  EXPECT_EQ(visit.time("after"), visit.time("before"));
  EXPECT_GT(visit.time("after").value_or(0), 2.5);
  ASSERT_TRUE(visit.downloads().contains("korbalind-place07.tsv")) << visit.console();
  classroom::ClassRecord kept;
  ASSERT_EQ(classroom::ReadClassFile(visit.file("korbalind-place07.tsv"), kept).kind, classroom::FileReading::Read);
  ASSERT_EQ(kept.reports.size(), 1u);
  EXPECT_EQ(classroom::WorkOut({kept, kept}).rows.size(), 1u);
}

namespace {

// The box of the pixels of `color` within `area` of a picture; empty when
// there is none.
QRect BoxOf(const QImage& picture, canvas::DeviceColor color, const QRect& area) {
  const QRect within = area.intersected(picture.rect());
  int left = within.right(), top = within.bottom(), r = -1, b = -1;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (Expected::at(picture, x, y) == color) left = std::min(left, x), top = std::min(top, y), r = std::max(r, x), b = std::max(b, y);
  return r < 0 ? QRect() : QRect(QPoint(left, top), QPoint(r, b));
}

// The box in which two pictures of one size differ.
QRect DifferenceOf(const QImage& a, const QImage& b) {
  int left = a.width(), top = a.height(), r = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (Expected::at(a, x, y) != Expected::at(b, x, y)) left = std::min(left, x), top = std::min(top, y), r = std::max(r, x), bottom = std::max(bottom, y);
  return r < 0 ? QRect() : QRect(QPoint(left, top), QPoint(r, bottom));
}

}  // namespace

// A student's page on a phone, upright and turned tablets and a Chromebook,
// at one, two and three device pixels to a CSS pixel, with nothing added
// to the address: the time line as tall in CSS pixels as at one, the
// panel's words 14 CSS pixels at least, the magnifier a third of the
// shorter side at least with a mark 8 CSS pixels across, and the panel
// below the picture, covering neither the time nor the magnifier, all in
// the window.
TEST(BrowserEndToEnd, OnPhonesAndTabletsTheTimeTheMagnifierAndThePanelAreReadable) {
  if (!PageAndBrowser()) return;
  const Expected expected;
  const canvas::DeviceColor blue = expected.color(KernGraf::ColorBlue), yellow = expected.color(KernGraf::ColorYellow);
  const struct {
    const char* name;
    int width, height;
  } devices[] = {{"phone", 412, 915},           {"small phone", 320, 568},         {"phone on its side", 915, 412},
                 {"upright tablet", 800, 1280},  {"landscape tablet", 1280, 800},  {"Chromebook", 1366, 768}};
  for (const auto& device : devices) {
    double timeAtOne = 0;
    for (const int ratio : {1, 2, 3}) {
      SCOPED_TRACE(std::string(device.name) + " at " + std::to_string(ratio));
      const Visit visit("?place=7&transit=1&lang=en",
                        {Settle(), Wait(500), Settle(), Snap("plain"), Key("m"), Wait(300), Settle(), Snap("magnified"),
                         Read("#korbalind", "canvas"), Read("#class-panel", "panel"), Read("#class-contacts", "contacts"),
                         QJsonObject{{"screenshot", "page"}}},
                        {device.width, device.height, ratio, true});
      ASSERT_TRUE(visit.ok());
      const QImage plain = visit.snap("plain"), magnified = visit.snap("magnified");
      ASSERT_FALSE(magnified.isNull());
      ASSERT_EQ(plain.size(), magnified.size());
      // The time line's blue words, in the picture's top left part (under
      // the heading: on a small phone's picture, below a third of it).
      const QRect time = BoxOf(magnified, blue, QRect(0, 0, magnified.width() * 2 / 5, magnified.height() / 2));
      ASSERT_FALSE(time.isEmpty()) << visit.path("page.png");
      const double timeHeight = static_cast<double>(time.height()) / ratio;
      if (ratio == 1) timeAtOne = timeHeight;
      EXPECT_NEAR(timeHeight, timeAtOne, 1.0) << "the time line in CSS pixels";
      EXPECT_GE(timeHeight, 14) << "the time read at arm's length";
      EXPECT_GE(visit.edge("contacts", "fontSize"), 14);
      // The magnifier: what "m" added, a third of the shorter side at least.
      const QRect inset = DifferenceOf(plain, magnified);
      ASSERT_FALSE(inset.isEmpty());
      const double shorter = std::min(visit.edge("canvas", "right") - visit.edge("canvas", "left"),
                                      visit.edge("canvas", "bottom") - visit.edge("canvas", "top"));
      EXPECT_GE(inset.width() / static_cast<double>(ratio), shorter / 3 - 2) << visit.path("page.png");
      const QRect mark = BoxOf(magnified, yellow, inset);
      ASSERT_FALSE(mark.isEmpty()) << "the mark in the magnifier";
      EXPECT_GE((mark.width() + 2) / static_cast<double>(ratio), 8) << "the mark across, with its ring";
      EXPECT_FALSE(time.intersects(inset));
      // The panel below the picture (beside it on a phone on its side) and
      // in the window.
      if (device.width > device.height && device.height <= 560) {
        EXPECT_GE(visit.edge("panel", "left"), visit.edge("canvas", "right") - 0.5);
        EXPECT_GE(visit.edge("canvas", "bottom") - visit.edge("canvas", "top"), device.height - 0.5) << "the whole height";
      } else {
        EXPECT_GE(visit.edge("panel", "top"), visit.edge("canvas", "bottom") - 0.5);
      }
      EXPECT_LE(visit.edge("panel", "bottom"), device.height + 0.5);
      EXPECT_GE(visit.edge("canvas", "bottom") - visit.edge("canvas", "top"), device.height / 3.0) << "a picture left";
    }
  }
}

// On a phone the page of keys and the page of contacts, drawn whole on the
// screen, would be too small to read: their lines stand as the page's text
// at 14 CSS pixels, which scrolls and a screen reader reads, and a tap
// takes the page away as on the picture.  On a tablet the drawn page is
// read as it is.
TEST(BrowserEndToEnd, OnAPhoneThePagesOfKeysAndContactsAreTextToRead) {
  if (!PageAndBrowser()) return;
  const struct {
    const char* name;
    int width, height;
    bool asText;
  } devices[] = {{"small phone", 320, 568, true}, {"phone on its side", 915, 412, true}, {"landscape tablet", 1280, 800, false}};
  for (const auto& device : devices) {
    SCOPED_TRACE(device.name);
    const Visit visit("?lang=en",
                      {Settle(), Key("c"), Settle(), Read("#text-page", "contacts"), QJsonObject{{"screenshot", "contacts"}},
                       QJsonObject{{"tapId", device.asText ? "text-page" : "korbalind"}}, Settle(),
                       Read("#text-page", "tapped"), Key("h"), Settle(), Read("#text-page", "keys"),
                       QJsonObject{{"screenshot", "keys"}}, Key("Escape"), Settle(), Read("#text-page", "gone")},
                      {device.width, device.height, 3, true});
    ASSERT_TRUE(visit.ok());
    EXPECT_EQ(visit.shown("contacts"), device.asText) << visit.path("contacts.png");
    EXPECT_EQ(visit.shown("keys"), device.asText) << visit.path("keys.png");
    if (device.asText) {
      EXPECT_GE(visit.edge("contacts", "fontSize"), 14);
      EXPECT_GE(visit.edge("keys", "fontSize"), 14);
      EXPECT_NE(visit.text("contacts").find("the Sun's distance"), std::string::npos) << visit.text("contacts");
      EXPECT_NE(visit.text("keys").find("magnifier"), std::string::npos) << visit.text("keys");
    }
    EXPECT_FALSE(visit.shown("tapped")) << "a tap takes the page away";
    EXPECT_FALSE(visit.shown("gone")) << "a key takes the page away";
  }
}

TEST(BrowserEndToEnd, TheTouchRowPressesKeysAndATapOrAClickTakesAPageAway) {
  if (!PageAndBrowser()) return;
  const Visit visit("",
                    {Read("#keys", "row"), Settle(), Snap("with-row"), Tap("h"), Label("help"), Tap("r"),
                     Label("after"), QJsonObject{{"tapId", "hide-keys"}}, Read("#keys", "hidden"), Settle(),
                     Snap("without-row"), Key("h"), Settle(), QJsonObject{{"touch", QJsonArray{400, 600}}},
                     Label("tapped"), Key("h"), Settle(), QJsonObject{{"click", QJsonArray{400, 600}}},
                     Label("clicked")},
                    {800, 1000, 1, true});
  ASSERT_TRUE(visit.ok());
  EXPECT_TRUE(visit.shown("row")) << "a touch screen gets the row of keys";
  EXPECT_TRUE(Contains(visit.text("help"), "page of keys")) << visit.text("help");
  // "r" took the page away, and was used up doing it.
  EXPECT_TRUE(Contains(visit.text("after"), "Sidereal view")) << visit.text("after");
  EXPECT_FALSE(visit.shown("hidden"));
  const QImage before = visit.snap("with-row"), after = visit.snap("without-row");
  EXPECT_EQ(after.width(), 800);
  EXPECT_GT(after.height(), before.height()) << "without the row the picture takes the whole height";
  EXPECT_EQ(after.height(), 1000);
  EXPECT_TRUE(Contains(visit.text("tapped"), "Sidereal view")) << "a tap took the page away: " << visit.text("tapped");
  EXPECT_TRUE(Contains(visit.text("clicked"), "Sidereal view")) << "a click took the page away: " << visit.text("clicked");
}

// On a tablet in single steps, a tap on the picture and the row's step
// button each take one step; "s" says for a moment, over the picture and in
// no picture, under which name it saved.
TEST(BrowserEndToEnd, OnATabletATapOrTheStepButtonStepsAndSavingSaysItsName) {
  if (!PageAndBrowser()) return;
  const QJsonObject tap{{"touch", QJsonArray{300, 500}}};
  const Visit visit("", {Tap("e"), SnapAndLabel("held"), tap, Settle(), tap, Settle(), tap, SnapAndLabel("tapped"),
                         Tap("ArrowUp"), SnapAndLabel("stepped"), Tap("s"), Settle(), Read("#notice", "saved"),
                         QJsonObject{{"screenshot", "saved"}}},
                    {800, 1000, 1, true});
  ASSERT_TRUE(visit.ok());
  ASSERT_TRUE(visit.time("held") && visit.time("tapped") && visit.time("stepped"));
  EXPECT_NEAR(*visit.time("tapped") - *visit.time("held"), 0.3, 1e-6) << "three taps, three steps";
  EXPECT_NEAR(*visit.time("stepped") - *visit.time("tapped"), 0.1, 1e-6) << "the step button, one step";
  EXPECT_TRUE(visit.shown("saved"));
  EXPECT_EQ(visit.text("saved"), "saved: korbalind01.bmp");
  EXPECT_GT(visit.top("saved"), 5 * 18) << "below the heading";
  // "s" saved the picture before its own step: the one the class saw, without the name.
  EXPECT_EQ(Differing(visit.picture("korbalind01.bmp"), visit.snap("stepped")), 0) << "the name is in no picture";
}

TEST(BrowserEndToEnd, TheAddressSetsTheLessonAndSaysWhatItCannotRead) {
  if (!PageAndBrowser()) return;
  const Expected palette;
  const DeviceColor grey = palette.color(KernGraf::ColorLightGray);
  {
    const Visit visit("?view=synodic&shadow=off", {Label("label"), Read("#notice", "notice"), Snap("picture")});
    ASSERT_TRUE(visit.ok());
    EXPECT_TRUE(Contains(visit.text("label"), "Synodic view")) << visit.text("label");
    EXPECT_FALSE(visit.shown("notice"));
    EXPECT_EQ(CountColor(visit.snap("picture"), grey), 0) << "the shadow is off";
  }
  {
    // A value that cannot be read drops only its own setting; what a course
    // platform adds to a link is passed over.  The line stands below the
    // heading, never over it, and goes after a few seconds.
    const Visit visit("?view=synodic&shadow=maybe&utm_source=moodle&fbclid=IwAR0",
                      {Label("label"), Read("#notice", "notice"), QJsonObject{{"screenshot", "address"}}, Snap("picture"),
                       QJsonObject{{"wait", 9000}}, Read("#notice", "later")});
    ASSERT_TRUE(visit.ok());
    EXPECT_TRUE(visit.shown("notice")) << "one visible line";
    EXPECT_TRUE(Contains(visit.text("notice"), "\"shadow=maybe\" cannot be read")) << visit.text("notice");
    EXPECT_TRUE(Contains(visit.text("notice"), "\"utm_source\", \"fbclid\" means nothing here")) << visit.text("notice");
    EXPECT_TRUE(Contains(visit.text("label"), "Synodic view")) << "the setting read stands: " << visit.text("label");
    EXPECT_GT(CountColor(visit.snap("picture"), grey), 0) << "the default of the one not read: the shadow is on";
    EXPECT_GT(visit.top("notice"), 5 * 18) << "below the heading and its two lines";
    EXPECT_FALSE(visit.shown("later")) << "gone after a few seconds";
  }
  {
    // The line and the picture in words speak the language the address chose.
    const Visit visit("?lang=de&shadow=vielleicht", {Label("label"), Read("#notice", "notice")});
    ASSERT_TRUE(visit.ok());
    EXPECT_TRUE(Contains(visit.text("notice"), "Adresse der Seite: \"shadow=vielleicht\"")) << visit.text("notice");
    EXPECT_TRUE(Contains(visit.text("label"), "Siderische Ansicht")) << visit.text("label");
  }
  {
    const Visit visit("?lang=pt", {Read("#notice", "notice")});
    ASSERT_TRUE(visit.ok());
    EXPECT_TRUE(Contains(visit.text("notice"), "no language \"pt\"; the languages are: " + languages::LanguageList()))
        << visit.text("notice");
  }
}

TEST(BrowserEndToEnd, AResizedWindowAndATurnedTabletAreRefittedWhole) {
  if (!PageAndBrowser()) return;
  const Visit visit("", {QJsonObject{{"resize", QJsonArray{600, 1000}}}, Key("e"), Settle(), Snap("tall"), Key("s"),
                         Settle(), QJsonObject{{"resize", QJsonArray{1000, 600}}}, Settle(), Snap("wide"), Key("s"), Settle()});
  ASSERT_TRUE(visit.ok());
  const Expected palette;
  const DeviceColor yellow = palette.color(KernGraf::ColorYellow);
  for (const auto& [snap, picture, size] : {std::tuple{"tall", 1, QSize(600, 1000)}, std::tuple{"wide", 2, QSize(1000, 600)}}) {
    const QImage shown = visit.snap(snap);
    ASSERT_EQ(shown.size(), size) << snap;
    EXPECT_EQ(Expected::at(shown, size.width() / 2 - 1, size.height() / 2 - 1), yellow) << "the Sun in the new middle, " << snap;
    // Nothing of the picture before: the Sun once, where it belongs.
    int sunLeft = size.width(), sunRight = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (Expected::at(shown, x, y) == yellow) sunLeft = std::min(sunLeft, x), sunRight = std::max(sunRight, x);
    EXPECT_LT(sunRight - sunLeft, 60) << "one Sun, " << snap;
    EXPECT_EQ(Differing(visit.picture(Simulation::PictureFileName("korbalind", picture)), shown), 0)
        << "the saved picture is the canvas, " << snap;
  }
}

// A recording goes on whole when the tablet turns, either way: the GIF
// keeps its size, its last frame the new picture fitted in, the Sun once in
// the middle.
TEST(BrowserEndToEnd, ARecordingSurvivesATurnedTablet) {
  if (!PageAndBrowser()) return;
  for (const auto& [first, turned] : {std::pair{QSize(1000, 600), QSize(600, 1000)}, std::pair{QSize(600, 1000), QSize(1000, 600)}}) {
    SCOPED_TRACE(first.width());
    const Visit visit("", {Key("e"), Key("a"), Key("x"), Settle(), QJsonObject{{"resize", QJsonArray{turned.width(), turned.height()}}},
                           Settle(), Key("x"), Settle(), Key("a"), Settle()},
                      {first.width(), first.height(), 1, false});
    ASSERT_TRUE(visit.ok());
    const giflib::File file = giflib::Decode(giflib::ReadBytes(visit.path(Simulation::PictureFileName("korbalind", 1, "gif"))));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(QSize(file.width, file.height), first);
    const std::vector<std::uint32_t> last = giflib::Screens(file).back();
    const DeviceColor sun = Expected().color(KernGraf::ColorYellow);
    const std::uint32_t yellow = static_cast<std::uint32_t>(canvas::RedOf(sun) << 16 | canvas::GreenOf(sun) << 8 | canvas::BlueOf(sun));
    int left = file.width, right = -1, top = file.height, bottom = -1;
    for (int y = 0; y < file.height; ++y)
      for (int x = 0; x < file.width; ++x)
        if (last[static_cast<std::size_t>(y) * file.width + x] == yellow)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_NEAR((left + right) / 2.0, file.width / 2.0, 3) << "the Sun once, in the middle";
    EXPECT_NEAR((top + bottom) / 2.0, file.height / 2.0, 3);
    EXPECT_LT(right - left, 60);
  }
}

TEST(BrowserEndToEnd, TheFullScreenButtonGoesAwayInFullScreen) {
  if (!PageAndBrowser()) return;
  const Visit visit("", {Read("#fullscreen", "before"), QJsonObject{{"clickId", "fullscreen"}}, Wait(500),
                         Read("#fullscreen", "after"), Settle(), Snap("full")});
  ASSERT_TRUE(visit.ok());
  EXPECT_TRUE(visit.shown("before"));
  EXPECT_FALSE(visit.shown("after"));
  EXPECT_EQ(visit.snap("full").size(), QSize(e2e::kWidth, e2e::kHeight)) << "the canvas still fills the window";
}

TEST(BrowserEndToEnd, OnADenseScreenEachScaledPixelIsABlockOfDevicePixels) {
  if (!PageAndBrowser()) return;
  // 512 x 384 CSS pixels at two device pixels each: the canvas has 1024 x
  // 768, and ?scale=2 makes the picture 512 x 384 of 2 x 2 blocks.
  const Visit visit("?scale=2", {Key("e"), Settle(), Snap("shown"), Key("s"), Settle()}, {512, 384, 2, false});
  ASSERT_TRUE(visit.ok());
  const QImage shown = visit.snap("shown");
  const QImage picture = visit.picture(Simulation::PictureFileName("korbalind", 1));
  ASSERT_EQ(shown.size(), QSize(1024, 768)) << "the canvas in device pixels";
  ASSERT_EQ(picture.size(), QSize(512, 384));
  EXPECT_EQ(e2e::PixelsNotShowing(shown, picture, 2), 0);
}

// Ctrl+C copies, as in any page: the page of contacts its table, ready for
// a spreadsheet; over the animation nothing, and the lesson goes on.
TEST(BrowserEndToEnd, CtrlCCopiesTheTableOfContactsAndEndsNothing) {
  if (!PageAndBrowser()) return;
  const Visit visit("?lang=de", {Key("g"), Key("ArrowRight"), Key("ArrowRight"), Key("ArrowRight"), Key("n"), Wait(3000),
                                 QJsonObject{{"type", std::string(40, 'x').c_str()}}, Settle(), Key("c"), Settle(),
                                 Key("Control+c"), QJsonObject{{"clipboard", "copied"}}, Key("x"), Settle(),
                                 Key("e"), Settle(), Key("Control+c"), Label("later"), Read("#ended", "ended")});
  ASSERT_TRUE(visit.ok());
  const std::string copied = visit.text("copied");
  EXPECT_TRUE(copied.starts_with("transit\tline\tcentre_t_d\t")) << copied;
  EXPECT_TRUE(Contains(copied, "\tin\t") && Contains(copied, "\tout\t")) << copied;
  EXPECT_TRUE(Contains(copied, "\t584,")) << "German decimal commas: " << copied;
  EXPECT_FALSE(visit.shown("ended")) << "Ctrl+C ends nothing";
  EXPECT_TRUE(Contains(visit.text("later"), "Zeit")) << visit.text("later");
}

// The GIF plays in the time the class saw, a pause in it too, and the last
// picture as long as it stood: the key that ends the recording comes while
// the page's thread is held, as a busy machine holds it.  The lesson is
// measured by the page's own clock, from the frame that shows the
// recording's sign to the one that takes it away, so that the time a key
// takes to reach the page is not counted.
TEST(BrowserEndToEnd, ARecordingPlaysInTheTimeTheClassSaw) {
  if (!PageAndBrowser()) return;
  const Visit visit("", {Watch("#recording", "sign"), Key("a"), Wait(1000), Key("p"), Wait(3000), Key("x"), Wait(1000),
                         PressedWhileBusy("a", 1500), Settle(), Watched("sign")});
  ASSERT_TRUE(visit.ok());
  const std::vector<std::pair<std::string, double>> moments = visit.moments("sign");
  ASSERT_EQ(moments.size(), 2u) << visit.text("sign");
  ASSERT_EQ(moments[0].first, "shown");
  ASSERT_EQ(moments[1].first, "hidden");
  const double lesson = (moments[1].second - moments[0].second) / 1000;
  const giflib::File file = giflib::Decode(giflib::ReadBytes(visit.path(Simulation::PictureFileName("korbalind", 1, "gif"))));
  ASSERT_TRUE(file.ok) << file.error;
  int hundredths = 0;
  for (const giflib::Frame& frame : file.frames) hundredths += frame.delay;
  EXPECT_NEAR(hundredths / 100.0, lesson, std::max(0.02 * lesson, 0.15)) << "the GIF against the lesson, in seconds";
}

// Closing the tab with a recording under way: the recording is finished
// and downloaded, and the browser asks before it leaves, which holds the
// page until the download is taken.
TEST(BrowserEndToEnd, ClosingTheTabFinishesARunningRecording) {
  if (!PageAndBrowser()) return;
  const Visit visit("", {Key("a"), Settle(), Read("#recording", "sign"), Wait(1500), QJsonObject{{"close", true}}});
  ASSERT_TRUE(visit.ok());
  EXPECT_TRUE(visit.shown("sign")) << "the recording's sign while it runs";
  EXPECT_EQ(visit.dialogs(), 1) << "the browser asks before a page with a recording is left";
  const std::string gif = Simulation::PictureFileName("korbalind", 1, "gif");
  ASSERT_TRUE(visit.downloads().contains(QString::fromStdString(gif)));
  QImageReader frames(QString::fromStdString(visit.path(gif)));
  EXPECT_GT(frames.imageCount(), 10) << "a second and a half of pictures, every second one";
  EXPECT_EQ(frames.size(), QSize(e2e::kWidth, e2e::kHeight));
}

// The first picture stands on the canvas as soon as the page has loaded,
// before the display's first frame: a page that waited for a frame would
// stand white here, since no frame ever comes.
TEST(BrowserEndToEnd, TheFirstPictureIsDrawnWhileThePageLoads) {
  if (!PageAndBrowser()) return;
  Window window;
  window.noFrames = true;
  const Visit visit("", {Snap("1"), Label("label 1")}, window);
  ASSERT_TRUE(visit.ok());
  const QImage first = visit.snap("1");
  ASSERT_FALSE(first.isNull());
  // The first tick's picture: the bodies where the model has them after one
  // step, in the sidereal view with the small Earth, and the time it tells.
  Clock clock;
  clock.tick();
  Expected expected;
  EXPECT_TRUE(expected.bodiesMatch(first, clock.model, View{false, false, true}));
  EXPECT_EQ(Expected::at(first, e2e::kWidth / 2 - 1, e2e::kHeight / 2 - 1), expected.color(KernGraf::ColorYellow))
      << "the Sun in the middle";
  const std::optional<double> told = visit.time("1");
  ASSERT_TRUE(told.has_value()) << visit.text("label 1");
  EXPECT_NEAR(*told, clock.elapsed, 0.05);
}

TEST(BrowserEndToEnd, FirefoxOpensThePageFromTheDiskAndShowsTheSun) {
  if (!e2e::RequireTools({"firefox-esr"})) return;
  // Firefox's headless screenshot is taken once the page has loaded: the
  // first picture must be on the canvas by then.
  TempDir profile;
  const std::string shot = profile.path("shot.png");
  e2e::Process firefox({"firefox-esr", "--headless", "--no-remote", "--profile", profile.path(), "--window-size",
                        "1024,768", "--screenshot", shot, "file://" KORBALIND_WEB_PAGE},
                       {"HOME=" + profile.path()});
  ASSERT_EQ(firefox.waitExit(120s).value_or(-1), 0) << firefox.standardError();
  const QImage screenshot = QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screenshot.size(), QSize(1024, 768));
  const Expected palette;
  EXPECT_EQ(Expected::at(screenshot, 511, 383), palette.color(KernGraf::ColorYellow)) << "the Sun in the middle";
}
