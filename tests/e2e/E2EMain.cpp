// Entry of the end-to-end tests.  The tests themselves use Qt's offscreen
// platform (to render the texts they expect); the program they start gets
// the Xvfb display.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
