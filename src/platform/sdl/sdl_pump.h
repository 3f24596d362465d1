// The SDL platform's events and sleeps: the backend of the shared waits
// (platform/backend.h). A sleep is SDL's own wait for events; an event is
// dispatched to the keyboard, the controllers, the window's hold and the
// picture as it comes.
#pragma once
