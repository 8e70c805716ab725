#include "report/floor_log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// An unsigned integer of any size, little-endian in 32-bit limbs: just enough
// arithmetic to compare powers of 2, 3 and 10 exactly.
class Big {
  public:
    // Returns 2^twos * 3^threes * 10^tens; requires each exponent >= 0.
    static Big product(int twos, int threes, int tens) {
        Big n;
        for (int i = 0; i < threes; ++i) n.multiply(3);
        for (; tens >= 9; tens -= 9) n.multiply(1'000'000'000);
        for (int i = 0; i < tens; ++i) n.multiply(10);
        n.shiftLeft(twos);
        return n;
    }

    // Returns whether *this <= other.
    bool atMost(const Big& other) const {
        if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size();
        return !std::lexicographical_compare(other.limbs_.rbegin(), other.limbs_.rend(),
                                             limbs_.rbegin(), limbs_.rend());
    }

  private:
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            carry += std::uint64_t{limb} * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits) {
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        const int rest = bits % 32;
        if (rest == 0) return;
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry) limbs_.push_back(carry);
    }
    std::vector<std::uint32_t> limbs_{1};
};

// A positive rational 2^twos * 3^threes * 10^tens, each exponent of either sign.
struct Power {
    int twos, threes, tens;
};

// Returns whether a <= b, exactly: each negative exponent moves to the other side.
bool atMost(Power a, Power b) {
    auto pos = [](int e) { return e > 0 ? e : 0; };
    auto neg = [](int e) { return e < 0 ? -e : 0; };
    const Big left = Big::product(pos(a.twos) + neg(b.twos), pos(a.threes) + neg(b.threes),
                                  pos(a.tens) + neg(b.tens));
    const Big right = Big::product(pos(b.twos) + neg(a.twos), pos(b.threes) + neg(a.threes),
                                   pos(b.tens) + neg(a.tens));
    return left.atMost(right);
}

// Returns whether k = floor(log_base(x)), base 10 or 2: base^k <= x < base^(k+1).
testing::AssertionResult isFloorLog(int k, Power x, int base) {
    const Power low = base == 10 ? Power{0, 0, k} : Power{k, 0, 0};
    const Power high = base == 10 ? Power{0, 0, k + 1} : Power{k + 1, 0, 0};
    if (atMost(low, x) && !atMost(high, x)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << k << " is not the floor of the logarithm";
}

// Every exponent the formatter asks for, over the whole range each contract names.
TEST(FloorLog, Log10OfPowersOfTwo) {
    for (int q = -1074; q <= 971; ++q)
        ASSERT_TRUE(isFloorLog(report::floorLog10Pow2(q), {q, 0, 0}, 10)) << "q = " << q;
}

TEST(FloorLog, Log10OfThreeQuartersOfPowersOfTwo) {
    for (int q = -1073; q <= 971; ++q)  // 3/4 * 2^q = 3 * 2^(q-2)
        ASSERT_TRUE(isFloorLog(report::floorLog10ThreeQuartersPow2(q), {q - 2, 1, 0}, 10))
            << "q = " << q;
}

TEST(FloorLog, Log2OfPowersOfTen) {
    for (int e = -292; e <= 324; ++e)
        ASSERT_TRUE(isFloorLog(report::floorLog2Pow10(e), {0, 0, e}, 2)) << "e = " << e;
}

}  // namespace
