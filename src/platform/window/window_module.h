// The entry of the window module (window_module.cpp), looked up by name when
// start-up loads the module.
#pragma once
#include "platform/backend.h"

#define CORVALEN_WINDOW_MODULE_ENTRY "CorvalenOpenWindowModule"
extern "C" Backend* CorvalenOpenWindowModule();
