// TEingabeDialog: the input dialog's window, its label, edit field and the
// two buttons.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TEingabeDialog : public QDialog {
 public:
  TEingabeDialog();

  QLabel* Label1;
  QLineEdit* Edit;
  QPushButton* OKBtn;
  QPushButton* EscBtn;

  // Whenever the dialog becomes active: focus to Edit, all of its text selected.
  void Naechster();
  // The cancel button: halts the program at once.
  void EscBtnClick();
  // Esc presses the cancel button.
  void reject() override;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
