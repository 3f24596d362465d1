// What the headless platform remembers between runs: nothing, unless a
// script or a test names a state file (state FILE), so that every test,
// snap and replay starts from the game's first values. A file named is
// read and written as the desktop's is.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"
#include "platform/remembered.h"
#include "platform/remembered_state.h"
#include "platform/whole_file.h"

namespace {

std::string StateFile;

// The state in the file; empty when there is none or it is damaged.
RememberedState ReadState() {
  RememberedState state;
  void* data = nullptr;
  size_t size = 0;
  if (StateFile.empty() || ReadWholeFile(StateFile.c_str(), 65536, data, size) != WholeFile::Read) return state;
  std::string why;
  if (!ReadRememberedState(std::string_view(static_cast<const char*>(data), size), state, why))
    std::fprintf(stderr, "blockwell-script: %s is damaged (%s); nothing of it is taken\n", StateFile.c_str(),
                 why.c_str());
  std::free(data);
  return state;
}

}  // namespace

void HeadlessSetStateFile(const std::string& path) {
  StateFile = path;
  // A write killed before its rename left its new file beside it.
  if (!StateFile.empty()) RemoveLeftoversOf(StateFile.c_str());
}

bool RecallMenuChoices(MenuChoices& choices) {
  const RememberedState state = ReadState();
  if (!state.HasMenu) return false;
  choices = MenuChoices{state.BlockStyle, state.BackgroundStyle, state.StartLevel};
  return true;
}

void RememberMenuChoices(const MenuChoices& choices) {
  if (StateFile.empty()) return;
  RememberedState state = ReadState();
  state.HasMenu = true;
  state.BlockStyle = choices.BlockStyle;
  state.BackgroundStyle = choices.BackgroundStyle;
  state.StartLevel = choices.StartLevel;
  const std::string text = RememberedStateText(state);
  std::string why;
  if (WriteWholeFile(StateFile.c_str(), text.data(), text.size(), true, why) != FileWrite::Written)
    std::fprintf(stderr, "blockwell-script: cannot write %s: %s\n", StateFile.c_str(), why.c_str());
}
