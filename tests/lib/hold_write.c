/* The tests' stand-in for a slow disk or a kill: preloaded into the game,
 * it steps in where a file is given its final name (rename, renameat2,
 * link) when that name ends in $BLOCKWELL_TEST_AT:
 *   BLOCKWELL_TEST_DO=kill         the process is killed there (SIGKILL),
 *                                  its new file left behind;
 *   BLOCKWELL_TEST_DO=hold:FILE    it says so in FILE.held, then waits
 *                                  (a minute at most) for FILE to exist
 *                                  before it goes on.
 * Every other call goes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Meant(const char* name) {
  const char* at = getenv("BLOCKWELL_TEST_AT");
  if (!at || !*at || !name) return 0;
  size_t n = strlen(name), a = strlen(at);
  return n >= a && strcmp(name + n - a, at) == 0;
}

static void StepIn(const char* name) {
  if (!Meant(name)) return;
  const char* what = getenv("BLOCKWELL_TEST_DO");
  if (!what) return;
  if (strcmp(what, "kill") == 0) kill(getpid(), SIGKILL);
  if (strncmp(what, "hold:", 5) != 0) return;
  const char* release = what + 5;
  char held[4096];
  snprintf(held, sizeof held, "%s.held", release);
  int fd = open(held, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  const struct timespec tenth = {0, 100000000L};
  for (int i = 0; i < 600 && access(release, F_OK) != 0; ++i) nanosleep(&tenth, NULL);
}

int rename(const char* from, const char* to) {
  static int (*next)(const char*, const char*);
  if (!next) next = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  StepIn(to);
  return next(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  static int (*next)(int, const char*, int, const char*, unsigned int);
  if (!next) next = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  StepIn(to);
  return next(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
  static int (*next)(const char*, const char*);
  if (!next) next = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
  StepIn(to);
  return next(from, to);
}
