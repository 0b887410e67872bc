#include "window/Eingabe.h"

#include "EingabeDialog.h"
#include "window/FensterGraf.h"
#include "platform/FontFaces.h"
#include "languages/Translation.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

QString Translated(const char* text) { return QString::fromUtf8(languages::Tr(text)); }

QFont DialogFont(int pixelHeight) {
  QFont font(QString::fromLatin1(platform::ResolveFontFamily("MS Sans Serif").c_str()));
  font.setPixelSize(pixelHeight);
  font.setBold(true);
  return font;
}

}  // namespace

TEingabeDialog::TEingabeDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("EingabeDialog"));
  // TRANSLATORS: the input dialog's title; its texts stand in German in English.
  setWindowTitle(Translated("Eingabe"));
  setFixedSize(336, 167);
  setModal(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setFont(DialogFont(11));

  Label1 = new QLabel(Translated("String-Eingabe"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(DialogFont(15));
  // As wide as its place, or as its text where the font draws it wider.
  const int textWidth = QFontMetrics(Label1->font()).horizontalAdvance(Label1->text()) + 2;
  Label1->setGeometry(0, 24, std::max(104, textWidth), 16);

  Edit = new QLineEdit(Translated("Eingabestring"), this);
  Edit->setObjectName(QStringLiteral("Edit"));
  Edit->setGeometry(108, 65, 121, 21);

  OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), Translated("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setGeometry(56, 108, 81, 29);
  OKBtn->setDefault(true);
  OKBtn->setAutoDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  EscBtn = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), Translated("Abbruch"), this);
  EscBtn->setObjectName(QStringLiteral("EscBtn"));
  EscBtn->setGeometry(208, 108, 89, 29);
  EscBtn->setToolTip(Translated("Abbruch des Programmes"));
  EscBtn->setAutoDefault(false);
  connect(EscBtn, &QPushButton::clicked, this, [this] { EscBtnClick(); });

  setTabOrder(Edit, OKBtn);
  setTabOrder(OKBtn, EscBtn);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
}

void TEingabeDialog::Naechster() {
  Edit->setFocus(Qt::ActiveWindowFocusReason);
  Edit->selectAll();
}

// Cancelling ends the program, and the dialog's own loop with it, also when
// no main loop runs yet.
void TEingabeDialog::EscBtnClick() {
  FensterGraf::Halt();
  if (isVisible()) done(QDialog::Rejected);
}

void TEingabeDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Naechster();
}

void TEingabeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the toolkit has placed the initial focus, and also where the
  // platform reports no activation.
  QTimer::singleShot(0, this, [this] { Naechster(); });
}

void TEingabeDialog::reject() { EscBtnClick(); }

namespace Eingabe {

void CreateDialog() { EingabeDialog = new TEingabeDialog; }

bool AskString(std::string& text) {
  if (EingabeDialog == nullptr) return false;
  const bool confirmed = EingabeDialog->exec() == QDialog::Accepted;
  if (confirmed) text = EingabeDialog->Edit->text().toStdString();  // UTF-8, the program's text
  return confirmed;
}

}  // namespace Eingabe
