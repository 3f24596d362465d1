// Fixed texts of the game, in the reduced alphabet.
#pragma once

#include <cstdint>
#include <string_view>

extern const std::string_view SpecialNames[10];
extern const std::string_view HelpLines[12];
extern const uint8_t HelpColours[12];
