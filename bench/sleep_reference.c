/* The machine's own sleep, as a yardstick for the game's waits: 200 plain
 * absolute sleeps of each length on CLOCK_MONOTONIC, and how far past the
 * deadline each one woke. Prints "sleepN_p99_over MS" lines.
 */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int Compare(const void* a, const void* b) {
  long long x = *(const long long*)a, y = *(const long long*)b;
  return x < y ? -1 : x > y;
}

int main(void) {
  const int lengths[] = {1, 2, 5, 22, 45};
  for (int l = 0; l < 5; ++l) {
    long long over[200];
    for (int i = 0; i < 200; ++i) {
      long long deadline = Now() + lengths[l] * 1000000LL;
      struct timespec t = {deadline / 1000000000LL, deadline % 1000000000LL};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL);
      over[i] = Now() - deadline;
    }
    qsort(over, 200, sizeof over[0], Compare);
    printf("sleep%d_p99_over %.4f\n", lengths[l], over[197] / 1e6);
  }
  return 0;
}
