#include "platform/program_modules.h"

#include <elf.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/program_environment.h"
#include "support/whole_file.h"

namespace {

// A module that is not there is named in the reason, for the title to give.
TEST(ProgramModules, AMissingModuleIsNamed) {
  std::string error;
  bool damaged = true;
  EXPECT_EQ(OpenProgramModule("corvalen-nothing.so", error, damaged), nullptr);
  EXPECT_EQ(error, "corvalen-nothing.so is not installed");
  EXPECT_FALSE(damaged);
}

// The header of a module's bytes, to change as a broken file might have it.
ElfW(Ehdr) HeaderOf(const std::string& bytes) {
  ElfW(Ehdr) header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  return header;
}
std::string WithHeader(std::string bytes, const ElfW(Ehdr) & header) {
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}
// Where the last of the segments' bytes ends: past it only the section table
// and what it alone names.
size_t SegmentsEnd(const std::string& bytes) {
  const ElfW(Ehdr) header = HeaderOf(bytes);
  size_t end = 0;
  for (size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment{};
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    end = std::max(end, size_t(segment.p_offset + segment.p_filesz));
  }
  return end;
}

// What OpenProgramModule makes of the file `bytes` beside the program, found
// in a child process: a damaged module that were loaded would end the process
// with SIGBUS. "loaded", "damaged", "refused" (not damaged, not loaded), or
// how the child ended.
std::string Outcome(const std::string& bytes) {
  const std::string fileName = "corvalen-test-" + std::to_string(getpid()) + ".so";
  const std::string path = ProgramFolder() + "/" + fileName;
  std::ofstream(path, std::ios::binary) << bytes;
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    bool damaged = false;
    if (OpenProgramModule(fileName.c_str(), error, damaged)) _exit(0);
    _exit(damaged && error == path + " is damaged" ? 1 : 2);
  }
  int status = 0;
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  unlink(path.c_str());
  if (!waited) return "no child";
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  const char* const outcomes[] = {"loaded", "damaged", "refused"};
  return WEXITSTATUS(status) <= 2 ? outcomes[WEXITSTATUS(status)]
                                  : "exit " + std::to_string(WEXITSTATUS(status));
}

// The built modules cut short as a broken copy leaves them, at sizes that end
// in the header, in the program headers, in each segment and in the section
// table: each is refused before it is loaded, as damaged. So is one whose
// section table is gone too (as some tools strip it), which leaves only the
// segments to tell, and a file that is no module at all.
TEST(ProgramModules, AModuleCutShortIsRefusedAsDamaged) {
  struct Module {
    const char* path;
    const char* whole;  // what the intact module gives here
  };
  // The window module needs the program's own functions, which this test
  // program does not export: intact, the loader refuses it for that.
  const Module modules[] = {{CORVALEN_TEST_PNG_MODULE, "loaded"}, {CORVALEN_TEST_WINDOW_MODULE, "refused"}};
  for (const Module& module : modules) {
    const std::string bytes = ReadWholeFile(module.path);
    ASSERT_GT(bytes.size(), 10000u) << module.path;
    EXPECT_EQ(Outcome(bytes), module.whole) << module.path;
    for (size_t size :
         {size_t(0), size_t(40), sizeof(ElfW(Ehdr)) - 1, sizeof(ElfW(Ehdr)) + 8, size_t(5000), size_t(20000),
          size_t(40000), bytes.size() / 2, SegmentsEnd(bytes) - 1, bytes.size() - 1}) {
      if (size >= bytes.size()) continue;
      EXPECT_EQ(Outcome(bytes.substr(0, size)), "damaged") << module.path << " cut to " << size;
      if (size < sizeof(ElfW(Ehdr)) || size >= SegmentsEnd(bytes)) continue;
      ElfW(Ehdr) header = HeaderOf(bytes);
      header.e_shoff = 0;
      header.e_shnum = 0;
      EXPECT_EQ(Outcome(WithHeader(bytes, header).substr(0, size)), "damaged")
          << module.path << " without its section table, cut to " << size;
    }
    ElfW(Ehdr) header = HeaderOf(bytes);
    header.e_shoff = 0;
    header.e_shnum = 0;
    EXPECT_EQ(Outcome(WithHeader(bytes, header)), module.whole)
        << module.path << " without its section table";
    header.e_phoff = bytes.size();
    EXPECT_EQ(Outcome(WithHeader(bytes, header)), "damaged")
        << module.path << " with its program headers away";
    // A loadable segment that holds more of the file than of memory is no
    // segment a linker writes.
    header = HeaderOf(bytes);
    std::string longer = bytes;
    for (size_t i = 0; i < header.e_phnum; ++i) {
      ElfW(Phdr) segment{};
      char* const at = longer.data() + header.e_phoff + i * sizeof segment;
      std::memcpy(&segment, at, sizeof segment);
      if (segment.p_type != PT_LOAD || segment.p_filesz == 0) continue;
      segment.p_memsz = segment.p_filesz - 1;
      std::memcpy(at, &segment, sizeof segment);
      break;
    }
    EXPECT_EQ(Outcome(longer), "damaged")
        << module.path << " with a segment longer in the file than in memory";
  }
  EXPECT_EQ(Outcome(std::string(100000, 'x')), "damaged");
}

}  // namespace
