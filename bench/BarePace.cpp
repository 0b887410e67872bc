// What Qt Widgets and the X server cost at the program's pace, with nothing
// of the program in it: a full-screen window that, tick after tick, sleeps
// 10 ms and repaints one small square a pixel further on.  Its processor
// share is the floor under the program's own.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

class PacedWindow : public QWidget {
 public:
  PacedWindow() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowFlags(Qt::FramelessWindowHint);
  }
  int tick = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& rect : event->region()) painter.fillRect(rect, Qt::white);
    painter.fillRect(square(), Qt::black);
    // The Sun's yellow in the middle tells the figures the first picture is up.
    painter.fillRect(width() / 2, height() / 2, 1, 1, QColor(0xFC, 0xFC, 0x48));
  }

 public:
  QRect square() const { return {100 + tick % 500, 100, 3, 3}; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PacedWindow window;
  window.setGeometry(window.screen()->geometry());
  window.show();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const QRect before = window.square();
    ++window.tick;
    window.update(before | window.square());
  });
  timer.start();
  return app.exec();
}
