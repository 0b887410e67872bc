// Files through the Windows API: BMP pictures decoded by GDI, files written
// piece by piece and put in place whole or not at all, and the executable's
// own path.  Names are UTF-8 inside the program and UTF-16 for the wide
// ("W") functions, whatever the system's code page.
#include "platform/FileAccess.h"
#include "platform/PictureFile.h"
#include "platform/Process.h"
#include "platform/SavedFile.h"
#include "languages/Translation.h"

#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <stdexcept>

namespace platform {
using canvas::Pixel;
using languages::Fill;
using languages::Tr;


namespace {

// The system's words for the last error, in UTF-8, without the line end.
std::string LastErrorText() {
  // The code is read before any other call can replace it. Callers for the same reason take this
  // text before they close or delete anything.
  const DWORD code = GetLastError();
  wchar_t buffer[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                static_cast<DWORD>(std::size(buffer)), nullptr);
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' || buffer[length - 1] == L'.')) --length;
  // Without a system message length is 0, and code 5, for example, comes out as "error 5".
  return length > 0 ? Utf8Text(buffer, static_cast<int>(length)) : "error " + std::to_string(code);
}

}  // namespace

Image LoadBmp(const std::string& fileName) {
  const auto fail = [&](const std::string& reason) {
    throw std::runtime_error(Fill(Tr("Cannot read picture file \"%1$s\": %2$s"), {fileName, reason}));
  };
  // With LR_LOADFROMFILE the name is taken as a path, and the zero sizes keep the picture's own
  // width and height.
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, WideText(fileName).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap == nullptr) fail(LastErrorText());
  BITMAP header{};
  GetObjectA(bitmap, sizeof header, &header);
  Image picture(header.bmWidth, header.bmHeight);
  // The bitmap is released before fail, which throws and would otherwise leak it.
  if (picture.isNull()) {
    DeleteObject(bitmap);
    fail(Tr("out of memory"));
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width();
  info.bmiHeader.biHeight = -picture.height();  // top-down, as the image lies
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  // GDI converts from whatever depth the file has to the 32 bits asked for in info, and returns
  // the number of rows it copied, 0 on failure.
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(picture.height()), picture.bits(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(bitmap);
  if (rows != picture.height()) fail(Tr("the picture could not be decoded"));
  for (int y = 0; y < picture.height(); ++y) {
    Pixel* row = picture.scanLine(y);
    // GDI leaves the top byte of such a pixel unused, so it is set to opaque here: 0x00102030
    // becomes 0xFF102030.
    for (int x = 0; x < picture.width(); ++x) row[x] |= 0xFF000000u;
  }
  return picture;
}

// An open handle means that an uncommitted temporary file exists; INVALID_HANDLE_VALUE tells the
// destructor that nothing is left to clean up.
struct SavedFile::Parts {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporary;  // beside the target, under a name of its own
};

SavedFile::SavedFile(const std::string& fileName, const std::string& kind, Claim how)
    : fileName_(fileName), kind_(kind), parts_(std::make_unique<Parts>()) {
  claim(how);
  // In process 1234 the names for a.bmp run from a.bmp.1234-0.tmp to a.bmp.1234-99.tmp. CREATE_NEW
  // refuses a name that exists, which moves on to the next attempt; any other error would only
  // repeat, so it ends the loop.
  for (unsigned attempt = 0; attempt < 100 && parts_->file == INVALID_HANDLE_VALUE; ++attempt) {
    parts_->temporary =
        WideText(fileName + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp");
    parts_->file =
        CreateFileW(parts_->temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (parts_->file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (parts_->file == INVALID_HANDLE_VALUE) fail(LastErrorText());
}

// Without a successful commit the temporary file is dropped. It was opened without sharing, so it
// must be closed before it can be deleted.
SavedFile::~SavedFile() {
  if (parts_->file == INVALID_HANDLE_VALUE) return;
  CloseHandle(parts_->file);
  DeleteFileW(parts_->temporary.c_str());
}

void SavedFile::write(const void* bytes, std::size_t size) {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    // WriteFile counts in 32 bits, so a larger block goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes three calls.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (WriteFile(parts_->file, at, piece, &written, nullptr) == 0 || written != piece) fail(LastErrorText());
    at += piece;
    size -= piece;
  }
}

// The order matters: the data reaches the disk first, then the handle is closed, since an unshared
// open file cannot be renamed, and only then does the file take the target's name. Until that
// move, the target is not touched here.
void SavedFile::commit() {
  const bool flushed = FlushFileBuffers(parts_->file) != 0;
  const std::string flushError = flushed ? std::string() : LastErrorText();
  CloseHandle(parts_->file);
  // Keeps the destructor from closing the handle again; from here on, failRemoving deletes the
  // temporary file instead.
  parts_->file = INVALID_HANDLE_VALUE;
  const auto failRemoving = [&](const std::string& reason) {
    DeleteFileW(parts_->temporary.c_str());
    fail(reason);
  };
  if (!flushed) failRemoving(flushError);
  if (MoveFileExW(parts_->temporary.c_str(), WideText(fileName_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    failRemoving(LastErrorText());
  }
  reservation_.keep();
}

std::string RunningExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and reported with the full buffer size, so only a smaller
    // length is complete. Otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < path.size()) return Utf8Text(path.data(), static_cast<int>(length));
    path.resize(path.size() * 2);
  }
}

NameReservation::NameReservation(const std::string& name) {
  // CREATE_NEW tests and creates in one step, so of two programs after the same name only one gets
  // it. The empty file left behind holds the name.
  const HANDLE file =
      CreateFileW(WideText(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Kept apart because fetching the message text may change the last error.
    const DWORD code = GetLastError();
    const std::string reason = LastErrorText();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) throw NameTakenError(reason);
    throw std::runtime_error(reason);
  }
  CloseHandle(file);
  name_ = name;
}

// The result is ignored, so a file that is missing or cannot be deleted goes unreported.
void RemoveFile(const std::string& name) { DeleteFileW(WideText(name).c_str()); }

void AppendDurably(const std::string& name, const std::string& text) {
  // Others may read the file meanwhile (a teacher's spreadsheet), but not
  // write it.
  const HANDLE file = CreateFileW(WideText(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error(LastErrorText());
  LARGE_INTEGER before{};
  // The old size is both where the text goes and where a failed append is cut back to: if 8 of 20
  // bytes reach a file of 100, it ends at 100 again.
  const bool atEnd = GetFileSizeEx(file, &before) && SetFilePointerEx(file, before, nullptr, FILE_BEGIN);
  DWORD written = 0;
  const bool whole = atEnd && WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                     written == text.size() && FlushFileBuffers(file);
  // Taken before the undoing below, whose own calls may replace the error.
  const std::string reason = whole ? std::string() : LastErrorText();
  // What a full disk let through is taken back: the file ends where it did.
  if (!whole && written > 0 && SetFilePointerEx(file, before, nullptr, FILE_BEGIN) && SetEndOfFile(file))
    FlushFileBuffers(file);
  CloseHandle(file);
  if (!whole) throw std::runtime_error(reason);
}

void CutFileDurably(const std::string& name, std::size_t size) {
  // OPEN_EXISTING makes a missing file an error, where AppendDurably would create it.
  const HANDLE file = CreateFileW(WideText(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error(LastErrorText());
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile ends the file at the current position, hence the move first. A size beyond the
  // present end would lengthen the file.
  const bool cut = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file) && FlushFileBuffers(file);
  const std::string reason = cut ? std::string() : LastErrorText();
  CloseHandle(file);
  if (!cut) throw std::runtime_error(reason);
}

}  // namespace platform
