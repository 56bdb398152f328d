// The program's main procedure: start-up, title screen, menu loop, shutdown.
#pragma once

void RunMainMenu();
