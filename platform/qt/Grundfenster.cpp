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

#include <xcb/xcb.h>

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

// The X server's connection where the window can be painted on it
// directly: X11 at a device-pixel ratio of 1, with 24-bit colour in 32-bit
// pixels as the canvas has them; otherwise null.
xcb_connection_t* DirectX11() {
  if (QGuiApplication::platformName() != QLatin1String("xcb") || qApp->devicePixelRatio() != 1.0) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  if (screen == nullptr || screen->root_depth != 24) return nullptr;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format)) {
    if (format.data->depth == 24) return format.data->bits_per_pixel == 32 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST ? connection : nullptr;
  }
  return nullptr;
}

// Rows of the window sent to the X server in one request: about a megabyte.
constexpr std::size_t kBandBytes = 1 << 20;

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
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(0, 0, parent->width(), kHeight * PixelScale());
}

QPaintEngine* TGrafikBMP::paintEngine() const {
  const auto* window = static_cast<const TGrundfenster*>(parentWidget());
  return window->x11_ != nullptr ? nullptr : QWidget::paintEngine();
}

void TGrafikBMP::paintEvent(QPaintEvent* event) {
  auto* window = static_cast<TGrundfenster*>(parentWidget());
  if (window->x11_ != nullptr) window->PutInto(event->region(), this);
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
  x11_ = DirectX11();
  if (x11_ != nullptr) setAttribute(Qt::WA_PaintOnScreen);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::CrossCursor);
  setGeometry(TargetArea());
  GrafikBMP = new TGrafikBMP(this);
  // A small window of its own over the picture, as a tool tip is: the
  // picture's painting on X11 leaves it alone, and it takes no focus.
  notice_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
  notice_->setAttribute(Qt::WA_ShowWithoutActivating);
  notice_->setAutoFillBackground(true);
  notice_->setTextFormat(Qt::PlainText);  // a file's name is never markup
  notice_->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; padding: 2px 4px; }"));
  notice_->hide();
  noticeTimer_.setSingleShot(true);
  connect(&noticeTimer_, &QTimer::timeout, notice_, &QLabel::hide);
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
  if (gc_ != 0) xcb_free_gc(x11_, gc_);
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
  Describe();
}

void TGrundfenster::Describe() {
  const long long now = KernGraf::Milliseconds();
  if (describedAt_ >= 0 && now - describedAt_ < kDescribeEvery) return;
  describedAt_ = now;
  // The picture in words as the window's accessible name (its title stays
  // the program's name).
  const QString described = QString::fromStdString(KernGraf::DescribeHook());
  if (accessibleName() != described) setAccessibleName(described);
}

void TGrundfenster::ShowNotice(const QString& text, const QPoint& at) {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setPixelSize(std::max(KernGraf::CharHeight * PixelScale() * 4 / 5, 8));
  notice_->setFont(font);
  notice_->setText(text);
  notice_->adjustSize();
  notice_->move(mapToGlobal(at * PixelScale()));
  notice_->show();
  notice_->raise();
  noticeTimer_.start(FensterGraf::kNoticeMilliseconds);
}

void TGrundfenster::Announce(const QString& text) {
  setAccessibleDescription(text);  // sends QAccessible::DescriptionChanged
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
  const QRegion shown = n == 1 ? changed : QTransform::fromScale(n, n).map(changed);
  // On X11 straight to the screen; Qt's paint events come for exposed parts.
  if (x11_ != nullptr && isVisible()) {
    PutPicture(shown);
    return;
  }
  update(shown);
}

QPaintEngine* TGrundfenster::paintEngine() const { return x11_ != nullptr ? nullptr : QWidget::paintEngine(); }

void TGrundfenster::paintEvent(QPaintEvent* event) {
  if (x11_ != nullptr) {
    PutInto(event->region() - GrafikBMP->geometry(), this);
    return;
  }
  PaintPicture(event->region());
  PaintRecordingSign(event->region());
}

void TGrundfenster::PutPicture(const QRegion& region) {
  const QRegion overImage = region & GrafikBMP->geometry();
  if (!overImage.isEmpty()) PutInto(overImage, GrafikBMP);
  PutInto(region - GrafikBMP->geometry(), this);
}

void TGrundfenster::PutInto(const QRegion& region, QWidget* target) {
  if (region.isEmpty()) return;
  const auto window = static_cast<xcb_window_t>(target->winId());
  if (gc_ == 0) {
    gc_ = xcb_generate_id(x11_);
    xcb_create_gc(x11_, gc_, window, 0, nullptr);
  }
  const std::uint32_t maxBytes = std::min<std::uint32_t>(kBandBytes, xcb_get_maximum_request_length(x11_) * 4 - 64);
  for (const QRect& r : region & rect()) {
    const int rows = std::max(1, static_cast<int>(maxBytes / (static_cast<std::uint32_t>(r.width()) * 4)));
    for (int top = r.top(); top <= r.bottom(); top += rows) {
      const canvas::Rect part{r.x(), top, r.width(), std::min(rows, r.bottom() + 1 - top)};
      band_.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
      FensterGraf::FillWindowPart(canvas_.image(), part, width(), band_.data());
      xcb_put_image(x11_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, static_cast<std::uint16_t>(part.width),
                    static_cast<std::uint16_t>(part.height), static_cast<std::int16_t>(part.x), static_cast<std::int16_t>(part.y), 0,
                    24, static_cast<std::uint32_t>(band_.size() * sizeof(canvas::Pixel)),
                    reinterpret_cast<const std::uint8_t*>(band_.data()));
    }
  }
  xcb_flush(x11_);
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
  if (x11_ != nullptr && isVisible()) {
    PutPicture(QRegion(a.x, a.y, a.width, a.height));
    return;
  }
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
