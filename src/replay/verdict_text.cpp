/*
 * Walks a zero-ended byte string one UTF-8 character at a time and rewrites whatever could act on
 * a terminal or break a JSON string. Both public functions use the same decoder, which gives a
 * length and a code point, and the same escaper, which writes bytes through a printf form. They
 * part ways on a malformed byte: one shows its value, the other puts a replacement character in
 * its place.
 */
#include "replay/verdict_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 character at p (1 to 4), or 0 where the bytes
// are none: overlong forms, surrogates and code points past U+10FFFF too.
int Utf8Length(const unsigned char* p, uint32_t& code) {
  const unsigned char b = p[0];
  int n = 0;
  uint32_t least = 0;
  if (b < 0x80) {
    code = b;
    return 1;
  }
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2;
    code = b & 0x1fu;
    least = 0x80;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3;
    code = b & 0x0fu;
    least = 0x800;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4;
    code = b & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  for (int i = 1; i < n; ++i) {
    // The closing zero is no continuation byte, so a character cut off by the end of the text
    // returns 0 before anything past that zero is read.
    if ((p[i] & 0xc0) != 0x80) return 0;
    code = code << 6 | (p[i] & 0x3fu);
  }
  // Some bad forms pass the lead byte: e0 80 80 decodes to 0, under the least of 0x800, and ed a0
  // 80 decodes to 0xd800, a surrogate.
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

void AddEscaped(std::string& out, const unsigned char* p, int n, const char* form) {
  char hex[12];
  for (int i = 0; i < n; ++i) {
    std::snprintf(hex, sizeof hex, form, p[i]);
    out += hex;
  }
}

}  // namespace

std::string ShownInVerdict(const char* text) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t code = 0;
    const int n = Utf8Length(p, code);
    // The backslash counts as a control so that a typed \x41 comes out as \x5cx41 and can't be
    // mistaken for an escape made here.
    const bool control = code < 0x20 || code == 0x7f || (code >= 0x80 && code <= 0x9f) || code == '\\';
    if (n == 0 || control) {
      // A malformed sequence gives up one byte only, so decoding picks up again at the very next
      // one. A C1 control such as c2 9b is escaped whole, as \xc2\x9b.
      AddEscaped(out, p, n == 0 ? 1 : n, "\\x%02x");
      p += n == 0 ? 1 : n;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p), size_t(n));
    p += n;
  }
  return out;
}

std::string JsonString(const char* text, bool& replaced) {
  std::string out = "\"";
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t code = 0;
    const int n = Utf8Length(p, code);
    if (n == 0) {
      out += "\\ufffd";
      // The flag is set but never cleared, so the caller must start it at false; one flag can then
      // gather over several texts.
      replaced = true;
      ++p;
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += char(code);
    } else if (code < 0x20 || code == 0x7f) {
      AddEscaped(out, p, 1, "\\u%04x");
    } else {
      out.append(reinterpret_cast<const char*>(p), size_t(n));
    }
    p += n;
  }
  return out + "\"";
}
