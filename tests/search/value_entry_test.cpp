// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "search/setting_codes.h"

namespace trovelight {
namespace {

using DataSize::kFourBytes;
using DataSize::kOneByte;
using DataSize::kTwoBytes;
using DataType::kSigned;
using DataType::kUnsigned;

struct CheckCase {
    const char* name;
    std::string text;
    std::int16_t dataSize;
    std::int16_t dataType;
    std::string expected;
    bool beep;
};

class ValueCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ValueCheck, CorrectsOnlyWhatLiesOutside) {
    const CheckCase& c = GetParam();
    const CheckedValue checked = checkValue(c.text, c.dataSize, c.dataType);
    EXPECT_EQ(checked.text, c.expected);
    EXPECT_EQ(checked.beep, c.beep);
    EXPECT_EQ(checked.changed, c.expected != c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueCheck,
    ::testing::Values(
        CheckCase{"OneByteUnsignedAboveRange", "300", kOneByte, kUnsigned, "255", true},
        CheckCase{"OneByteSignedAboveRange", "200", kOneByte, kSigned, "127", true},
        CheckCase{"FourBytesUnsignedAboveRange", "4294967296", kFourBytes, kUnsigned, "4294967295",
                  true},
        CheckCase{"FourBytesSignedAboveRange", "2147483648", kFourBytes, kSigned, "2147483647",
                  true},
        CheckCase{"UpperBoundStays", "255", kOneByte, kUnsigned, "255", false},
        CheckCase{"SignedUpperBoundStays", "127", kOneByte, kSigned, "127", false},
        CheckCase{"BelowSignedRange", "-129", kOneByte, kSigned, "-128", true},
        CheckCase{"NegativeBecomesZeroUnsigned", "-128", kOneByte, kUnsigned, "0", true},
        CheckCase{"FourBytesSignedBelowRange", "-2147483649", kFourBytes, kSigned, "-2147483648",
                  true},
        CheckCase{"AnyNonZeroTypeIsSigned", "200", kOneByte, 7, "127", true},
        CheckCase{"HexCutToOneByte", "0x1A2", kOneByte, kUnsigned, "0x1A", false},
        CheckCase{"HexFitsTwoBytes", "0x1A2", kTwoBytes, kUnsigned, "0x1A2", false},
        CheckCase{"HexCutToFourBytes", "0x123456789", kFourBytes, kSigned, "0x12345678", false},
        CheckCase{"HexCutFromTwoToOneByte", "0xABCD", kOneByte, kUnsigned, "0xAB", false},
        CheckCase{"PrefixAloneStays", "0x", kOneByte, kUnsigned, "0x", false},
        CheckCase{"EmptyStays", "", kOneByte, kUnsigned, "", false},
        CheckCase{"TrailingCharactersStayInRange", "05x", kOneByte, kUnsigned, "05x", false},
        CheckCase{"UpperCaseXIsDecimalZero", "0X1F", kOneByte, kUnsigned, "0X1F", false},
        CheckCase{"FractionInRangeStays", "12.5", kOneByte, kUnsigned, "12.5", false},
        CheckCase{"ExponentAboveRange", "1e3", kOneByte, kUnsigned, "255", true},
        CheckCase{"HugeExponentAboveRange", "1e999", kTwoBytes, kUnsigned, "65535", true},
        CheckCase{"UnknownSizeChangesNothing", "99999", 0, kUnsigned, "99999", false},
        CheckCase{"UnknownSizeLeavesHexAlone", "0x123456", 9, kUnsigned, "0x123456", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LeadingDecimalNumber, ReadsTheNumberAtTheStart) {
    const std::vector<std::pair<std::string, double>> cases{
        {"", 0},       {"abc", 0},    {"12", 12},    {" 1 2 3", 123}, {"\t-5", -5}, {"+7", 7},
        {"- 5", -5},   {"12abc", 12}, {"1.5", 1.5},  {".5", 0.5},     {"5.", 5},    {"1e3", 1000},
        {"1E+2", 100}, {"1e", 1},     {"2e-1", 0.2}, {"0X1F", 0},     {"0x1F", 0},  {"-", 0},
        {".", 0},      {"1e-999", 0}, {"007", 7},    {"1,5", 1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(leadingDecimalNumber(text), expected) << '"' << text << '"';
    }
    EXPECT_TRUE(std::isinf(leadingDecimalNumber("1e999")));
}

// Beyond what a double holds, the digits and the exponent together say whether a number is too
// large or too small: a long number with a small negative exponent is still too large.
TEST(LeadingDecimalNumber, TellsTooLargeFromTooSmallByDigitsAndExponent) {
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        bool tooLarge;
    };
    for (const Case& c :
         {Case{"1" + zeros + "e-5", true}, Case{"1" + zeros + "e-800", false},
          Case{"0." + zeros + "1e5", false}, Case{"0." + zeros + "1e800", true},
          Case{zeros + "7" + zeros, true}, Case{"-1" + zeros + "e-0", true},
          Case{"1e-99999999999999999999", false}, Case{"1e99999999999999999999", true}}) {
        SCOPED_TRACE(c.text.substr(c.text.size() - 8));
        const double value = leadingDecimalNumber(c.text);
        EXPECT_EQ(std::isinf(value), c.tooLarge);
        EXPECT_EQ(value == 0, !c.tooLarge);
    }
}

TEST(EnteredValue, HexadecimalOnlyAfterALowerCaseX) {
    EXPECT_EQ(enteredValue("0x1F"), 31);
    EXPECT_EQ(enteredValue("0X1F"), 0);
    EXPECT_EQ(enteredValue("0x"), 0);
    EXPECT_EQ(enteredValue("0x1G"), 0);
    EXPECT_EQ(enteredValue("42"), 42);
}

// What a text's value is read from; whatever follows it is ignored, and a text without a
// number reads as 0 from nothing.
TEST(EnteredValueLength, CountsTheCharactersTheNumberIsReadFrom) {
    const std::vector<std::pair<std::string, std::size_t>> cases{
        {"", 0},     {"12", 2},   {"12abc", 2}, {"abc", 0},   {" 1 2 3", 6}, {"12 ", 3},
        {"12 x", 3}, {"\t-5", 3}, {"- 5", 3},   {"-", 0},     {"--5", 0},    {"  ", 0},
        {"1.5", 3},  {"5.", 2},   {".5", 2},    {".", 0},     {"1,5", 1},    {"1e3", 3},
        {"1e", 1},   {"1e+", 1},  {"1E+2", 4},  {"2e-1x", 4}, {"1e999", 5},  {"NaN", 0},
        {"0X1F", 1}, {"0x1F", 4}, {"0xabc", 5}, {"0x", 0},    {"0x1G", 0},   {"0x1F ", 0},
        {"0xZZ", 0}, {"007x", 3},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(enteredValueLength(text), expected) << '"' << text << '"';
        if (expected != 0) {
            EXPECT_EQ(enteredValue(text.substr(0, expected)), enteredValue(text))
                << '"' << text << '"';
        }
    }
}

struct KeyCase {
    std::string text;
    char16_t key;
    char16_t expected;
};

TEST(ValueKeyFilter, LetsThroughDigitsAndAHexadecimalEntryOnly) {
    const std::vector<KeyCase> cases{
        {"", u'5', u'5'},    {"12", u'0', u'0'},  {"", 8, 8},          {"", u'x', 0},
        {"0", u'x', u'x'},   {"0", u'X', u'x'},   {"05", u'x', u'x'},  {"1", u'x', 0},
        {"0x1", u'a', u'A'}, {"0x1", u'f', u'F'}, {"0x1", u'C', u'C'}, {"12", u'a', 0},
        {"12", u'A', 0},     {"0X1", u'a', 0},    {"0x", u'g', 0},     {"0x", u'G', 0},
        {"", u'-', 0},       {"", u'+', 0},       {"", u' ', 0},       {"", u'.', 0},
        {"", 3, 0},          {"", 22, 0},         {"", 13, 0},         {"", u'\u00e9', 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(filterValueKey(c.text, c.key), c.expected)
            << '"' << c.text << "\" key " << static_cast<int>(c.key);
    }
}

}  // namespace
}  // namespace trovelight
