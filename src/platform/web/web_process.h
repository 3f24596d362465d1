// The program in the page (web_process.cpp): the text screen, the end, and
// the footer's notices.
#pragma once

// One line for the player in the page's footer, beside the others.
void SayOnPage(const char* line);
