// Standard error held back while the terminal's screen is taken.
#pragma once

// While the screen is taken, standard error (when it is a terminal) goes to
// a hidden file; released, it is a terminal again and gets what was held.
void HoldStandardError();
void ReleaseStandardError();

// For the crash handler (async-signal-safe): standard error a terminal again,
// with what was held written out to it.
void ReleaseStandardErrorAfterCrash();
