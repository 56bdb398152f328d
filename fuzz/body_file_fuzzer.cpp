// Any bytes as a body file. The reader must neither crash nor leak; a file it
// loads must save and load again to the same catalogue, and a broken one must
// leave the catalogue it replaced untouched.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/body_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The catalogue a load replaces, so a broken file can be seen to leave it.
BodyList Previous() {
  BodyList list = nullptr;
  BodyNode* node = AppendNode(list);
  node->body = new Body;
  node->body->name = "Before";
  node->label = "Before";
  return list;
}

std::string Saved(BodyList& list, const std::string& path) {
  Check(SaveBodies(path, list).status == SaveStatus::Saved);
  FILE* in = std::fopen(path.c_str(), "rb");
  Check(in != nullptr);
  std::string bytes;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  std::fclose(in);
  return bytes;
}

char scratchDir[] = "/tmp/corvalen-fuzz-XXXXXX";

void RemoveScratchDir() {
  unlink((std::string(scratchDir) + "/out.cvn").c_str());
  rmdir(scratchDir);
}

const char* ScratchDir() {
  static const bool made = [] {
    Check(mkdtemp(scratchDir) != nullptr);
    std::atexit(RemoveScratchDir);
    return true;
  }();
  (void)made;
  return scratchDir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes live in a memory file, reached through its /proc path like any
  // file by name.
  const int fd = memfd_create("body-file", MFD_CLOEXEC);
  Check(fd >= 0);
  Check(write(fd, data, size) == ssize_t(size));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  BodyList list = Previous();
  BodyNode* before = list;
  const LoadResult result = LoadBodies(path, list);
  close(fd);
  Check(result.status != LoadStatus::CannotOpen);
  if (result.status == LoadStatus::Broken) {
    Check(list == before && list->next == nullptr && list->body->name == "Before");
    Check(result.line >= 1);
  } else {
    // Reals may lose digits on the first save (they had more than 15), and
    // tiny ones once more on the second; from then on the text is stable.
    const std::string out = std::string(ScratchDir()) + "/out.cvn";
    Saved(list, out);
    BodyList second = nullptr;
    Check(LoadBodies(out, second).status == LoadStatus::Loaded);
    const std::string secondText = Saved(second, out);
    BodyList third = nullptr;
    Check(LoadBodies(out, third).status == LoadStatus::Loaded);
    Check(Saved(third, out) == secondText);
    ReleaseList(second);
    ReleaseList(third);
  }
  ReleaseList(list);
  return 0;
}
