// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace trovelight {

// A default or a value handed to the settings store, or a value read from the registry: an
// integer, a floating-point number, a truth value or a text. The conversions return a Windows
// result code: 0, 534 (arithmetic overflow) for a number outside the target's range, or 13
// (invalid data) for a text that is not a number or truth value.
class RegistryArgument {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> &&
             (std::signed_integral<T> || sizeof(T) < sizeof(std::int64_t)))
        RegistryArgument(T number)
        : m_value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    RegistryArgument(T number) : m_value(static_cast<double>(number)) {}
    RegistryArgument(bool truth) : m_value(truth) {}
    RegistryArgument(std::string text) : m_value(std::move(text)) {}
    RegistryArgument(const char* text) : m_value(std::string(text)) {}

    // A 16-bit signed integer: a floating-point number rounds to the nearest integer, a half to
    // the even neighbour (2.5 gives 2, 3.5 gives 4); true is -1 and false 0; a text is read as a
    // decimal number.
    [[nodiscard]] std::int32_t toInt16(std::int16_t& number) const;
    // Any non-zero number is true; a text is "True" or "False" in any case, or a number.
    [[nodiscard]] std::int32_t toTruth(bool& truth) const;
    // A number in decimal (a floating-point one with up to 15 significant digits), a truth value
    // as "True" or "False".
    std::string toText() const;

private:
    std::variant<std::int64_t, double, bool, std::string> m_value;
};

}  // namespace trovelight
