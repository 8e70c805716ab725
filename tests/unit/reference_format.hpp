#pragma once
// The reference the formatter is held to, from the standard library's shortest
// std::to_chars (libstdc++'s and libc++'s are exact): the unit tests and the fuzz
// target compare against it.
#include <charconv>
#include <cmath>
#include <string>

// Returns the text formatNumber must write for the finite double v: fixed notation
// (plus ".0" where to_chars writes no point) where v is 0 or 0.001 <= |v| < 1e15,
// else the scientific form recast as digits "." digits "e" exponent.
inline std::string referenceFormat(double v) {
    char buffer[400];
    const double magnitude = std::fabs(v);
    if (v == 0 || (magnitude >= 0.001 && magnitude < 1e15)) {
        std::string text(buffer,
                         std::to_chars(buffer, buffer + 400, v, std::chars_format::fixed).ptr);
        return text.find('.') == std::string::npos ? text + ".0" : text;
    }
    std::string text(buffer,
                     std::to_chars(buffer, buffer + 400, v, std::chars_format::scientific).ptr);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    return mantissa + "e" + std::to_string(std::stoi(text.substr(e + 1)));
}
