// Picking the backend at start-up: the window when a graphical display is there
// and the window opens, else the terminal when the process has one. The only
// part of the platform that knows every real backend; ClosePlatform (backend.h)
// gives whichever was picked back.
#pragma once
#include <string>

#include "platform/backend.h"
#include "platform/render.h"

// False when neither could be had; the caller tells the user and ends, with
// NoPlatformMessage.
bool OpenPlatform();
// Why OpenPlatform found neither, and what to do: one line, without the
// program's name.
std::string NoPlatformMessage();

// --render: the headless console with the journal's replay and the animation
// writer from the PNG module. False, with the reason, when it cannot begin.
bool OpenRenderer(const RenderRequest& request, std::string& error);
