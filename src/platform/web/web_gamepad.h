// Game controllers in the page, through the Gamepad API (web_gamepad.cpp).
#pragma once

void StartGamepads();
