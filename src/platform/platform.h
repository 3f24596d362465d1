// Everything the game asks of the machine, and the header the game includes
// for it (the replays and the music kit reach past it for their files,
// whole_file.h, and the replays for the seed, machine.h). Three platforms
// stand behind it: platform/sdl (a real window, keyboard, clock and sound on
// every desktop), platform/web (a browser tab) and platform/headless
// (virtual time and scripted keys, for tests and pictures); platform/null,
// never run, shows by its link that the list of what a port owes is whole.
// Nothing above this folder knows a machine's interfaces.
//
// Each part opens with who writes it; docs/porting.md lists what a new port
// owes. Inside src/platform/ a file includes the parts it uses, not this.
#pragma once

// Written by each port.
#include "platform/remembered.h"
#include "platform/replay_keeping.h"
#include "platform/screen_words.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text_entry.h"
#include "platform/video.h"

// Written once for each operating system (posix/, win32/; the page's own
// table in web/).
#include "platform/files.h"
#include "platform/folders.h"

// Written once, in src/platform/.
#include "platform/input_log.h"
#include "platform/keyboard.h"
#include "platform/picture_file.h"
#include "platform/random.h"
#include "platform/run_time_error.h"
#include "platform/timer.h"
#include "platform/vga.h"
#include "platform/way_out.h"
