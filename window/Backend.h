// What a backend implements: the template for a new window system.  It
// lives beside the window module, whose system half a backend is.
//
// platform/ holds only what differs per system: the small interfaces that
// the portable code calls and each backend fills in, and one folder per
// backend, chosen by the build:
//   qt/     Qt 6 Widgets, for Linux (and any system Qt runs on)
//   win32/  plain Win32 and GDI, for one static korbalind.exe
//   web/    the browser's page, through Emscripten
// Nothing outside a backend's folder includes a header of Qt, Windows or
// Emscripten.  What the backends have alike (the window's surface, the
// recording's sign, the rule for a key held over a page, the clicks) lives
// once in the window module (window/) and the canvas (canvas/).
//
// A new backend provides, in a folder of its own:
//
// Below the platform layer (built into korbalind_platform):
//   canvas::FontFace::Open             canvas/FontFace.h    the fonts the canvas draws text with
//   platform::LoadBmp                  platform/PictureFile.h  reading a BMP file into a picture
//   platform::SavedFile                platform/SavedFile.h    a file written whole or not at all
//   platform::RunningExecutablePath,   platform/Process.h      the process: its executable, its
//   platform::UseParentConsole,                                console and the system's languages
//   platform::SystemLanguages
//
// The window module's window-system half (built into korbalind_kernel):
//   TGrundfenster                      the main window: the canvas shown, keys to
//                                      FensterGraf::OnKeyDown/OnKeyPressed (past
//                                      FensterGraf::IgnoresKey), clicks through
//                                      FensterGraf::ClickRouting, a tick calling
//                                      FensterGraf::RunStepHook
//   FensterGraf::OpenApplication, CreateMainWindow, MainWindowActive,
//   RunEventLoop, Halt, CloseApplication        window/FensterGraf.h
//   FensterGraf::ScreenList, ChooseScreen       window/FensterGraf.h
//   FensterGraf::ShowNotice                     window/FensterGraf.h
//   Eingabe::CreateDialog, AskString            window/Eingabe.h
//
// What a system cannot do, its backend says in a line and goes on without.
#pragma once

#include "canvas/FontFace.h"
#include "platform/PictureFile.h"
#include "platform/Process.h"
#include "platform/SavedFile.h"
#include "window/Eingabe.h"
#include "window/FensterGraf.h"
