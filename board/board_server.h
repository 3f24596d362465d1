// The board's HTTP side: its pages, its API and the game's page at /play/.
// It holds no state of its own but the rate of uploads: any number of them
// may answer for one store.
#pragma once

#include <atomic>
#include <functional>

#include "board_options.h"
#include "board_store.h"

// Told the port bound and how to stop the server (from another thread)
// once it listens, and (-1, nothing) as it ends.
using ServeReady = std::function<void(int port, std::function<void()> stop)>;
// Serves until stopped; false when it could not listen.
bool Serve(BoardStore& store, const BoardOptions& options, const ServeReady& ready);
