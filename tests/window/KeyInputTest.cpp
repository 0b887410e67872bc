// Key events become one-byte codes in the key queue; Ctrl+C halts; a key
// that types a character, or a click, dismisses a text page.
#include "support/WindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace FensterGraf;

namespace {

// `expected` is the whole queue after the one key press; an empty string means that nothing was
// queued.
struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // what the platform translated the key into
  std::string expected;
};

}  // namespace

class KeyInputTest : public WindowTest {
 protected:
  // sendEvent delivers before it returns, so the queue can be read straight afterwards. No
  // platform translates the key here, so the caller supplies the text that would come with it.
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window(), &event);
  }
};

// F1 to F12 are 1 to 12, the arrows and the editing keys 13 to 22. Enter's own 13 would read as
// Left, so it becomes 23, and so does Ctrl+M, whose text is the same "\r". With Shift a function
// key is 27 plus its number: F1 gives 28, F5 gives 32, F12 gives 39.
TEST_F(KeyInputTest, EachKeyQueuesItsCode) {
  const KeyCase cases[] = {
      {Qt::Key_Return, Qt::NoModifier, "\r", "\x17"},  // Enter gets 23, not 13
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\x17"},
      {Qt::Key_Left, Qt::NoModifier, "", "\x0d"},
      {Qt::Key_Left, Qt::ShiftModifier, "", "\x0d"},
      {Qt::Key_Left, Qt::ControlModifier, "", "\x0d"},
      {Qt::Key_Right, Qt::AltModifier, "", "\x0e"},
      {Qt::Key_Up, Qt::NoModifier, "", "\x0f"},
      {Qt::Key_Down, Qt::NoModifier, "", "\x10"},
      {Qt::Key_Home, Qt::NoModifier, "", "\x11"},
      {Qt::Key_End, Qt::NoModifier, "", "\x12"},
      {Qt::Key_PageUp, Qt::NoModifier, "", "\x13"},
      {Qt::Key_PageDown, Qt::NoModifier, "", "\x14"},
      {Qt::Key_Insert, Qt::NoModifier, "", "\x15"},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", "\x16"},  // the DEL that X11 attaches is no second code
      {Qt::Key_Delete, Qt::KeypadModifier, "\x7f", "\x16"},
      {Qt::Key_F1, Qt::NoModifier, "", "\x01"},
      {Qt::Key_F5, Qt::NoModifier, "", "\x05"},
      {Qt::Key_F12, Qt::NoModifier, "", "\x0c"},
      {Qt::Key_F5, Qt::ShiftModifier, "", " "},  // 32, like a space
      {Qt::Key_F1, Qt::ShiftModifier, "", "\x1c"},
      {Qt::Key_F12, Qt::ShiftModifier, "", "\x27"},
      {Qt::Key_F5, Qt::ControlModifier, "", ""},
      {Qt::Key_F5, Qt::AltModifier, "", ""},
      {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, "", ""},
      {Qt::Key_E, Qt::NoModifier, "e", "e"},
      {Qt::Key_E, Qt::ShiftModifier, "E", "E"},  // 69, not 101
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
      {Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
      {Qt::Key_A, Qt::ControlModifier, "\x01", "\x01"},  // like F1
      {Qt::Key_M, Qt::ControlModifier, "\r", "\x17"},
      {Qt::Key_S, Qt::AltModifier, "s", ""},  // a character typed with Alt held is no command
      {Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier, "E", ""},
      {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "\x01", ""},
      {Qt::Key_Shift, Qt::ShiftModifier, "", ""},
  };
  for (const KeyCase& c : cases) {
    // Each case starts from an empty queue, so a code left by the one before cannot hide a missing
    // one.
    KeyBuffer.clear();
    Press(c.key, c.modifiers, QString::fromLatin1(c.text));
    EXPECT_EQ(KeyBuffer, c.expected) << "key " << std::hex << c.key << " modifiers " << int(c.modifiers);
  }
  EXPECT_FALSE(Halted);
}

// U+00E9 is 233 and fits into a byte. U+20AC does not, and is dropped whole: cut down to its low
// byte it would have queued 0xAC.
TEST_F(KeyInputTest, CharactersBeyondOneByteQueueNothing) {
  Press(Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
  Press(Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));  // the euro sign
  EXPECT_EQ(KeyBuffer, "\xe9");
}

TEST_F(KeyInputTest, CtrlCAloneHalts) {
  // Another modifier beside Ctrl makes it a different key combination, which must not halt the
  // program.
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "\x03");
  Press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, "");
  EXPECT_FALSE(Halted);
  Press(Qt::Key_C, Qt::ControlModifier, "\x03");
  EXPECT_TRUE(Halted);
  EXPECT_EQ(KeyBuffer.find('\x03', 2), std::string::npos) << "Ctrl+C itself queues nothing";
  EXPECT_FALSE(window().Timer.isActive()) << "no tick runs any more";
}

TEST_F(KeyInputTest, TheQueueHoldsAtMost255Codes) {
  for (int i = 0; i < 300; ++i) Press(Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(KeyBuffer.size(), 255u);
  // Reading takes one code from the front, which leaves 254 and makes room for exactly one more;
  // the y then stands at the back.
  EXPECT_EQ(KernGraf::ReadKeyCode(), 'x');
  Press(Qt::Key_Y, Qt::NoModifier, "y");
  EXPECT_EQ(KeyBuffer.size(), 255u);
  EXPECT_EQ(KeyBuffer.back(), 'y');
}

TEST_F(KeyInputTest, ReadingTheQueue) {
  EXPECT_FALSE(KernGraf::KeyAvailable());
  // An empty queue reads as 0, and so does a queued code 0. Only KeyAvailable, asked before the
  // read, tells the two apart.
  EXPECT_EQ(KernGraf::ReadKeyCode(), 0);
  EXPECT_TRUE(KeyBuffer.empty());
  int zero = 0;
  OnKeyPressed(zero);
  EXPECT_TRUE(KernGraf::KeyAvailable()) << "a code 0 is queued like any other";
  EXPECT_EQ(KernGraf::ReadKeyCode(), 0);
  EXPECT_FALSE(KernGraf::KeyAvailable());
  KeyBuffer = "ab";
  EXPECT_EQ(KernGraf::ReadKeyCode(), 'a');
  EXPECT_EQ(KernGraf::ReadKeyCode(), 'b');
  EXPECT_EQ(KernGraf::ReadKeyCode(), 0);
}

TEST_F(KeyInputTest, ATypedKeyDismissesATextPageAnArrowDoesNot) {
  KernGraf::LoadStandardPalette();
  KernGraf::SetFill(255, KernGraf::ColorRed, KernGraf::ColorRed);
  // The bar covers the pixel at (50, 50) that is looked at below, so white there can come only
  // from clearing the page.
  KernGraf::FillBar(0, 0, 100, 100);
  TextPageShown = true;
  Press(Qt::Key_Left, Qt::NoModifier, "");
  EXPECT_TRUE(TextPageShown);
  Press(Qt::Key_Q, Qt::NoModifier, "q");
  EXPECT_FALSE(TextPageShown);
  EXPECT_EQ(window().canvas().pixel(50, 50), canvas::kWhite) << "the page is cleared";
  // Left put its 13 into the queue although it did not dismiss the page, so it stands before the
  // q.
  EXPECT_EQ(KeyBuffer, std::string("\x0dq")) << "and the key is queued as well";
}

class MouseTest : public WindowTest {
 protected:
  // The event goes straight to `target`, without a search for the widget under the point. The
  // buttons argument is the state after the event, so at a release no button is held any more.
  void Mouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
};

TEST_F(MouseTest, OverTheImageOnlyTheReleaseDismissesThePage) {
  TextPageShown = true;
  Mouse(window().GrafikBMP, QEvent::MouseButtonPress, {10, 10});
  EXPECT_TRUE(TextPageShown);
  Mouse(window().GrafikBMP, QEvent::MouseButtonRelease, {10, 10});
  EXPECT_FALSE(TextPageShown);
}

TEST_F(MouseTest, BelowTheImageThePressDismissesThePage) {
  // The window has 77 rows below the image, and y = 1050 lies among them. childAt returning null
  // confirms that the window itself, not a child, is at that point.
  window().resize(400, 1100);  // taller than the 1023 rows of the image
  window().show();
  QApplication::processEvents();
  ASSERT_EQ(window().GrafikBMP->height(), 1023);
  ASSERT_EQ(window().childAt(10, 1050), nullptr);
  TextPageShown = true;
  Mouse(&window(), QEvent::MouseButtonPress, {10, 1050});
  EXPECT_FALSE(TextPageShown);
  // Shown again, because the press has just dismissed it and the release must be judged on its
  // own.
  TextPageShown = true;
  Mouse(&window(), QEvent::MouseButtonRelease, {10, 1050});
  EXPECT_TRUE(TextPageShown) << "a release below the image does nothing";
}
