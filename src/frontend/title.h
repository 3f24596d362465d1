// The title screen and its colour sweep.
#pragma once

void ShowTitle();
void PulseTitle();
