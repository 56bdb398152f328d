// Telling the user that a body file could not be loaded or saved: a framed
// message in the dialog colours, naming the file and the reason, until a key.
#pragma once

#include "catalogue/body_file.h"

// Nothing is shown for a load that succeeded; CannotOpen is shown only when
// reportMissing (the default file's absence at start-up stays silent).
void ReportLoad(const LoadResult& result, bool reportMissing);
void ReportSave(const SaveResult& result);
