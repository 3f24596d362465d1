// Written by each port. The name entry begins and ends. Meanwhile the keys
// are the letters as typed: a machine with an on-screen keyboard brings it
// up (a phone's needs a tap of the player's, which the platform offers), and
// a game controller gives only Enter.
#pragma once

void StartTextEntry();
void EndTextEntry();
