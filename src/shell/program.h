// The program: start-up once, then the main cycle for ever.
#pragma once

[[noreturn]] void BlockwellMain();
// The replays' entries: watched in the window with the music, or played
// for a verdict on each; they end the program with its exit code.
[[noreturn]] void WatchMain(const char* const* files, int count, long pauseAtTick, long atTick = -1);
[[noreturn]] void VerifyMain(const char* const* files, int count, bool json);
void RunStartUp();
void RunMainCyclePass();
