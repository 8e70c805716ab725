#include "report/wide_multiply.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using report::multiply;
using report::multiplyPortable;
using std::uint64_t;

constexpr uint64_t kMax = ~uint64_t{0};

struct ProductCase {
    uint64_t a, b, high, low;
};

// Exact products worked by hand, so they hold where no 128-bit type exists.
TEST(WideMultiply, KnownProducts) {
    const ProductCase cases[] = {
        {0, kMax, 0, 0},
        {1, kMax, 0, kMax},
        {kMax, kMax, kMax - 1, 1},                        // (2^64 - 1)^2 = 2^128 - 2^65 + 1
        {uint64_t{1} << 32, uint64_t{1} << 32, 1, 0},     // the carry out of the low word
        {0xffffffff, 0xffffffff, 0, 0xfffffffe00000001},  // all within the low halves
        {uint64_t{1} << 63, 2, 1, 0},
        {0x8000000000000001, 0x8000000000000001, 0x4000000000000001, 1},
        // An empty low half: the product is a shifted copy of the other word.
        {0xffffffff00000000, 0xffffffffffffffff, 0xfffffffeffffffff, 0x0000000100000000},
    };
    for (const ProductCase& c : cases) {
        for (const auto& product :
             {multiplyPortable(c.a, c.b), multiply(c.a, c.b), multiplyPortable(c.b, c.a)}) {
            EXPECT_EQ(product.high, c.high) << std::hex << c.a << " * " << c.b;
            EXPECT_EQ(product.low, c.low) << std::hex << c.a << " * " << c.b;
        }
    }
}

// The portable routine against the compiler's own 128-bit product, which is what the
// formatter uses where it exists: random words, and words built from extreme halves.
TEST(WideMultiply, PortableMatchesTheBuiltinProduct) {
#if defined(__SIZEOF_INT128__)
    auto check = [](uint64_t a, uint64_t b) {
        const unsigned __int128 exact = static_cast<unsigned __int128>(a) * b;
        const report::Uint128Parts p = multiplyPortable(a, b);
        ASSERT_EQ(p.high, static_cast<uint64_t>(exact >> 64)) << std::hex << a << " * " << b;
        ASSERT_EQ(p.low, static_cast<uint64_t>(exact)) << std::hex << a << " * " << b;
    };
    const uint64_t halves[] = {0, 1, 2, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff};
    for (uint64_t ah : halves)
        for (uint64_t al : halves)
            for (uint64_t bh : halves)
                for (uint64_t bl : halves) check(ah << 32 | al, bh << 32 | bl);
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 1'000'000; ++i) check(random(), random());
#else
    GTEST_SKIP() << "this compiler has no 128-bit integer to compare with";
#endif
}

}  // namespace
