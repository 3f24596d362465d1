#include "data/texts.h"

// clang-format off
const std::string_view SpecialNames[10] = {
    "NONE", "CLEAR", "UPLEVEL", "SLOWDOWN", "MORE]TIME", "BOMB", "POINTS", "SPEEDUP", "STAIRCASE", "RANDOMIZE",
};
// clang-format on

// clang-format off
const std::string_view HelpLines[12] = {
    "]]]]]]]ARROW]KEYS",
    "LEFT]ARROW[]]MOVE]LEFT",
    "RIGHT]ARROW[]MOVE]RIGHT",
    "UP]ARROW[]]]]ROTATE]PIECE",
    "DOWN]ARROW[]]MOVE]PIECE]DOWN]FAST",
    "]]]]]WITH]NUM]LOCK]ON",
    "EIGHT]ROTATE]PIECE",
    "FOUR]]LEFT",
    "SIX]]]RIGHT",
    "FIVE]]MOVE]DOWN]SLOWLY",
    "TWO]]]DOWN]FAST",
    "]]]SPACEBAR[]ROTATE",
};
// clang-format on

const uint8_t HelpColours[12] = {40, 50, 51, 52, 53, 40, 50, 51, 52, 53, 54, 65};
