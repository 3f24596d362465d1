// The workers: each takes the oldest game waiting, has the verifier play it
// in a child process, and files the verdict.
#pragma once

#include <atomic>

#include "board_options.h"
#include "board_store.h"

// Runs options.Workers workers until `stop`; returns when all have ended.
void RunWorkers(BoardStore& store, const BoardOptions& options, const std::atomic<bool>& stop);
// Every judged game played again; prints each verdict that moved. Returns
// the number that moved, or -1 when the verifier could not be run.
long long Reverify(BoardStore& store, const BoardOptions& options);
