// Written by each port. The screen in words, for a screen reader.
#pragma once

// The screen in words, for a screen reader (a page's live region): its
// name and what is chosen or counted on it. A port with no screen reader
// of its own says nothing.
void SayScreen(const char* words);
