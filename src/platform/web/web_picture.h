// The picture in the page (web_picture.cpp): the canvas, full screen, the
// screenshot, the screen kept awake.
#pragma once

#include <cstdint>

void ClosePicture();
void ToggleFullScreen();
// The picture as a PNG file, handed to the browser as a download.
void OfferScreenshot();
// The screen kept awake while the game's passes come (a game runs) and the
// page is shown, let go otherwise. Looked at on every wake-up.
void KeepScreenAwake(int64_t now);
