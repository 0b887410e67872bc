// The Windows backend's own tests run in one process with one main window,
// made the way the program entry makes it.
#include "kernel/KernGraf.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Eingabe::StartUp();
  KernGraf::StartUp();
  FensterGraf::StartUp();
  if (!FensterGraf::OpenApplication(argc, argv)) return 1;
  FensterGraf::CreateMainWindow();
  Eingabe::CreateDialog();
  const int status = RUN_ALL_TESTS();
  FensterGraf::ShutDown();
  KernGraf::ShutDown();
  Eingabe::ShutDown();
  FensterGraf::CloseApplication();
  return status;
}
