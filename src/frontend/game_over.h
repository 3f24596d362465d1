// The end of a game, and the one orderly way out of the program.
#pragma once

#include <cstdint>

extern uint8_t GameOver;
extern uint8_t QuitRequested;

void LoseSequence();
void CloseCurtain();
// Closes the picture, stops the music and ends the program with code 1:
// EXIT, a closed window, Ctrl+C.
[[noreturn]] void LeaveProgram();
