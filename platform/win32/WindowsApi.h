// The Windows API for the backend, without the macros that would rename the
// program's own functions (Eingabe::CreateDialog, KernGraf::DrawText).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDialog
#undef DrawText

#include <string>

namespace platform {

// UTF-16 for the wide functions: of UTF-8 text (the program's), or, where
// the bytes are no UTF-8, of Latin-1 (the canvas's, and older file names).
inline std::wstring WideText(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (needed <= 0) return std::wstring(text.begin(), text.end());  // widened byte by byte: Latin-1
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), needed);
  return wide;
}

// UTF-16 of Latin-1 bytes, one character a byte.
inline std::wstring WideFromLatin1(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace platform
