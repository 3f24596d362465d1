// A message box closed from outside on Windows: the box is a dialog window
// of the thread that shows it, and a dialog asked to close ends as if its
// close button were pressed.
#include "platform/box_close.h"

#include <windows.h>

namespace {

BOOL CALLBACK AskToClose(HWND window, LPARAM) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

void WatchBoxProcesses(bool) {}

void CloseBox(unsigned long thread) { EnumThreadWindows(DWORD(thread), AskToClose, 0); }
