// The run-time error report of a failed file operation: the same words on
// every machine, on standard error and, for a player who started the game
// from a desktop, where they can see it.
#include <cstdio>

#include "platform/files.h"
#include "platform/run_time_error.h"
#include "platform/system.h"

void WriteRunTimeError(int code, const char* where, const char* advice) {
  const char* what = "input/output error";
  switch (code) {
    case IoFileNotFound: what = "file not found"; break;
    case IoPathNotFound: what = "path not found"; break;
    case IoTooManyFiles: what = "too many open files"; break;
    case IoAccessDenied: what = "file access denied"; break;
    case IoReadError: what = "disk read error"; break;
    case IoWriteError: what = "disk write error"; break;
    case IoFileNotOpen: what = "file not open"; break;
  }
  char report[4096];
  int n = std::snprintf(report, sizeof report, "Runtime error %d (%s) at %s.", code, what, where);
  if (n >= 0 && advice && advice[0] && size_t(n) < sizeof report)
    std::snprintf(report + n, sizeof report - size_t(n), "\n%s", advice);
  std::fprintf(stderr, "%s\n", report);
  std::fflush(stderr);
  ShowErrorMessage("blockwell", report);
}
