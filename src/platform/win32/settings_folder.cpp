// The settings' folder on Windows: blockwell in the player's roaming
// application data (%APPDATA%). Names are UTF-8.
#include "platform/settings_place.h"

#include <windows.h>

#include <string>

namespace {

// The -1 makes n count the ending zero as well, so "ab" gives 3 and the string is cut back to 2
// after the conversion. An n of 0 (failure) or 1 (only the zero) gives an empty string.
std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(size_t(n - 1));
  return out;
}

// Malformed UTF-8 makes the conversion fail instead of being replaced, so it comes back empty,
// just as an empty name does.
std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}

// A drive's folder (C:\...) or a share's (\\server\...).
bool Absolute(const std::wstring& path) {
  // C:name is refused, since it depends on that drive's current folder.
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

}  // namespace

std::string SystemSettingsFile(std::string& why) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH + 1);
  // When the value does not fit, n is the room it needs, which is above MAX_PATH, and folder must
  // not be read.
  if (n == 0 || n > MAX_PATH || !Absolute(folder)) {
    why = "APPDATA names no folder";
    return "";
  }
  std::wstring path = folder;
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return Utf8(path + L"\\blockwell\\") + SettingsFileName;
}

bool MakeSettingsFolder(const std::string& settingsFile, std::string& why) {
  const std::wstring file = Wide(settingsFile);
  const size_t slash = file.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return true;
  const std::wstring folder = file.substr(0, slash);
  // %APPDATA% itself is there on every Windows; only blockwell is made.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    why = "cannot make " + Utf8(folder) + " (Windows error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // A plain file of that name also gives ERROR_ALREADY_EXISTS, so only the attributes tell whether
  // a folder is there.
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = Utf8(folder) + " is not a folder";
    return false;
  }
  return true;
}
