// Writes the blank high-score table a first installation starts with: ten
// 17-byte entries, each a name of seven "]" (its length byte 7), score 0,
// time 0:00, 0 lines, level 0.
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-blank-hisdat FILE\n");
    return 64;
  }
  uint8_t table[170] = {};
  for (int i = 0; i < 10; ++i) {
    uint8_t* entry = table + 17 * i;
    entry[0] = 7;
    for (int k = 1; k <= 7; ++k) entry[k] = ']';
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(table, 1, sizeof table, out) == sizeof table;
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
