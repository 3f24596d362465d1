#include "platform/sdl/sdl_xpicture.h"

#include <climits>
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/sdl_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

int32_t ScaleStepFixed(int from, int to) {
  if (from <= 0 || to <= 0) return 65536;
  return int32_t((int64_t(from) * 65536 + to / 2) / to);
}

ScaledSpan DestinationSpan(int first, int last, int32_t step, int destination) {
  if (destination <= 0 || last < first || step <= 0) return ScaledSpan{0, -1};
  // Pixel j is sampled at p = (j + 0.5) * s - 0.5 and reads the source
  // pixels under floor(p) and the one after; nearest takes one of those.
  // So it reads [first, last] when first - 2 < p < last + 1. One pixel more
  // either way covers the server's fixed-point rounding.
  const double s = double(step) / 65536.0;
  double from = std::floor((double(first) - 1.5) / s - 0.5) - 1;
  double to = std::ceil((double(last) + 1.5) / s - 0.5) + 1;
  int a = from < 0 ? 0 : int(from);
  int b = to > destination - 1 ? destination - 1 : int(to);
  if (b < a) return ScaledSpan{0, -1};
  return ScaledSpan{a, b};
}

int ChangedRectangles(const uint16_t* rowMasks, int rows, int stripeWidth, SourceRect* out, int room) {
  int count = 0;
  bool overflow = false;
  int16_t top = -1, bottom = -1, left = INT16_MAX, right = -1;
  // The rectangles of the run of rows with the current mask start here.
  int runFirst = 0;
  unsigned runMask = 0;
  for (int y = 0; y < rows; ++y) {
    const unsigned mask = rowMasks[y];
    if (!mask) continue;
    if (top < 0) top = int16_t(y);
    bottom = int16_t(y);
    if (!overflow && runFirst < count && mask == runMask && out[runFirst].Y1 == y - 1) {
      for (int k = runFirst; k < count; ++k) out[k].Y1 = int16_t(y);
      continue;
    }
    runFirst = count;
    runMask = mask;
    ForEachBitRun(mask, 16, [&](int first, int last) {
      const auto x0 = int16_t(first * stripeWidth), x1 = int16_t((last + 1) * stripeWidth - 1);
      if (x0 < left) left = x0;
      if (x1 > right) right = x1;
      if (count < room)
        out[count++] = SourceRect{x0, x1, int16_t(y), int16_t(y)};
      else
        overflow = true;
    });
  }
  if (top < 0 || room <= 0) return 0;
  if (overflow) {
    out[0] = SourceRect{left, right, top, bottom};
    return 1;
  }
  return count;
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

Display* XDisplay = nullptr;
::Window XWindow = 0;
Visual* XVisual = nullptr;
int XDepth = 0;
XRenderPictFormat* XFormat = nullptr;
int RedShift = 0, GreenShift = 0, BlueShift = 0;

// The 320 x 200 picture: our shared image, the server's copy of it.
XShmSegmentInfo Segment{};
XImage* Image = nullptr;
bool Attached = false;
// The server copies the shared image when it comes to the upload, not when
// we send it: until then the image must not change. A present does not wait
// for the server (its drawing may take longer than all of ours); the next
// one makes sure the upload was taken before it writes the image again: by
// then the server is long done, so that is one round trip, and none when an
// event or reply since has already told. 0: no upload since the image was made.
unsigned long UploadRequest = 0;

void WaitForUpload() {
  if (LastKnownRequestProcessed(XDisplay) < UploadRequest) XSync(XDisplay, False);
}
Pixmap Small = 0;
::Picture SmallPicture = 0;
GC SmallGc = 0;

// The pre-scaled picture (whole-number factors, nearest neighbour) and the window.
Pixmap Large = 0;
::Picture LargePicture = 0;
::Picture WindowPicture = 0;
int FitW = -1, FitH = -1;
PictureRect Dest{0, 0, 0, 0};
int FactorX = 1, FactorY = 1;
int32_t PreStepX = 65536, PreStepY = 65536, FinalStepX = 65536, FinalStepY = 65536;

// Set-up and fitting run under an error handler of ours: a refusal
// (a remote display's shared memory, a pixmap too large) closes the X path
// instead of ending the program.
bool XFailed = false;
int NoteXError(Display*, XErrorEvent*) {
  XFailed = true;
  return 0;
}
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn PreviousHandler = nullptr;

void Guard() {
  XSync(XDisplay, False);
  XFailed = false;
  PreviousHandler = XSetErrorHandler(NoteXError);
}
// Returns whether everything since Guard went through.
bool Unguard() {
  XSync(XDisplay, False);
  XSetErrorHandler(PreviousHandler);
  return !XFailed;
}

int ShiftOf(unsigned long mask) {
  if (mask == 0) return -1;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return mask == 0xff ? shift : -1;  // only 8 bits a component is drawn here
}

void SetTransform(::Picture picture, int32_t stepX, int32_t stepY) {
  XTransform t{};
  t.matrix[0][0] = stepX;
  t.matrix[1][1] = stepY;
  t.matrix[2][2] = 65536;
  XRenderSetPictureTransform(XDisplay, picture, &t);
}

void FreeFitted() {
  if (LargePicture) XRenderFreePicture(XDisplay, LargePicture);
  if (Large) XFreePixmap(XDisplay, Large);
  if (WindowPicture) XRenderFreePicture(XDisplay, WindowPicture);
  LargePicture = WindowPicture = 0;
  Large = 0;
  FitW = FitH = -1;
}

}  // namespace

bool XPictureOpen() { return XDisplay != nullptr; }

void CloseXPicture() {
  if (!XDisplay) return;
  FreeFitted();
  if (SmallPicture) XRenderFreePicture(XDisplay, SmallPicture);
  if (Small) XFreePixmap(XDisplay, Small);
  if (SmallGc) XFreeGC(XDisplay, SmallGc);
  SmallPicture = 0;
  Small = 0;
  SmallGc = 0;
  if (Attached) XShmDetach(XDisplay, &Segment);
  Attached = false;
  XSync(XDisplay, False);
  // A connection opened later counts its requests from the start again.
  UploadRequest = 0;
  if (Image) {
    Image->data = nullptr;  // the segment is ours to detach, not Xlib's to free
    XDestroyImage(Image);
  }
  Image = nullptr;
  if (Segment.shmaddr && Segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(Segment.shmaddr);
  Segment = XShmSegmentInfo{};
  XDisplay = nullptr;
  XWindow = 0;
}

bool OpenXPicture(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  Display* display = wm.info.x11.display;
  int event, error, major, minor;
  Bool pixmaps;
  if (!XShmQueryExtension(display) || !XShmQueryVersion(display, &major, &minor, &pixmaps)) return false;
  if (!XRenderQueryExtension(display, &event, &error)) return false;
  // Scaling transforms and filters came with XRender 0.6.
  if (!XRenderQueryVersion(display, &major, &minor) || (major == 0 && minor < 6)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, wm.info.x11.window, &attributes)) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  if (!format) return false;
  RedShift = ShiftOf(attributes.visual->red_mask);
  GreenShift = ShiftOf(attributes.visual->green_mask);
  BlueShift = ShiftOf(attributes.visual->blue_mask);
  if (RedShift < 0 || GreenShift < 0 || BlueShift < 0) return false;

  XDisplay = display;
  XWindow = wm.info.x11.window;
  XVisual = attributes.visual;
  XDepth = attributes.depth;
  XFormat = format;
  Image = XShmCreateImage(XDisplay, XVisual, unsigned(XDepth), ZPixmap, nullptr, &Segment, ScreenWidth, ScreenHeight);
  if (!Image || Image->bits_per_pixel != 32) {
    CloseXPicture();
    return false;
  }
  Segment.shmid = shmget(IPC_PRIVATE, size_t(Image->bytes_per_line) * size_t(Image->height), IPC_CREAT | 0600);
  if (Segment.shmid < 0) {
    CloseXPicture();
    return false;
  }
  Segment.shmaddr = Image->data = static_cast<char*>(shmat(Segment.shmid, nullptr, 0));
  if (Segment.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(Segment.shmid, IPC_RMID, nullptr);
    Segment.shmaddr = nullptr;
    Image->data = nullptr;
    CloseXPicture();
    return false;
  }
  Segment.readOnly = False;
  Guard();
  Attached = XShmAttach(XDisplay, &Segment) != 0;
  XSync(XDisplay, False);
  // Marked for removal now: it goes when both sides have let go, even if
  // this process dies.
  shmctl(Segment.shmid, IPC_RMID, nullptr);
  if (Attached && !XFailed) {
    Small = XCreatePixmap(XDisplay, XWindow, ScreenWidth, ScreenHeight, unsigned(XDepth));
    SmallGc = XCreateGC(XDisplay, Small, 0, nullptr);
    SmallPicture = XRenderCreatePicture(XDisplay, Small, XFormat, 0, nullptr);
    XRenderSetPictureFilter(XDisplay, SmallPicture, FilterNearest, nullptr, 0);
  }
  if (!Unguard() || !Attached) {
    if (XFailed) Attached = false;  // a refused attach has nothing to detach
    CloseXPicture();
    return false;
  }
  return true;
}

int FitXPicture(int w, int h) {
  if (!XDisplay) return -1;
  if (w == FitW && h == FitH) return 0;
  FreeFitted();
  Dest = PictureDestination(w, h);
  Guard();
  WindowPicture = XRenderCreatePicture(XDisplay, XWindow, XFormat, 0, nullptr);
  if (Dest.W > 0 && Dest.H > 0) {
    // As large as the server takes a pixmap (its sides are 16-bit).
    FactorX = PreScaleFactor(Dest.W, ScreenWidth, 32767);
    FactorY = PreScaleFactor(Dest.H, ScreenHeight, 32767);
    const int largeW = FactorX * ScreenWidth, largeH = FactorY * ScreenHeight;
    PreStepX = ScaleStepFixed(1, FactorX);
    PreStepY = ScaleStepFixed(1, FactorY);
    FinalStepX = ScaleStepFixed(largeW, Dest.W);
    FinalStepY = ScaleStepFixed(largeH, Dest.H);
    SetTransform(SmallPicture, PreStepX, PreStepY);
    Large = XCreatePixmap(XDisplay, XWindow, unsigned(largeW), unsigned(largeH), unsigned(XDepth));
    XRenderPictureAttributes repeat{};
    // The edge pixels blend with copies of themselves, not with nothing.
    repeat.repeat = RepeatPad;
    LargePicture = XRenderCreatePicture(XDisplay, Large, XFormat, CPRepeat, &repeat);
    XRenderSetPictureFilter(XDisplay, LargePicture, FilterBilinear, nullptr, 0);
    SetTransform(LargePicture, FinalStepX, FinalStepY);
  }
  if (!Unguard()) {
    CloseXPicture();
    return -1;
  }
  FitW = w;
  FitH = h;
  return 1;
}

bool XPictureVisible() { return XDisplay && Dest.W > 0 && Dest.H > 0; }

uint32_t XPictureColour(uint8_t r, uint8_t g, uint8_t b) {
  return uint32_t(r) << RedShift | uint32_t(g) << GreenShift | uint32_t(b) << BlueShift;
}

uint32_t* XPictureRow(int y) {
  WaitForUpload();
  return reinterpret_cast<uint32_t*>(Image->data + size_t(y) * size_t(Image->bytes_per_line));
}

int ShowXPicture(const SourceRect* rects, int count, bool borders) {
  if (!XDisplay || !WindowPicture) return -1;
  if (borders) {
    // Black around the picture, not under it, so nothing flickers.
    XRenderColor black{0, 0, 0, 0xffff};
    XRectangle around[4];
    int n = 0;
    auto add = [&](int x, int y, int w, int h) {
      if (w > 0 && h > 0) around[n++] = XRectangle{short(x), short(y), uint16_t(w), uint16_t(h)};
    };
    add(0, 0, FitW, Dest.Y);
    add(0, Dest.Y + Dest.H, FitW, FitH - Dest.Y - Dest.H);
    add(0, Dest.Y, Dest.X, Dest.H);
    add(Dest.X + Dest.W, Dest.Y, FitW - Dest.X - Dest.W, Dest.H);
    if (Dest.W <= 0 || Dest.H <= 0) {
      n = 0;
      add(0, 0, FitW, FitH);
    }
    if (n) XRenderFillRectangles(XDisplay, PictOpSrc, WindowPicture, &black, around, n);
  }
  if (!XPictureVisible() || count <= 0) {
    XFlush(XDisplay);
    return 0;
  }
  // Uploads, then pre-scales, then the final scales: each stage reads only
  // what the one before has finished.
  for (int r = 0; r < count; ++r) {
    const SourceRect& s = rects[r];
    XShmPutImage(XDisplay, Small, SmallGc, Image, s.X0, s.Y0, s.X0, s.Y0, unsigned(s.X1 - s.X0 + 1),
                 unsigned(s.Y1 - s.Y0 + 1), False);
  }
  UploadRequest = NextRequest(XDisplay) - 1;
  if (count > MaxPictureRects) count = MaxPictureRects;
  ScaledSpan lx[MaxPictureRects], ly[MaxPictureRects];
  for (int r = 0; r < count; ++r) {
    lx[r] = DestinationSpan(rects[r].X0, rects[r].X1, PreStepX, FactorX * ScreenWidth);
    ly[r] = DestinationSpan(rects[r].Y0, rects[r].Y1, PreStepY, FactorY * ScreenHeight);
    XRenderComposite(XDisplay, PictOpSrc, SmallPicture, 0, LargePicture, lx[r].First, ly[r].First, 0, 0, lx[r].First,
                     ly[r].First, unsigned(lx[r].Last - lx[r].First + 1), unsigned(ly[r].Last - ly[r].First + 1));
  }
  int top = Dest.H, bottom = -1;
  for (int r = 0; r < count; ++r) {
    const ScaledSpan dx = DestinationSpan(lx[r].First, lx[r].Last, FinalStepX, Dest.W);
    const ScaledSpan dy = DestinationSpan(ly[r].First, ly[r].Last, FinalStepY, Dest.H);
    XRenderComposite(XDisplay, PictOpSrc, LargePicture, 0, WindowPicture, dx.First, dy.First, 0, 0, Dest.X + dx.First,
                     Dest.Y + dy.First, unsigned(dx.Last - dx.First + 1), unsigned(dy.Last - dy.First + 1));
    if (dy.First < top) top = dy.First;
    if (dy.Last > bottom) bottom = dy.Last;
  }
  // Sent, not waited for: the server draws while the game goes on, as a
  // graphics card would. FinishXPicture waits when that matters.
  XFlush(XDisplay);
  return bottom - top + 1;
}

void FinishXPicture() {
  if (XDisplay) XSync(XDisplay, False);
}

bool ReadXWindow(uint32_t* out, int w, int h) {
  if (!XDisplay || w <= 0 || h <= 0) return false;
  XImage* shot = XGetImage(XDisplay, XWindow, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!shot) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = uint32_t(XGetPixel(shot, x, y));
  XDestroyImage(shot);
  return true;
}

#else

bool OpenXPicture(SDL_Window*) { return false; }
bool XPictureOpen() { return false; }
void CloseXPicture() {}
int FitXPicture(int, int) { return -1; }
bool XPictureVisible() { return false; }
uint32_t XPictureColour(uint8_t, uint8_t, uint8_t) { return 0; }
uint32_t* XPictureRow(int) { return nullptr; }
int ShowXPicture(const SourceRect*, int, bool) { return -1; }
void FinishXPicture() {}
bool ReadXWindow(uint32_t*, int, int) { return false; }

#endif
