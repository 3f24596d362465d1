// The game's window: SDL's video driver brought up, the window made and
// put away, full screen on and off. What is drawn in it is the picture's.
#pragma once

struct SDL_Window;

// Brings up SDL's video, or says in one line on stderr why there is no
// display and returns false.
bool StartVideo();
void StopVideo();
// The name of the video driver in use ("x11", "wayland", "windows"...).
const char* VideoDriver();

// A new window, hidden and nameless until ShowGameWindow: the picture
// decides how it draws before anything is seen. Null (with the reason on stderr) when none.
SDL_Window* CreateGameWindow();
void ShowGameWindow(SDL_Window* window);
void DestroyGameWindow(SDL_Window* window);

void ToggleWindowFullScreen(SDL_Window* window);
// Whether the window is in full screen: SDL's, or covering the screen
// where nobody else makes it (a bare X server), which SDL knows nothing of.
bool WindowIsFullScreen(SDL_Window* window);
// The window opens in full screen (the command line's --fullscreen).
void SetFullScreenAtStart(bool full);
// The window's size when it opens, and after full screen (the size the
// last run left); 960 x 720 unless set.
void SetWindowSizeAtStart(int w, int h);
