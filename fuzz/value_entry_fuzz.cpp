// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The value box's rules on any text, any key and any setting codes: nothing crashes, and the
// value check keeps its promises (a hexadecimal text is only ever cut, a decimal one is left as
// typed or replaced by the bound it broke, and a checked text passes the check unchanged).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "search/value_entry.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// strtod reads the same decimal numbers, but also hexadecimal ones, infinities and NaNs, and
// skips other kinds of blanks: texts with any of those characters are not compared with it.
bool strtodReadsItAlike(const std::string& withoutBlanks) {
    return withoutBlanks.find_first_of("xXiInNpP\v\f\r") == std::string::npos;
}

void checkLeadingNumber(const std::string& text) {
    const double value = trovelight::leadingDecimalNumber(text);
    std::string withoutBlanks;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            withoutBlanks += c;
        }
    }
    if (strtodReadsItAlike(withoutBlanks)) {
        const double expected = std::strtod(withoutBlanks.c_str(), nullptr);
        require(value == expected || (value == 0 && expected == 0));
    }
}

void checkValueCheck(const std::string& text, std::int16_t dataSize, std::int16_t dataType) {
    const trovelight::CheckedValue checked = trovelight::checkValue(text, dataSize, dataType);
    require(checked.changed == (checked.text != text));
    require(!checked.beep || checked.changed);
    const auto range = trovelight::valueRange(dataSize, dataType);
    if (!range) {
        require(!checked.changed);
        return;
    }
    if (trovelight::isHexadecimalForm(text)) {
        require(!checked.beep);
        require(text.starts_with(checked.text));
        require(checked.text.size() >= 2);
    } else if (checked.changed) {
        require(checked.beep);
        const double bound = trovelight::leadingDecimalNumber(checked.text);
        require(bound == range->lowest || bound == range->highest);
    } else {
        const double value = trovelight::leadingDecimalNumber(text);
        require(!(value < range->lowest) && !(value > range->highest));
    }
    const trovelight::CheckedValue again = trovelight::checkValue(checked.text, dataSize, dataType);
    require(!again.changed);
    const double entered = trovelight::enteredValue(checked.text);
    require(!std::isnan(entered));
}

void checkKeyFilter(const std::string& text, char16_t key) {
    const char16_t kept = trovelight::filterValueKey(text, key);
    const bool digit = kept >= u'0' && kept <= u'9';
    const bool hexLetter = kept >= u'A' && kept <= u'F';
    require(kept == 0 || kept == key || kept == u'x' || hexLetter);
    require(kept == 0 || digit || kept == 8 || kept == u'x' || hexLetter);
    require(!hexLetter || trovelight::isHexadecimalForm(text));
    require(kept != u'x' || text.starts_with('0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto dataSize = input.ConsumeIntegral<std::int16_t>();
    const auto dataType = input.ConsumeIntegral<std::int16_t>();
    const auto key = input.ConsumeIntegral<char16_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    checkLeadingNumber(text);
    checkValueCheck(text, dataSize, dataType);
    // The codes the window can hold, where the bounds matter most.
    checkValueCheck(text, static_cast<std::int16_t>(1 + (dataSize & 3)), dataType & 1);
    checkKeyFilter(text, key);
    return 0;
}
