// The cost of one picture, of a whole tick, and of the kernel primitives the
// scene uses, on the offscreen canvas without the 10 ms wait.
#include "BenchScene.h"
#include "support/KernelOnCanvas.h"
#include "geometry/Kern2Graf.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "canvas/Canvas.h"
#include "platform/Clock.h"
#include "canvas/Enlarge.h"
#include "simulation/Simulation.h"
#include "window/FensterGraf.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <chrono>
#include <memory>
#include <thread>

using bench::Scene;

namespace {

// One picture: the clock step with its DrawScene, and handing the changed
// area to the window.
void BM_Picture(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) {
    Simulation::ClockStep();
    benchmark::DoNotOptimize(scene.canvas().takeDirty());
  }
}
BENCHMARK(BM_Picture)
    ->ArgNames({"width", "height", "synodic"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Iterations(2000)  // the same 200 days of model time in every run
    ->Unit(benchmark::kMicrosecond);

// One picture of the lesson and of the real sky (at a day a picture, the
// mark at a place), the same size and view: the real sky asks VSOP87 and
// ERFA for each picture instead of the circles' cosines.
void BM_PictureOfTheModel(benchmark::State& state) {
  Scene scene(1920, 1080, false, state.range(0) != 0);
  for (auto _ : state) {
    Simulation::ClockStep();
    benchmark::DoNotOptimize(scene.canvas().takeDirty());
  }
}
BENCHMARK(BM_PictureOfTheModel)->ArgName("real_sky")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One picture on a phone at ratio 3 (1170 x 2532): the lesson's, and a
// class's device on a real transit, the Sun's disc from Vardø about
// contact II of 2012, darkened to its rim, with the magnifier on the rim,
// stepped a second a picture.
void BM_PictureOnAPhone(benchmark::State& state) {
  const bool disc = state.range(0) != 0;
  if (state.range(0) == 2) {  // the real sky's disc, not a class's device
  } else if (disc) {
    Simulation::Class.observing = true;
    Simulation::Class.sky = true;
    Simulation::Class.dropSeconds = 30;
  }
  {
    Scene scene(1170, 2532, false, disc);
    if (disc) {
      Simulation::EnterRealSky(2'456'084.5 - 1.7 / 24);  // 22:18 UT
      Simulation::State.DiscView = true;
      Simulation::State.MagnifierShown = true;
      Simulation::InitModel();
      Simulation::State.TimeStep = 1.0 / 86400;
      Simulation::ClockStep();
      scene.canvas().takeDirty();
    }
    for (auto _ : state) {
      Simulation::ClockStep();
      benchmark::DoNotOptimize(scene.canvas().takeDirty());
    }
  }
  Simulation::Class = {};
  Simulation::State.DiscView = false;
}
BENCHMARK(BM_PictureOnAPhone)->ArgName("class_disc")->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);

// One picture at the program's pace, as the running program pays for it:
// after a 10 ms sleep, in which other work takes the caches over.
void BM_PacedPicture(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto start = std::chrono::steady_clock::now();
    Simulation::ClockStep();
    benchmark::DoNotOptimize(scene.canvas().takeDirty());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_PacedPicture)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A whole tick: the step procedure with no key waiting.
void BM_Tick(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  for (auto _ : state) {
    Simulation::StepSimulation();
    benchmark::DoNotOptimize(scene.canvas().takeDirty());
  }
}
BENCHMARK(BM_Tick)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The kernel primitives, as the scene calls them.
void BM_DrawEllipseLargeEarth(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  KernGraf::SetFill(255, KernGraf::ColorLightBlue, KernGraf::ColorLightBlue);
  for (auto _ : state) ModulGraf::DrawEllipse(400, 300, 25, 25);
}
BENCHMARK(BM_DrawEllipseLargeEarth);

void BM_FillPolygonShadow(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  KernGraf::SetFill(255, KernGraf::ColorLightGray, KernGraf::ColorLightGray);
  const KernGraf::Point triangle[3] = {{700, 300}, {-40, -200}, {20, -300}};
  for (auto _ : state) KernGraf::FillPolygon(3, triangle);
}
BENCHMARK(BM_FillPolygonShadow);

void BM_DrawLineShadow(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  for (auto _ : state) KernGraf::DrawLine(960, 520, -300, -700, KernGraf::ColorBlack);
}
BENCHMARK(BM_DrawLineShadow);

void BM_DrawTextHelpLine(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  KernGraf::SetFont("Courier", 12, 0);
  const std::string line =
      " \"-\": direction of time, \"g\": Earth large/small, \"s\": saving a picture, \"Strg-C\": program termination";
  for (auto _ : state) KernGraf::DrawText(0, 1000, line, KernGraf::ColorLightRed);
}
BENCHMARK(BM_DrawTextHelpLine);

void BM_DrawTextTimeLine(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  KernGraf::SetFont("Courier", 12, 0);
  double t = 0;
  for (auto _ : state) {
    t += 0.1;
    KernGraf::DrawText(0, 144, " t =" + KernGraf::FormatReal(t, 4.1) + " d", KernGraf::ColorBlue);
  }
}
BENCHMARK(BM_DrawTextTimeLine);

void BM_SetFontSwitch(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  int i = 0;
  for (auto _ : state) KernGraf::SetFont("Courier", (++i & 1) ? 12 : 16, 1);
}
BENCHMARK(BM_SetFontSwitch);

void BM_SetFill(benchmark::State& state) {
  Scene scene(1920, 1080, false);
  for (auto _ : state) KernGraf::SetFill(255, KernGraf::ColorYellow, KernGraf::ColorYellow);
}
BENCHMARK(BM_SetFill);

void BM_FormatReal(benchmark::State& state) {
  double t = 0;
  for (auto _ : state) benchmark::DoNotOptimize(KernGraf::FormatReal(t += 0.1, 4.1));
}
BENCHMARK(BM_FormatReal);

}  // namespace

// Showing a 960 x 540 picture on a 1920 x 1080 screen, whole: the program's
// own enlargement against a painter scaling it, as Qt's screen scaling does.
void BM_EnlargeWhole(benchmark::State& state) {
  const bool own = state.range(0) == 1;
  QImage picture(960, 540, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  const canvas::Image own960(960, 540, canvas::ToPixel(canvas::kWhite));
  const canvas::PixelTarget target{reinterpret_cast<canvas::Pixel*>(screen.bits()), screen.width(), screen.height(),
                                     screen.bytesPerLine() / 4};
  for (auto _ : state) {
    if (own) {
      canvas::EnlargeInto(own960, own960.rect(), target, 2);
    } else {
      QPainter painter(&screen);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QRect(0, 0, 1920, 1080), picture);
    }
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel(own ? "own enlargement" : "painter scaling");
}
BENCHMARK(BM_EnlargeWhole)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The contact detection of one clock step, the large Earth at 0.8 days a
// step, over many transits: what ClockStep adds to every picture.
void BM_RecordContacts(benchmark::State& state) {
  Scene scene(1920, 1080, false);  // with the large Earth
  double t = Simulation::State.ModelTime;
  for (auto _ : state) {
    Simulation::RecordContacts(t, t + 0.8);
    t += 0.8;
    if (Simulation::State.Crossings.size() > 1000) Simulation::State.Crossings.clear();
  }
}
BENCHMARK(BM_RecordContacts)->Unit(benchmark::kNanosecond);
