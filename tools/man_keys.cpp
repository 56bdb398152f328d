// Writes the manual page's KEYS section from the table --help prints its keys
// from (shell/key_help.h), so that the two always agree:
//   man_keys OUTPUT_FILE
#include <cstdio>

#include "shell/key_help.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fputs(KeysForManual().c_str(), out) >= 0;
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
