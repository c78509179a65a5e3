// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The hexadecimal conversions on any text and any number: a text of digits gives the number it
// writes, any other text 0; every 32-bit number goes to text and back unchanged, and its bytes
// written in file order read back as the same number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "search/value_reading.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkText(const std::string& text) {
    const double number = trovelight::HexToNumber(text);
    require(number >= 0);
    const bool digitsOnly = text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
    if (!digitsOnly) {
        require(number == 0);
    } else if (text.size() <= 13) {
        // Up to 52 bits every number is exact, so it must be the number the digits write.
        require(number == static_cast<double>(std::strtoull(text.c_str(), nullptr, 16)) ||
                text.empty());
    }
    const double littleEndian = trovelight::LittleEndianHexToNumber(text);
    require(littleEndian >= 0);
    if (!digitsOnly) {
        require(littleEndian == 0);
    } else if (text.size() % 2 == 0 && text.size() <= 8) {
        // Two digits per byte, the first byte least significant.
        double expected = 0;
        for (std::size_t at = text.size(); at >= 2; at -= 2) {
            expected = expected * 256 + static_cast<double>(std::strtoul(
                                            text.substr(at - 2, 2).c_str(), nullptr, 16));
        }
        require(littleEndian == expected);
    } else if (text.size() % 2 == 1 && text.size() <= 9) {
        // An odd digit out is the most significant byte of its own, however it stands.
        const double rest = trovelight::LittleEndianHexToNumber(text.substr(1));
        require(littleEndian == rest * 256 + static_cast<double>(std::strtoul(
                                                 text.substr(0, 1).c_str(), nullptr, 16)));
    }
}

void checkNumber(std::uint32_t value) {
    const std::string text = trovelight::NumberToHex(value);
    require(!text.empty() && text.size() <= 8);
    require(text.find_first_not_of("0123456789ABCDEF") == std::string::npos);
    require(value == 0 ? text == "0" : text.front() != '0');
    require(trovelight::HexToNumber(text) == value);

    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string fileOrder;
    for (int k = 0; k < 4; ++k) {
        const unsigned byte = (value >> (8 * k)) & 0xFF;
        fileOrder += kDigits[byte >> 4];
        fileOrder += kDigits[byte & 0xF];
    }
    require(trovelight::LittleEndianHexToNumber(fileOrder) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    checkNumber(input.ConsumeIntegral<std::uint32_t>());
    // Whatever a caller passes, the conversion stays defined.
    const double anyNumber = input.ConsumeFloatingPoint<double>();
    const std::string anyText = trovelight::NumberToHex(anyNumber);
    require(!anyText.empty() && anyText.size() <= 16);
    if (anyNumber >= 0 && anyNumber <= 4294967295.0) {
        require(trovelight::HexToNumber(anyText) == std::floor(anyNumber));
    }
    checkText(input.ConsumeRemainingBytesAsString());
    return 0;
}
