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

// The program's text is UTF-8; the wide functions take UTF-16.  These
// convert at that edge, and only there.

// UTF-16 of Latin-1 bytes, one character a byte.
inline std::wstring WideFromLatin1(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

// UTF-16 of UTF-8 text; bytes that are no UTF-8 are taken as Latin-1.
inline std::wstring WideText(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (needed <= 0) return WideFromLatin1(text);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), needed);
  return wide;
}

// UTF-8 of UTF-16 text, `length` characters or up to its end.
inline std::string Utf8Text(const wchar_t* text, int length = -1) {
  if (text == nullptr || length == 0) return {};
  const int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), needed, nullptr, nullptr);
  if (length < 0 && !utf8.empty()) utf8.pop_back();  // the terminating zero
  return utf8;
}
inline std::string Utf8Text(const std::wstring& text) { return Utf8Text(text.data(), static_cast<int>(text.size())); }

}  // namespace platform
