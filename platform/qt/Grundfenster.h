// TGrundfenster: the one full-screen window.  Its picture lives in an
// offscreen canvas; painting copies the changed parts of that picture to the
// screen, so a window that was covered shows its picture again.  On X11 they
// go straight from the canvas to the X server, with no second picture of the
// window's size in the program (Qt's backing store); elsewhere through it.
#pragma once

#include "canvas/Canvas.h"
#include "window/FensterGraf.h"
#include "window/Surface.h"

#include <QTimer>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

// The image component over the top 1023 rows of the client area.  It paints
// nothing of its own; it only takes the mouse events over it.
class TGrafikBMP : public QWidget {
 public:
  explicit TGrafikBMP(QWidget* parent);
  static constexpr int kHeight = FensterGraf::kImageRows;

 protected:
  // On X11 it is a window of its own over the picture's top rows, and shows
  // them as the main window shows the rest.
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TGrundfenster : public QWidget {
  friend class TGrafikBMP;

 public:
  TGrundfenster();
  ~TGrundfenster() override;

  TGrafikBMP* GrafikBMP;
  QTimer Timer;

  // Runs on every timer tick: keeps the title up to date and calls StepHook.
  void OnTimer();
  // Repaints the parts of the picture that changed since the last call.
  void ShowChanges();
  // The screen changed size (a projector plugged in): the window covers the
  // new screen, and the screen size follows, so clearing covers it too.
  void OnScreenChanged(const QRect& geometry);
  // The window fills `screen` from now on and follows its size.
  void FollowScreen(QScreen* screen);

  canvas::Canvas& canvas() { return canvas_; }
  // Shows `text` for a moment with its top left at picture pixel `at`.
  void ShowNotice(const QString& text, const QPoint& at);
  // What changed in the picture, as the window's accessible description,
  // which AT-SPI hands to a screen reader as it changes; the picture itself
  // in words is the window's accessible name (Describe).
  void Announce(const QString& text);
  // The notice as it stands, for the tests; hidden when none.
  const QLabel* Notice() const { return notice_; }

 protected:
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Runs while the window is created: sizes, surface, title, colours.
  void OnCreate();
  void ReportError(const std::string& message);
  // The backing store's image when it can be read and written directly.
  QImage* ScreenImage();
  // Paints the picture's part within `region`.
  void PaintPicture(const QRegion& region);
  // On X11: sends the window's pixels within `region` to the X server, into
  // GrafikBMP's window where it covers them and into this one below it.
  void PutPicture(const QRegion& region);
  // Sends the window's pixels within `region` (window pixels) into the X
  // window of `target`, which lies at the window's top left.
  void PutInto(const QRegion& region, QWidget* target);
  // Paints the recording's sign where it meets `region`, while one runs.
  void PaintRecordingSign(const QRegion& region);
  // Shows or takes away the recording's sign when a recording began or ended.
  void FollowRecording();
  // Tells screen readers what is shown, at most once a second.
  void Describe();
  static constexpr long long kDescribeEvery = 1000;  // ms, as the page's canvas label

  canvas::Canvas canvas_;
  QScreen* followed_ = nullptr;            // the screen the window fills
  QMetaObject::Connection screenChanged_;  // to its size
  FensterGraf::RecordingSignWatch sign_;
  QLabel* notice_ = nullptr;               // a saved picture's name, over the picture
  QTimer noticeTimer_;                     // hides it
  xcb_connection_t* x11_ = nullptr;        // the X server the window is painted on directly; null: through Qt
  std::uint32_t gc_ = 0;                   // its graphics context for the window, once made
  std::vector<canvas::Pixel> band_;        // rows of the window on their way to the X server
  long long describedAt_ = -1;             // when the accessible name was last set (kernel ms)
};
