// Natural numbers of any size, for the exact paths of the number texts: a few
// operations on little-endian 32-bit limbs, with no zero limb on top (no limbs
// is zero).
#pragma once
#include <cstdint>
#include <vector>

#include "catalogue/number_bits.h"

namespace number_text {

struct BigNumber {
  std::vector<uint32_t> limbs;
};

// a = a x factor + addend.
void MultiplyAdd(BigNumber& a, uint32_t factor, uint32_t addend);
void MultiplyByPowerOfFive(BigNumber& a, int64_t n);
BigNumber Small(uint64_t value);
int64_t BitLength(const BigNumber& a);
void ShiftLeft(BigNumber& a, int64_t bits);
// Drops the low bits; the caller knows whether they held anything.
void ShiftRight(BigNumber& a, int64_t bits);
// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const BigNumber& a, const BigNumber& b);
// a -= b, for a >= b.
void Subtract(BigNumber& a, const BigNumber& b);
// The low 128 bits.
uint128 LowBits(const BigNumber& a);
// floor(a / b) by binary long division, which the caller knows to lie below
// 2^bits (bits at most 128); inexact tells whether a remainder was left.
uint128 Quotient(BigNumber a, BigNumber b, int bits, bool& inexact);

}  // namespace number_text
