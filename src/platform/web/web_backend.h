// The web backend: the console as a PC screen in a browser tab, drawn into a
// canvas, with the page's keyboard, Web Audio for the tone, and the browser's
// storage, file picker and downloads for the user's files. The program keeps
// its blocking structure: every wait suspends it (asyncify) and gives the
// browser its turn.
#pragma once
#include "platform/backend.h"

// The backend; it lives until the program ends.
Backend* OpenWebBackend();
