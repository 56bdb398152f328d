#!/usr/bin/env python3
"""Writes tests/catalogue/number_text_golden.txt: the number texts of hard
cases, worked out here with exact rational arithmetic (fractions), so that the
table judges the C++ conversions without sharing a line of code with them.

Run once from the repository root and commit the result:
    python3 tools/make_number_golden.py

Lines of the table:
    R <token> <bits of the double, 16 hex digits> <error position>
        TextToReal(token): the exact value rounded to a 64-bit mantissa (the
        extended exponent range, subnormals included), then to double; beyond
        double but inside the extended range the largest double; beyond the
        extended range value 0 and the position after the text.
    W <bits of the double> <text at width 10>|<15>|<23>|<26>
        RealToText at the widths the program uses, and 26, which shows all 18
        digits that the shorter forms are rounded from.
"""
import math
import random
import struct
import sys
from fractions import Fraction

WIDTHS = (10, 15, 23, 26)
DBL_MAX = sys.float_info.max


def bits_of(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double_of(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def round_half_even(value):
    whole = math.floor(value)
    rest = value - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return whole


def floor_log2(value):
    e = value.numerator.bit_length() - value.denominator.bit_length()
    if value < Fraction(2) ** e:
        e -= 1
    return e


def floor_log10(value):
    e = len(str(value.numerator)) - len(str(value.denominator))
    while value < Fraction(10) ** e:
        e -= 1
    while value >= Fraction(10) ** (e + 1):
        e += 1
    return e


def scaled(value, exponent):
    return value * Fraction(2) ** -exponent


# --- text to real ---------------------------------------------------------

def extended(value):
    """value > 0 rounded to a 64-bit mantissa with the extended exponent range;
    None beyond that range."""
    unit = max(floor_log2(value) - 63, -16445)
    mantissa = round_half_even(scaled(value, unit))
    if mantissa * Fraction(2) ** unit >= Fraction(2) ** 16384:
        return None
    return mantissa * Fraction(2) ** unit


def to_double(value):
    """A nonnegative rational rounded to double, subnormals included; beyond
    the largest double, the largest double."""
    if value == 0:
        return 0.0
    if value > Fraction(DBL_MAX):
        return DBL_MAX
    unit = max(floor_log2(value) - 52, -1074)
    return math.ldexp(round_half_even(scaled(value, unit)), unit)


def parse(token):
    """(negative, digits, power): the token is digits x 10^power with a sign.
    Only the forms this tool writes: [-]digits[.digits][E[+|-]digits]."""
    negative = token.startswith("-")
    body = token.lstrip("+-")
    mantissa, _, exponent = body.upper().partition("E")
    whole, _, fraction = mantissa.partition(".")
    digits = int((whole + fraction) or "0")
    return negative, digits, int(exponent or "0") - len(fraction)


def text_to_real(token):
    negative, digits, power = parse(token)
    value = Fraction(digits) * Fraction(10) ** power
    if value != 0:
        value = extended(value)
        if value is None:
            return 0, len(token) + 1
    magnitude = to_double(value)
    return bits_of(-magnitude if negative else magnitude), 0


# --- real to text ---------------------------------------------------------

def real_to_text(x, width):
    n = min(max(width - 8, 2), 18)
    sign = "-" if math.copysign(1.0, x) < 0 else " "
    if x == 0:
        digits, e = "0" * 18, 0
    else:
        value = abs(Fraction(x))
        e = floor_log10(value)
        first = round_half_even(value / Fraction(10) ** (e - 17))
        if first == 10 ** 18:
            first, e = 10 ** 17, e + 1
        digits = str(first)
    kept = digits[:n]
    if n < 18 and digits[n] >= "5":
        kept = str(int(kept) + 1)
        if len(kept) > n:
            kept, e = kept[:n], e + 1
    text = sign + kept[0] + "." + kept[1:] + "E" + ("-" if e < 0 else "+") + "%04d" % abs(e)
    return text.rjust(width)


# --- the cases ------------------------------------------------------------

def decimal_text(value, digits):
    """A positive rational rounded to the given number of significant digits,
    as d.ddd...E+x."""
    e = floor_log10(value)
    n = round_half_even(value / Fraction(10) ** (e - digits + 1))
    if n == 10 ** digits:
        n, e = 10 ** (digits - 1), e + 1
    s = str(n)
    return s[0] + "." + s[1:] + "E" + str(e)


def random_finite(rng):
    while True:
        x = double_of(rng.getrandbits(64))
        if math.isfinite(x):
            return x


def next_up(x):
    return math.nextafter(x, math.inf)


def text_cases(rng):
    tokens = [
        "1.80802562713935E1", "6.209397187845957E+06", "1.361715321314771E-308", "1.436136722301640E+308",
        "0", "-0", "0.0E-4998", "1", "-1", "0.5", "1.5", "8.64000000000000E+0004",
        "1E-4998", "1E4932", "1.18973149535723176E4932", "1.18973149535723177E4932",
        "1.2E4932", "2E4932", "9.99999999E4932", "-1E400", "1.7976931348623157E308",
        "1.7976931348623158E308", "1.797693134862315807E308", "1.7976931348623159E308", "1E309",
        "4.9406564584124654E-324", "2.4703282292062327E-324", "2.4703282292062328E-324",
        "2.470328229206232720882538E-324", "1E-324", "3E-324", "1E-400", "-1E-400",
        "2.2250738585072014E-308", "2.2250738585072011E-308", "2.2250738585072012E-308",
        "9007199254740993", "9007199254740992.5", "18446744073709551617", "18446744073709551615",
        "18446744073709551616.5", "36893488147419103235", "123456789012345678901234567890",
        "0.000000000000000000000000000001234567890123456789", "1" + "0" * 60, "1" + "0" * 40 + "1",
        "0." + "0" * 330 + "1", "0." + "9" * 60, "9" * 19, "9" * 20, "1" * 25 + "E-30",
    ]
    # The extended format's boundary: 2^16384 - 2^16319 (the midpoint between
    # the largest extended value and 2^16384) rounds up and so overflows.
    limit = Fraction(2) ** 16384 - Fraction(2) ** 16319
    for digits in (20, 25, 30):
        tokens.append(decimal_text(limit, digits))
        tokens.append(decimal_text(limit * (1 - Fraction(1, 10 ** (digits - 1))), digits))
        tokens.append(decimal_text(limit * (1 + Fraction(1, 10 ** (digits - 1))), digits))
    for q in range(-330, 312):
        tokens.append("1E%d" % q)
    for q in range(4925, 4934):
        tokens.append("1E%d" % q)
    for k in range(-1080, 1030, 7):
        tokens.append(decimal_text(Fraction(2) ** k, 20))
    # Beside the midpoint of two neighbouring doubles: texts near enough to
    # round to the midpoint in 64 bits (and then to the even double), and
    # texts a little way off on either side.
    for count, pick in ((250, "any"), (80, "subnormal"), (50, "large")):
        for _ in range(count):
            if pick == "any":
                x = abs(random_finite(rng))
            elif pick == "subnormal":
                x = double_of(rng.getrandbits(52))
            else:
                x = double_of((0x7FE << 52) | rng.getrandbits(52))
            if x == DBL_MAX:
                continue
            mid = (Fraction(x) + Fraction(next_up(x))) / 2
            for digits in (16, 17, 18, 19, 20, 21, 24):
                tokens.append(decimal_text(mid, digits))
            tokens.append(decimal_text(mid * (1 + Fraction(1, 2 ** 63)), 25))
            tokens.append(decimal_text(mid * (1 - Fraction(1, 2 ** 63)), 25))
    # Exact midpoints of the 64-bit mantissa, whose ties go to even there.
    for _ in range(100):
        m = (1 << 64) | (rng.getrandbits(63) << 1) | 1
        tokens.append(str(m) + ("E0" if rng.random() < 0.5 else ""))
    # Body-file tokens: the 15-digit texts of random doubles.
    for _ in range(400):
        x = random_finite(rng)
        tokens.append(real_to_text(x, 23).strip())
    # Short decimals of any size, with points, leading and trailing zeros.
    for _ in range(300):
        digits = str(rng.randrange(1, 10 ** rng.randrange(1, 22)))
        point = rng.randrange(0, len(digits) + 1)
        text = ("0" * rng.randrange(0, 3)) + digits[:point] + "." + digits[point:] + "0" * rng.randrange(0, 3)
        sign = rng.choice(("", "-", "+"))
        tokens.append(sign + text + "E" + str(rng.randrange(-345, 330)))
    seen = set()
    unique = []
    for token in tokens:
        if token not in seen:
            seen.add(token)
            unique.append(token)
    return unique


def real_cases(rng):
    values = [0.0, -0.0, 86400.0, 0.125, 999999.96, DBL_MAX, 5.9736e24, -1.5e-3, 1 / 3, 9.95, 0.0195,
              0.2500000000000005, 5e-324, -5e-324, 2.2250738585072014e-308, 1000000000000000.125,
              1000000000000000.375, 1e100, 123.456]
    for q in range(-323, 309):
        p = float("1e%d" % q)
        values += [p, next_up(p), math.nextafter(p, 0.0)]
    for k in range(-1074, 1024, 3):
        values.append(math.ldexp(1.0, k))
    # Exact values of 19 significant digits ending in 5: ties of the first
    # rounding, to 18 digits, which go to even.
    while len(values) < 1400:
        k = rng.randrange(1, 12)
        m = rng.randrange(1 << 52, 1 << 53) | 1
        if len(str(m * 5 ** k)) == 19:
            values.append(math.ldexp(m, -k))
    # Nearest doubles to decimals that end in 5 just after the digits a width
    # keeps (and to their neighbours): the second rounding, on the digit
    # string, must round them up.
    for kept in (2, 7, 15):
        for _ in range(200):
            n = rng.randrange(10 ** kept, 10 ** (kept + 1)) // 10 * 10 + 5
            e = rng.randrange(-320, 300)
            x = float(Fraction(n) * Fraction(10) ** (e - kept))
            values += [x, next_up(x)]
        for _ in range(40):  # a run of nines that carries into the exponent
            e = rng.randrange(-300, 300)
            x = float(Fraction(10 ** (kept + 1) - 5) * Fraction(10) ** (e - kept))
            values += [x, math.nextafter(x, 0.0)]
    for _ in range(1000):
        values.append(random_finite(rng))
    for _ in range(200):
        values.append(double_of(rng.getrandbits(52)))
    seen = set()
    unique = []
    for x in values:
        b = bits_of(x)
        if math.isfinite(x) and b not in seen:
            seen.add(b)
            unique.append(x)
    return unique


def main():
    sys.set_int_max_str_digits(0)  # 10^4932 has more digits than the default allows
    rng = random.Random(20261224)
    out = ["# Number texts of hard cases, from exact rational arithmetic: tools/make_number_golden.py"]
    for token in text_cases(rng):
        bits, position = text_to_real(token)
        out.append("R %s %016x %d" % (token, bits, position))
    for x in real_cases(rng):
        out.append("W %016x %s" % (bits_of(x), "|".join(real_to_text(x, w) for w in WIDTHS)))
    with open("tests/catalogue/number_text_golden.txt", "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
