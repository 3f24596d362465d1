/*
 * Turns a Replay into the bytes of a file and back: a binary header, the start, the events, the
 * checkpoints and a footer of text lines, in that order. Numbers go low byte first through Writer
 * and Reader, which remember a failure, so the code around them can run on and test once per
 * section. The start's layout comes from one walk over its field list, used for writing, reading
 * and measuring, so the three cannot drift apart. EncodeReplay and DecodeReplay otherwise mirror
 * each other by hand: a change to the order or width in one needs the same change in the other and
 * in the byte counts.
 */
#include "replay/replay_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include <zlib.h>

namespace {

// Format 1's header is 28 bytes; format 2 adds its checksum after them.
constexpr size_t ChecksumAt = 28, ChecksummedHeaderBytes = 32;
// Each event begins with its kind; all but a gap then give the passes since
// the event before, in 16 bits. A gap moves the pass count on further.
constexpr uint8_t EventGap = 0;
// Kind byte included: a gap is 1 + 4, a key 1 + 2 + 1, a clock reading 1 + 2 + 4 and a held time 1
// + 2 + 4. They must follow what EncodeReplay and WriteEvent put out.
constexpr size_t GapBytes = 5, KeyBytes = 4, ClockBytes = 7, HeldBytes = 7;
// Tick delta 4, score 4, nine 16-bit figures 18 and two hashes of 4 each: 34.
constexpr size_t CheckpointBytes = 34;
constexpr size_t MostFooterBytes = ReplayMostFooterBytes;

// ---- Writing ----

struct Writer {
  // At never passes Room, so Room - At cannot wrap. A write that does not fit sets Full and drops
  // itself and all after it, even smaller ones that would fit, so the output has no holes.
  uint8_t* Out;
  size_t Room;
  size_t At = 0;
  bool Full = false;

  void Bytes(const void* p, size_t n) {
    if (Full || Room - At < n) {
      Full = true;
      return;
    }
    std::memcpy(Out + At, p, n);
    At += n;
  }
  void U8(uint8_t v) { Bytes(&v, 1); }
  // Split by shifts so the file is the same on machines of either byte order: 0x1234 is written as
  // 34 12.
  void U16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Bytes(b, 2);
  }
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void I16(int16_t v) { U16(uint16_t(v)); }
  void I32(int32_t v) { U32(uint32_t(v)); }
};

// ---- Reading ----

struct Reader {
  // The counterpart of Writer: a read past the end sets Short and gives zeros, as do all reads
  // after it. Values are therefore defined but meaningless until Short has been tested.
  const uint8_t* In;
  size_t Size;
  size_t At = 0;
  bool Short = false;

  bool Bytes(void* p, size_t n) {
    if (Short || Size - At < n) {
      Short = true;
      std::memset(p, 0, n);
      return false;
    }
    std::memcpy(p, In + At, n);
    At += n;
    return true;
  }
  uint8_t U8() {
    uint8_t v = 0;
    Bytes(&v, 1);
    return v;
  }
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return uint16_t(b[0] | b[1] << 8);
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    // Widened before the shift: a plain byte would be promoted to int, and a high one shifted by
    // 24 would reach its sign bit.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  // Takes the 16 bits as two's complement, so 0xffff comes back as -1.
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
};

// The start's fields in the file's order, each by its width.
template <class Field>
void WalkValue(Field& f, uint8_t& v) { f.U8(v); }
// The overload is picked by the field's exact type, so a start field of a type with no overload
// here fails to compile instead of being written at a wrong width.
template <class Field>
void WalkValue(Field& f, int16_t& v) { f.I16(v); }
template <class Field>
void WalkValue(Field& f, uint32_t& v) { f.U32(v); }
template <class Field>
void WalkValue(Field& f, int32_t& v) { f.I32(v); }
template <class Field>
void WalkValue(Field& f, ClockReading& c) {
  f.U8(c.Hours);
  f.U8(c.Minutes);
  f.U8(c.Seconds);
  f.U8(c.Hundredths);
}
// Elements in index order with no count before them, as the length is fixed by the type.
template <class Field, class T, size_t N>
void WalkValue(Field& f, T (&values)[N]) {
  for (T& v : values) WalkValue(f, v);
}

// The same walk writes, reads and measures the start.
template <class Field>
void WalkStart(ReplayStart& s, Field& f) {
// The field list gives the file's order. Adding a field changes StartBytes, and DecodeReplay then
// refuses files with the old size; swapping two of equal width would go unnoticed and misread
// them.
#define REPLAY_WALK_FIELD(Name, ...) WalkValue(f, s.Name);
  REPLAY_START_FIELDS(REPLAY_WALK_FIELD)
#undef REPLAY_WALK_FIELD
}

// Takes its values by non-const reference only to match ReadField, so that WalkStart can be one
// template for both.
struct WriteField {
  Writer& W;
  void U8(uint8_t& v) { W.U8(v); }
  void U32(uint32_t& v) { W.U32(v); }
  void I16(int16_t& v) { W.I16(v); }
  void I32(int32_t& v) { W.I32(v); }
};

struct ReadField {
  Reader& R;
  void U8(uint8_t& v) { v = R.U8(); }
  void U32(uint32_t& v) { v = R.U32(); }
  void I16(int16_t& v) { v = R.I16(); }
  void I32(int32_t& v) { v = R.I32(); }
};

// Writes nothing and adds up widths, which must equal what Writer puts out for the same calls.
struct SizeField {
  size_t Bytes = 0;
  void U8(uint8_t&) { Bytes += 1; }
  void U32(uint32_t&) { Bytes += 4; }
  void I16(int16_t&) { Bytes += 2; }
  void I32(int32_t&) { Bytes += 4; }
};

// Measured by walking an empty start on the first call and kept from then on. It leaves out the
// padding that sizeof would count.
size_t StartBytes() {
  static const size_t bytes = [] {
    ReplayStart s{};
    SizeField f;
    WalkStart(s, f);
    return f.Bytes;
  }();
  return bytes;
}

// ReplayFileBytes counts clock and held readings together at one size, and DecodeReplay takes a
// key as the smallest event when it checks the counts; both need this to hold.
static_assert(ClockBytes == HeldBytes && KeyBytes < ClockBytes);

// The delta must fit 16 bits, or the cast would drop its upper half. EncodeReplay sees to that by
// writing a gap first and passing 0.
void WriteEvent(Writer& w, const InputEvent& e, uint32_t delta) {
  w.U8(e.Kind);
  w.U16(uint16_t(delta));
  switch (e.Kind) {
    case InputKey: w.U8(e.Code); break;
    case InputClock:
      w.U8(e.Clock.Hours);
      w.U8(e.Clock.Minutes);
      w.U8(e.Clock.Seconds);
      w.U8(e.Clock.Hundredths);
      break;
    default: w.U32(e.HeldMs); break;
  }
}

size_t FooterText(const ReplayFooter& f, char* out, size_t room) {
  const int n = std::snprintf(out, room,
                              "blockwell replay\nfinished: %s\nscore: %ld\nlines: %d\nlevel: %d\ntime: %d:%02d\n"
                              "name: %s\ndate: %s\nbuild: %s\n",
                              f.Finished ? "yes" : "no", long(f.Score), int(f.Lines), int(f.Level), int(f.Minutes),
                              int(f.Seconds), f.Name, f.Date, f.Build);
  // snprintf returns the length the whole text would have had, so a longer one is counted as the
  // room - 1 characters really kept. The terminating zero is not counted and does not go into the
  // file.
  return n < 0 ? 0 : size_t(n) < room ? size_t(n) : room - 1;
}

// The source need not end in a zero; the copy always does, cut to fit. The room must be at least
// 1.
void CopyText(char* to, size_t room, const char* from, size_t length) {
  size_t n = length < room - 1 ? length : room - 1;
  std::memcpy(to, from, n);
  to[n] = 0;
}

// A footer's number: decimal digits (a '-' before them where the field
// may be negative) within the field's range, never wrapped into it.
bool FooterNumber(const char* v, long long lowest, long long highest, long long& out) {
  // Strict on purpose: an empty value, a leading space, a '+' or anything after the digits fails,
  // and `out` is then left alone. A minus is read for all fields, and the range turns it away
  // where it does not belong, as -5 for minutes.
  const char* p = v;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    // Stops long before the multiplication could overflow: n is at most about 10^13 when tested.
    // The bound is far beyond the range of a field, so no valid number is lost.
    if (n > 1'000'000'000'000LL) return false;
  }
  if (*p) return false;
  if (negative) n = -n;
  if (n < lowest || n > highest) return false;
  out = n;
  return true;
}

// Reads the footer's lines; a line it does not know is skipped, so a later
// build may add some. False, with `bad` naming it, when it is not one at all
// or a number is not one its field can hold.
bool ReadFooter(const char* text, size_t size, ReplayFooter& f, const char*& bad) {
  // Cleared first, so a line the footer lacks leaves its field zero or empty.
  f = ReplayFooter{};
  bad = "no footer";
  const char first[] = "blockwell replay\n";
  if (size < sizeof first - 1 || std::memcmp(text, first, sizeof first - 1) != 0) return false;
  size_t at = sizeof first - 1;
  bool finished = false, known = false;
  constexpr long long Int16Most = std::numeric_limits<int16_t>::max();
  while (at < size) {
    const char* line = text + at;
    const char* end = static_cast<const char*>(std::memchr(line, '\n', size - at));
    // The last line may lack its newline; `at` then moves one past the size and ends the loop.
    const size_t length = end ? size_t(end - line) : size - at;
    at += length + 1;
    const char* colon = static_cast<const char*>(std::memchr(line, ':', length));
    // Passes over lines without a colon and a space. The bounds are tested before colon[1] is
    // read, and since the first colon splits the line, "time: 3:07" gives the key "time" and the
    // value "3:07".
    if (!colon || colon + 1 >= line + length || colon[1] != ' ') continue;
    const size_t keyLength = size_t(colon - line);
    const char* value = colon + 2;
    const size_t valueLength = length - keyLength - 2;
    // Holds 79 characters. The numeric fields refuse a longer value outright, as a cut number
    // could pass for a valid one; the text fields copy from the line itself and are cut to their
    // own room.
    char v[80];
    CopyText(v, sizeof v, value, valueLength);
    // The lengths must match as well, so "line" or "lines2" is not taken for "lines".
    auto is = [&](const char* key) { return keyLength == std::strlen(key) && std::memcmp(line, key, keyLength) == 0; };
    long long n = 0;
    if (is("finished")) {
      // The one line a footer cannot do without: lacking it, the function returns false with `bad`
      // still saying there is no footer. A value other than "yes" means unfinished.
      known = true;
      finished = std::strcmp(v, "yes") == 0;
    } else if (is("score")) {
      if (valueLength >= sizeof v || !FooterNumber(v, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max(), n)) {
        bad = "a footer's score out of range";
        return false;
      }
      f.Score = int32_t(n);
    } else if (is("lines") || is("level")) {
      if (valueLength >= sizeof v || !FooterNumber(v, -Int16Most - 1, Int16Most, n)) {
        bad = is("lines") ? "a footer's lines out of range" : "a footer's level out of range";
        return false;
      }
      (is("lines") ? f.Lines : f.Level) = int16_t(n);
    } else if (is("time")) {
      // The colon is overwritten with a zero so both halves can be read as numbers: "3:07" becomes
      // "3" and "07". The seconds must be two characters long, so "3:7" is refused.
      char* colonAt = std::strchr(v, ':');
      long long seconds = 0;
      if (colonAt) *colonAt = 0;
      if (valueLength >= sizeof v || !colonAt || !FooterNumber(v, 0, Int16Most, n) ||
          !FooterNumber(colonAt + 1, 0, 59, seconds) || std::strlen(colonAt + 1) != 2) {
        bad = "a footer's time out of range";
        return false;
      }
      f.Minutes = int16_t(n);
      f.Seconds = int16_t(seconds);
    } else if (is("name")) {
      CopyText(f.Name, sizeof f.Name, value, valueLength);
    } else if (is("date")) {
      CopyText(f.Date, sizeof f.Date, value, valueLength);
    } else if (is("build")) {
      CopyText(f.Build, sizeof f.Build, value, valueLength);
    }
  }
  f.Finished = finished;
  return known;
}

// Format 2's checksum: CRC-32 of every byte of the file but its own four.
uint32_t FileChecksum(const uint8_t* bytes, size_t size) {
  // The size must be at least the 32 bytes of the checksummed header, or the second length would
  // wrap. Its own four bytes are skipped, so their value while it is computed makes no difference.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes, uInt(ChecksumAt));
  crc = crc32(crc, bytes + ChecksummedHeaderBytes, uInt(size - ChecksummedHeaderBytes));
  return uint32_t(crc);
}

// Hands the result back so that a caller can report and return in one statement. With whySize 0,
// `why` is not touched and may be null.
ReplayRead Fail(ReplayRead result, char* why, size_t whySize, const char* text) {
  if (whySize) std::snprintf(why, whySize, "%s", text);
  return result;
}

}  // namespace

// An upper bound, not the exact size: the footer is taken at its longest. Gaps are counted besides
// the events they precede. Ten keys, two readings, one gap and three checkpoints come to 40 + 14 +
// 5 + 102 = 161 bytes on top of header, start and footer.
size_t ReplayFileBytes(size_t keys, size_t readings, size_t gaps, size_t checkpoints) {
  return ChecksummedHeaderBytes + StartBytes() + keys * KeyBytes + readings * ClockBytes + gaps * GapBytes +
         checkpoints * CheckpointBytes + MostFooterBytes;
}

// Returns the bytes written, or 0 for a format it does not write, events or checkpoints out of
// order, or too little room. After a 0, `out` may hold part of a file and must not be used.
size_t EncodeReplay(const Replay& replay, uint8_t* out, size_t room) {
  if (replay.Format < ReplayOldestFormat || replay.Format > ReplayFormat) return 0;
  char footer[MostFooterBytes];
  const size_t footerBytes = FooterText(replay.Footer, footer, sizeof footer);
  // Gaps are events of their own: counted first.
  uint32_t written = 0, last = 0;
  // The header's event count includes gaps and stands before the events, so this pass has to
  // follow the same rule as the writing loop below. Events at passes 10 and 70000 count as three,
  // as the step of 69990 needs a gap. A pass lower than the one before has no valid delta and ends
  // the encoding.
  for (uint32_t i = 0; i < replay.EventCount; ++i) {
    if (replay.Events[i].Pass < last) return 0;
    if (replay.Events[i].Pass - last > 0xffff) ++written;
    last = replay.Events[i].Pass;
    ++written;
  }
  Writer w{out, room};
  w.Bytes(ReplayMagic, sizeof ReplayMagic);
  w.U16(replay.Format);
  w.U16(uint16_t(StartBytes()));
  w.U32(written);
  w.U32(replay.CheckpointCount);
  w.U32(replay.EndPass);
  w.U32(uint32_t(footerBytes));
  // The checksum's place, filled in once the rest is written.
  if (replay.Format >= 2) w.U32(0);
  // A copy, since the walk takes its start by non-const reference to serve reading as well.
  ReplayStart start = replay.Start;
  WriteField field{w};
  WalkStart(start, field);
  last = 0;
  for (uint32_t i = 0; i < replay.EventCount; ++i) {
    const InputEvent& e = replay.Events[i];
    uint32_t delta = e.Pass - last;
    // The gap carries the whole step and the event after it a delta of 0, so the reader gets the
    // pass by adding both.
    if (delta > 0xffff) {
      w.U8(EventGap);
      w.U32(delta);
      delta = 0;
    }
    WriteEvent(w, e, delta);
    last = e.Pass;
  }
  // Ticks are stored as steps: 18, 36 and 40 become 18, 18 and 4. Two equal ticks are allowed, a
  // falling one is not.
  uint32_t tick = 0;
  for (uint32_t i = 0; i < replay.CheckpointCount; ++i) {
    const ReplayCheckpoint& c = replay.Checkpoints[i];
    if (c.Tick < tick) return 0;
    w.U32(c.Tick - tick);
    tick = c.Tick;
    w.I32(c.Score);
    for (int16_t v : {c.Lines, c.Level, c.Speed, c.PlayMinutes, c.PlaySeconds, c.LevelMinutes, c.LevelSeconds, c.Special,
                      c.Countdown})
      w.I16(v);
    w.U32(c.WellHash);
    w.U32(c.PictureHash);
  }
  w.Bytes(footer, footerBytes);
  // Tested before the checksum: with Full unset the whole header is in `out`, which both the
  // checksum's range and the four bytes stored below rely on.
  if (w.Full) return 0;
  if (replay.Format >= 2) {
    const uint32_t crc = FileChecksum(out, w.At);
    for (int b = 0; b < 4; ++b) out[ChecksumAt + size_t(b)] = uint8_t(crc >> (8 * b));
  }
  return w.At;
}

// Fills `replay` as it goes, so only Ok means that its contents hold together. Events and
// Checkpoints must be null or have room for the most a replay may hold; the decoder does not know
// their size.
ReplayRead DecodeReplay(const uint8_t* bytes, size_t size, Replay& replay, char* why, size_t whySize) {
  if (whySize) why[0] = 0;
  Reader r{bytes, size};
  char magic[sizeof ReplayMagic];
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, ReplayMagic, sizeof magic) != 0)
    return Fail(ReplayRead::NotAReplay, why, whySize, "not a blockwell replay");
  const uint16_t format = r.U16();
  // Tested before the format is judged, as a short read gives 0 and would be reported as a format
  // of that number.
  if (r.Short) return Fail(ReplayRead::Damaged, why, whySize, "cut off in its header");
  if (format > ReplayFormat || format < ReplayOldestFormat) {
    if (whySize) {
      if (ReplayOldestFormat == ReplayFormat)
        std::snprintf(why, whySize, "recorded by format %u; this build reads %u", unsigned(format),
                      unsigned(ReplayFormat));
      else
        std::snprintf(why, whySize, "recorded by format %u; this build reads %u to %u", unsigned(format),
                      unsigned(ReplayOldestFormat), unsigned(ReplayFormat));
    }
    return format > ReplayFormat ? ReplayRead::NewerFormat : ReplayRead::Damaged;
  }
  // Before anything else is read: a file that is not the bytes written is
  // damaged, whatever its fields say.
  if (format >= 2) {
    // Needed before the stored checksum is read straight from the bytes and before FileChecksum
    // subtracts the header's size.
    if (size < ChecksummedHeaderBytes) return Fail(ReplayRead::Damaged, why, whySize, "cut off in its header");
    const uint32_t stored = uint32_t(bytes[ChecksumAt]) | uint32_t(bytes[ChecksumAt + 1]) << 8 |
                            uint32_t(bytes[ChecksumAt + 2]) << 16 | uint32_t(bytes[ChecksumAt + 3]) << 24;
    if (stored != FileChecksum(bytes, size))
      return Fail(ReplayRead::BadChecksum, why, whySize, "damaged (its checksum does not match)");
  }
  replay.Format = format;
  const uint16_t startBytes = r.U16();
  const uint32_t eventCount = r.U32();
  const uint32_t checkpointCount = r.U32();
  replay.EndPass = r.U32();
  const uint32_t footerBytes = r.U32();
  // Read past, having been checked above, so that the reader stands at the start's first byte.
  if (format >= 2) r.U32();
  if (r.Short) return Fail(ReplayRead::Damaged, why, whySize, "cut off in its header");
  if (startBytes != StartBytes()) return Fail(ReplayRead::Damaged, why, whySize, "a start of the wrong size");
  // The counts are checked against the room and the file's own size before
  // anything is read by them: a damaged count asks for nothing.
  if (eventCount > 2 * ReplayMostEvents || checkpointCount > ReplayMostCheckpoints ||
      footerBytes > MostFooterBytes ||
      size - r.At < startBytes + size_t(eventCount) * KeyBytes + size_t(checkpointCount) * CheckpointBytes + footerBytes)
    return Fail(ReplayRead::Damaged, why, whySize, "counts larger than the file");
  ReadField field{r};
  WalkStart(replay.Start, field);
  replay.EventCount = 0;
  uint32_t pass = 0;
  for (uint32_t i = 0; i < eventCount; ++i) {
    const uint8_t kind = r.U8();
    // A read past the end gives 0, which is also the kind of a gap; leaving here keeps a cut file
    // from being walked as a long run of empty gaps.
    if (r.Short) break;
    if (kind == EventGap) {
      const uint32_t gap = r.U32();
      // Written as a subtraction so that the test itself cannot wrap: at pass 4294967290 a gap of
      // 10 is refused, one of 5 still fits.
      if (pass > UINT32_MAX - gap) return Fail(ReplayRead::Damaged, why, whySize, "a pass beyond counting");
      pass += gap;
      continue;
    }
    if (kind != InputKey && kind != InputClock && kind != InputHeld)
      return Fail(ReplayRead::Damaged, why, whySize, "an event of no known kind");
    // Gaps are in the file's count but not in this one, so the count alone cannot keep the events
    // within the array; this test does.
    if (replay.EventCount == ReplayMostEvents) return Fail(ReplayRead::Damaged, why, whySize, "too many events");
    const uint16_t delta = r.U16();
    if (pass > UINT32_MAX - delta) return Fail(ReplayRead::Damaged, why, whySize, "a pass beyond counting");
    pass += delta;
    InputEvent e;
    e.Pass = pass;
    e.Kind = kind;
    if (kind == InputKey) {
      e.Code = r.U8();
    } else if (kind == InputClock) {
      e.Clock.Hours = r.U8();
      e.Clock.Minutes = r.U8();
      e.Clock.Seconds = r.U8();
      e.Clock.Hundredths = r.U8();
    } else {
      e.HeldMs = r.U32();
    }
    // With no array given, the events are still checked and counted.
    if (replay.Events) replay.Events[replay.EventCount] = e;
    ++replay.EventCount;
  }
  // Reads that failed inside the loop gave zeros, and such an event may have been stored already;
  // the whole replay is refused here.
  if (r.Short) return Fail(ReplayRead::Damaged, why, whySize, "ends inside its events");
  // An event at the end pass itself is allowed.
  if (pass > replay.EndPass) return Fail(ReplayRead::Damaged, why, whySize, "events after its end");
  replay.CheckpointCount = 0;
  uint32_t tick = 0;
  for (uint32_t i = 0; i < checkpointCount; ++i) {
    ReplayCheckpoint c;
    const uint32_t delta = r.U32();
    if (tick > UINT32_MAX - delta) return Fail(ReplayRead::Damaged, why, whySize, "a tick beyond counting");
    tick += delta;
    c.Tick = tick;
    c.Score = r.I32();
    // The same nine figures in the same order as EncodeReplay writes them. They are all 16 bits
    // wide, so a swap in one place alone would still decode, with the figures exchanged.
    for (int16_t* v : {&c.Lines, &c.Level, &c.Speed, &c.PlayMinutes, &c.PlaySeconds, &c.LevelMinutes,
                       &c.LevelSeconds, &c.Special, &c.Countdown})
      *v = r.I16();
    c.WellHash = r.U32();
    c.PictureHash = r.U32();
    if (replay.Checkpoints) replay.Checkpoints[replay.CheckpointCount] = c;
    ++replay.CheckpointCount;
  }
  if (r.Short) return Fail(ReplayRead::Damaged, why, whySize, "ends inside its checkpoints");
  // What is left must be the footer to the byte, so extra bytes after it are refused as well as
  // missing ones.
  if (size - r.At != footerBytes) return Fail(ReplayRead::Damaged, why, whySize, "a footer of the wrong size");
  const char* bad = "no footer";
  if (!ReadFooter(reinterpret_cast<const char*>(bytes + r.At), footerBytes, replay.Footer, bad))
    return Fail(ReplayRead::Damaged, why, whySize, bad);
  return ReplayRead::Ok;
}

// Mixes each byte in by xor and then multiplies, wrapping at 32 bits. The caller gives the
// starting value, so several areas can be hashed as one by passing each result on to the next
// call; an empty area returns it unchanged.
uint32_t ReplayHash(const uint8_t* bytes, size_t size, uint32_t hash) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}
