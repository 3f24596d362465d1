// Written once, in game_inputs.cpp, over the machine's keys
// (MachineKeyWaiting and MachineGetKey, game_inputs.h), so that a replay
// records them and plays them back.
#pragma once

#include <cstdint>

// The BIOS key stream: a plain key gives its character code, an extended key
// gives 0 and then, at the next read, its scan code.
bool KeyWaiting();
uint8_t GetKey();

// The codes the game looks at: characters of plain keys...
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeySpace = 32;
// ...and the scan codes that follow the 0 of an extended key. They are the
// codes of the capitals H, K, M and P, which is why those letters steer too.
constexpr uint8_t ScanF1 = 59;
constexpr uint8_t ScanHome = 71;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanPageUp = 73;
constexpr uint8_t ScanLeft = 75;
constexpr uint8_t ScanRight = 77;
constexpr uint8_t ScanEnd = 79;
constexpr uint8_t ScanDown = 80;
constexpr uint8_t ScanPageDown = 81;
constexpr uint8_t ScanInsert = 82;
constexpr uint8_t ScanDelete = 83;
