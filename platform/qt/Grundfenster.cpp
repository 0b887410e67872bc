#include "Grundfenster.h"

#include "window/FensterGraf.h"
#include "Screens.h"
#include "kernel/KernGraf.h"
#include "canvas/Enlarge.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPaintEvent>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cstring>

namespace {

// Where the window goes: the target screen's area.
QRect TargetArea() {
  const QScreen* screen = FensterGraf::TargetScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// How many screen pixels across one picture pixel takes.
int PixelScale() { return FensterGraf::ShownPixelScale(); }

// The picture's size for a window or screen of `size`: whole pixels of the
// enlargement only.
QSize PictureSize(const QSize& size) { return size / PixelScale(); }

// True for the keys of the key-down table: they give their code from there
// alone, even where the platform attaches a character (DEL to Delete).
bool IsSpecialKey(FensterGraf::Key key) { return key != FensterGraf::Key::Other && key != FensterGraf::Key::C; }

// The key-down table's keys from Qt's key codes.
FensterGraf::Key ToKernelKey(int qtKey) {
  using FensterGraf::Key;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (qtKey - Qt::Key_F1));
  }
  switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_C: return Key::C;
    default: return Key::Other;
  }
}

unsigned ToKernelModifiers(Qt::KeyboardModifiers modifiers) {
  unsigned bits = FensterGraf::NoModifier;
  if (modifiers & Qt::ShiftModifier) bits |= FensterGraf::Shift;
  if (modifiers & Qt::ControlModifier) bits |= FensterGraf::Ctrl;
  if (modifiers & Qt::AltModifier) bits |= FensterGraf::Alt;
  return bits;
}

}  // namespace

TGrafikBMP::TGrafikBMP(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GrafikBMP"));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::CrossCursor);
  setGeometry(0, 0, parent->width(), kHeight * PixelScale());
}

void TGrafikBMP::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TGrafikBMP::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  FensterGraf::OnMouseDown();
  if (auto* window = FensterGraf::Grundfenster) window->ShowChanges();
}

TGrundfenster::TGrundfenster()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      GrafikBMP(nullptr),
      canvas_(PictureSize(TargetArea().size()).width(), PictureSize(TargetArea().size()).height()) {
  setObjectName(QStringLiteral("Grundfenster"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  setGeometry(TargetArea());
  GrafikBMP = new TGrafikBMP(this);
  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(1);
  connect(&Timer, &QTimer::timeout, this, [this] { OnTimer(); });
  Timer.start();
  FollowScreen(FensterGraf::TargetScreen());
  // The screen the window fills unplugged: the window moves to the primary
  // one.  A screen plugged in later changes nothing.
  connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
    FensterGraf::ForgetScreen(screen);
    if (screen != followed_) return;
    FollowScreen(FensterGraf::TargetScreen());
    if (QScreen* target = FensterGraf::TargetScreen()) OnScreenChanged(target->geometry());
    KernGraf::ClearScreen();  // nothing of the other screen's picture stays; the next one is whole
  });
  OnCreate();
}

TGrundfenster::~TGrundfenster() {
  if (KernGraf::DrawCanvas == &canvas_) KernGraf::DrawCanvas = nullptr;
}

void TGrundfenster::OnCreate() {
  const QSize screen = PictureSize(TargetArea().size());
  canvas_.setClientSize(width() / PixelScale(), height() / PixelScale());
  FensterGraf::AttachCanvas(canvas_, screen.width(), screen.height());
  setWindowTitle(QString::fromLatin1(KernGraf::ProgramName.c_str()));
}

void TGrundfenster::OnTimer() {
  if (FensterGraf::Halted) return;
  const QString wanted = QString::fromLatin1(FensterGraf::WindowTitle().c_str());
  if (windowTitle() != wanted) setWindowTitle(wanted);
  const std::string error = FensterGraf::RunStepHook();
  if (!error.empty()) ReportError(error);
  ShowChanges();
  FollowRecording();
}

void TGrundfenster::ReportError(const std::string& message) {
  // A box that does not block: the animation goes on behind it, and no
  // nested event loop runs ticks inside a tick.
  auto* box = new QMessageBox(QMessageBox::Critical, QString::fromLatin1(KernGraf::ProgramName.c_str()),
                              QString::fromUtf8(message.c_str()), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  // The box takes the keyboard, as a message box does, and gives it back.
  connect(box, &QMessageBox::finished, this, [this] { activateWindow(); });
  box->show();
  box->raise();
  box->activateWindow();
}

void TGrundfenster::FollowScreen(QScreen* screen) {
  disconnect(screenChanged_);
  followed_ = screen;
  if (screen == nullptr) return;
  screenChanged_ = connect(screen, &QScreen::geometryChanged, this, [this](const QRect& g) { OnScreenChanged(g); });
  setScreen(screen);
}

void TGrundfenster::OnScreenChanged(const QRect& geometry) {
  const QSize picture = PictureSize(geometry.size());
  KernGraf::ScreenWidth = picture.width();
  KernGraf::ScreenHeight = picture.height();
  canvas_.ensureSize(picture.width(), picture.height());
  setGeometry(geometry);
}

QImage* TGrundfenster::ScreenImage() {
  // Where the backing store is an image of the picture's own format, it holds
  // what the screen shows: the picture can be compared with it and copied in.
  QBackingStore* store = backingStore();
  auto* image = store != nullptr ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
  if (image == nullptr || image->format() != QImage::Format_ARGB32_Premultiplied || image->devicePixelRatio() != 1.0 ||
      devicePixelRatio() != 1.0) {
    return nullptr;
  }
  return image;
}

void TGrundfenster::ShowChanges() {
  QRegion changed;
  for (const canvas::Rect& r : canvas_.takeDirty()) changed += QRect(r.x, r.y, r.width, r.height);
  if (changed.isEmpty()) return;
  const int n = PixelScale();
  update(n == 1 ? changed : QTransform::fromScale(n, n).map(changed));
}

void TGrundfenster::paintEvent(QPaintEvent* event) {
  PaintPicture(event->region());
  PaintRecordingSign(event->region());
}

void TGrundfenster::PaintRecordingSign(const QRegion& region) {
  if (!KernGraf::Recording()) return;
  const canvas::Rect a = FensterGraf::RecordingSignArea(width());
  const QRect sign(a.x, a.y, a.width, a.height);
  if (!region.intersects(sign)) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const canvas::DeviceColor c = FensterGraf::kRecordingSignColor;
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(QColor(canvas::RedOf(c), canvas::GreenOf(c), canvas::BlueOf(c)));
  painter.drawEllipse(sign.adjusted(1, 1, -1, -1));
}

void TGrundfenster::FollowRecording() {
  if (!sign_.Changed()) return;
  const canvas::Rect a = FensterGraf::RecordingSignArea(width());
  update(a.x, a.y, a.width, a.height);
}

void TGrundfenster::PaintPicture(const QRegion& region) {
  const canvas::Image& image = canvas_.image();
  // The picture as Qt sees it, over the canvas's own pixels.
  const QImage picture(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                       static_cast<qsizetype>(image.width()) * 4, QImage::Format_ARGB32_Premultiplied);
  const int n = PixelScale();
  // The enlarged picture; a window whose size is no whole multiple of the
  // scale has a white margin beyond it.
  const QRect shown(0, 0, picture.width() * n, picture.height() * n);
  // Copied row by row where possible: a painter would clip every span
  // against the whole changed region.
  if (QImage* target = ScreenImage()) {
    const QRect bounds = shown & target->rect();
    uchar* const screen = target->bits();  // taken once: every scanLine() call would check for sharing
    const qsizetype screenStride = target->bytesPerLine();
    const canvas::PixelTarget enlarged{reinterpret_cast<canvas::Pixel*>(screen), target->width(), target->height(),
                                         screenStride / 4};
    for (const QRect& part : region) {
      if (n > 1) {
        const QRect r = part & bounds;
        canvas::EnlargeInto(image, canvas::SourceOf({r.x(), r.y(), r.width(), r.height()}, n), enlarged, n);
        continue;
      }
      const QRect rect = part & bounds;
      if (rect.isEmpty()) continue;
      const std::size_t bytes = static_cast<std::size_t>(rect.width()) * 4;
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        std::memcpy(screen + y * screenStride + rect.left() * 4, picture.constScanLine(y) + rect.left() * 4, bytes);
      }
    }
    if (!shown.contains(region.boundingRect())) {
      QPainter margin(target);
      margin.setClipRegion(region - QRegion(shown));
      margin.fillRect(target->rect(), Qt::white);
    }
    return;
  }
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // crisp blocks, also on a scaled screen
  for (const QRect& rect : region) {
    const canvas::Rect s = canvas::SourceOf({rect.x(), rect.y(), rect.width(), rect.height()}, n);
    const QRect source = QRect(s.x, s.y, s.width, s.height) & picture.rect();
    if (!source.isEmpty()) {
      painter.drawImage(QRect(source.topLeft() * n, source.size() * n), picture, source);
    }
  }
  painter.setClipRegion(region - QRegion(shown));
  painter.fillRect(rect(), Qt::white);
}

void TGrundfenster::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  canvas_.setClientSize(width() / PixelScale(), height() / PixelScale());
  if (GrafikBMP != nullptr) GrafikBMP->setGeometry(0, 0, width(), TGrafikBMP::kHeight * PixelScale());
}

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
  if (FensterGraf::IgnoresKey(event->isAutoRepeat())) {
    event->accept();
    return;
  }
  const FensterGraf::Key key = ToKernelKey(event->key());
  FensterGraf::OnKeyDown(key, ToKernelModifiers(event->modifiers()));
  if (FensterGraf::Halted) return;
  // The translated characters of the key; those outside one byte queue
  // nothing, and neither does a special key or a key typed with Alt held.
  const bool typesCharacters = !IsSpecialKey(key) && !(event->modifiers() & Qt::AltModifier);
  for (const QChar ch : typesCharacters ? event->text() : QString()) {
    if (ch.unicode() > 0xFF) continue;
    int character = ch.unicode();
    FensterGraf::OnKeyPressed(character);
  }
  event->accept();
  ShowChanges();
}

void TGrundfenster::mousePressEvent(QMouseEvent* event) {
  // Presses over GrafikBMP go to it; this one came from below it.
  event->accept();
  FensterGraf::OnMouseDown();
  ShowChanges();
}

bool TGrundfenster::focusNextPrevChild(bool) { return false; }  // Tab is a key like any other
