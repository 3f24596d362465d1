// The board's own pages: the table, a game's page and the upload form's
// script. Plain HTML readable on a phone; every text from a game or a
// sender is escaped.
#pragma once

#include <string>
#include <vector>

#include "board_store.h"

std::string EscapeHtml(const std::string& text);
// A verdict in words, as the game's page and the upload list say it.
std::string VerdictWords(const std::string& verdictJson);
std::string BoardPage(const std::vector<BoardEntry>& entries, long long waiting);
// `watch`: the board serves the game's page, so Watch can play it there.
std::string GamePage(const StoredGame& game, bool watch);
std::string NotFoundPage();
extern const char BoardScript[];
