// A fresh set of modules and a real main window on Qt's offscreen platform.
#pragma once

#include "geometry/Kern2Graf.h"
#include "geometry/Mathe.h"
#include "kernel/KernGraf.h"
#include "kernel/ModulGraf.h"
#include "platform/Process.h"
#include "window/FensterGraf.h"
#include "platform/qt/Grundfenster.h"

#include <gtest/gtest.h>

// Each test starts the modules first and creates the main window last. The fixture deletes that
// window through the global pointer, so window() may be used only between SetUp and TearDown.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetExecutablePathForTests("/opt/a.b/prog.exe");
    Mathe::StartUp();
    KernGraf::StartUp();
    FensterGraf::StartUp();
    Kern2Graf::StartUp();
    ModulGraf::StartUp();
    FensterGraf::CreateMainWindow();
  }

  void TearDown() override {
    delete FensterGraf::Grundfenster;
    // Cleared so that the global does not dangle after the delete.
    FensterGraf::Grundfenster = nullptr;
    platform::SetExecutablePathForTests({});
  }

  TGrundfenster& window() { return *FensterGraf::Grundfenster; }
};
