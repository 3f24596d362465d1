// compose-mod FILE: writes endless.mod, the game's music.
//
// A four-channel Protracker module ("M.K.", 31 sample slots) whose
// instruments are synthesized here and whose tune is written out below as
// note text. Only + - * / and floor touch the floating-point numbers, so the
// file comes out the same byte for byte on every build.
//
// Channels: 1 lead (left), 2 bass (right), 3 chords (right), 4 drums (left).
// A minor, 132 beats a minute, four rows a beat, a bar of 16 rows, four bars
// a pattern. The song runs intro, A, A, B, B, breakdown, A, A and jumps from
// its last row back to the intro.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- Deterministic arithmetic --------------------------------------------------

constexpr double Pi = 3.14159265358979323846;

// sin from its series after folding into [-pi/2, pi/2]: the same bits on
// every C library.
double Sine(double x) {
  x -= 2 * Pi * std::floor(x / (2 * Pi) + 0.5);  // [-pi, pi]
  if (x > Pi / 2) x = Pi - x;
  if (x < -Pi / 2) x = -Pi - x;
  double x2 = x * x, term = x, sum = x;
  for (int n = 1; n <= 10; ++n) {
    term = -term * x2 / double((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}
double Cosine(double x) { return Sine(x + Pi / 2); }

// e^x for x <= 0 by halving and a short series; good enough for envelopes.
double Exp(double x) {
  int halvings = 0;
  while (x < -0.5) {
    x /= 2;
    ++halvings;
  }
  double term = 1, sum = 1;
  for (int n = 1; n <= 12; ++n) {
    term = term * x / n;
    sum += term;
  }
  for (int i = 0; i < halvings; ++i) sum *= sum;
  return sum;
}

uint32_t NoiseState = 0x1234567u;
double Noise() {  // -1..1
  NoiseState = NoiseState * 1664525u + 1013904223u;
  return double(int32_t(NoiseState >> 8) - (1 << 23)) / double(1 << 23);
}

int8_t ToSample(double v) {
  double r = std::floor(v + 0.5);
  if (r > 127) r = 127;
  if (r < -127) r = -127;
  return int8_t(r);
}

// ---- Instruments ---------------------------------------------------------------

struct Instrument {
  const char* Name;
  std::vector<int8_t> Data;
  int Volume;      // 0..64
  int LoopStart;   // bytes
  int LoopLength;  // bytes; 0 = one-shot
};

// Played at C-2 a sample runs at 8287 Hz; drums are played at C-3, 16574 Hz.
constexpr double DrumRate = 16574.0;

// Lead: a band-limited pulse whose width drifts slowly over a 128-cycle loop.
Instrument MakeLead() {
  Instrument in{"lead", {}, 44, 0, 0};
  const int cycle = 32, cycles = 128;
  for (int k = 0; k < cycles; ++k) {
    double width = 0.32 + 0.14 * Sine(2 * Pi * k / cycles);
    for (int i = 0; i < cycle; ++i) {
      double theta = 2 * Pi * i / cycle, v = 0;
      for (int n = 1; n <= 6; ++n) v += Sine(Pi * n * width) / n / (1 + 0.15 * n) * Cosine(n * (theta - Pi * width));
      in.Data.push_back(ToSample(v * 118));
    }
  }
  in.LoopLength = int(in.Data.size());
  return in;
}

// A soft, round voice for the breakdown: sine with a little of the octave.
Instrument MakeFlute() {
  Instrument in{"ocarina", {}, 48, 0, 0};
  const int cycle = 32;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < cycle; ++i) {
      double t = 2 * Pi * i / cycle;
      in.Data.push_back(ToSample(100 * (Sine(t) + 0.22 * Sine(2 * t) + 0.08 * Sine(3 * t))));
    }
  in.LoopLength = int(in.Data.size());
  return in;
}

// Bass: a bright saw that mellows and settles into a four-cycle loop.
Instrument MakeBass() {
  Instrument in{"bass", {}, 58, 0, 0};
  const int cycle = 64, attack = 24, hold = 4;
  for (int k = 0; k < attack + hold; ++k) {
    int kk = k < attack ? k : attack;
    double dull = 0.12 + 0.5 * kk / attack;
    double level = 1.0 - 0.3 * kk / attack;
    for (int i = 0; i < cycle; ++i) {
      double t = 2 * Pi * i / cycle, v = 0;
      for (int n = 1; n <= 10; ++n) v += Sine(n * t) / n * Exp(-dull * (n - 1));
      in.Data.push_back(ToSample(v * 82 * level));
    }
  }
  in.LoopStart = attack * cycle;
  in.LoopLength = hold * cycle;
  return in;
}

// Pluck for the chord stabs: a hollow square that fades out.
Instrument MakePluck() {
  Instrument in{"pluck", {}, 40, 0, 0};
  const int cycle = 32, cycles = 120;
  for (int k = 0; k < cycles; ++k) {
    double level = Exp(-k / 24.0) * (cycles - k) / cycles;
    double dull = 0.2 + k / 60.0;
    for (int i = 0; i < cycle; ++i) {
      double t = 2 * Pi * i / cycle;
      double v = Sine(t) + Sine(3 * t) / 3 * Exp(-dull) + Sine(5 * t) / 5 * Exp(-2 * dull) + 0.2 * Sine(2 * t);
      in.Data.push_back(ToSample(v * 110 * level));
    }
  }
  in.Data[0] = in.Data[1] = 0;
  return in;
}

// Pad: two saws a whisker apart (65 cycles against 64 in the loop), so the
// chorus beats without a seam.
Instrument MakePad() {
  Instrument in{"pad", {}, 34, 0, 0};
  const int cycle = 32, cycles = 64;
  for (int j = 0; j < cycle * cycles; ++j) {
    double t1 = 2 * Pi * j / cycle, t2 = 2 * Pi * j * (cycles + 1) / (double(cycle) * cycles), v = 0;
    for (int n = 1; n <= 5; ++n) {
      double a = 1.0 / (n * (1 + 0.35 * n));
      v += a * (Sine(n * t1) + Sine(n * t2));
    }
    in.Data.push_back(ToSample(v * 62));
  }
  in.LoopLength = int(in.Data.size());
  return in;
}

Instrument MakeKick() {
  Instrument in{"kick", {}, 64, 0, 0};
  const int length = int(DrumRate * 0.24);
  double phase = 0;
  for (int j = 0; j < length; ++j) {
    double t = j / DrumRate;
    double freq = 48 + 120 * Exp(-t / 0.028);
    phase += 2 * Pi * freq / DrumRate;
    double v = Sine(phase) * Exp(-t / 0.11);
    if (j < 40) v += 0.35 * Noise() * (40 - j) / 40;
    v *= double(length - j) / length;
    in.Data.push_back(ToSample(v * 124));
  }
  in.Data[0] = in.Data[1] = 0;
  return in;
}

Instrument MakeSnare() {
  Instrument in{"snare", {}, 54, 0, 0};
  const int length = int(DrumRate * 0.2);
  double last = 0, phase = 0;
  for (int j = 0; j < length; ++j) {
    double t = j / DrumRate;
    phase += 2 * Pi * (180 + 60 * Exp(-t / 0.01)) / DrumRate;
    double n = Noise();
    double body = 0.55 * Sine(phase) * Exp(-t / 0.035);
    double rattle = 0.75 * (n + last) / 2 * Exp(-t / 0.055);
    last = n;
    double v = (body + rattle) * double(length - j) / length;
    in.Data.push_back(ToSample(v * 120));
  }
  in.Data[0] = in.Data[1] = 0;
  return in;
}

Instrument MakeHat(const char* name, double seconds, double decay, int volume) {
  Instrument in{name, {}, volume, 0, 0};
  const int length = int(DrumRate * seconds);
  double last = 0;
  for (int j = 0; j < length; ++j) {
    double t = j / DrumRate;
    double n = Noise();
    double v = (n - last) / 2 * Exp(-t / decay) * double(length - j) / length;
    last = n;
    in.Data.push_back(ToSample(v * 120));
  }
  in.Data[0] = in.Data[1] = 0;
  return in;
}

// Sample numbers in the module.
enum { Lead = 1, Flute, Bass, Pluck, Pad, Kick, Snare, Hat, OpenHat, InstrumentCount = OpenHat };

// ---- Patterns ------------------------------------------------------------------

constexpr int Rows = 64, Channels = 4, BarRows = 16;
constexpr int LeadChannel = 0, BassChannel = 1, ChordChannel = 2, DrumChannel = 3;

struct Cell {
  int Sample = 0;
  int Note = -1;  // 0 = C-1 .. 35 = B-3
  int Effect = 0;
  int Param = 0;
};
struct Pattern {
  Cell Cells[Rows][Channels];
};

// clang-format off
const int Periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                         428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
// clang-format on

int PitchClass(const std::string& name, size_t& at) {
  static const int Base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = Base[name[at] - 'A'];
  ++at;
  if (at < name.size() && name[at] == '#') {
    ++pc;
    ++at;
  } else if (at < name.size() && name[at] == 'b') {
    --pc;
    ++at;
  }
  return (pc + 12) % 12;
}

// "A4" -> module note for a 32-byte cycle (C4 plays as C-2).
int NoteOf(const std::string& name) {
  size_t at = 0;
  int pc = PitchClass(name, at);
  int octave = name[at] - '0';
  int note = (octave - 4) * 12 + pc + 12;
  if (note < 0 || note > 35) {
    std::fprintf(stderr, "compose-mod: note out of range: %s\n", name.c_str());
    std::exit(1);
  }
  return note;
}

struct Chord {
  int Root;  // pitch class
  int Arp;   // 0xy of the arpeggio effect
};

std::vector<Chord> ChordsOf(const std::string& text) {
  std::vector<Chord> chords;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    int root = PitchClass(text, at);
    int arp = 0x47;
    if (at < text.size() && text[at] == 'm') {
      arp = 0x37;
      ++at;
    }
    chords.push_back({root, arp});
  }
  return chords;
}

// A melody: "A4:2 C5:2 -:4" (notes and rests with lengths in rows), written
// filling the pattern. Long notes get a touch of vibrato after they speak.
void WriteMelody(Pattern& p, int channel, int sample, const std::string& text) {
  int row = 0;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    size_t colon = text.find(':', at);
    size_t end = text.find(' ', colon);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(at, colon - at);
    int length = std::atoi(text.substr(colon + 1, end - colon - 1).c_str());
    at = end;
    if (row + length > Rows) {
      std::fprintf(stderr, "compose-mod: melody runs past the pattern: %s\n", text.c_str());
      std::exit(1);
    }
    Cell& c = p.Cells[row][channel];
    if (name == "-") {
      c.Effect = 0xC;
      c.Param = 0;
    } else {
      c.Sample = sample;
      c.Note = NoteOf(name);
      for (int r = row + 3; r < row + length; ++r) {
        p.Cells[r][channel].Effect = 0x4;
        p.Cells[r][channel].Param = 0x33;
      }
    }
    row += length;
  }
  if (row != Rows) {
    std::fprintf(stderr, "compose-mod: melody is %d rows, not %d: %s\n", row, Rows, text.c_str());
    std::exit(1);
  }
}

// Chord stabs, one bar per chord: 'x' strikes, '.' lets it ring, '-' stops.
// The arpeggio effect runs on every row so the chord keeps shimmering.
void WriteChords(Pattern& p, int sample, const std::string& chords, const std::string& rhythm, int volume) {
  std::vector<Chord> list = ChordsOf(chords);
  for (size_t b = 0; b < list.size(); ++b) {
    int note = 12 + list[b].Root;
    if (list[b].Root >= 9) note -= 12;  // A and B below middle C keep the voicing low
    bool ringing = false;
    for (int r = 0; r < BarRows; ++r) {
      Cell& c = p.Cells[int(b) * BarRows + r][ChordChannel];
      char mark = rhythm[size_t(r) % rhythm.size()];
      if (mark == 'x') {
        c.Sample = sample;
        c.Note = note;
        ringing = true;
      } else if (mark == '-') {
        ringing = false;
        c.Effect = 0xC;
        c.Param = 0;
        continue;
      }
      if (ringing) {
        c.Effect = 0x0;
        c.Param = list[b].Arp;
      }
      if (mark == 'x' && volume >= 0) {
        // One effect a cell: a quiet strike gives up its first row of arpeggio.
        c.Effect = 0xC;
        c.Param = volume;
      }
    }
  }
}

// Bass, one bar per chord: R root, O octave, F fifth, T flat seventh, '.' holds, '-' stops.
void WriteBass(Pattern& p, const std::string& chords, const std::vector<std::string>& bars) {
  std::vector<Chord> list = ChordsOf(chords);
  for (size_t b = 0; b < list.size(); ++b) {
    int root = list[b].Root < 4 ? list[b].Root + 12 : list[b].Root;  // E2 .. D#3
    const std::string& rhythm = bars[b % bars.size()];
    for (int r = 0; r < BarRows; ++r) {
      Cell& c = p.Cells[int(b) * BarRows + r][BassChannel];
      int add = -1;
      switch (rhythm[size_t(r)]) {
        case 'R': add = 0; break;
        case 'O': add = 12; break;
        case 'F': add = 7; break;
        case 'T': add = 10; break;
        case '-':
          c.Effect = 0xC;
          c.Param = 0;
          break;
        default: break;
      }
      if (add >= 0) {
        c.Sample = Bass;
        c.Note = root + add;
      }
    }
  }
}

// Drums, one string per bar: K kick, S snare, s ghost snare, H hat,
// h soft hat, O open hat, '.' nothing.
void WriteDrums(Pattern& p, const std::vector<std::string>& bars) {
  for (size_t b = 0; b < 4; ++b) {
    const std::string& beat = bars[b % bars.size()];
    for (int r = 0; r < BarRows; ++r) {
      Cell& c = p.Cells[int(b) * BarRows + r][DrumChannel];
      int sample = 0, volume = -1;
      switch (beat[size_t(r)]) {
        case 'K': sample = Kick; break;
        case 'S': sample = Snare; break;
        case 's':
          sample = Snare;
          volume = 20;
          break;
        case 'H': sample = Hat; break;
        case 'h':
          sample = Hat;
          volume = 14;
          break;
        case 'O': sample = OpenHat; break;
        default: break;
      }
      if (sample) {
        c.Sample = sample;
        c.Note = 24;  // C-3
        if (volume >= 0) {
          c.Effect = 0xC;
          c.Param = volume;
        }
      }
    }
  }
}

// ---- The tune ------------------------------------------------------------------

// Section A, the theme: four bars of question, four of answer.
const char* ThemeCall =
    "A4:2 C5:2 E5:3 D5:1 C5:2 B4:2 A4:2 E5:2 "
    "F5:4 E5:2 D5:2 C5:4 A4:4 "
    "G4:2 C5:2 E5:3 D5:1 E5:2 G5:2 E5:2 C5:2 "
    "D5:6 C5:2 B4:4 G4:4";
const char* ThemeAnswer =
    "A4:2 C5:2 E5:3 D5:1 C5:2 B4:2 A4:2 E5:2 "
    "F5:4 G5:2 A5:2 G5:4 F5:2 E5:2 "
    "D5:4 G5:4 F5:2 E5:2 D5:2 B4:2 "
    "G#4:4 B4:4 E5:6 -:2";
// The answer once more, climbing into the bridge.
const char* ThemeAnswerRise =
    "A4:2 C5:2 E5:3 D5:1 C5:2 B4:2 A4:2 E5:2 "
    "F5:4 G5:2 A5:2 G5:4 F5:2 E5:2 "
    "D5:4 G5:4 F5:2 E5:2 D5:2 B4:2 "
    "E4:2 G#4:2 B4:2 D5:2 E5:8";
// The last answer, settling on the tonic before the intro comes round.
const char* ThemeAnswerHome =
    "A4:2 C5:2 E5:3 D5:1 C5:2 B4:2 A4:2 E5:2 "
    "F5:4 G5:2 A5:2 G5:4 F5:2 E5:2 "
    "D5:4 G5:4 F5:2 E5:2 D5:2 B4:2 "
    "C5:2 B4:2 A4:4 E4:4 -:4";

// Section B, the bridge: major, held notes leaning across the bar lines.
const char* BridgeFirst =
    "-:2 C5:2 F5:3 G5:3 A5:6 "
    "G5:4 F5:2 E5:2 D5:8 "
    "-:2 B4:2 E5:3 G5:3 B5:6 "
    "A5:4 G5:2 E5:2 C5:4 E5:4";
const char* BridgeSecond =
    "-:2 C5:2 F5:3 G5:3 A5:6 "
    "B5:4 A5:2 G5:2 D5:8 "
    "G5:4 E5:2 C5:2 D5:4 E5:4 "
    "E5:6 D5:2 B4:4 G#4:4";
const char* BridgeSecondTurn =
    "-:2 C5:2 F5:3 G5:3 A5:6 "
    "B5:4 A5:2 G5:2 D5:8 "
    "F5:4 E5:2 D5:2 A4:8 "
    "G#4:4 B4:4 D5:4 E5:4";

// Section C, the breakdown: the ocarina alone over a quiet shimmer.
const char* BreakdownFirst = "D5:8 F5:8 E5:16 D5:8 F5:4 A5:4 G#5:16";
const char* BreakdownSecond = "A4:8 C5:8 B4:8 D5:8 E5:16 -:16";

const std::vector<std::string> BassDrive = {"R.O.R.O.R.O.F.O."};
const std::vector<std::string> BassBridge = {"R..R..R.O.F.R..."};
const std::vector<std::string> BassBreak = {"R.......R...F..."};
const std::vector<std::string> BassBuild = {"R.......R...F...", "R.......R...F...", "R.R.R.R.R.R.R.R.",
                                            "R.R.R.R.O.O.O.O."};

const std::vector<std::string> DrumsIntro = {"K.H.K.H.K.H.K.H.", "K.H.K.H.K.H.K.H.", "K.H.K.H.K.H.K.H.",
                                             "K.H.K.H.S.ssS.SS"};
const std::vector<std::string> DrumsTheme = {"K.H.S.H.K.HKS.H.", "K.H.S.H.K.HKS.Hh", "K.H.S.H.K.HKS.H.",
                                             "K.H.S.H.K.SsS.SS"};
const std::vector<std::string> DrumsBridge = {"K.O.S.hK..KOS.h."};
const std::vector<std::string> DrumsBreak = {"K.......K......."};
const std::vector<std::string> DrumsBuild = {"K...h...K...h...", "K...h...K...h...", "K.h.K.h.K.h.K.h.",
                                             "S.s.S.s.SsSsSSSS"};

const char* ChordsThemeCall = "Am F C G";
const char* ChordsThemeAnswer = "Am F G E";
const char* ChordsBridgeFirst = "F G Em Am";
const char* ChordsBridgeSecond = "F G C E";
const char* ChordsBridgeTurn = "F G Dm E";
const char* ChordsBreakFirst = "Dm Am Dm E";
const char* ChordsBreakSecond = "F G E E";

const char* StabRhythm = "x.x.x-x.x.x.x-x.";  // eighths with a breath on the offbeats

Pattern Intro() {
  Pattern p;
  WriteBass(p, ChordsThemeCall, BassDrive);
  WriteChords(p, Pluck, ChordsThemeCall, StabRhythm, -1);
  WriteDrums(p, DrumsIntro);
  p.Cells[0][LeadChannel].Effect = 0xF;  // speed 6 ...
  p.Cells[0][LeadChannel].Param = 6;
  p.Cells[0][BassChannel].Effect = 0xF;  // ... at 132 beats a minute
  p.Cells[0][BassChannel].Param = 132;
  return p;
}

Pattern Theme(const char* melody, const char* chords) {
  Pattern p;
  WriteMelody(p, LeadChannel, Lead, melody);
  WriteBass(p, chords, BassDrive);
  WriteChords(p, Pluck, chords, StabRhythm, -1);
  WriteDrums(p, DrumsTheme);
  return p;
}

Pattern Bridge(const char* melody, const char* chords) {
  Pattern p;
  WriteMelody(p, LeadChannel, Lead, melody);
  WriteBass(p, chords, BassBridge);
  WriteChords(p, Pad, chords, "x...............", -1);
  WriteDrums(p, DrumsBridge);
  return p;
}

Pattern Breakdown(const char* melody, const char* chords, const std::vector<std::string>& bass,
                  const std::vector<std::string>& drums) {
  Pattern p;
  WriteMelody(p, LeadChannel, Flute, melody);
  WriteBass(p, chords, bass);
  WriteChords(p, Pluck, chords, "x.x.x.x.x.x.x.x.", 26);
  WriteDrums(p, drums);
  return p;
}

// ---- The file ------------------------------------------------------------------

void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutText(std::vector<uint8_t>& out, const char* text, size_t size) {
  for (size_t i = 0; i < size; ++i) out.push_back(i < std::strlen(text) ? uint8_t(text[i]) : 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: compose-mod FILE\n");
    return 64;
  }

  std::vector<Instrument> instruments(InstrumentCount + 1);
  instruments[Lead] = MakeLead();
  instruments[Flute] = MakeFlute();
  instruments[Bass] = MakeBass();
  instruments[Pluck] = MakePluck();
  instruments[Pad] = MakePad();
  instruments[Kick] = MakeKick();
  instruments[Snare] = MakeSnare();
  instruments[Hat] = MakeHat("hihat", 0.05, 0.012, 30);
  instruments[OpenHat] = MakeHat("open hihat", 0.22, 0.06, 26);
  for (Instrument& in : instruments)
    if (in.Data.size() % 2) in.Data.push_back(0);

  std::vector<Pattern> patterns;
  patterns.push_back(Intro());                                                               // 0
  patterns.push_back(Theme(ThemeCall, ChordsThemeCall));                                     // 1
  patterns.push_back(Theme(ThemeAnswer, ChordsThemeAnswer));                                 // 2
  patterns.push_back(Theme(ThemeAnswerRise, ChordsThemeAnswer));                             // 3
  patterns.push_back(Bridge(BridgeFirst, ChordsBridgeFirst));                                // 4
  patterns.push_back(Bridge(BridgeSecond, ChordsBridgeSecond));                              // 5
  patterns.push_back(Bridge(BridgeSecondTurn, ChordsBridgeTurn));                            // 6
  patterns.push_back(Breakdown(BreakdownFirst, ChordsBreakFirst, BassBreak, DrumsBreak));    // 7
  patterns.push_back(Breakdown(BreakdownSecond, ChordsBreakSecond, BassBuild, DrumsBuild));  // 8
  patterns.push_back(Theme(ThemeAnswerHome, ChordsThemeAnswer));                             // 9
  // The last row of the last pattern goes straight back to the intro.
  patterns[9].Cells[Rows - 1][BassChannel].Effect = 0xB;
  patterns[9].Cells[Rows - 1][BassChannel].Param = 0;

  const int order[] = {0, 1, 2, 1, 3, 4, 5, 4, 6, 7, 8, 1, 2, 1, 9};
  const int orderCount = int(sizeof order / sizeof order[0]);

  std::vector<uint8_t> out;
  PutText(out, "endless", 20);
  for (int s = 1; s <= 31; ++s) {
    if (s <= InstrumentCount) {
      const Instrument& in = instruments[size_t(s)];
      PutText(out, in.Name, 22);
      Put16(out, int(in.Data.size() / 2));
      out.push_back(0);  // finetune
      out.push_back(uint8_t(in.Volume));
      if (in.LoopLength > 0) {
        Put16(out, in.LoopStart / 2);
        Put16(out, in.LoopLength / 2);
      } else {
        Put16(out, 0);
        Put16(out, 1);
      }
    } else {
      PutText(out, "", 22);
      Put16(out, 0);
      out.push_back(0);
      out.push_back(0);
      Put16(out, 0);
      Put16(out, 1);
    }
  }
  out.push_back(uint8_t(orderCount));
  out.push_back(127);
  for (int i = 0; i < 128; ++i) out.push_back(uint8_t(i < orderCount ? order[i] : 0));
  PutText(out, "M.K.", 4);
  for (const Pattern& p : patterns) {
    for (int r = 0; r < Rows; ++r) {
      for (int c = 0; c < Channels; ++c) {
        const Cell& cell = p.Cells[r][c];
        int period = cell.Note >= 0 ? Periods[cell.Note] : 0;
        out.push_back(uint8_t((cell.Sample & 0xF0) | (period >> 8)));
        out.push_back(uint8_t(period & 0xFF));
        out.push_back(uint8_t(((cell.Sample & 0x0F) << 4) | cell.Effect));
        out.push_back(uint8_t(cell.Param));
      }
    }
  }
  for (int s = 1; s <= InstrumentCount; ++s)
    for (int8_t v : instruments[size_t(s)].Data) out.push_back(uint8_t(v));

  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::fprintf(stderr, "compose-mod: cannot write %s\n", argv[1]);
    return 1;
  }
  bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  written = std::fclose(file) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "compose-mod: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
