/*
 * Turns a script's text into a schedule on the headless machine, one command a line. Key, type,
 * snap, close and inactive are queued at a running virtual time that only wait and inactive move
 * on; the other commands set the machine up during loading, wherever they stand, so the last of a
 * kind wins. Loading starts from a reset, and the first bad line ends it with the lines before it
 * already applied.
 */
#include "platform/headless/script.h"

#include "platform/headless/headless.h"

#include <cstdlib>
#include <sstream>

namespace {

// The whole string must be used up: "12x" stops at the x and "abc" at its start, so both fail. A
// sign is accepted, so callers check the range themselves.
bool ParseNumber(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == 0;
}

bool ParseTime(const std::string& s, int& h, int& m, int& sec) {
  char c1 = 0, c2 = 0;
  std::istringstream in(s);
  if (!(in >> h >> c1 >> m >> c2 >> sec) || c1 != ':' || c2 != ':') return false;
  // Anything left after the seconds, as in "12:00:00 pm", refuses the time.
  std::string rest;
  if (in >> rest) return false;
  return h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60;
}

}  // namespace

bool LoadScript(const std::string& text, std::string& error) {
  HeadlessReset();
  // Ten virtual minutes unless a limit line replaces it, so a game that never ends still stops.
  HeadlessSetLimit(600000);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  long long at = 0;  // virtual microseconds of the next key or snap
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line.substr(first));
    std::string command, argument;
    words >> command;
    std::getline(words >> std::ws, argument);
    while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\t')) argument.pop_back();
    auto fail = [&](const char* why) {
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    long long n = 0;
    if (command == "seed") {
      if (!ParseNumber(argument, n) || n < 0 || n > 0xFFFFFFFFll) return fail("seed takes a number");
      HeadlessSetSeed(uint32_t(n));
    } else if (command == "start") {
      int h, m, s;
      if (!ParseTime(argument, h, m, s)) return fail("start takes a time HH:MM:SS");
      HeadlessSetStartTime(h, m, s);
    } else if (command == "device") {
      if (!ParseNumber(argument, n) || n < 0 || n > 255) return fail("device takes a number 0..255");
      // The text itself is the answer, not n, so "007" keeps its zeros.
      HeadlessSetTextAnswer(argument);
    } else if (command == "replays") {
      if (argument == "as-they-go") {
        // As the page keeps them: the game so far too, at every checkpoint.
        HeadlessSetKeepReplays(true);
        HeadlessSetReplaysAsTheyGo(true);
      } else if (argument == "on" || argument == "off") {
        HeadlessSetKeepReplays(argument == "on");
      } else {
        return fail("replays takes on, off or as-they-go");
      }
    } else if (command == "limit") {
      if (!ParseNumber(argument, n) || n < 0) return fail("limit takes milliseconds");
      HeadlessSetLimit(n);
    } else if (command == "wait") {
      if (!ParseNumber(argument, n) || n < 0) return fail("wait takes milliseconds");
      // Nothing waits here: after "wait 250" the next key is queued 250000 microseconds later.
      at += n * 1000;
    } else if (command == "inactive") {
      // The player is away for a while: the keys after come when they are back.
      if (!ParseNumber(argument, n) || n <= 0 || n > 1000000000000ll) return fail("inactive takes milliseconds");
      HeadlessQueueInactive(at, at + n * 1000);
      // With at 500000, "inactive 2000" spans 500000 to 2500000, and the next key falls due just
      // as the span ends.
      at += n * 1000;
    } else if (command == "key") {
      uint8_t ascii, scan;
      if (!HeadlessKeyByName(argument, ascii, scan)) return fail("unknown key");
      HeadlessQueueKey(at, ascii, scan);
    } else if (command == "type") {
      if (argument.empty()) return fail("type takes a text");
      for (char c : argument) {
        if (uint8_t(c) < 32 || uint8_t(c) > 126) return fail("type takes printable characters");
        // All characters share one time; the queue keeps them in order.
        HeadlessQueueKey(at, uint8_t(c), 0);
      }
    } else if (command == "close") {
      // The player closes the window: the program takes its way out.
      if (!argument.empty()) return fail("close takes nothing");
      HeadlessQueueClose(at);
    } else if (command == "state") {
      if (argument.empty()) return fail("state takes a file name");
      HeadlessSetStateFile(argument);
    } else if (command == "snap") {
      if (argument.empty()) return fail("snap takes a file name");
      // While at is still 0 this is already due, so the picture is written during loading.
      HeadlessQueueSnap(at, argument);
    } else {
      return fail("unknown command");
    }
  }
  return true;
}
