// What the board knows of a sent file before any verifier has played it:
// whether the replay reader takes it, and which game it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A sent file read: `Identity` is set when `Readable`, `Why` otherwise.
struct SentReplay {
  bool Readable = false;
  std::string Why;       // the reader's few words on a file it refused
  std::string Identity;  // SHA-256, in hex, of the game without its footer
};

// The same game is the same start and the same events, whatever its
// footer says: the identity hashes the replay written again as format 1
// without its checkpoints, its passes or its footer.
SentReplay ReadSentReplay(std::string_view bytes);

// The replay's bytes as the store keeps them (one text column fits every
// back end) and back; false for text that is no base64.
std::string ToBase64(std::string_view bytes);
bool FromBase64(const std::string& text, std::string& bytes);
