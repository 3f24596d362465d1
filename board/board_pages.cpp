/*
 * Turns stored games and their verdicts into complete HTML pages, and holds the script that the
 * front page loads. Each page is made the same way: a body is put together as a string, then
 * wrapped in the shared head and style. The body is taken as markup, so text from a game, a sender
 * or a verdict has to be escaped on its way in. Verdicts arrive as JSON text, and one function
 * puts them into words, both for a game's headline and for its earlier verdicts. Nothing here
 * reads the store or keeps state between calls.
 */
#include "board_pages.h"

#include <nlohmann/json.hpp>

namespace {

// Stops inside the open title element, which Style closes with its first characters. Page puts the
// escaped title at that seam, so the two texts have to be changed together.
const char Head[] = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

// The class names are shared with the markup below and with BoardScript, which sets "verified",
// "refused" and "over" by name.
const char Style[] = R"(</title>
<style>
body { font: 16px/1.4 system-ui, sans-serif; margin: 0 auto; padding: 0 0.75em 2em; max-width: 60em;
       background: #10101c; color: #e8e8f0; }
a { color: #8cc8ff; }
h1 { font-size: 1.5em; margin: 0.6em 0 0.2em; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.3em 0.5em; text-align: left; border-bottom: 1px solid #33334a; white-space: nowrap; }
td.n, th.n { text-align: right; }
.note { color: #a8a8b8; font-size: 0.9em; }
.drop { border: 2px dashed #55557a; border-radius: 0.5em; padding: 1em; margin: 1em 0; }
.drop.over { border-color: #8cc8ff; }
.button { display: inline-block; padding: 0.6em 1.2em; margin: 0.3em 0.3em 0.3em 0; border-radius: 0.4em;
          background: #2a4a7a; color: #fff; text-decoration: none; min-height: 1.5em; }
#sent li { margin: 0.3em 0; }
.refused { color: #ff9c8c; }
.verified { color: #9cf09c; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.2em 1em; }
dt { color: #a8a8b8; } dd { margin: 0; overflow-wrap: anywhere; }
</style></head><body>
)";

// Gives a string member as it is and any other value as its JSON: a tick stored as the number 512
// comes back as "512". A missing key gives "". The result is not escaped.
std::string Text(const nlohmann::json& v, const char* key) {
  const auto it = v.find(key);
  if (it == v.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// Escapes the title but not the body, so callers escape what they put into the body.
std::string Page(const std::string& title, const std::string& body) {
  return std::string(Head) + EscapeHtml(title) + Style + body + "</body></html>\n";
}

}  // namespace

// Looks at each character of the input once, so the ampersands it writes are not escaped again.
// Both kinds of quote are replaced too, which makes the result fit for a quoted attribute as well
// as for text.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Returns plain text with parts of the verdict in it, so a caller that puts it into a page escapes
// it. Text that does not parse, or is not an object, counts as not judged: the parser is told not
// to throw.
std::string VerdictWords(const std::string& verdictJson) {
  const nlohmann::json v = nlohmann::json::parse(verdictJson, nullptr, false);
  if (!v.is_object()) return "not judged yet";
  const std::string word = Text(v, "verdict");
  if (word == "verified") {
    // A "finished" that is missing or not a boolean counts as unfinished. Both sentences for this
    // case have to begin with "verified", because GamePage looks for that word at the start.
    const auto f = v.find("finished");
    if (f != v.end() && f->is_boolean() && f->get<bool>())
      return "verified: played again, every checkpoint as recorded";
    return "verified as far as it was played, but the game was left unfinished: not on the table";
  }
  if (word == "differs")
    return "refused: it differs at " + Text(v, "at") + " (tick " + Text(v, "tick") + "): " + Text(v, "what");
  // Any other word is shown as it stands, with the reason after it where there is one: a word "x"
  // with the reason "y" gives "refused: x: y".
  const std::string reason = Text(v, "reason");
  return "refused: " + word + (reason.empty() ? "" : ": " + reason);
}

// Keeps the order of the entries it is given, so the caller has to pass them best first, as
// BoardStore::Top does.
std::string BoardPage(const std::vector<BoardEntry>& entries, long long waiting) {
  std::string b =
      "<h1>blockwell: the board</h1>\n<p class=\"note\">Every game here was played again from its "
      "replay by the game's own verifier. Names are the players' own and are not proved.</p>\n";
  if (entries.empty()) {
    b += "<p id=\"empty\">No verified game yet.</p>\n";
  } else {
    b += "<div class=\"scroll\"><table id=\"board\"><thead><tr><th class=\"n\">#</th><th>Name</th><th "
         "class=\"n\">Score</th><th class=\"n\">Lines</th><th class=\"n\">Level</th><th class=\"n\">Time</th>"
         "<th>Date</th><th>Build</th></tr></thead><tbody>\n";
    // The rank is the place in the list, not a stored figure. Two games with the same score still
    // get different ranks.
    int rank = 0;
    for (const BoardEntry& e : entries) {
      const std::string link = "<a href=\"/game/" + std::to_string(e.Id) + "\">";
      b += "<tr><td class=\"n\">" + std::to_string(++rank) + "</td><td>" + link +
           EscapeHtml(e.Name.empty() ? "(no name)" : e.Name) + "</a></td><td class=\"n\">" + std::to_string(e.Score) +
           "</td><td class=\"n\">" + std::to_string(e.Lines) + "</td><td class=\"n\">" + std::to_string(e.Level) +
           "</td><td class=\"n\">" + EscapeHtml(e.Time) + "</td><td>" + EscapeHtml(e.Date) + "</td><td>" +
           EscapeHtml(e.Build) + "</td></tr>\n";
    }
    b += "</tbody></table></div>\n";
  }
  if (waiting > 0) b += "<p class=\"note\">" + std::to_string(waiting) + " sent games waiting for their verdict.</p>\n";
  // BoardScript finds the form, the file input, the name field and the list by the ids used here.
  // The name's pattern is the one the script tests again before it adds the name to the address it
  // sends to.
  b += R"(<h2>Send your games</h2>
<form id="send" class="drop">
<p>Pick or drop <code>.bwreplay</code> files (the game keeps them in its replays folder).</p>
<p><input type="file" id="files" accept=".bwreplay" multiple></p>
<p><label>Name, for a game whose replay names nobody (capitals, at most seven):
<input id="name" maxlength="7" pattern="[A-Z]{1,7}" autocapitalize="characters" size="8"></label></p>
</form>
<ul id="sent"></ul>
<p class="note">For scripts: <code>curl -T game.bwreplay http://this-address/api/replays</code>.</p>
<script src="/board.js"></script>
)";
  return Page("blockwell: the board", b);
}

// The headline is chosen in steps, each overriding the one before: the latest verdict, then a
// removal, then a copy that lost its place to another.
std::string GamePage(const StoredGame& g, bool watch) {
  const std::string id = std::to_string(g.Id);
  std::string b = "<p><a href=\"/\">The board</a></p>\n<h1>Game " + id + "</h1>\n";
  // Verdicts come oldest first, so the last one counts. With none yet this stays empty, which the
  // parser further down rejects, and the list then shows just the name.
  const std::string verdict = g.Verdicts.empty() ? "" : g.Verdicts.back().Verdict;
  std::string words = g.Verdicts.empty() ? "waiting for its verdict" : VerdictWords(verdict);
  if (!g.Removed.empty()) words = "taken off the board: " + g.Removed;
  const std::string holder = std::to_string(g.HeldBy);
  // The store can refuse a copy whose own verdict says "verified", because another copy of the
  // same game holds the place. Without this the page would call the game verified while its state
  // says refused. The test on the first word also leaves a removal's text alone.
  if (g.HeldBy && g.State == "refused" && words.rfind("verified", 0) == 0)
    words = "verified, but another copy of this game holds its place on the board (game " + holder +
            "): this copy is not on the table";
  // A removed game keeps its state in the store, so the state alone would still colour it as
  // verified.
  const bool good = g.State == "verified" && g.Removed.empty();
  b += std::string("<p id=\"verdict\" class=\"") +
       (good                   ? "verified"
        : g.State == "refused" ? "refused"
                               : "") +
       "\">" + EscapeHtml(words) + "</p>\n";
  // A removal has replaced the verdict in the headline, so the verdict is told here instead.
  if (!g.Removed.empty() && !verdict.empty()) b += "<p>Its verdict: " + EscapeHtml(VerdictWords(verdict)) + "</p>\n";
  if (g.HeldBy)
    b += "<p id=\"held\">The same game is on the board as <a href=\"/game/" + holder + "\">game " + holder +
         "</a>.</p>\n";
  if (watch) b += "<a class=\"button\" id=\"watch\" href=\"/play/?watch-url=/api/replays/" + id + "/file\">Watch</a>";
  b += "<a class=\"button\" id=\"download\" href=\"/api/replays/" + id + "/file\" download=\"blockwell-" + id +
       ".bwreplay\">Download the replay</a>\n";
  b += "<dl id=\"figures\">\n<dt>on the board as</dt><dd>" + EscapeHtml(g.Name.empty() ? "(none)" : g.Name) +
       " <span class=\"note\">(not proved)</span></dd>\n";
  // Lists whatever members the verdict has, so a new one appears without a change here. "file" is
  // left out: it names the file in the verifier's folder and says nothing of the game.
  const nlohmann::json v = nlohmann::json::parse(verdict, nullptr, false);
  if (v.is_object())
    for (const auto& [key, value] : v.items())
      if (key != "file")
        b += "<dt>" + EscapeHtml(key) + "</dt><dd>" +
             EscapeHtml(value.is_string() ? value.get<std::string>() : value.dump()) + "</dd>\n";
  b += "</dl>\n";
  if (g.Verdicts.size() > 1) {
    b += "<h2>Earlier verdicts</h2>\n<ul id=\"earlier\">\n";
    // Stops before the last verdict, which is already the headline. Writing i + 1 on the left
    // avoids size() - 1, which would wrap round for an empty list.
    for (size_t i = 0; i + 1 < g.Verdicts.size(); ++i)
      b += "<li>" + EscapeHtml(VerdictWords(g.Verdicts[i].Verdict)) + " <code>" + EscapeHtml(g.Verdicts[i].Verdict) +
           "</code></li>\n";
    b += "</ul>\n";
  }
  return Page("blockwell: game " + id, b);
}

// Serves both for a game number that finds nothing and for an unknown path outside the API.
std::string NotFoundPage() {
  return Page("blockwell: not here", "<p><a href=\"/\">The board</a></p><h1>No such page</h1>\n");
}

// The upload form: each file sent as it is, its answer shown, then its
// verdict once a worker has judged it. Every text goes in as text.
const char BoardScript[] = R"JS('use strict';
(() => {
  const form = document.getElementById('send');
  const list = document.getElementById('sent');
  const input = document.getElementById('files');
  const nameField = document.getElementById('name');

  function line(file) {
    const li = document.createElement('li');
    li.textContent = file.name + ': sending';
    list.appendChild(li);
    return li;
  }
  function show(li, file, text, id, cls) {
    li.textContent = file.name + ': ' + text + ' ';
    li.className = cls || '';
    if (id) {
      const a = document.createElement('a');
      a.href = '/game/' + id;
      a.textContent = 'game ' + id;
      li.appendChild(a);
    }
  }
  function words(v) {
    if (!v || typeof v !== 'object') return 'judged';
    if (v.verdict === 'verified') return v.finished ? 'verified' : 'verified, but left unfinished: not listed';
    if (v.verdict === 'differs') return 'refused: differs at ' + v.at + ': ' + v.what;
    return 'refused: ' + v.verdict + (v.reason ? ': ' + v.reason : '');
  }
  async function follow(li, file, id) {
    for (let i = 0; i < 120; ++i) {
      const r = await fetch('/api/replays/' + id);
      if (!r.ok) return;
      const a = await r.json();
      if (a.state !== 'pending') {
        show(li, file, a.state === 'removed' ? 'taken off the board' : words(a.verdict), id,
             a.state === 'verified' ? 'verified' : 'refused');
        return;
      }
      await new Promise((done) => setTimeout(done, 1000));
    }
  }
  async function send(file) {
    const li = line(file);
    const name = nameField.value.trim().toUpperCase();
    const url = '/api/replays' + (/^[A-Z]{1,7}$/.test(name) ? '?name=' + name : '');
    try {
      const r = await fetch(url, {method: 'POST', body: file, headers: {'Content-Type': 'application/octet-stream'}});
      const a = await r.json().catch(() => ({error: 'status ' + r.status}));
      if (!r.ok) { show(li, file, 'not taken: ' + (a.error || r.status), 0, 'refused'); return; }
      if (a.already) show(li, file, a.already + ', ' + a.state, a.id);
      else show(li, file, 'sent, waiting for its verdict', a.id);
      if (a.state === 'pending') await follow(li, file, a.id);
      else show(li, file, (a.already ? a.already + ': ' : '') + words(a.verdict), a.id,
                a.state === 'verified' ? 'verified' : 'refused');
    } catch (e) {
      show(li, file, 'not sent: ' + e.message, 0, 'refused');
    }
  }
  async function sendAll(files) {
    for (const f of files) await send(f);
  }
  input.addEventListener('change', () => { sendAll(Array.from(input.files)); input.value = ''; });
  form.addEventListener('dragover', (e) => { e.preventDefault(); form.classList.add('over'); });
  form.addEventListener('dragleave', () => form.classList.remove('over'));
  form.addEventListener('drop', (e) => {
    e.preventDefault();
    form.classList.remove('over');
    sendAll(Array.from(e.dataTransfer.files));
  });
  form.addEventListener('submit', (e) => e.preventDefault());
})();
)JS";
