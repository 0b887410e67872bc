// The string input dialog: its parts, the selection when it is shown, and
// its buttons.
#include "support/WindowFixture.h"
#include "window/Eingabe.h"
#include "platform/qt/EingabeDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Each test gets a new dialog on top of the fixture's window. The dialog goes before the window
// does, and the global pointer is cleared because it outlives the test.
class DialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Eingabe::StartUp();
    Eingabe::CreateDialog();
  }
  void TearDown() override {
    delete Eingabe::EingabeDialog;
    Eingabe::EingabeDialog = nullptr;
    WindowTest::TearDown();
  }
  TEingabeDialog& dialog() { return *Eingabe::EingabeDialog; }
};

TEST_F(DialogTest, IsCreatedHiddenWithItsParts) {
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(dialog().windowTitle(), "Eingabe");
  EXPECT_EQ(dialog().size(), QSize(336, 167));
  EXPECT_EQ(dialog().Label1->text(), "String-Eingabe");
  // In its place, and wide enough for its text on one line.
  const QRect label = dialog().Label1->geometry();
  EXPECT_EQ(label.topLeft(), QPoint(0, 24));
  EXPECT_EQ(label.height(), 16);
  EXPECT_GE(label.width(), 104);
  EXPECT_GE(label.width(), QFontMetrics(dialog().Label1->font()).horizontalAdvance("String-Eingabe"));
  EXPECT_EQ(dialog().Edit->text(), "Eingabestring");
  EXPECT_EQ(dialog().OKBtn->text(), "OK");
  EXPECT_TRUE(dialog().OKBtn->isDefault());
  EXPECT_EQ(dialog().EscBtn->text(), "Abbruch");
  EXPECT_EQ(dialog().EscBtn->toolTip(), "Abbruch des Programmes");
  EXPECT_FALSE(dialog().OKBtn->icon().isNull());
  EXPECT_FALSE(dialog().EscBtn->icon().isNull());
}

TEST_F(DialogTest, EachShowingSelectsTheWholeText) {
  for (int round = 0; round < 2; ++round) {
    dialog().Edit->setText("typed before");
    // With no selection left over, the one found below must come from the showing; the second
    // round proves that this is not limited to the first.
    dialog().Edit->deselect();
    dialog().show();
    // Handling one event can post further ones, so a single pass might stop before the focus has
    // settled.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(dialog().Edit->selectedText(), "typed before");
    EXPECT_EQ(dialog().focusWidget(), dialog().Edit);
    dialog().hide();
  }
}

TEST_F(DialogTest, EnterConfirmsWithTheTextInUtf8) {
  // The timer cannot fire before an event loop runs, and that is the one inside AskString, so the
  // click meets the dialog while it waits.
  QTimer::singleShot(0, [] {
    Eingabe::EingabeDialog->Edit->setText(QString::fromUtf8("J\u00FCrgen \u0141\u00F3d\u017A"));
    Eingabe::EingabeDialog->OKBtn->click();
  });
  std::string text;
  EXPECT_TRUE(Eingabe::AskString(text));
  // Split before "d", which would otherwise be read as a further digit of the hex escape.
  EXPECT_EQ(text, "J\xC3\xBCrgen \xC5\x81\xC3\xB3" "d\xC5\xBA") << "beyond Latin-1 too";
  EXPECT_FALSE(FensterGraf::Halted);
}

TEST_F(DialogTest, EscAndTheCancelButtonEndTheProgram) {
  QTimer::singleShot(0, [] { Eingabe::EingabeDialog->reject(); });  // what Esc does
  std::string text = "unchanged";
  EXPECT_FALSE(Eingabe::AskString(text));
  EXPECT_TRUE(FensterGraf::Halted);
  EXPECT_EQ(text, "unchanged");
  // Cleared so that the button has to set it again by itself. click() calls its handlers directly,
  // so no loop is needed here.
  FensterGraf::Halted = false;
  dialog().EscBtn->click();
  EXPECT_TRUE(FensterGraf::Halted);
}
