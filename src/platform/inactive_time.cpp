/*
 * Keeps the game's clock by subtracting the ended inactive spans from the steady clock and holding
 * it at the start of a span still open.
 */
#include "platform/inactive_time.h"

void InactiveBegin(InactiveTime& time, int64_t now) {
  if (time.Since < 0) time.Since = now;
}

void InactiveEnd(InactiveTime& time, int64_t now) {
  if (time.Since < 0) return;
  if (now > time.Since) time.TakenOut += now - time.Since;
  time.Since = -1;
}

bool IsInactive(const InactiveTime& time) { return time.Since >= 0; }

int64_t GameTimeAt(const InactiveTime& time, int64_t now) {
  // While inactive the game's time is that of the moment the span began.
  const int64_t at = time.Since >= 0 && time.Since < now ? time.Since : now;
  // With 300 taken out and a span open since 1000, every later now gives 700.
  return at - time.TakenOut;
}

int64_t RealTimeLeft(const InactiveTime& time, int64_t now, int64_t deadline) {
  const int64_t game = GameTimeAt(time, now);
  if (game >= deadline) return 0;
  if (IsInactive(time)) return INT64_MAX;
  return deadline - game;
}
