// The board's pages: what a sender or a verifier wrote is shown as text,
// never as markup, and every verdict is said in words.
#include "board_pages.h"

#include <gtest/gtest.h>

// Markup is planted in each place a stranger's text can enter: the player's name, the build, and
// both a value and a key of the verdict's JSON. The pages are then searched for the raw tags.
TEST(BoardPagesTest, EveryTextIsEscaped) {
  EXPECT_EQ(EscapeHtml("<script>alert('x')</script> & \"y\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;y&quot;");
  StoredGame g;
  g.Id = 7;
  g.State = "refused";
  g.Name = "<img src=x>";
  g.Verdicts.push_back({0, 0, R"({"verdict": "differs", "at": "0:01", "tick": 18, "what": "<b>score</b>", "<k>": 1})"});
  const std::string page = GamePage(g, true);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<k>"), std::string::npos);
  // The escaped form must be present too, since a page that merely dropped the text would pass the
  // searches above.
  EXPECT_NE(page.find("&lt;b&gt;score&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(page.find("/play/?watch-url=/api/replays/7/file"), std::string::npos);
  // The second argument decides whether the page offers the game for watching; the same game
  // without it has no such link.
  EXPECT_EQ(GamePage(g, false).find("watch-url"), std::string::npos);
  BoardEntry e;
  e.Id = 1;
  // The leading quote and bracket would close an attribute and its tag if the name were written
  // into one unescaped.
  e.Name = "\"><script>";
  e.Build = "<build>";
  const std::string board = BoardPage({e}, 0);
  EXPECT_EQ(board.find("\"><script>"), std::string::npos);
  EXPECT_EQ(board.find("<build>"), std::string::npos);
}

// A verdict word the page doesn't know is still shown, after "refused: ", so a new one needs no
// change here. Text that is not JSON, or is JSON but not an object, reads as not judged yet.
TEST(BoardPagesTest, EachVerdictInWords) {
  struct Case {
    const char* Verdict;
    const char* Words;
  } cases[] = {
      {R"({"verdict": "verified", "finished": true})", "verified: played again, every checkpoint as recorded"},
      {R"({"verdict": "verified", "finished": false})",
       "verified as far as it was played, but the game was left unfinished: not on the table"},
      {R"({"verdict": "differs", "at": "1:02", "tick": 1130, "what": "score 10, recorded 20"})",
       "refused: it differs at 1:02 (tick 1130): score 10, recorded 20"},
      {R"({"verdict": "unreadable", "reason": "ends inside its events"})",
       "refused: unreadable: ends inside its events"},
      {R"({"verdict": "bad-start", "reason": "a well no game starts from"})",
       "refused: bad-start: a well no game starts from"},
      {R"({"verdict": "a-word-of-tomorrow"})", "refused: a-word-of-tomorrow"},
      {"not json", "not judged yet"},
      {"[1, 2]", "not judged yet"},
  };
  for (const Case& c : cases) EXPECT_EQ(VerdictWords(c.Verdict), c.Words) << c.Verdict;
}
