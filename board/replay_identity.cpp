#include "replay_identity.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

#include "replay/replay_file.h"

SentReplay ReadSentReplay(std::string_view bytes) {
  SentReplay sent;
  if (bytes.size() > ReplayMostFileBytes) {
    sent.Why = "larger than any replay";
    return sent;
  }
  // A first reading keeps nothing and counts the events; the second keeps
  // just those. An upload then costs what its file holds, not the arrays
  // of the largest file a reader can take.
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  auto replay = std::make_unique<Replay>();
  char why[128] = "";
  if (DecodeReplay(in, bytes.size(), *replay, why, sizeof why) != ReplayRead::Ok) {
    sent.Why = why[0] ? why : "not a replay";
    return sent;
  }
  std::vector<InputEvent> events(replay->EventCount);
  replay->Events = events.data();
  if (DecodeReplay(in, bytes.size(), *replay, why, sizeof why) != ReplayRead::Ok) {
    sent.Why = why[0] ? why : "not a replay";
    return sent;
  }
  // Written again in one form whatever form it came in: format 1 (no
  // checksum) with no checkpoints, passes or footer, so that a game sent as
  // format 1 and again as format 2 is the same game.
  replay->Format = 1;
  replay->Checkpoints = nullptr;
  replay->CheckpointCount = 0;
  replay->EndPass = 0;
  replay->Footer = ReplayFooter{};
  std::vector<uint8_t> plain(bytes.size() + ReplayMostFooterBytes);
  const size_t size = EncodeReplay(*replay, plain.data(), plain.size());
  if (size == 0) {
    sent.Why = "larger than any replay";
    return sent;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestSize = 0;
  if (EVP_Digest(plain.data(), size, digest, &digestSize, EVP_sha256(), nullptr) != 1) {
    sent.Why = "cannot hash it";
    return sent;
  }
  static const char hex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < digestSize; ++i) {
    sent.Identity += hex[digest[i] >> 4];
    sent.Identity += hex[digest[i] & 15];
  }
  sent.Readable = true;
  return sent;
}

std::string ToBase64(std::string_view bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  text.resize(size_t(n));
  return text;
}

bool FromBase64(const std::string& text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  bytes.assign(3 * (text.size() / 4) + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) return false;
  // DecodeBlock counts the padding's bytes too.
  size_t size = size_t(n);
  if (!text.empty() && text[text.size() - 1] == '=') --size;
  if (text.size() > 1 && text[text.size() - 2] == '=') --size;
  bytes.resize(size);
  return true;
}
