/*
 * Cuts settings text into numbered lines with a name and a value, and prepares players' text for
 * messages. SplitSettingsLines only judges a line's form; whether the name exists or the value
 * fits is left to its caller.
 */
#include "platform/settings_text.h"

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Changes A to Z only and ignores the locale, so names compare alike on every system.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string Shown(std::string_view text) {
  constexpr size_t Longest = 40;
  std::string shown;
  for (size_t i = 0; i < text.size() && i < Longest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown += c >= 32 && c < 127 ? char(c) : '?';
  }
  if (text.size() > Longest) shown += "...";
  return shown;
}

std::string ShownInMessage(std::string_view text) {
  // Appended, not "'" + Shown(text): GCC 12 takes a literal and a temporary
  // for an overlapping copy (a false -Wrestrict).
  std::string shown = "'";
  shown += Shown(text);
  shown += '\'';
  return shown;
}

std::vector<SettingsLine> SplitSettingsLines(std::string_view text) {
  // A UTF-8 byte order mark would otherwise become part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<SettingsLine> lines;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank and comment lines are skipped, so numbers match an editor's.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    SettingsLine out{number, {}, {}, false, trimmed};
    bool plain = true;
    for (char c : trimmed)
      if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == 127) plain = false;
    // The first "=" divides: "a = b = c" gives the value "b = c". An empty value is valid, an
    // empty name isn't.
    const size_t equals = trimmed.find('=');
    if (plain && equals != std::string_view::npos) {
      out.Name = Trimmed(trimmed.substr(0, equals));
      out.Value = Trimmed(trimmed.substr(equals + 1));
      out.Valid = !out.Name.empty();
    }
    lines.push_back(out);
  }
  return lines;
}
