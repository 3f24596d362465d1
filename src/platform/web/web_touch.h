// The page's own buttons for a phone or a tablet, and its name field
// (web_touch.cpp).
#pragma once

void StartTouch();
