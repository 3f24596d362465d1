// The whole program on the headless platform under a stream of keys at
// random moments: title, menu and its entries, games at every start level,
// pauses, name entry, the table, EXIT.
#include "fuzz_support.h"
#include "musickit/musickit.h"
#include "platform/headless/headless.h"
#include "shell/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
  WriteBlankHighScores();
  HeadlessReset();
  // Two bytes a key: how long after the last one (a power-of-two spread up
  // to several seconds, so whole games get played) and which key.
  int64_t at = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    uint8_t d = data[i];
    at += int64_t(d & 31) << (d >> 5);  // 0..31 ms, shifted by up to 7: up to ~4 s
    at += 1000 * int64_t(d >> 6);
    uint8_t ascii, scan;
    KeyForByte(data[i + 1], ascii, scan);
    HeadlessQueueKey(at * 1000, ascii, scan);
  }
  HeadlessSetLimit(at + 5000);
  if (size > 0) HeadlessSetSeed(data[0]);
  try {
    BlockwellMain();
  } catch (const ProgramEnded&) {
  } catch (const ScriptEnded&) {
  }
  MusicKitStop();
  return 0;
}
