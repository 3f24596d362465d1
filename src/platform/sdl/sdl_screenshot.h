// F12: the picture as an indexed PNG, in the folder BLOCKWELL_PICTURES names
// (the installed launcher sets it) or else the current one.
#pragma once

// Writes blockwell-NNNN.png with the first number not taken yet, and says
// on the terminal where it went.
void WriteScreenshot();
