// Telling the user that a body file could not be loaded or saved: a framed
// message in the dialog colours, naming the file by its full path and the
// reason, until a key.
#pragma once

#include "catalogue/body_file.h"

// LoadBodies and SaveBodies for a user who waits: once one has taken half a
// second, the title shows how far it has come ("Corvalen - loading 45 %"),
// until it is done.
LoadResult LoadBodiesShowingProgress(std::string_view fileName, BodyList& list);
SaveResult SaveBodiesShowingProgress(std::string_view fileName, BodyList& list);

// Nothing is shown for a load that succeeded; CannotOpen is shown only when
// reportMissing (the default file's absence at start-up stays silent).
void ReportLoad(const LoadResult& result, bool reportMissing);
void ReportSave(const SaveResult& result);
