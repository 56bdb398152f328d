// What the core's modules learn from the backend registry beyond the public
// calls of backend.h. Only the platform's own targets can include this.
#pragma once
#ifndef CORVALEN_PLATFORM_INSIDE
#error "backend_registry.h belongs to the platform; use platform/backend.h"
#endif
#include <cstdint>

// When a backend asked for the end (RequestTermination): the program's tidy
// ending if one is set, else the backend is shut down and the process exits 0.
void ActOnTermination();
// The same ending, unconditionally.
[[noreturn]] void EndProgram();

// Bumped whenever the backend in use or the iteration budget changes, so that
// pacing can start its schedule afresh without the registry knowing of it.
uint64_t BackendSettingsGeneration();

// Run by ClosePlatform before the backend goes (the journal writes its end).
void SetClosingHook(void (*hook)());
