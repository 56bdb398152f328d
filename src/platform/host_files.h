// The user's files by name, where the backend keeps them somewhere other than
// the current directory (a browser tab keeps them in its storage, the file
// picker and downloads). Natively the backend does nothing with them.
#pragma once
#include <string>

// After the program wrote a file the user named, completely.
void HandOnWrittenFile(const std::string& fileName);
// For a file the program is about to read from `path` (the name as the user
// typed it, "~/" expanded): where to read it. The backend may first bring it
// into the current directory (a missing file stays missing). A replay gives a
// copy of what the recorded run read (the backend is not asked then), and a
// journal being recorded keeps the file's bytes under the name typed.
std::string FileToRead(const std::string& fileName, const std::string& path);

// The folder the user's files are looked for and made in: the current
// directory, or while a journal is replayed the one the recorded run had, so
// that what names it shows what it showed then.
std::string UserFolder();

// For a backend that passes the catalogue on (Backend::SharesCatalogue): the
// file to write it to, empty when the backend does not want it; and, once it
// is written, the handing on.
std::string CatalogueShareFile();
void ShareCatalogueFile(const std::string& path);
// The catalogue the backend was opened with in place of the default; empty
// for none.
std::string OfferedStartCatalogue();
