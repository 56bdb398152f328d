#include "catalogue/big_number.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace number_text {

namespace {

void Trim(BigNumber& a) {
  while (!a.limbs.empty() && a.limbs.back() == 0) a.limbs.pop_back();
}

}  // namespace

void MultiplyAdd(BigNumber& a, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : a.limbs) {
    const uint64_t product = uint64_t(limb) * factor + carry;
    limb = uint32_t(product);
    carry = product >> 32;
  }
  if (carry != 0) a.limbs.push_back(uint32_t(carry));
}

void MultiplyByPowerOfFive(BigNumber& a, int64_t n) {
  constexpr uint32_t FiveTo13 = 1220703125;
  for (; n >= 13; n -= 13) MultiplyAdd(a, FiveTo13, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplyAdd(a, rest, 0);
}

BigNumber Small(uint64_t value) {
  BigNumber a;
  for (; value != 0; value >>= 32) a.limbs.push_back(uint32_t(value));
  return a;
}

int64_t BitLength(const BigNumber& a) {
  if (a.limbs.empty()) return 0;
  return 32 * int64_t(a.limbs.size()) - std::countl_zero(a.limbs.back());
}

void ShiftLeft(BigNumber& a, int64_t bits) {
  if (a.limbs.empty() || bits <= 0) return;
  const int part = int(bits % 32);
  if (part != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : a.limbs) {
      const uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) a.limbs.push_back(carry);
  }
  a.limbs.insert(a.limbs.begin(), size_t(bits / 32), 0);
}

void ShiftRight(BigNumber& a, int64_t bits) {
  const size_t whole = size_t(bits / 32);
  if (whole >= a.limbs.size()) {
    a.limbs.clear();
    return;
  }
  a.limbs.erase(a.limbs.begin(), a.limbs.begin() + std::ptrdiff_t(whole));
  const int part = int(bits % 32);
  if (part != 0) {
    for (size_t i = 0; i < a.limbs.size(); ++i) {
      const uint32_t above = i + 1 < a.limbs.size() ? a.limbs[i + 1] << (32 - part) : 0;
      a.limbs[i] = (a.limbs[i] >> part) | above;
    }
  }
  Trim(a);
}

int Compare(const BigNumber& a, const BigNumber& b) {
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (size_t i = a.limbs.size(); i-- > 0;)
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  return 0;
}

void Subtract(BigNumber& a, const BigNumber& b) {
  int64_t borrow = 0;
  for (size_t i = 0; i < a.limbs.size(); ++i) {
    const int64_t difference = int64_t(a.limbs[i]) - (i < b.limbs.size() ? b.limbs[i] : 0) - borrow;
    borrow = difference < 0;
    a.limbs[i] = uint32_t(difference + (borrow << 32));
  }
  Trim(a);
}

uint128 LowBits(const BigNumber& a) {
  uint128 value = 0;
  for (size_t i = std::min<size_t>(a.limbs.size(), 4); i-- > 0;) value = (value << 32) | a.limbs[i];
  return value;
}

uint128 Quotient(BigNumber a, BigNumber b, int bits, bool& inexact) {
  ShiftLeft(b, bits - 1);
  uint128 quotient = 0;
  for (int i = bits - 1; i >= 0; --i) {
    if (Compare(a, b) >= 0) {
      Subtract(a, b);
      quotient |= uint128(1) << i;
    }
    ShiftRight(b, 1);
  }
  inexact = !a.limbs.empty();
  return quotient;
}

}  // namespace number_text
