// window_compare WINDOW.ppm SNAP.ppm [X0 Y0 X1 Y1]: the window's pixel under
// the centre of each of the snap's 320 x 200 pixels, in the window's 4:3
// rectangle (as the game places it: black bars at the sides or above and
// below), or of those in the game pixels' rectangle from (X0, Y0) up to
// (X1, Y1). Prints how many differ. Built by xserver.sh's x_compare_helper.
#include <stdio.h>
#include <stdlib.h>

static unsigned char* ReadPpm(const char* name, int* w, int* h) {
  FILE* f = fopen(name, "rb");
  int most;
  if (!f || fscanf(f, "P6 %d %d %d", w, h, &most) != 3 || most != 255 || fgetc(f) == EOF) return NULL;
  size_t size = (size_t)*w * (size_t)*h * 3;
  unsigned char* p = malloc(size);
  if (!p || fread(p, 1, size, f) != size) return NULL;
  fclose(f);
  return p;
}

int main(int argc, char** argv) {
  int ww, wh, sw, sh;
  int left = 0, top = 0, right = 320, bottom = 200;
  if (argc == 7) {
    left = atoi(argv[3]), top = atoi(argv[4]), right = atoi(argv[5]), bottom = atoi(argv[6]);
    if (left < 0 || top < 0 || right > 320 || bottom > 200 || left >= right || top >= bottom) return 2;
  }
  unsigned char* window = argc == 3 || argc == 7 ? ReadPpm(argv[1], &ww, &wh) : NULL;
  unsigned char* snap = window ? ReadPpm(argv[2], &sw, &sh) : NULL;
  if (!snap || sw != 320 || sh != 200) return 2;
  long w, h;
  if ((long)ww * 3 >= (long)wh * 4) {
    h = wh;
    w = ((long)wh * 4 + 1) / 3;
    if (w > ww) w = ww;
  } else {
    w = ww;
    h = ((long)ww * 3 + 2) / 4;
    if (h > wh) h = wh;
  }
  long x0 = (ww - w) / 2, y0 = (wh - h) / 2;
  int wrong = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      long wx = x0 + ((2 * x + 1) * w) / 640, wy = y0 + ((2 * y + 1) * h) / 400;
      const unsigned char* a = window + ((size_t)wy * (size_t)ww + (size_t)wx) * 3;
      const unsigned char* b = snap + ((size_t)y * 320 + (size_t)x) * 3;
      wrong += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
  printf("%d\n", wrong);
  return 0;
}
