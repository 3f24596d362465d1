// F12: the picture as an indexed PNG in the current folder.
#pragma once

// Writes blockwell-NNNN.png with the first number not taken yet.
void WriteScreenshot();
