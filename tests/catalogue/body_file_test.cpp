#include "catalogue/body_file.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <random>
#include <span>

#include "catalogue/file_replacement.h"
#include "catalogue/number_text.h"
#include "catalogue_fixtures.h"
#include "support/failing_file_calls.h"

// Memory that runs out on demand: while allocationsLeft is not negative, it
// counts the allocations down, and the one that finds it at zero fails, as on
// a heap at its limit; what the failed load then frees makes room again.
namespace {
long allocationsLeft = -1;
}  // namespace

// The replacement's free matches its malloc; GCC cannot see that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  if (allocationsLeft >= 0 && allocationsLeft-- == 0) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

// One body as one line: name, enabled, colour and the eight reals.
std::string Summary(const Body& body) {
  std::string text = body.name + "|" + (body.enabled ? "1" : "0") + "|" + std::to_string(body.colour);
  for (double value : {body.mass, body.radius, body.x, body.y, body.z, body.vx, body.vy, body.vz}) {
    char number[32];
    std::snprintf(number, sizeof number, " %.17g", value);
    text += number;
  }
  return text;
}

// The summary of a body as a save and a load give it back: its reals
// through the 23-character texts of the file.
std::string SummaryAsSaved(Body body) {
  for (double* value : {&body.mass, &body.radius, &body.x, &body.y, &body.z, &body.vx, &body.vy, &body.vz}) {
    uint16_t errorPos = 0;
    *value = TextToReal(RealToText(*value, 23), errorPos);
  }
  return Summary(body);
}

std::vector<std::string> Summaries(BodyList list) {
  std::vector<std::string> lines;
  for (const Body& body : BodiesOf(list)) lines.push_back(Summary(body));
  return lines;
}

// The record of a body as the program writes it.
const char* const EarthRecord =
    "Earth\r\n"
    "1 ; enabled\r\n"
    "9 ; color\r\n"
    " 5.97360000000000E+0024 ; mass\r\n"
    " 6.37813700000000E+0006 ; radius\r\n"
    "-2.64345765430000E+0010 ; x position\r\n"
    " 1.44496241040000E+0011 ; y position\r\n"
    " 0.00000000000000E+0000 ; z position\r\n"
    "-2.98299090000000E+0004 ; x velocity\r\n"
    "-5.32830000000000E+0003 ; y velocity\r\n"
    "-0.00000000000000E+0000 ; z velocity\r\n";

const Body Earth =
    MakeBody("Earth", true, 9,
             {5.9736E+24, 6378137, -2.643457654300E+10, 1.4449624104E+11, 0, -29829.909, -5328.3, -0.0});

class BodyFileTest : public ScratchDirTest {
 protected:
  // The catalogue the user had before a load.
  void HaveCatalogue() {
    AppendBody(list, MakeBody("Old Sun", true, 14, {2e30, 7e8}));
    AppendBody(list, MakeBody("Old Moon", false, 7, {7e22, 1.7e6, 1, 2, 3, 4, 5, 6}));
    before = Summaries(list);
  }
  LoadResult Load(const std::string& bytes) {
    WriteWholeFile(PathOf("in.cvn"), bytes);
    return LoadBodies(PathOf("in.cvn"), list);
  }
  // The bodies saved as `name` and loaded back into `loaded`.
  void SaveAndLoadBack(std::span<const Body> bodies, const std::string& name, BodyList& loaded) {
    BodyList written = nullptr;
    ListGuard writtenGuard{written};
    for (const Body& body : bodies) AppendBody(written, body);
    ASSERT_EQ(SaveBodies(PathOf(name), written).status, SaveStatus::Saved);
    const LoadResult result = LoadBodies(PathOf(name), loaded);
    ASSERT_EQ(result.status, LoadStatus::Loaded) << result.reason;
  }
  BodyList list = nullptr;
  ListGuard guard{list};
  std::vector<std::string> before;
};

TEST_F(BodyFileTest, SavesElevenCommentedLinesPerBodyWithCrLf) {
  AppendBody(list, Earth);
  AppendBody(list, MakeBody("", false, 255, {}));
  const SaveResult result = SaveBodies(PathOf("out.cvn"), list);
  EXPECT_EQ(result.status, SaveStatus::Saved) << result.reason;
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")),
            std::string(EarthRecord) + "\r\n0 ; disabled\r\n255 ; color\r\n" +
                " 0.00000000000000E+0000 ; mass\r\n 0.00000000000000E+0000 ; radius\r\n"
                " 0.00000000000000E+0000 ; x position\r\n 0.00000000000000E+0000 ; y position\r\n"
                " 0.00000000000000E+0000 ; z position\r\n 0.00000000000000E+0000 ; x velocity\r\n"
                " 0.00000000000000E+0000 ; y velocity\r\n 0.00000000000000E+0000 ; z velocity\r\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->prev, nullptr);  // the handle is left on the first node
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"});
}

TEST_F(BodyFileTest, ASavedCatalogueLoadsBackToTheDigitsWritten) {
  // Odd names load as they are: control characters and bytes above 127.
  // clang-format off
  const Body bodies[] = {
      Earth,
      MakeBody("\x01tab\there \xe9\xff\x7f", false, 200,
               {DBL_MAX, -DBL_MAX, 4.9406564584124654e-324, -0.0, 1.0 / 3, -2.0 / 3, 1e-300, 123456789.123456789}),
      MakeBody("Exactly25CharactersLong!!", true, 0, {1, 2, 3, 4, 5, 6, 7, 8}),
  };
  // clang-format on
  BodyList loaded = nullptr;
  ListGuard loadedGuard{loaded};
  ASSERT_NO_FATAL_FAILURE(SaveAndLoadBack(bodies, "round.cvn", loaded));

  std::vector<std::string> expected;
  for (const Body& body : bodies) expected.push_back(SummaryAsSaved(body));
  EXPECT_EQ(Summaries(loaded), expected);
  EXPECT_EQ(loaded->next, nullptr);  // the handle rests on the last node read
  for (const Body& body : BodiesOf(loaded)) EXPECT_TRUE(std::isfinite(body.mass));
}

TEST_F(BodyFileTest, RecordsLoadWholeWhereverTheReadsOfTheFileCutThem) {
  // A file of a megabyte is read in many pieces; the first name's length
  // moves every later cut by one character, so that over the lengths the
  // cuts fall in names, numbers, comments and between CR and LF.
  std::vector<Body> bodies;
  for (int i = 0; i < 3000; ++i) {
    const double v = (i + 1) * 1.2345678901234567e10;
    bodies.push_back(MakeBody(std::string(size_t(i % 26), char('a' + i % 26)), i % 3 != 0, uint8_t(i),
                              {v, -v / 7, v * 3, -1.0 / (i + 1), 0, v / 11, -v, 1e-300 * i}));
  }
  std::vector<std::string> expected;
  for (const Body& body : bodies) expected.push_back(SummaryAsSaved(body));
  for (size_t first = 0; first <= NameCapacity; ++first) {
    SCOPED_TRACE("a first name of " + std::to_string(first) + " characters");
    bodies[0].name = std::string(first, 'Q');
    BodyList loaded = nullptr;
    ListGuard loadedGuard{loaded};
    ASSERT_NO_FATAL_FAILURE(SaveAndLoadBack(bodies, "big.cvn", loaded));
    std::vector<std::string> want = expected;
    want[0] = std::string(first, 'Q') + expected[0].substr(expected[0].find('|'));
    ASSERT_EQ(Summaries(loaded), want);
  }
}

struct ReadingCase {
  const char* what;
  std::string file;
  std::vector<std::string> bodies;
};

TEST_F(BodyFileTest, FollowsTheReadingRules) {
  const std::string zeros = " 0 0 0 0 0 0 0 0";
  const std::string eightZeros = "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
  // clang-format off
  const ReadingCase cases[] = {
      {"an empty file empties the catalogue", "", {}},
      {"a record as written", EarthRecord, {Summary(Earth)}},
      {"a name line cut at 25 characters",
       "A name much longer than twenty-five\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
       {"A name much longer than t|1|2 3 4 5 6 7 8 9 10"}},
      {"text behind a number is a comment",
       "B\r\n1 whatever\r\n3 x\r\n1.5 ; 2 ; 3\r\n2 junk 9\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8 ;\r\n",
       {"B|1|3 1.5 2 3 4 5 6 7 8"}},
      {"blank lines before a number are passed over",
       "C\r\n\r\n\r\n1 ; enabled\r\n4\r\n\r\n  \r\n5 ; mass\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
       {"C|1|4 5 6 7 8 9 10 11 12"}},
      {"one more line end gives one more empty body", std::string(EarthRecord) + "\r\n",
       {Summary(Earth), "|0|0" + zeros}},
      {"a file ending part-way through a record", std::string(EarthRecord) + "Half\r\n1\r\n3\r\n4.5",
       {Summary(Earth), "Half|1|3 4.5 0 0 0 0 0 0 0"}},
      {"a file ending inside a name", "Nam", {"Nam|0|0" + zeros}},
      {"the low 8 bits of flag and colour",
       "D\r\n2\r\n300\r\n" + eightZeros + "E\r\n256\r\n$1FF\r\n" + eightZeros + "F\r\n-1\r\n-1\r\n",
       {"D|1|44" + zeros, "E|0|255" + zeros, "F|1|255" + zeros}},
      {"Ctrl-Z ends the file inside a record", "G\r\n1\r\n5\r\n1.5\x1a" "2\r\n3\r\nrest\r\n",
       {"G|1|5 1.5 0 0 0 0 0 0 0"}},
      {"Ctrl-Z right after a record", std::string(EarthRecord) + "\x1a" "garbage", {Summary(Earth)}},
      {"lone LF line ends, as a Linux editor writes",
       "H\n1 ; enabled\n2 ; color\n3\n4\n5\n6\n7\n8\n9\n10\nI\n0\n1\n",
       {"H|1|2 3 4 5 6 7 8 9 10", "I|0|1" + zeros}},
      {"CR alone ends a line", "J\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r", {"J|1|2 3 4 5 6 7 8 9 10"}},
      {"a name of odd bytes", "\t\x01\xc3\xa9\xff\x7f name\r\n1\r\n", {"\t\x01\xc3\xa9\xff\x7f name|1|0" + zeros}},
      {"a real beyond the double range", "K\r\n1\r\n1\r\n1E400\r\n-1E4000\r\n",
       {"K|1|1 1.7976931348623157e+308 -1.7976931348623157e+308 0 0 0 0 0 0"}},
  };
  // clang-format on
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.what);
    HaveCatalogue();
    const LoadResult result = Load(c.file);
    EXPECT_EQ(result.status, LoadStatus::Loaded) << result.reason;
    EXPECT_EQ(Summaries(list), c.bodies);
    if (!c.bodies.empty()) {
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->next, nullptr);
      ASSERT_NE(list->body, nullptr);
      EXPECT_EQ(list->label, list->body->name);
    } else {
      EXPECT_EQ(list, nullptr);
    }
    ReleaseList(list);
  }
}

struct BrokenCase {
  const char* what;
  std::string file;
  long line;
  const char* offendingText;
  const char* reason;
};

const char NotANumber[] = "This is not a number in the body file's form.";
const char OutOfRange[] = "This number is out of range.";

TEST_F(BodyFileTest, ABrokenFileLeavesTheCatalogueAndSaysWhere) {
  const std::string good = std::string(EarthRecord) + EarthRecord;
  // clang-format off
  const BrokenCase cases[] = {
      {"a word for a real", good + "Mars\r\n1\r\n4\r\nheavy ; mass\r\n", 26, "heavy", NotANumber},
      {"a real glued to its comment", good + "Mars\r\n1\r\n4\r\n6.4E23;mass\r\n", 26, "6.4E23;mass",
       NotANumber},
      {"an integer out of range", good + "Mars\r\n2147483648 ; enabled\r\n", 24, "2147483648", OutOfRange},
      {"the lowest 32-bit integer", "Mars\r\n1\r\n-2147483648 ; color\r\n", 3, "-2147483648", OutOfRange},
      {"a real flag", "Mars\r\n1.0 ; enabled\r\n", 2, "1.0", NotANumber},
      {"an exponent out of range", "Mars\r\n1\r\n4\r\n1\r\n1E5000\r\n", 5, "1E5000", OutOfRange},
      {"a real beyond the extended range", "Mars\r\n1\r\n4\r\n1.2E4932 ; mass\r\n", 4, "1.2E4932", OutOfRange},
      {"a bad token after blank lines", "Mars\r\n\r\n\r\nyes\r\n", 4, "yes", NotANumber},
      {"a bad token behind lone LFs", "Mars\n1\n4\n1\n2\n3\n4\n5\n6\n7\nx7\n", 11, "x7", NotANumber},
  };
  // clang-format on
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    HaveCatalogue();
    BodyNode* handle = list;
    const LoadResult result = Load(c.file);
    EXPECT_EQ(result.status, LoadStatus::Broken);
    EXPECT_EQ(result.fileName, PathOf("in.cvn"));
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.offendingText, c.offendingText);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(list, handle);
    EXPECT_EQ(Summaries(list), before);
    ReleaseList(list);
  }
}

TEST_F(BodyFileTest, AFileThatCannotBeOpenedChangesNothing) {
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  for (const std::string& name :
       {PathOf("missing.cvn"), dir.string(), PathOf("fifo"), std::string("/dev/zero")}) {
    SCOPED_TRACE(name);
    HaveCatalogue();
    const LoadResult result = LoadBodies(name, list);
    EXPECT_EQ(result.status, LoadStatus::CannotOpen);
    EXPECT_EQ(result.fileName, name);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(Summaries(list), before);
    ReleaseList(list);
  }
}

TEST_F(BodyFileTest, SavingAfterAFailedLoadWritesTheUnchangedCatalogue) {
  AppendBody(list, Earth);
  ASSERT_EQ(LoadBodies(PathOf("missing.cvn"), list).status, LoadStatus::CannotOpen);
  ASSERT_EQ(SaveBodies(PathOf("out.cvn"), list).status, SaveStatus::Saved);
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")), EarthRecord);
}

TEST_F(BodyFileTest, AnEnormousLineCostsNoMoreThanItsFirstCharacters) {
  const std::string hugeName(8 << 20, 'N');
  const std::string hugeReal = "1" + std::string(8 << 20, '0');  // its first 64 characters count
  const LoadResult result = Load(hugeName + "\r\n1\r\n2\r\n" + hugeReal + "\r\n5\r\n");
  ASSERT_EQ(result.status, LoadStatus::Loaded) << result.reason;
  EXPECT_EQ(Summaries(list),
            std::vector<std::string>{Summary(MakeBody(std::string(25, 'N'), true, 2, {1e63, 5}))});
}

TEST_F(BodyFileTest, BinaryGarbageNeverBreaksTheCatalogue) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(size_t(random() % 2000), '\0');
    for (char& c : bytes)
      c = char(random() % 8 == 0 ? "\r\n \x1a"
                                   "019."[random() % 8]
                                 : random());
    HaveCatalogue();
    const LoadResult result = Load(bytes);
    ASSERT_NE(result.status, LoadStatus::CannotOpen);
    if (result.status == LoadStatus::Broken) {
      ASSERT_EQ(Summaries(list), before) << "round " << round;
      ASSERT_GE(result.line, 1);
    }
    ReleaseList(list);
  }
}

TEST_F(BodyFileTest, AFileThatCannotBeCreatedLeavesEverythingAsItWas) {
  AppendBody(list, Earth);
  ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0700), 0);
  const struct {
    std::string name, reason;
  } refused[] = {
      {PathOf("no/such/dir/out.cvn"), "No such file or directory"},
      {PathOf("folder"), "It is not a regular file."},
      {PathOf("folder/"), "The name is not a file name."},
      {PathOf("nosuch/"), "The name is not a file name."},
      {"/dev/full", "It is not a regular file."},
      {"", "The name is not a file name."},
      {std::string("a\0b", 3), "The file name holds a zero byte."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    const SaveResult result = SaveBodies(r.name, list);
    EXPECT_EQ(result.status, SaveStatus::CannotCreate);
    EXPECT_EQ(result.fileName, r.name);
    EXPECT_EQ(result.reason, r.reason);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(PathOf("folder")));
  struct stat status {};
  ASSERT_EQ(stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));  // the device is still a device
  EXPECT_EQ(Summaries(list), std::vector<std::string>{Summary(Earth)});
}

TEST_F(BodyFileTest, AReadOnlyFileIsNotReplaced) {
  // The directory is writable, so only the file's own bits can stop the
  // rename of a new file over it.
  if (geteuid() == 0) {
    if (const std::string why = MoveWhereEveryUserReaches(); !why.empty()) GTEST_SKIP() << why;
  }
  WriteWholeFile(PathOf("locked.cvn"), "old");
  ASSERT_EQ(chmod(PathOf("locked.cvn").c_str(), 0444), 0);
  AppendBody(list, Earth);
  if (geteuid() != 0) {
    EXPECT_EQ(SaveBodies(PathOf("locked.cvn"), list).status, SaveStatus::CannotCreate);
  } else {
    // Root may write any file: the save runs as an ordinary user in a child.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    const uid_t nobody = 65534;
    EXPECT_EXIT(
        {
          if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
          _exit(SaveBodies(PathOf("locked.cvn"), list).status == SaveStatus::CannotCreate ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
  EXPECT_EQ(ReadWholeFile(PathOf("locked.cvn")), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"locked.cvn"});
}

// Limits the size of any file this process writes, as a full disk would, and
// lifts the limit again when it goes.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
  }
  rlimit saved{};
  sighandler_t previousHandler;
};

TEST_F(BodyFileTest, AFullDiskKeepsTheOldFileAndRemovesTheTemporaryOne) {
  const std::string oldFile = std::string(EarthRecord) + "old bytes";
  WriteWholeFile(PathOf("solar.cvn"), oldFile);
  for (int i = 0; i < 1000; ++i) AppendBody(list, Earth);  // about 330 kB
  SaveResult result;
  {
    FileSizeLimit limit(100 * 1024);
    result = SaveBodies(PathOf("solar.cvn"), list);
  }
  EXPECT_EQ(result.status, SaveStatus::WriteFailed);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(ReadWholeFile(PathOf("solar.cvn")), oldFile);
  EXPECT_EQ(Entries(), std::vector<std::string>{"solar.cvn"});
  EXPECT_EQ(BodiesOf(list).size(), 1000u);
}

TEST_F(BodyFileTest, SavingKeepsThePermissionBitsOfTheFileItReplaces) {
  WriteWholeFile(PathOf("shared.cvn"), "old");
  ASSERT_EQ(chmod(PathOf("shared.cvn").c_str(), 0640), 0);
  AppendBody(list, Earth);
  ASSERT_EQ(SaveBodies(PathOf("shared.cvn"), list).status, SaveStatus::Saved);
  struct stat status {};
  ASSERT_EQ(stat(PathOf("shared.cvn").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(PathOf("shared.cvn")), EarthRecord);
}

TEST_F(BodyFileTest, SavingThroughASymbolicLinkWritesItsTarget) {
  ASSERT_EQ(mkdir(PathOf("real").c_str(), 0700), 0);
  WriteWholeFile(PathOf("real/bodies.cvn"), "old");
  ASSERT_EQ(symlink("real/bodies.cvn", PathOf("link.cvn").c_str()), 0);
  ASSERT_EQ(symlink("link.cvn", PathOf("link2.cvn").c_str()), 0);         // a chain of links
  ASSERT_EQ(symlink("real/new.cvn", PathOf("dangling.cvn").c_str()), 0);  // its target is made
  // A relative target is read from the link's own folder, not the current one.
  ASSERT_EQ(symlink("inner.cvn", PathOf("real/beside.cvn").c_str()), 0);
  AppendBody(list, Earth);
  ASSERT_EQ(SaveBodies(PathOf("link2.cvn"), list).status, SaveStatus::Saved);
  ASSERT_EQ(SaveBodies(PathOf("dangling.cvn"), list).status, SaveStatus::Saved);
  ASSERT_EQ(SaveBodies(PathOf("real/beside.cvn"), list).status, SaveStatus::Saved);
  EXPECT_TRUE(fs::is_symlink(PathOf("link.cvn")));
  EXPECT_TRUE(fs::is_symlink(PathOf("link2.cvn")));
  EXPECT_TRUE(fs::is_symlink(PathOf("dangling.cvn")));
  EXPECT_TRUE(fs::is_symlink(PathOf("real/beside.cvn")));
  EXPECT_EQ(ReadWholeFile(PathOf("real/bodies.cvn")), EarthRecord);
  EXPECT_EQ(ReadWholeFile(PathOf("real/new.cvn")), EarthRecord);
  EXPECT_EQ(ReadWholeFile(PathOf("real/inner.cvn")), EarthRecord);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.cvn", "link.cvn", "link2.cvn", "real"}));
}

TEST_F(BodyFileTest, ANameAtTheFileSystemsLimitCanBeSaved) {
  const std::string longName(255, 'n');
  AppendBody(list, Earth);
  ASSERT_EQ(SaveBodies(PathOf(longName), list).status, SaveStatus::Saved);
  EXPECT_EQ(ReadWholeFile(PathOf(longName)), EarthRecord);
  EXPECT_EQ(Entries(), std::vector<std::string>{longName});
}

TEST_F(BodyFileTest, ALoopOfLinksCannotBeSaved) {
  ASSERT_EQ(symlink("b.cvn", PathOf("a.cvn").c_str()), 0);
  ASSERT_EQ(symlink("a.cvn", PathOf("b.cvn").c_str()), 0);
  AppendBody(list, Earth);
  EXPECT_EQ(SaveBodies(PathOf("a.cvn"), list).status, SaveStatus::CannotCreate);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.cvn", "b.cvn"}));
}

TEST_F(BodyFileTest, AFileCutShortWhileItIsReadLeavesTheCatalogue) {
  std::string big;
  for (int i = 0; i < 1000; ++i) big += EarthRecord;  // about 330 kB, several buffers
  const struct {
    const char* what;
    off_t cutTo;
  } cases[] = {
      {"emptied", 0}, {"cut behind what was read", 200 * 1024}, {"cut inside a record", 300 * 1024 + 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HaveCatalogue();
    WriteWholeFile(PathOf("in.cvn"), big);
    BodyFileLoad load;
    ASSERT_TRUE(BeginLoad(PathOf("in.cvn"), load));
    ASSERT_TRUE(ContinueLoad(load, 10));
    ASSERT_EQ(truncate(PathOf("in.cvn").c_str(), c.cutTo), 0);
    while (ContinueLoad(load, 10)) {}
    const LoadResult result = FinishLoad(load, list);
    EXPECT_EQ(result.status, LoadStatus::Broken);
    EXPECT_EQ(result.reason, "The file changed during the load: it got shorter.");
    EXPECT_EQ(result.offendingText, "");
    EXPECT_EQ(Summaries(list), before);
    ReleaseList(list);
  }
}

TEST_F(BodyFileTest, ALoadInStepsTellsHowFarItHasCome) {
  std::string big;
  for (int i = 0; i < 1000; ++i) big += EarthRecord;
  WriteWholeFile(PathOf("in.cvn"), big);
  BodyFileLoad load;
  ASSERT_TRUE(BeginLoad(PathOf("in.cvn"), load));
  EXPECT_EQ(LoadPercent(load), 0);
  std::vector<int> seen;
  while (ContinueLoad(load, 100)) seen.push_back(LoadPercent(load));
  EXPECT_EQ(LoadPercent(load), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_NEAR(seen[4], 50, 1);  // 500 of 1000 records
  ASSERT_EQ(FinishLoad(load, list).status, LoadStatus::Loaded);
  EXPECT_EQ(BodiesOf(list).size(), 1000u);
}

TEST_F(BodyFileTest, ASaveInStepsTellsHowFarItHasComeAndReplacesTheFileOnlyAtTheEnd) {
  WriteWholeFile(PathOf("out.cvn"), "old");
  for (int i = 0; i < 1000; ++i) AppendBody(list, Earth);
  BodyFileSave save;
  ASSERT_TRUE(BeginSave(PathOf("out.cvn"), list, save));
  EXPECT_EQ(SavePercent(save), 0);
  std::vector<int> seen;
  while (ContinueSave(save, 250)) seen.push_back(SavePercent(save));
  EXPECT_EQ(seen, (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(SavePercent(save), 100);
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")), "old");
  ASSERT_EQ(FinishSave(save).status, SaveStatus::Saved);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += EarthRecord;
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")), expected);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"});
}

// What tells a save's temporary file from a file the user named: the one a
// save in progress holds, and no other name however much it looks like one.
TEST_F(BodyFileTest, OnlyASavesOwnTemporaryFileIsTakenForOne) {
  AppendBody(list, Earth);
  BodyFileSave save;
  ASSERT_TRUE(BeginSave(PathOf("o.1-2.cvn"), list, save));
  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(IsOwnTempFileName(entries[0])) << entries[0];
  ASSERT_EQ(FinishSave(save).status, SaveStatus::Saved);
  const std::string own = std::to_string(getpid()), other = std::to_string(getpid() + 1);
  const std::string lookalikes[] = {".1..t..tmp",
                                    ".tmp",
                                    "..1-1.tmp",
                                    ".x.tmp",
                                    ".x.-1.tmp",
                                    ".x.1-.tmp",
                                    ".x." + other + "-1.tmp",
                                    ".x." + own + "-1.tmp~",
                                    "x." + own + "-1.tmp",
                                    ".x." + own + "-1.tmp.cvn"};
  for (const std::string& name : lookalikes) EXPECT_FALSE(IsOwnTempFileName(name)) << name;
  EXPECT_TRUE(IsOwnTempFileName(".a.b." + own + "-7.tmp"));
}

TEST_F(BodyFileTest, ALoadThatRunsOutOfMemoryLeavesTheCatalogue) {
  std::string file;
  for (int i = 0; i < 300; ++i) file += EarthRecord;
  const std::string path = PathOf("in.cvn");
  WriteWholeFile(path, file);
  // The first allocations open the file; the later ones fall on records (two
  // a body: its node and itself).
  for (long allowed : {0L, 1L, 2L, 3L, 10L, 101L, 500L, 550L}) {
    SCOPED_TRACE(allowed);
    HaveCatalogue();
    BodyNode* handle = list;
    allocationsLeft = allowed;
    const LoadResult result = LoadBodies(path, list);
    allocationsLeft = -1;
    EXPECT_EQ(result.status, LoadStatus::Broken);
    EXPECT_EQ(result.reason, "There is not enough memory for the bodies of this file.");
    EXPECT_EQ(list, handle);
    EXPECT_EQ(Summaries(list), before);
    ReleaseList(list);
  }
  allocationsLeft = 1'000'000;
  const LoadResult result = LoadBodies(path, list);
  allocationsLeft = -1;
  EXPECT_EQ(result.status, LoadStatus::Loaded);
  EXPECT_EQ(BodiesOf(list).size(), 300u);
}

// Runs `save` as an ordinary user when the test runs as root, who may write
// into any folder; its status becomes the exit code of the child.
void ExpectSaveStatusAsUser(const std::function<SaveStatus()>& save, SaveStatus expected) {
  if (geteuid() != 0) {
    EXPECT_EQ(save(), expected);
    return;
  }
  const uid_t nobody = 65534;
  EXPECT_EXIT(
      {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(99);
        _exit(int(save()));
      },
      ::testing::ExitedWithCode(int(expected)), "");
}

TEST_F(BodyFileTest, AWritableFileInAFolderThatIsNotIsNotReplaced) {
  if (geteuid() == 0) {
    if (const std::string why = MoveWhereEveryUserReaches(); !why.empty()) GTEST_SKIP() << why;
  }
  ASSERT_EQ(mkdir(PathOf("locked").c_str(), 0700), 0);
  WriteWholeFile(PathOf("locked/open.cvn"), "old");
  ASSERT_EQ(chmod(PathOf("locked/open.cvn").c_str(), 0666), 0);
  ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  AppendBody(list, Earth);
  const std::string target = PathOf("locked/open.cvn"), missing = PathOf("locked/new.cvn");
  ExpectSaveStatusAsUser([&] { return SaveBodies(target, list).status; }, SaveStatus::FolderNotWritable);
  // A file that does not exist yet simply cannot be made.
  ExpectSaveStatusAsUser([&] { return SaveBodies(missing, list).status; }, SaveStatus::CannotCreate);
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(fs::directory_iterator(PathOf("locked"))->path().filename(), "open.cvn");
}

TEST_F(BodyFileTest, ASaveRemovesTheTemporaryFilesOfKilledSaves) {
  // A process that has ended, and one that is alive (this test's parent).
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), alive = std::to_string(getppid());
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {".out.cvn." + dead + "-1.tmp", false},
      {".out.cvn." + dead + "-17.tmp", false},
      {".out.cvn." + std::to_string(getpid()) + "-3.tmp", false},  // an earlier process of this number
      {".out.cvn." + alive + "-2.tmp", true},                      // a save still going on
      {".other.cvn." + dead + "-1.tmp", true},                     // another target's
      {".out.cvn." + dead + "-1.tmp~", true},
      {".out.cvn." + dead + ".tmp", true},
      {".out.cvn.0-1.tmp", true},
      {".out.cvn.99999999999999999999-1.tmp", true},
      {"out.cvn." + dead + "-1.tmp", true},
  };
  std::vector<std::string> expected{"out.cvn"};
  for (const auto& f : files) {
    WriteWholeFile(PathOf(f.name), "half a save");
    if (f.stays) expected.push_back(f.name);
  }
  std::sort(expected.begin(), expected.end());
  AppendBody(list, Earth);
  ASSERT_EQ(SaveBodies(PathOf("out.cvn"), list).status, SaveStatus::Saved);
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")), EarthRecord);
}

TEST_F(BodyFileTest, ATargetTurnedIntoAFolderBeforeTheRenameLeavesNoTemporaryFile) {
  WriteWholeFile(PathOf("out.cvn"), "old");
  AppendBody(list, Earth);
  BodyFileSave save;
  ASSERT_TRUE(BeginSave(PathOf("out.cvn"), list, save));
  while (ContinueSave(save, 1)) {}
  // Meanwhile another program puts a folder, with a file in it, in its place.
  ASSERT_EQ(unlink(PathOf("out.cvn").c_str()), 0);
  ASSERT_EQ(mkdir(PathOf("out.cvn").c_str(), 0700), 0);
  WriteWholeFile(PathOf("out.cvn/theirs"), "theirs");
  const SaveResult result = FinishSave(save);
  EXPECT_EQ(result.status, SaveStatus::WriteFailed);
  EXPECT_EQ(result.reason, "Is a directory");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"});
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn/theirs")), "theirs");
  EXPECT_EQ(Summaries(list), std::vector<std::string>{Summary(Earth)});
}

// Sets the umask for a test, and puts the old one back afterwards.
struct UmaskSetTo {
  explicit UmaskSetTo(mode_t mask) : saved(umask(mask)) {}
  ~UmaskSetTo() { umask(saved); }
  mode_t saved;
};

TEST_F(BodyFileTest, TheTemporaryFileHasTheTargetsModeFromItsCreation) {
  UmaskSetTo mask(022);
  const gid_t otherGroup = 65534;
  // clang-format off
  const struct {
    const char* what;
    bool exists, otherGroup;
    mode_t mode, asked, made, final;
  } cases[] = {
      {"a private file", true, false, 0600, 0600, 0600, 0600},
      {"a file its group may read", true, false, 0640, 0640, 0640, 0640},
      {"a file all may write: what the umask took comes back afterwards", true, false, 0666, 0666, 0644, 0666},
      {"a file of another group: the owner's bits until the group is handed on", true, true, 0640, 0600, 0600,
       0640},
      {"a new file: what the umask leaves", false, false, 0, 0666, 0644, 0644},
  };
  // clang-format on
  AppendBody(list, Earth);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = PathOf("out.cvn");
    unlink(target.c_str());
    if (c.exists) {
      WriteWholeFile(target, "old");
      ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    }
    if (c.otherGroup && (geteuid() != 0 || chown(target.c_str(), geteuid(), otherGroup) != 0)) {
      std::cout << "[ SKIPPED  ] " << c.what << ": only root can give a file another group\n";
      continue;
    }
    FailingFileCalls calls;
    ASSERT_EQ(SaveBodies(target, list).status, SaveStatus::Saved);
    ASSERT_EQ(FailingFileCalls::Created().size(), 1u) << "the temporary file alone is created";
    EXPECT_EQ(FailingFileCalls::Created()[0].modeAsked, c.asked);
    EXPECT_EQ(FailingFileCalls::Created()[0].modeMade, c.made);
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.final);
    if (c.otherGroup) {
      EXPECT_EQ(status.st_gid, otherGroup);
    }
  }
}

TEST_F(BodyFileTest, ASaveInProgressKeepsItsTemporaryFileFromAnotherSave) {
  // Two saves of one file in one process, through two open file
  // descriptions: the number in the name is the process's own.
  WriteWholeFile(PathOf("out.cvn"), "old");
  AppendBody(list, Earth);
  BodyFileSave first;
  ASSERT_TRUE(BeginSave(PathOf("out.cvn"), list, first));
  BodyList other = nullptr;
  ListGuard otherGuard{other};
  AppendBody(other, MakeBody("Other", true, 1, {}));
  ASSERT_EQ(SaveBodies(PathOf("out.cvn"), other).status, SaveStatus::Saved);
  while (ContinueSave(first, 1)) {}
  const SaveResult result = FinishSave(first);
  EXPECT_EQ(result.status, SaveStatus::Saved) << result.reason;
  EXPECT_EQ(ReadWholeFile(PathOf("out.cvn")), EarthRecord);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"});
}

// A save begun in a child process, which waits with its temporary file
// written until it is killed.
struct SavingChild {
  pid_t pid = -1;
  SavingChild(const std::string& target, BodyList& list) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid = fork();
    if (pid == 0) {
      BodyFileSave save;
      if (BeginSave(target, list, save))
        while (ContinueSave(save, 1)) {}
      FlushTextFile(save.file);
      if (write(ready[1], "r", 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    if (pid < 0 || read(ready[0], &byte, 1) != 1) pid = -1;
    close(ready[0]);
  }
  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~SavingChild() { Kill(); }
};

TEST_F(BodyFileTest, AnotherProcesssSaveIsKeptUntilItsProcessIsGone) {
  AppendBody(list, Earth);
  SavingChild child(PathOf("out.cvn"), list);
  ASSERT_GT(child.pid, 0);
  std::vector<std::string> duringChildsSave = Entries();
  ASSERT_EQ(duringChildsSave.size(), 1u);
  EXPECT_EQ(duringChildsSave[0].rfind(".out.cvn." + std::to_string(child.pid) + "-", 0), 0u);
  // Seen from another PID namespace or another host, the maker looks gone.
  FailingFileCalls makersLookGone({FileCall::Kill, 1, ESRCH, INT_MAX});
  ASSERT_EQ(SaveBodies(PathOf("out.cvn"), list).status, SaveStatus::Saved);
  duringChildsSave.push_back("out.cvn");
  EXPECT_EQ(Entries(), duringChildsSave) << "the live save's file is kept";
  child.Kill();  // the kernel lets go of its lock
  ASSERT_EQ(SaveBodies(PathOf("out.cvn"), list).status, SaveStatus::Saved);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"}) << "the dead save's file is removed";
}

// Runs `save` as process 1 of a PID namespace of its own, where no process of
// the test's is seen (as `unshare -pf` runs a command). The exit status of the
// save's process, or 77 when no such namespace may be made here.
int SaveInNewPidNamespace(const std::function<bool()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) _exit(77);
    const pid_t first = fork();  // the namespace's first process
    if (first == 0) _exit(getpid() == 1 && save() ? 0 : 1);
    int status = 0;
    if (first < 0 || waitpid(first, &status, 0) != first || !WIFEXITED(status)) _exit(2);
    _exit(WEXITSTATUS(status));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(BodyFileTest, ASaveFromAnotherPidNamespaceKeepsALiveSavesFile) {
  WriteWholeFile(PathOf("out.cvn"), "old");
  AppendBody(list, Earth);
  BodyFileSave live;
  ASSERT_TRUE(BeginSave(PathOf("out.cvn"), list, live));
  const std::string target = PathOf("out.cvn");
  const int status =
      SaveInNewPidNamespace([&] { return SaveBodies(target, list).status == SaveStatus::Saved; });
  if (status == 77) {
    AbandonReplacement(live.replacement);
    GTEST_SKIP() << "no PID namespace may be made here: unshare(CLONE_NEWPID) is not permitted";
  }
  EXPECT_EQ(status, 0) << "the save in the other namespace";
  while (ContinueSave(live, 1)) {}
  const SaveResult result = FinishSave(live);
  EXPECT_EQ(result.status, SaveStatus::Saved) << result.reason;
  EXPECT_EQ(ReadWholeFile(target), EarthRecord);
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.cvn"});
}

}  // namespace
