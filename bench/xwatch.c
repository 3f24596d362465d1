/* Starts a program and watches the X display for its window: prints the
 * program's pid, the moment it was started, the moment a top-level window
 * of the given name was mapped, and the moment that window first showed a
 * picture that is not all black. Times are microseconds of CLOCK_MONOTONIC,
 * so they compare with the game's own trace. The program is left running.
 *
 * Usage: xwatch NAME TIMEOUT_SECONDS PROGRAM [ARGS...]
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static Window Find(Display* d, Window w, const char* name, int depth) {
  char* title = NULL;
  if (XFetchName(d, w, &title) && title) {
    int same = strcmp(title, name) == 0;
    XFree(title);
    if (same) return w;
  }
  if (depth == 0) return 0;
  Window root, parent, *children = NULL;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = Find(d, children[i], name, depth - 1);
    if (children) XFree(children);
  }
  return found;
}

static int Ignore(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

/* The window's picture is read through shared memory, so that a poll takes
 * a fraction of a millisecond even for a large window. */
static XImage* Shot;
static XShmSegmentInfo ShotMemory;

static int ShowsPicture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  if (Shot && (Shot->width != a.width || Shot->height != a.height)) {
    XShmDetach(d, &ShotMemory);
    XDestroyImage(Shot);
    shmdt(ShotMemory.shmaddr);
    Shot = NULL;
  }
  if (!Shot) {
    Shot = XShmCreateImage(d, a.visual, (unsigned)a.depth, ZPixmap, NULL, &ShotMemory, (unsigned)a.width,
                           (unsigned)a.height);
    if (!Shot) return 0;
    ShotMemory.shmid = shmget(IPC_PRIVATE, (size_t)Shot->bytes_per_line * (size_t)Shot->height, IPC_CREAT | 0600);
    ShotMemory.shmaddr = Shot->data = shmat(ShotMemory.shmid, NULL, 0);
    ShotMemory.readOnly = False;
    XShmAttach(d, &ShotMemory);
    shmctl(ShotMemory.shmid, IPC_RMID, NULL);
  }
  if (!XShmGetImage(d, w, Shot, 0, 0, AllPlanes)) return 0;
  for (int y = 0; y < a.height; y += 2)
    for (int x = 0; x < a.width; x += 2)
      if (XGetPixel(Shot, x, y) & 0xffffff) return 1;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: xwatch NAME TIMEOUT_SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d || !XShmQueryExtension(d)) {
    fprintf(stderr, "xwatch: no display\n");
    return 2;
  }
  XSetErrorHandler(Ignore);
  long long deadline = Now() + atoll(argv[2]) * 1000000LL;
  long long launch = Now();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  printf("pid %d\nlaunch %lld\n", (int)pid, launch);
  fflush(stdout);
  Window w = 0;
  while (!w && Now() < deadline) {
    w = Find(d, DefaultRootWindow(d), argv[1], 2);
    if (w) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) w = 0;
    }
    if (!w) usleep(1000);
  }
  if (!w) {
    printf("window none\n");
    return 1;
  }
  printf("window %lld\n", Now());
  fflush(stdout);
  while (Now() < deadline) {
    if (ShowsPicture(d, w)) {
      printf("frame %lld\n", Now());
      return 0;
    }
    usleep(1000);
  }
  printf("frame none\n");
  return 1;
}
