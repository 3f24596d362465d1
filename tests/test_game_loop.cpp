// Whole games on the headless platform: the first pieces, the fall's pace,
// the keys, the pause, the drop and a top-out.
#include <cstring>
#include <set>
#include <utility>

#include "data/shapes.h"
#include "data/tiles.h"
#include "display/palette.h"
#include "frontend/high_scores.h"
#include "fixtures/game/game_fixture.h"
#include "support.h"

namespace {

using CellSet = std::set<std::pair<int, int>>;

CellSet CellsOf(int16_t kind, int16_t rotation, int x, int y) {
  CellSet s;
  for (int b = 1; b <= 4; ++b) {
    const CellOffset& o = PieceShapeTable[kind][rotation][b];
    s.insert({x / 10 + o.Dx + 1, y / 10 + o.Dy});
  }
  return s;
}

CellSet OccupiedWell() {
  CellSet s;
  for (int c = 1; c <= 10; ++c)
    for (int r = 0; r <= 18; ++r)
      if (Playfield[c][r]) s.insert({c, r});
  return s;
}

int MaxDy(int16_t kind) {
  int m = 0;
  for (int b = 1; b <= 4; ++b) m = std::max<int>(m, PieceShapeTable[kind][1][b].Dy);
  return m;
}
int MinDx(int16_t kind) {
  int m = 9;
  for (int b = 1; b <= 4; ++b) m = std::min<int>(m, PieceShapeTable[kind][1][b].Dx);
  return m;
}
int MaxDx(int16_t kind) {
  int m = -9;
  for (int b = 1; b <= 4; ++b) m = std::max<int>(m, PieceShapeTable[kind][1][b].Dx);
  return m;
}

// How many steps CyclePalette has turned entries 86..99 from the default.
int PaletteTurns(const uint8_t (&start)[14][3]) {
  int found = -1;
  for (int n = 0; n < 14; ++n) {
    bool match = true;
    for (int i = 0; i < 14 && match; ++i) {
      uint8_t r, g, b;
      GetPaletteColor(uint8_t(86 + i), r, g, b);
      const uint8_t* want = start[(i - n + 14) % 14];
      match = r == want[0] && g == want[1] && b == want[2];
    }
    if (match) {
      EXPECT_EQ(found, -1) << "the range 86..99 repeats a colour";
      found = n;
    }
  }
  return found;
}

// The first piece of the game that NewGame() makes, found by playing it.
int16_t FirstKind() {
  NewGame();
  PlayGame({}, 10);
  return FallingPiece.Kind;
}

class GameLoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NewGame();
  }
};

}  // namespace

TEST_F(GameLoopTest, FirstPieceStartsTopLeftAndTheSquareComesSecond) {
  PlayGame({}, 40);
  int16_t first = FallingPiece.Kind;
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 6);
  EXPECT_EQ(FallingPiece.X, 0);
  EXPECT_EQ(FallingPiece.Y, 0);
  EXPECT_EQ(FallingPiece.Rotation, 1);
  for (auto [c, r] : CellsOf(first, 1, 0, 0))
    for (int py = 1; py <= 10; ++py)
      for (int px = 1; px <= 10; ++px) ASSERT_EQ(Pixel(10 * c + 90 + px, 10 * r + py), CurrentTile[py][px]);
  EXPECT_TRUE(AllColour(25, 22, 65, 74, 0)) << "the NEXT box stays empty until the first landing";
  for (int16_t n : PieceCounts) EXPECT_EQ(n, 0);

  NewGame();
  PlayGame({{20, '2', 0}}, 400);
  EXPECT_EQ(OccupiedWell(), CellsOf(first, 1, 0, 10 * (18 - MaxDy(first))));
  EXPECT_EQ(FallingPiece.Kind, KindSquare);
  EXPECT_EQ(FallingPiece.X, 50);
  EXPECT_EQ(FallingPiece.Y, 0);
  EXPECT_EQ(PieceCounts[KindSquare], 1);
  // The NEXT box shows the new next piece: drawing it again changes nothing.
  EXPECT_FALSE(AllColour(25, 22, 65, 74, 0));
  std::vector<uint8_t> before(Framebuffer, Framebuffer + ScreenBytes);
  DrawNextPreview(true);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Framebuffer));
}

TEST_F(GameLoopTest, PieceFallsEveryFallDelayTicksOfAThousandPasses) {
  struct Case {
    int16_t Delay;
    int LimitMs;
    int16_t Y;
  };
  // A tick is 1000 passes of 55 us: 55 ms.
  const Case cases[] = {{15, 2000, 20}, {15, 800, 0},  {15, 830, 10}, {2, 560, 50},
                        {1, 560, 100},  {0, 560, 100}, {-1, 560, 100}};
  for (const Case& c : cases) {
    NewGame();
    FallDelay = c.Delay;
    PlayGame({}, c.LimitMs);
    EXPECT_EQ(FallingPiece.Y, c.Y) << "delay " << c.Delay << " at " << c.LimitMs << " ms";
    EXPECT_EQ(FallingPiece.X, 0);
  }
}

TEST_F(GameLoopTest, SteeringStopsAtBothWallsAndAtTheStack) {
  int16_t kind = FirstKind();
  auto presses = [](int from, uint8_t ascii, uint8_t scan, int n) {
    std::vector<TimedKey> keys;
    for (int i = 0; i < n; ++i) keys.push_back({from + 10 * i, ascii, scan});
    return keys;
  };
  auto play = [](const std::vector<TimedKey>& keys, bool stack) {
    int64_t start = DrawScreenOfGame();
    if (stack) {
      for (int r = 0; r <= 18; ++r) Playfield[5][r] = 1;
      RedrawWell();
    }
    for (const TimedKey& k : keys) HeadlessQueueKey(start + int64_t(k.Ms) * 1000, k.Ascii, k.Scan);
    PlayFrom(start, {}, 400);
  };

  NewGame();
  play(presses(20, 0, 75, 3), false);
  EXPECT_EQ(FallingPiece.X, -10 * MinDx(kind)) << "kind " << kind;

  NewGame();
  std::vector<TimedKey> keys = presses(20, 0, 75, 3);
  for (const TimedKey& k : presses(60, 0, 77, 12)) keys.push_back(k);
  play(keys, false);
  EXPECT_EQ(FallingPiece.X, 10 * (9 - MaxDx(kind))) << "kind " << kind;

  NewGame();
  play(presses(20, '6', 0, 12), true);
  EXPECT_EQ(FallingPiece.X, 10 * (3 - MaxDx(kind))) << "kind " << kind;
  EXPECT_EQ(FallingPiece.Y, 0);
}

TEST_F(GameLoopTest, EachKeyCarriesOutItsCommand) {
  struct Case {
    const char* What;
    uint8_t Ascii, Scan;
    int16_t X, Y, Rotation;
    bool Dropped;
  };
  // Each game: two steps right (X = 20), then the key.
  // clang-format off
  const Case cases[] = {
      {"4", '4', 0, 10, 0, 1, false},        {"K", 'K', 0, 10, 0, 1, false},
      {"Left", 0, 75, 10, 0, 1, false},      {"k does nothing", 'k', 0, 20, 0, 1, false},
      {"6", '6', 0, 30, 0, 1, false},        {"M", 'M', 0, 30, 0, 1, false},
      {"Right", 0, 77, 30, 0, 1, false},     {"m does nothing", 'm', 0, 20, 0, 1, false},
      {"8", '8', 0, 20, 0, 2, false},        {"H", 'H', 0, 20, 0, 2, false},
      {"Up", 0, 72, 20, 0, 2, false},        {"h does nothing", 'h', 0, 20, 0, 1, false},
      {"Space", ' ', 57, 20, 0, 4, false},   {"5", '5', 0, 20, 10, 1, false},
      {"2", '2', 0, 50, 0, 1, true},         {"P", 'P', 0, 50, 0, 1, true},
      {"Down", 0, 80, 50, 0, 1, true},       {"p does nothing", 'p', 0, 20, 0, 1, false},
      {"x does nothing", 'x', 0, 20, 0, 1, false}, {"F1 does nothing", 0, 59, 20, 0, 1, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    NewGame();
    PlayGame({{20, 0, 77}, {30, 0, 77}, {60, c.Ascii, c.Scan}}, 300);
    EXPECT_EQ(FallingPiece.X, c.X) << c.What;
    EXPECT_EQ(FallingPiece.Y, c.Y) << c.What;
    EXPECT_EQ(FallingPiece.Rotation, c.Rotation) << c.What;
    EXPECT_EQ(PieceCounts[KindSquare], c.Dropped ? 1 : 0) << c.What;
    EXPECT_EQ(OccupiedWell().empty(), !c.Dropped) << c.What;
  }
}

TEST_F(GameLoopTest, PauseStopsEverythingAndHidesThePiece) {
  // Esc, then a plain key five seconds later: the game goes on where it was,
  // and the clocks count one second for the whole pause.
  PlayGame({}, 99);
  ClockValue before = PlayTime, levelBefore = LevelTime;
  NewGame();
  PlayGame({{100, 27, 1}, {5100, 'x', 0}}, 5150);
  EXPECT_EQ(FallingPiece.Y, 0);
  EXPECT_EQ(FallingPiece.X, 0);
  EXPECT_EQ(FallingPiece.Rotation, 1);
  EXPECT_EQ(PlayTime.Minutes * 60 + PlayTime.Seconds, before.Minutes * 60 + before.Seconds + 1);
  EXPECT_EQ(LevelTime.Minutes * 60 + LevelTime.Seconds, levelBefore.Minutes * 60 + levelBefore.Seconds - 1);

  // During the pause the piece is off the screen.
  NewGame();
  PlayGame({{100, 27, 1}, {5100, 'x', 0}}, 3000);
  EXPECT_TRUE(AllColour(101, 0, 200, 190, 0));

  // Ended by an extended key: its leading 0 ends the pause and its scan
  // code is the next command, so Up also turns the piece.
  NewGame();
  PlayGame({{20, 0, 77}, {100, 27, 1}, {2000, 0, 72}}, 2050);
  EXPECT_EQ(FallingPiece.Rotation, 2);
  EXPECT_EQ(FallingPiece.X, 10);
  EXPECT_EQ(FallingPiece.Y, 0);
}

TEST_F(GameLoopTest, DropFallsEveryFiveMillisecondsAndTurnsTheColoursEveryFifthStep) {
  uint8_t start[14][3];
  for (int i = 0; i < 14; ++i) GetPaletteColor(uint8_t(86 + i), start[i][0], start[i][1], start[i][2]);
  int16_t kind = FirstKind();
  // Falls from row 0 to its resting place, then the step that lands it.
  int steps = 18 - MaxDy(kind) + 1;

  // Before the first tick (55 ms), so the colours have not turned yet.
  NewGame();
  PlayGame({{20, '2', 0}}, 20 + 5 * (steps - 1) - 3);
  EXPECT_EQ(Landed, 0);
  EXPECT_EQ(FallingPiece.Kind, kind);
  EXPECT_EQ(FallingPiece.Y, 10 * (steps - 1));

  NewGame();
  PlayGame({{20, '2', 0}}, 20 + 5 * steps + 20);
  EXPECT_EQ(Landed, 1);
  EXPECT_EQ(OccupiedWell(), CellsOf(kind, 1, 0, 10 * (steps - 1)));
  EXPECT_EQ(FallingPiece.Kind, KindSquare);
  EXPECT_EQ(FallingPiece.Y, 0);
  EXPECT_EQ(PaletteTurns(start), steps / 5);
}

TEST_F(GameLoopTest, TopOutWithTwoOccupiedEntryCellsFillsTwiceLosesOnceAndClosesTheCurtain) {
  InScratchFolder folder;
  // The stack under the first piece: it rests at once, whatever its kind.
  // The square that comes next finds (6, 1) and (7, 1) taken.
  auto play = [](int limitMs, std::initializer_list<std::pair<int, std::string>> snaps) {
    NewGame();
    int64_t start = DrawScreenOfGame();
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r) Playfield[c][r] = 1;
    Playfield[6][1] = Playfield[7][1] = 1;
    RedrawWell();
    for (auto& [ms, path] : snaps) HeadlessQueueSnap(start + int64_t(ms) * 1000, path);
    PlayFrom(start, {{100, '5', 0}}, limitMs);
  };
  // The curtain's rectangles take what they take; the spark follows them.
  HeadlessReset();
  SetVideoMode(GraphicsMode);
  DrawShrinkingRectangles(0, 1, 1, 2);
  int rectanglesMs = int(HeadlessNow() / 1000);

  play(100 + 800, {});  // in the first fill
  EXPECT_EQ(GameOver, 0);
  EXPECT_EQ(LoseShown, 0);
  play(100 + 1000, {});  // in the 500 ms after "YOU]LOSE"
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(LoseShown, 1);
  play(100 + 2190, {});  // near the end of the second fill
  EXPECT_EQ(GameOver, 1);
  EXPECT_TRUE(AllColour(91, 0, 100, 199, 10)) << "the curtain has not begun";

  // 855 + 500 + 855 ms after the key the game sees GameOver and closes the
  // curtain; the spark stands from 45 to 85 ms after the rectangles.
  const int curtain = 100 + 2 * 19 * 45 + 500;
  play(curtain + rectanglesMs + 200, {{curtain + rectanglesMs + 65, folder.File("spark.png")}});
  std::vector<uint8_t> shot = ReadPngIndices(folder.File("spark.png"));
  ASSERT_EQ(shot.size(), 64000u);
  int lit = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t p = PngPixel(shot, x, y);
      int d = std::abs(x - 160), h = d == 0 ? 2 : d <= 10 ? 1 : d <= 20 ? 0 : -1;
      bool spark = h >= 0 && std::abs(y - 80) <= h;
      ASSERT_EQ(p, spark ? 150 : 0) << x << "," << y;
      lit += spark;
    }
  EXPECT_EQ(lit, 85);
}

TEST_F(GameLoopTest, BombFromTheNextBoxDestroysTheBlockItLandsOnButNotTheFloor) {
  int16_t kind = FirstKind();
  CellSet firstCells = CellsOf(kind, 1, 0, 10 * (18 - MaxDy(kind)));
  for (bool blockBelow : {true, false}) {
    NewGame();
    NextPiece = KindBomb;
    int64_t start = DrawScreenOfGame();
    // Right under the entry place; the first piece lands far to the left.
    Playfield[6][18] = blockBelow;
    Playfield[7][18] = 1;
    RedrawWell();
    PlayFrom(start, {{20, '2', 0}, {300, '2', 0}}, 600);
    CellSet expected = firstCells;
    expected.insert({7, 18});
    EXPECT_EQ(OccupiedWell(), expected) << (blockBelow ? "on a block" : "on the floor");
    EXPECT_EQ(Playfield[6][19], 1);
    EXPECT_EQ(TileStyle, BlockStyle);
    // Only the piece after the bomb has been counted.
    int counted = 0;
    for (int16_t n : PieceCounts) counted += n;
    EXPECT_EQ(counted, FallingPiece.Kind == KindBomb ? 0 : 1);
    EXPECT_EQ(FallingPiece.Y, 0);
    // The well repainted without the bomb and the destroyed block; a marker
    // that stood on the destroyed block stays, on its empty cell.
    for (int r = 16; r <= 18; ++r) {
      if (SpecialMarker.Column == 6 && SpecialMarker.Row == r)
        EXPECT_EQ(Pixel(153, 10 * r + 3), TilePixel(SpecialTile, 3, 3));
      else
        EXPECT_TRUE(AllColour(151, 10 * r + 1, 160, 10 * r + 10, 0)) << "row " << r;
    }
  }
}

namespace {

// When each moment of a lost game was first seen, in virtual ms, by looks
// at the picture every millisecond as a player's eye (or a snap) would.
struct LostGameMoments {
  int FillRow[19];  // each well row showing the fill's stripes, first fill
  int SecondFill;   // row 1 showing them again (an entry cell more); row 0
                    // fills 45 ms later, and the piece is drawn over it at once
  int Words;        // "YOU]LOSE" on the well, the game lost
  int Curtain;      // the curtain's first outline: the top row black
  int Prompt;       // the name entry's screen
};

bool RowShowsFill(int r) {
  for (int a = 1; a <= 10; ++a)
    for (int u = 1; u <= 10; ++u)
      for (int v = 1; v <= 10; ++v)
        if (Pixel(10 * a + 90 + u, 10 * r + v) != CurrentTile[a][u]) return false;
  return true;
}

// Everything black but the words "ENTER]YOUR]NAME" (x 80, y 60).
bool NamePromptShown() {
  bool words = false;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inWords = x >= 89 && x <= 208 && y >= 61 && y <= 70;
      if (Pixel(x, y) != 0 && !inWords) return false;
      words = words || (inWords && Pixel(x, y) != 0);
    }
  return words;
}

// Plays a game set up by prepare, with keys, looking every millisecond
// from the game's start to its limit; moments are counted from the start.
LostGameMoments TimeLostGame(void (*prepare)(), std::initializer_list<TimedKey> keys, int limitMs) {
  NewGame();
  // A score that enters the blank table, so the name is asked for.
  std::vector<uint8_t> blank = BlankHighScoreFile();
  for (int k = 1; k <= HighScoreEntries; ++k)
    std::memcpy(HighScoreTable[k].Bytes, blank.data() + (k - 1) * HighScoreRecordSize, HighScoreRecordSize);
  Score = 5;
  const int64_t start = DrawScreenOfGame();
  prepare();
  LostGameMoments m{};
  for (int& r : m.FillRow) r = -1;
  m.SecondFill = m.Words = m.Curtain = m.Prompt = -1;
  EXPECT_FALSE(AllColour(0, 0, 319, 0, 0)) << "the game screen's top row is not black before the curtain";
  bool rowOneLeft = false;  // row 1 lost the fill (the next piece drawn over it)
  for (int ms = 0; ms <= limitMs; ++ms)
    HeadlessQueueProbe(start + int64_t(ms) * 1000, [&m, &rowOneLeft, ms] {
      if (m.Words < 0)
        for (int r = 0; r <= 18; ++r)
          if (m.FillRow[r] < 0 && RowShowsFill(r)) m.FillRow[r] = ms;
      if (m.Words < 0 && GameOver == 1) m.Words = ms;
      if (m.Words >= 0 && m.SecondFill < 0 && m.Curtain < 0) {
        const bool shows = RowShowsFill(1);
        if (!shows) rowOneLeft = true;
        if (shows && rowOneLeft) m.SecondFill = ms;
      }
      if (m.Words >= 0 && m.Curtain < 0 && AllColour(0, 0, 319, 0, 0)) m.Curtain = ms;
      if (m.Curtain >= 0 && m.Prompt < 0 && NamePromptShown()) m.Prompt = ms;
    });
  PlayFrom(start, keys, limitMs);
  return m;
}

}  // namespace

// The game loop sees GameOver at its very next pass, however the game was
// lost: the curtain follows the words (or the last fill) by its own first
// 2 ms, never by what is left of a timer tick.
TEST_F(GameLoopTest, EveryRoadOfALostGameReachesTheCurtainAtTheNextPass) {
  InScratchFolder folder;
  // The stack under the first piece: '5' lands it at once, whatever its
  // kind; the square that comes next finds one or two entry cells taken.
  auto oneCell = [] {
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r) Playfield[c][r] = 1;
    Playfield[6][1] = 1;
    RedrawWell();
  };
  auto twoCells = [] {
    // A tile whose rows differ, so the piece drawn over the filled well
    // before the second fill shows.
    BlockStyle = TileStyle = SavedTileStyle = 0;
    BuildCurrentTile();
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r) Playfield[c][r] = 1;
    Playfield[6][1] = Playfield[7][1] = 1;
    RedrawWell();
  };
  // The level time runs out at the first tick: 0:00 and a new second.
  auto noTime = [] {
    LevelTime = {0, 0};
    LastSecond = 99;
  };
  struct Road {
    const char* Name;
    void (*Prepare)();
    int KeyMs;
    uint8_t Key;
    bool TimeOut;
    int EntryCells;
  };
  const Road roads[] = {
      {"a top-out", +oneCell, 100, '5', false, 1},
      {"a top-out with two occupied entry cells", +twoCells, 100, '5', false, 2},
      {"the level time running out", +noTime, 1500, ' ', true, 0},
  };
  // From the curtain's first outline to the name entry: 100 more outlines
  // 2 ms apart, the spark's 45 steps of 1 ms, and 40 ms.
  constexpr int CurtainMs = 100 * 2 + 45 + 40;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.Name);
    const LostGameMoments m = TimeLostGame(road.Prepare, {{road.KeyMs, road.Key, 0}}, road.KeyMs + 3500);
    // Each moment is the first millisecond's look that saw it, so two of
    // them may stand one millisecond further apart than they happened.
    int lastFill;
    if (road.TimeOut) {
      for (int r : m.FillRow) EXPECT_EQ(r, -1) << "no fill";
      // 500 ms after the tick, a key, and the words at once.
      EXPECT_GE(m.Words, road.KeyMs);
      EXPECT_LE(m.Words, road.KeyMs + 1);
      lastFill = m.Words;
    } else {
      // The rows fill from the bottom up, 45 ms apart, from the key on.
      EXPECT_GE(m.FillRow[18] - road.KeyMs, 45);
      EXPECT_LE(m.FillRow[18] - road.KeyMs, 46);
      for (int r = 17; r >= 0; --r) {
        EXPECT_GE(m.FillRow[r] - m.FillRow[r + 1], 44) << "row " << r;
        EXPECT_LE(m.FillRow[r] - m.FillRow[r + 1], 46) << "row " << r;
      }
      EXPECT_EQ(m.Words, m.FillRow[0]) << "the words come with the last row";
      if (road.EntryCells == 2) {
        // 500 ms, then the fill once more.
        EXPECT_GE(m.SecondFill - m.Words, 500 + 18 * 45 - 1);
        EXPECT_LE(m.SecondFill - m.Words, 500 + 18 * 45 + 1);
        lastFill = m.SecondFill + 45;
      } else {
        lastFill = m.Words + 500;
      }
    }
    // The next pass (55 us) sees the game lost; the curtain waits 2 ms.
    EXPECT_GE(m.Curtain - lastFill, 2);
    EXPECT_LE(m.Curtain - lastFill, 3);
    EXPECT_GE(m.Prompt - m.Curtain, CurtainMs - 1);
    EXPECT_LE(m.Prompt - m.Curtain, CurtainMs + 1);
  }
}
