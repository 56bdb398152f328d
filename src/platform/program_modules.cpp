#include "platform/program_modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/program_environment.h"

namespace {

// Reads exactly `length` bytes at `offset`; false when the file ends first.
bool ReadAt(int fd, void* into, size_t length, uint64_t offset) {
  auto* bytes = static_cast<char*>(into);
  while (length > 0) {
    const ssize_t n = pread(fd, bytes, length, off_t(offset));
    if (n <= 0) return false;
    bytes += n;
    length -= size_t(n);
    offset += uint64_t(n);
  }
  return true;
}

// `count` entries of `size` bytes at `offset` lie within a file of `fileSize`.
bool TableWithin(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && count <= (fileSize - offset) / size;
}

// The loader maps a shared object's segments as its program headers place
// them in the file, and checks only that the headers themselves could be
// read: a module cut short (a broken copy, a disk that filled while it was
// installed) is mapped past the end of its file, and the first touch of such
// a page ends the program with SIGBUS, unsaved bodies and all. So the file
// must hold everything its headers place in it before it is loaded: the
// headers, each segment's bytes, and the section table that ends the file (a
// file cut anywhere is damaged, even where the loader would not notice).
bool ModuleFileIsWhole(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool whole = false;
  struct stat status {};
  ElfW(Ehdr) header{};
  const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ReadAt(fd, &header, sizeof header, 0) &&
      header.e_ident[EI_MAG0] == ELFMAG0 && header.e_ident[EI_MAG1] == ELFMAG1 &&
      header.e_ident[EI_MAG2] == ELFMAG2 && header.e_ident[EI_MAG3] == ELFMAG3 &&
      header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
      header.e_ident[EI_DATA] == (littleEndian ? ELFDATA2LSB : ELFDATA2MSB) && header.e_type == ET_DYN &&
      header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0) {
    const uint64_t fileSize = uint64_t(status.st_size);
    const uint64_t pageSize = uint64_t(sysconf(_SC_PAGESIZE));
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    whole = TableWithin(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileSize) &&
            ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff);
    if (header.e_shoff != 0) {
      whole = whole && header.e_shentsize == sizeof(ElfW(Shdr)) &&
              TableWithin(header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr)), fileSize);
    }
    for (size_t i = 0; whole && i < segments.size(); ++i) {
      const ElfW(Phdr)& segment = segments[i];
      if (segment.p_type == PT_LOAD && segment.p_filesz == 0) {
        // No bytes of its own: only the page its offset falls in is mapped
        // from the file, and none when the offset starts a page.
        whole = segment.p_offset % pageSize == 0 || segment.p_offset - segment.p_offset % pageSize < fileSize;
      } else {
        whole = segment.p_filesz <= fileSize && segment.p_offset <= fileSize - segment.p_filesz &&
                (segment.p_type != PT_LOAD || segment.p_filesz <= segment.p_memsz);
      }
    }
  }
  close(fd);
  return whole;
}

}  // namespace

void* OpenProgramModule(const char* fileName, std::string& error, bool& damaged) {
  const std::string programFolder = ProgramFolder();
  std::string candidates[3];
  if (!programFolder.empty()) {
    candidates[0] = programFolder + "/" + fileName;
    candidates[1] = (std::filesystem::path(programFolder) / CORVALEN_MODULE_FROM_PROGRAM / fileName)
                        .lexically_normal()
                        .string();
  }
  candidates[2] = std::string(CORVALEN_MODULE_DIR "/") + fileName;
  error = std::string(fileName) + " is not installed";
  damaged = false;
  for (const std::string& path : candidates) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) continue;
    // A damaged module is passed over as a missing one is: the next place may
    // hold a whole one.
    if (!ModuleFileIsWhole(path)) {
      error = path + " is damaged";
      damaged = true;
      continue;
    }
    // A module whose own libraries are missing fails here: the next place
    // may hold one that loads, else the loader's reason is the one to give.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
    damaged = false;
  }
  return nullptr;
}
