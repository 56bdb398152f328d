#include "catalogue/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "catalogue/number_text.h"
#include "catalogue_fixtures.h"

namespace {

class TextFileTest : public ScratchDirTest {
 protected:
  // Opens a file holding `bytes`; the test closes it.
  void Open(const std::string& bytes) {
    WriteWholeFile(PathOf("in.txt"), bytes);
    std::string reason;
    ASSERT_TRUE(OpenForReading(file, PathOf("in.txt"), reason)) << reason;
  }
  void TearDown() override {
    CloseTextFile(file);
    ScratchDirTest::TearDown();
  }
  TextFile file;
};

TEST_F(TextFileTest, ReadIntStopsAtTheBlankBehindTheNumber) {
  Open("1 ; enabled\r\n");
  EXPECT_EQ(ReadInt(file), 1);
  EXPECT_EQ(IoResult(file), 0);
  EXPECT_EQ(ReadLineText(file, 255), " ; enabled");
}

TEST_F(TextFileTest, ReadRealPassesOverEmptyLinesAndGivesZeroAtTheEnd) {
  Open("\r\n\r\n  \t2.5E1 ; mass\r\n");
  EXPECT_EQ(ReadReal(file), 25);
  EXPECT_EQ(file.tokenLine, 3);
  EXPECT_EQ(ReadReal(file), 0);  // ";" is a token
  EXPECT_EQ(IoResult(file), IoBadNumber);
  SkipLine(file);
  EXPECT_EQ(ReadReal(file), 0);
  EXPECT_EQ(IoResult(file), 0);
  EXPECT_TRUE(AtEndMark(file));
}

TEST_F(TextFileTest, ABadTokenBlocksEveryReadAndWriteUntilQueried) {
  Open("1.5x 7 8");
  EXPECT_EQ(ReadReal(file), 0);
  EXPECT_EQ(file.token, "1.5x");
  EXPECT_EQ(ReadInt(file), 0);  // blocked: 7 stays unread
  EXPECT_EQ(ReadLineText(file, 255), "");
  EXPECT_EQ(IoResult(file), IoBadNumber);
  EXPECT_EQ(IoResult(file), 0);  // the query cleared it
  EXPECT_EQ(ReadInt(file), 7);
  EXPECT_EQ(ReadInt(file), 8);
}

TEST_F(TextFileTest, TellsAValueOutOfRangeFromTextThatIsNoNumber) {
  enum Reader { Real, Int };
  const struct {
    const char* token;
    Reader reader;
    uint16_t status;
  } cases[] = {
      {"1.5E3", Real, 0},
      {"-2147483647", Int, 0},
      {"1.2E4932", Real, IoNumberOutOfRange},  // beyond the extended range
      {"-1E5000", Real, IoNumberOutOfRange},
      {"1e99999999999", Real, IoNumberOutOfRange},  // the exponent itself overflows
      {".5E+$FFFFFFFFF", Real, IoNumberOutOfRange},
      {"2147483648", Int, IoNumberOutOfRange},
      {"-2147483648", Int, IoNumberOutOfRange},
      {"$100000000", Int, IoNumberOutOfRange},
      {"+99999999999999999999", Int, IoNumberOutOfRange},
      {"1.0", Int, IoBadNumber},
      {"1E5", Int, IoBadNumber},
      {"heavy", Real, IoBadNumber},
      {"1E", Real, IoBadNumber},
      {"1E5000x", Real, IoBadNumber},  // wrong before it is too big
      {"--1", Int, IoBadNumber},
      {"$", Int, IoBadNumber},
      {"$G", Int, IoBadNumber},
      {"E5", Real, IoBadNumber},
      {"+", Real, IoBadNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    Open(std::string(c.token) + " ; field\r\n");
    if (c.reader == Real) ReadReal(file);
    else ReadInt(file);
    EXPECT_EQ(IoResult(file), c.status);
    CloseTextFile(file);
  }
}

TEST_F(TextFileTest, ConvertsOnlyTheStartOfALongToken) {
  // 64 characters of a real and 32 of an integer are converted; the rest of
  // each token is dropped, and the next token is read normally.
  Open("1" + std::string(70, '0') + "x 4 " + std::string(40, '9') + " 5");
  EXPECT_EQ(ReadReal(file), 1e63);
  EXPECT_EQ(file.token.size(), RealTokenLength);
  EXPECT_EQ(ReadInt(file), 4);
  EXPECT_EQ(ReadInt(file), 0);  // 32 nines are still too large
  EXPECT_EQ(IoResult(file), IoNumberOutOfRange);
  EXPECT_EQ(file.token.size(), IntTokenLength);
  EXPECT_EQ(ReadInt(file), 5);
}

TEST_F(TextFileTest, CtrlZEndsTheFileWhereverItStands) {
  Open(
      "12\x1a"
      "34\r\nname\r\n");
  EXPECT_EQ(ReadInt(file), 12);
  EXPECT_TRUE(AtEndMark(file));
  EXPECT_EQ(ReadInt(file), 0);
  EXPECT_EQ(ReadLineText(file, 255), "");
  EXPECT_EQ(IoResult(file), 0);
}

TEST_F(TextFileTest, LinesEndAtCrAtCrLfAndAtALoneLf) {
  Open("one\rtwo\r\nthree\nfour\n\rfive");
  const char* expected[] = {"one", "two", "three", "four", "", "five"};
  for (const char* line : expected) {
    EXPECT_FALSE(AtEndMark(file));
    EXPECT_EQ(ReadLineText(file, 255), line);
  }
  EXPECT_TRUE(AtEndMark(file));
  EXPECT_EQ(file.line, 6);
}

TEST_F(TextFileTest, ALineTextKeepsItsCapacityAndSkipsTheRest) {
  Open(std::string(1000, 'a') + "\r\nnext\r\n");
  EXPECT_EQ(ReadLineText(file, 25), std::string(25, 'a'));
  EXPECT_EQ(ReadLineText(file, 25), "next");
}

TEST_F(TextFileTest, OnlyRegularFilesOpen) {
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  const std::string refused[] = {PathOf("missing"), dir.string(), PathOf("fifo"), "/dev/zero",
                                 std::string("in\0side", 7)};
  for (const std::string& path : refused) {
    TextFile other;
    std::string reason;
    EXPECT_FALSE(OpenForReading(other, path, reason)) << path;
    EXPECT_FALSE(reason.empty()) << path;
    EXPECT_EQ(other.fd, -1) << path;
  }
}

TEST(TextFileWriting, AFullDiskSetsTheStatusAndBlocksFurtherWrites) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  TextFile file;
  AttachForWriting(file, fd);
  WriteReal(file, 1.5, 23);
  WriteLineEnd(file);
  FlushTextFile(file);
  EXPECT_EQ(file.ioStatus, IoWriteFault);
  EXPECT_EQ(file.faultErrno, ENOSPC);
  WriteInt(file, 7, 0);  // blocked: nothing reaches the buffer
  EXPECT_EQ(file.bufferEnd, 0u);
  CloseTextFile(file);
  EXPECT_EQ(IoResult(file), IoWriteFault);
  EXPECT_EQ(IoResult(file), 0);
}

TEST_F(TextFileTest, WritesTheTextFormsThroughTheBuffer) {
  const int fd = open(PathOf("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  TextFile out;
  AttachForWriting(out, fd);
  // More than one buffer's worth, so the flushing in the middle is exercised.
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    WriteInt(out, i, 6);
    WriteReal(out, i * 0.5, 15);
    WriteLineEnd(out);
    expected += IntToText(i, 6) + RealToText(i * 0.5, 15) + "\r\n";
  }
  CloseTextFile(out);
  EXPECT_EQ(IoResult(out), 0);
  EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), expected);
}

}  // namespace
