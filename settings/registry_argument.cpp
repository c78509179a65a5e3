// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "settings/registry_argument.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/ascii_text.h"
#include "platform/registry_types.h"

namespace trovelight {
namespace {

// Merges the lambdas into one visitor, so std::visit calls the handler whose parameter matches the
// alternative that m_value holds.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Clang before 17 deduces aggregates only through a guide.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A decimal number with an optional sign, fraction and exponent, blanks around it allowed.
std::optional<double> decimalNumber(std::string_view text) {
    text = trimBlanks(text);
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped here first.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole trimmed text must be consumed, so "12abc" fails; "inf" and "nan" parse but are
    // refused as not finite, and "1e400" fails with an out-of-range error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// Ties go to the even neighbour: for -2.5 the floor is -3 with fraction 0.5, and -3 is odd, so the
// result is -2; 2.5 stays 2.
double roundHalfToEven(double number) {
    double rounded = std::floor(number);
    const double fraction = number - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) {
        rounded += 1.0;
    }
    return rounded;
}

std::int32_t int16FromDouble(double number, std::int16_t& result) {
    const double rounded = roundHalfToEven(number);
    // A NaN fails both comparisons.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        return RegistryStatus::kArithmeticOverflow;
    }
    // `result` is written only on success, so a failed conversion leaves the caller's value as it
    // was.
    result = static_cast<std::int16_t>(rounded);
    return RegistryStatus::kSuccess;
}

}  // namespace

std::int32_t RegistryArgument::toInt16(std::int16_t& number) const {
    return std::visit(Overloaded{
                          [&](std::int64_t integer) {
                              // Integers beyond 2^53 lose precision here, but they are far outside
                              // the 16-bit range and still overflow.
                              return int16FromDouble(static_cast<double>(integer), number);
                          },
                          [&](double real) { return int16FromDouble(real, number); },
                          [&](bool truth) {
                              number = truth ? -1 : 0;
                              return RegistryStatus::kSuccess;
                          },
                          [&](const std::string& text) {
                              // A text that is a number but out of range gives arithmetic
                              // overflow, not invalid data.
                              const auto parsed = decimalNumber(text);
                              return parsed ? int16FromDouble(*parsed, number)
                                            : RegistryStatus::kInvalidData;
                          },
                      },
                      m_value);
}

std::int32_t RegistryArgument::toTruth(bool& truth) const {
    return std::visit(Overloaded{
                          [&](std::int64_t integer) {
                              truth = integer != 0;
                              return RegistryStatus::kSuccess;
                          },
                          [&](double real) {
                              truth = real != 0.0;
                              return RegistryStatus::kSuccess;
                          },
                          [&](bool value) {
                              truth = value;
                              return RegistryStatus::kSuccess;
                          },
                          [&](const std::string& text) {
                              const std::string_view word = trimBlanks(text);
                              // The number check comes first, so "0.0" is false and " 2 " is true;
                              // the words are matched only when the text is not a number.
                              const auto parsed = decimalNumber(word);
                              if (!parsed && !equalsIgnoringCase(word, "true") &&
                                  !equalsIgnoringCase(word, "false")) {
                                  // On failure `truth` is left as it was.
                                  return RegistryStatus::kInvalidData;
                              }
                              truth = parsed ? *parsed != 0.0 : equalsIgnoringCase(word, "true");
                              return RegistryStatus::kSuccess;
                          },
                      },
                      m_value);
}

std::string RegistryArgument::toText() const {
    return std::visit(Overloaded{
                          [](std::int64_t integer) { return std::to_string(integer); },
                          [](double real) {
                              char digits[32];
                              // %.15G drops trailing zeros and writes large or tiny values with an
                              // uppercase exponent, such as 1E+20; 32 bytes hold any such result.
                              std::snprintf(digits, sizeof digits, "%.15G", real);
                              return std::string(digits);
                          },
                          [](bool truth) { return std::string(truth ? "True" : "False"); },
                          [](const std::string& text) { return text; },
                      },
                      m_value);
}

}  // namespace trovelight
