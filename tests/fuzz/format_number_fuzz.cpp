// libFuzzer target: any 8 bytes as a double. The text must be a JSON number (or
// null exactly for NaN and the infinities), read back to the same bits, and in
// the plain range equal the reference, the standard library's shortest fixed form.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "reference_format.hpp"
#include "report/format_number.hpp"

namespace {

// JSON's number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double)) return -1;  // not worth keeping in the corpus
    std::uint64_t bits;
    std::memcpy(&bits, data, sizeof bits);
    const double v = std::bit_cast<double>(bits);

    char buffer[report::kMaxNumberLength];
    const std::string_view text(buffer,
                                static_cast<std::size_t>(report::formatNumber(v, buffer) - buffer));

    if (!std::isfinite(v)) {
        check(text == "null");
        return 0;
    }
    check(isJsonNumber(text));
    check(text.find('.') != std::string_view::npos);

    double back = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
    check(parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size());
    check(std::bit_cast<std::uint64_t>(back) == bits);  // negative zero included

    const double magnitude = std::fabs(v);
    if (v == 0 || (magnitude >= 0.001 && magnitude < 1e15)) check(text == referenceFormat(v));
    return 0;
}
