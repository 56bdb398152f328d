#include "catalogue/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "catalogue_fixtures.h"
#include "support/source_tree.h"

namespace {

struct RealTextCase {
  double x;
  int width;
  const char* text;
};

TEST(RealToText, GivesTheScientificFormForEachWidth) {
  // clang-format off
  const RealTextCase cases[] = {
      {86400, 23, " 8.64000000000000E+0004"},
      {86400, 15, " 8.640000E+0004"},
      {86400, 4, " 8.6E+0004"},  // longer than its width: not cut
      {0.0, 23, " 0.00000000000000E+0000"},
      {-0.0, 23, "-0.00000000000000E+0000"},
      {0.125, 4, " 1.3E-0001"},  // a dropped 5 rounds up, not to even
      {999999.96, 15, " 1.000000E+0006"},  // the carry passes the first digit
      {DBL_MAX, 23, " 1.79769313486232E+0308"},
      {5.9736E+24, 23, " 5.97360000000000E+0024"},
      // 1.4999999999999999688E-3: the 18 exact digits end in ...997, whose
      // rounding to 15 carries through every nine.
      {-1.5E-3, 23, "-1.50000000000000E-0003"},
      {1.0 / 3, 30, "     3.33333333333333315E-0001"},  // 18 digits, four blanks
      {1.0 / 3, 0, " 3.3E-0001"},       // at least two digits
      {9.95, 10, " 9.9E+0000"},          // 9.9499999999999992895: nothing to carry
      {4.9406564584124654e-324, 23, " 4.94065645841247E-0324"},
      {-2.2250738585072014e-308, 15, "-2.225074E-0308"},
      {1e100, 23, " 1.00000000000000E+0100"},
      {123.456, 24, " 1.234560000000000E+0002"},  // 16 digits fill the width
      {123.456, 28, "   1.23456000000000003E+0002"},
      // A tie in the 18th digit: 1000000000000000.125 and .375 round to even.
      {1000000000000000.125, 26, " 1.00000000000000012E+0015"},
      {1000000000000000.375, 26, " 1.00000000000000038E+0015"},
      // Two roundings where one would differ: 2.500000000000004996E-1 is
      // 2.50000000000000500 in 18 digits, whose dropped 5 then rounds up;
      // 1.9499999999999999997E-2 becomes 1.95 and then 2.0.
      {0.2500000000000005, 23, " 2.50000000000001E-0001"},
      {0.0195, 10, " 2.0E-0002"},
      {4.9406564584124654e-324, 26, " 4.94065645841246544E-0324"},
      {-4.9406564584124654e-324, 9, "-4.9E-0324"},
      {DBL_MAX, 40, "               1.79769313486231571E+0308"},
      {1.5, -100, " 1.5E+0000"},
      {1.5, std::numeric_limits<int>::min(), " 1.5E+0000"},  // no overflow in the digit count
  };
  // clang-format on
  for (const RealTextCase& c : cases)
    EXPECT_EQ(RealToText(c.x, c.width), c.text) << "x = " << c.x << ", width " << c.width;
}

TEST(RealToText, PadsWideFieldsWithBlanks) {
  const std::string text = RealToText(1.5, 40);
  EXPECT_EQ(text.size(), 40u);
  EXPECT_EQ(text, std::string(14, ' ') + " 1.50000000000000000E+0000");
}

TEST(RealToText, GivesValuelessDoublesATextWithoutStopping) {
  EXPECT_EQ(RealToText(std::numeric_limits<double>::infinity(), 23), std::string(19, ' ') + " INF");
  EXPECT_EQ(RealToText(-std::numeric_limits<double>::infinity(), 4), "-INF");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(RealToText(nan, 10), "       NAN");
  // 0/0 on x86 gives a NaN with its sign bit set; a NaN has no sign to show.
  EXPECT_EQ(RealToText(std::copysign(nan, -1.0), 4), " NAN");
}

struct IntTextCase {
  int32_t n;
  int width;
  const char* text;
};

TEST(IntToText, GivesTheDecimalForm) {
  // clang-format off
  const IntTextCase cases[] = {
      {0, 0, "0"}, {255, 0, "255"}, {-17, 0, "-17"}, {44, 5, "   44"},
      {-2147483647 - 1, 0, "-2147483648"}, {2147483647, 3, "2147483647"},
  };
  // clang-format on
  for (const IntTextCase& c : cases)
    EXPECT_EQ(IntToText(c.n, c.width), c.text) << "n = " << c.n << ", width " << c.width;
}

struct TextRealCase {
  const char* text;
  double value;
  uint16_t errorPos;
};

TEST(TextToReal, ReadsTheSyntaxAndLocatesErrors) {
  // clang-format off
  const TextRealCase cases[] = {
      {"  1.5E3", 1500, 0},
      {"1e-3", 0.001, 0},
      {" 8.64000000000000E+0004", 86400, 0},
      {"-1.50000000000000E-0003", -1.5E-3, 0},
      {".", 0, 0},
      {"1.", 1, 0},
      {"-.5", -0.5, 0},
      {"+7", 7, 0},
      {"0000000000000000000000012", 12, 0},
      {"123456789012345678901234567890", 1.2345678901234568e29, 0},
      {"1E$A", 1e10, 0},            // a hexadecimal exponent
      {"1e-$A", 1e-10, 0},
      {"1E$FFFFFFFF", 0.1, 0},      // 32 bits with the top bit set: -1
      {"1E-4998", 0, 0},            // underflow is no error
      {"1E4932", DBL_MAX, 0},       // extended range: the largest double
      {"-1E400", -DBL_MAX, 0},
      {"-.", 0, 0},
      {".E5", 0, 0},                // a point alone, with an exponent
      {"1E-$10", 1e-16, 0},
      {"1.5 ", 0, 4},
      {"1,5", 0, 2},
      {"1 E5", 0, 2},               // no blanks inside a number
      {"1E 5", 0, 3},
      {"- 1", 0, 2},
      {"1E$-1", 0, 4},              // the sign goes before the "$"
      {"..", 0, 2},
      {"1.2.3", 0, 4},
      {"0x10", 0, 2},
      {"1e5e5", 0, 4},
      {"E5", 0, 1},
      {"$10", 0, 1},
      {"\t1", 0, 1},                // only code 32 is skipped
      {"1E", 0, 3},
      {"1E+", 0, 4},
      {"1Ex", 0, 3},
      {"1E$", 0, 4},
      {"1E$G", 0, 4},
      {"1E5000", 0, 7},             // exponent out of range
      {"1E4999", 0, 7},
      {"0E4998", 0, 0},             // a zero meets only the exponent's own bounds
      {"0E4999", 0, 7},
      {"0E-4999", 0, 8},
      {"2E4932", 0, 7},             // beyond the extended range
      {"1E99999999999", 0, 12},     // the exponent digit that passes 2147483647
      {"1.5e3x", 0, 6},
      {"-", 0, 2},
      {"+", 0, 2},
      {"", 0, 1},
      {"   ", 0, 4},
  };
  // clang-format on
  for (const TextRealCase& c : cases) {
    uint16_t errorPos = 99;
    const double value = TextToReal(c.text, errorPos);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(errorPos, c.errorPos) << '"' << c.text << '"';
  }
}

TEST(TextToReal, RoundsTo64BitsBeforeRoundingToDouble) {
  // Each text lies just beside the midpoint of two doubles, so close that its
  // 64-bit value is the midpoint itself, which then rounds to the even double;
  // rounding straight to double gives the other one. The values come from
  // exact rational arithmetic.
  // clang-format off
  const TextRealCase cases[] = {
      {"1.80802562713935E1", 0x1.2148bacccef1ap+4, 0},          // not ...ef19p+4
      {"6.209397187845957E+06", 0x1.7afdd4c05ab0cp+22, 0},      // not ...ab0dp+22
      {"1.361715321314771E-308", 0x0.9cab26e4db60ep-1022, 0},   // subnormal; not ...60dp-1022
      {"1.436136722301640E+308", 0x1.99067b1518ed8p+1023, 0},   // not ...8ed9p+1023
  };
  // clang-format on
  for (const TextRealCase& c : cases) {
    uint16_t errorPos = 99;
    EXPECT_EQ(TextToReal(c.text, errorPos), c.value) << c.text;
    EXPECT_EQ(errorPos, 0) << c.text;
  }
}

TEST(TextToReal, KeepsTheSignOfZero) {
  for (const char* text : {"-0", "-.", "-0E-9"}) {
    uint16_t errorPos = 99;
    EXPECT_TRUE(std::signbit(TextToReal(text, errorPos))) << text;
    EXPECT_EQ(errorPos, 0) << text;
  }
}

TEST(TextToReal, ReadsTheTextOfEveryDoubleBackToTheDigitsWritten) {
  std::mt19937_64 random(20000101);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    for (int width : {23, 15}) {
      const std::string text = RealToText(x, width);
      uint16_t errorPos = 99;
      const double back = TextToReal(text, errorPos);
      ASSERT_EQ(errorPos, 0) << text;
      ASSERT_EQ(RealToText(back, width), text) << "x = " << x;
      if (std::fabs(x) >= DBL_MIN && width == 23) {
        ASSERT_LE(std::fabs(back - x), 5e-15 * std::fabs(x)) << text;
      }
    }
  }
}

// The table of hard cases that tools/make_number_golden.py worked out with
// exact rational arithmetic. Every machine must reproduce it bit for bit.
struct GoldenTable {
  struct Reading {
    std::string text;
    uint64_t bits;
    uint16_t errorPos;
  };
  struct Writing {
    uint64_t bits;
    std::vector<std::string> texts;  // at GoldenWidths
  };
  std::vector<Reading> readings;
  std::vector<Writing> writings;
};

constexpr int GoldenWidths[] = {10, 15, 23, 26};

GoldenTable LoadGoldenTable() {
  std::ifstream in(SourcePath("tests/catalogue/number_text_golden.txt"));
  GoldenTable table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("R ", 0) == 0) {
      std::istringstream fields(line.substr(2));
      GoldenTable::Reading reading;
      unsigned errorPos = 0;
      fields >> reading.text >> std::hex >> reading.bits >> std::dec >> errorPos;
      reading.errorPos = uint16_t(errorPos);
      table.readings.push_back(reading);
    } else if (line.rfind("W ", 0) == 0) {
      GoldenTable::Writing writing;
      writing.bits = std::stoull(line.substr(2, 16), nullptr, 16);
      std::istringstream texts(line.substr(19));
      for (std::string text; std::getline(texts, text, '|');) writing.texts.push_back(text);
      table.writings.push_back(writing);
    }
  }
  return table;
}

double DoubleOf(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

uint64_t BitsOf(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

TEST(NumberTexts, ReproduceTheGoldenTable) {
  const GoldenTable table = LoadGoldenTable();
  ASSERT_GT(table.readings.size(), 1000u) << "the golden table was not found or is cut short";
  ASSERT_GT(table.writings.size(), 1000u);
  for (const GoldenTable::Reading& r : table.readings) {
    uint16_t errorPos = 99;
    EXPECT_EQ(BitsOf(TextToReal(r.text, errorPos)), r.bits) << r.text;
    EXPECT_EQ(errorPos, r.errorPos) << r.text;
    EXPECT_EQ(BitsOf(TextToRealExactly(r.text, errorPos)), r.bits) << "exactly: " << r.text;
    EXPECT_EQ(errorPos, r.errorPos) << "exactly: " << r.text;
  }
  for (const GoldenTable::Writing& w : table.writings) {
    ASSERT_EQ(w.texts.size(), std::size(GoldenWidths));
    const double x = DoubleOf(w.bits);
    for (size_t i = 0; i < w.texts.size(); ++i) {
      EXPECT_EQ(RealToText(x, GoldenWidths[i]), w.texts[i]) << std::hexfloat << x;
      EXPECT_EQ(RealToTextFromExactDigits(x, GoldenWidths[i]), w.texts[i])
          << "exact digits: " << std::hexfloat << x;
    }
  }
}

// Where the library formats with a precision, its digits and our own exact
// ones must never give another text; elsewhere our own are the only source,
// and the golden table holds them to the truth.
TEST(RealToText, GivesTheSameTextsFromTheLibrarysDigitsAndFromOurOwn) {
  RecordProperty("RealToTextDigits", LibraryHasDigits() ? "std::to_chars" : "own exact digits");
  std::vector<double> values = {0.0, -0.0, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1.0,
                                0.1, 1e22, 1e23,    9.5,     0.3,          -2.5};
  for (int k = -1074; k <= 1023; ++k) values.push_back(std::ldexp(1.0, k));
  for (int q = -323; q <= 308; ++q) {
    const double p = std::pow(10.0, q);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY)});
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double x = DoubleOf(random());
    if (std::isfinite(x)) values.push_back(x);
    values.push_back(DoubleOf(random() >> 12));  // subnormal
  }
  for (double x : values) {
    for (int width : GoldenWidths)
      ASSERT_EQ(RealToTextFromExactDigits(x, width), RealToText(x, width)) << std::hexfloat << x;
  }
}

// The fast path must give exactly what the exact arithmetic gives, most of all
// where the product it relies on lies near a rounding boundary.
TEST(TextToReal, FastPathAgreesWithExactArithmetic) {
  std::mt19937_64 random(99);
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    const int digits = int(random() % 19) + 1;
    uint64_t w = random() % 10000000000000000000u;
    std::string mantissa = std::to_string(w).substr(0, size_t(digits));
    const int exponent = int(random() % 700) - 360;
    texts.push_back(mantissa + "E" + std::to_string(exponent));
    // 19-digit texts near the midpoint of a random double and the next one
    // up (within some 64-bit units of it), where the rounding to double is
    // closest to a tie; the golden table holds the exact ties.
    const double x = std::fabs(DoubleOf(random()));
    const double up = std::nextafter(x, INFINITY);
    if (!std::isfinite(up) || x == 0) continue;
    const std::string low = RealToText(x, 26), high = RealToText(up, 26);  // " d.dddddddddddddddddE+dddd"
    if (low.substr(20) != high.substr(20)) continue;                       // a power of ten between them
    const auto digitsOf = [](const std::string& t) { return std::stoull(t.substr(1, 1) + t.substr(3, 17)); };
    const uint64_t mid = 5 * (digitsOf(low) + digitsOf(high));  // below 10^19, inside 64 bits
    const int power = std::stoi(low.substr(21)) - 18;
    for (uint64_t m : {mid - 1, mid, mid + 1})
      texts.push_back(std::to_string(m) + "E" + std::to_string(power));
  }
  for (const std::string& text : texts) {
    uint16_t fastPos = 99, exactPos = 99;
    const double fast = TextToReal(text, fastPos);
    const double exact = TextToRealExactly(text, exactPos);
    ASSERT_EQ(BitsOf(fast), BitsOf(exact)) << text;
    ASSERT_EQ(fastPos, exactPos) << text;
  }
}

// The terminal backend adopts the user's locale; a German one reads and
// writes "1,5". The locale is built in the scratch directory when the system
// has none installed.
class CommaLocaleTest : public ScratchDirTest {
 protected:
  const char* CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) return name;
    const std::string command = "localedef -i de_DE -f UTF-8 " + PathOf("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ? "de_DE.UTF-8" : nullptr;
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    ScratchDirTest::TearDown();
  }
};

TEST_F(CommaLocaleTest, ReadsAndWritesAPointWhateverTheLocale) {
  if (CommaLocale() == nullptr) GTEST_SKIP() << "no locale with a decimal comma could be set";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  uint16_t errorPos = 99;
  EXPECT_EQ(TextToReal("1.5", errorPos), 1.5);
  EXPECT_EQ(errorPos, 0);
  EXPECT_EQ(TextToReal("1,5", errorPos), 0);
  EXPECT_EQ(errorPos, 2);
  EXPECT_EQ(RealToText(2.5, 23), " 2.50000000000000E+0000");
}

struct TextIntCase {
  const char* text;
  int32_t value;
  uint16_t errorPos;
};

TEST(TextToInt, ReadsDecimalAndHexadecimalAndLocatesErrors) {
  const TextIntCase cases[] = {
      {"255", 255, 0},
      {"$FF", 255, 0},
      {"$ff", 255, 0},
      {"+$10", 16, 0},
      {"  7", 7, 0},
      {"-12", -12, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483647", -2147483647, 0},
      {"$FFFFFFFF", -1, 0},
      {"$80000000", -2147483647 - 1, 0},
      {"-$80000000", -2147483647 - 1, 0},  // wraps, as 32-bit arithmetic does
      {"$000000000FF", 255, 0},            // leading zeros hold no bits
      {"12a", 0, 3},
      {"-", 0, 2},
      {"2147483648", 0, 10},
      {"-2147483648", 0, 11},
      {"99999999999", 0, 10},
      {"$100000000", 0, 10},
      {"$", 0, 2},
      {"$G", 0, 2},
      {"1.0", 0, 2},
      {"7 ", 0, 2},
      {"\t1", 0, 1},
      {"", 0, 1},
      {"  ", 0, 3},
  };
  for (const TextIntCase& c : cases) {
    uint16_t errorPos = 99;
    const int32_t value = TextToInt(c.text, errorPos);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(errorPos, c.errorPos) << '"' << c.text << '"';
  }
}

TEST(TextToInt, ReportsAnErrorEvenBeyondTheLastNumberablePosition) {
  uint16_t errorPos = 0;
  TextToInt(std::string(70000, '1'), errorPos);
  EXPECT_EQ(errorPos, 11);  // 11111111111 passes 2147483647
  TextToInt(std::string(70000, ' ') + "x", errorPos);
  EXPECT_EQ(errorPos, 65535);
}

}  // namespace
