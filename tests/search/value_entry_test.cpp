// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/value_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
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
using NumberKind::kFloatingPoint;
using NumberKind::kWholeNumber;

// One entry typed into a value box: the text, the box's size and type codes, the corrected text
// expected back, and whether a beep is due.
struct CheckCase {
    const char* name;
    std::string text;
    std::int16_t dataSize;
    std::int16_t dataType;
    std::string expected;
    bool beep;
};

class ValueCheck : public ::testing::TestWithParam<CheckCase> {};

// The test name states the rule: only text outside the field's range or width is rewritten, and
// everything else comes back unchanged.
TEST_P(ValueCheck, CorrectsOnlyWhatLiesOutside) {
    const CheckCase& c = GetParam();
    const CheckedValue checked = checkValue(c.text, c.dataSize, c.dataType);
    EXPECT_EQ(checked.text, c.expected);
    EXPECT_EQ(checked.beep, c.beep);
    // changed must be true exactly when the text was rewritten, so a hex cut reports a change even
    // though it gives no beep.
    EXPECT_EQ(checked.changed, c.expected != c.text);
}

// Decimal values outside the range are clamped to the nearest bound with a beep, and an exponent
// is applied first ("1e3" is 1000, clamped to 255). Hex texts are cut to two digits per byte by
// keeping the leading digits ("0xABCD" becomes "0xAB"), with no beep. Any nonzero type code counts
// as signed. Sizes 0 and 9 leave every text alone, as do texts in range that are not plain
// numbers, such as "05x" or "12.5".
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

// Blanks are skipped anywhere before and among the digits (" 1 2 3" is 123, "- 5" is -5), and
// reading stops at the first other character. A dangling "e" is ignored, "0x1F" reads only its
// leading 0, and "1e-999" underflows to 0.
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
    // Overflow gives infinity, not the largest double.
    EXPECT_TRUE(std::isinf(leadingDecimalNumber("1e999")));
}

// Beyond what a double holds, the digits and the exponent together say whether a number is too
// large or too small: a long number with a small negative exponent is still too large.
TEST(LeadingDecimalNumber, TellsTooLargeFromTooSmallByDigitsAndExponent) {
    // 400 zeros push the digit string far beyond a double's range of about 1e308, so only digits
    // and exponent together decide the result: "1" + zeros + "e-5" is 1e395, too large, while
    // "e-800" makes it 1e-400, too small.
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
        // The texts run to about 400 characters, so only their last 8 go into the trace.
        SCOPED_TRACE(c.text.substr(c.text.size() - 8));
        const double value = leadingDecimalNumber(c.text);
        EXPECT_EQ(std::isinf(value), c.tooLarge);
        // Too large must read as infinity and too small as exactly 0, never a finite value in
        // between.
        EXPECT_EQ(value == 0, !c.tooLarge);
    }
}

// enteredValue reads hex only after a lower-case x; "0X1F" reads just its 0, and a bad hex digit
// makes the whole value 0 rather than the value of the digits before it.
TEST(EnteredValue, HexadecimalOnlyAfterALowerCaseX) {
    EXPECT_EQ(enteredValue("0x1F"), 31);
    EXPECT_EQ(enteredValue("0X1F"), 0);
    EXPECT_EQ(enteredValue("0x"), 0);
    EXPECT_EQ(enteredValue("0x1G"), 0);
    EXPECT_EQ(enteredValue("42"), 42);
}

// A number written as a floating-point value: the tests' way to spell exact numbers.
ExactNumber number(std::string_view text) {
    // Floating-point parsing is the strict decimal reader here; if it refuses the text, the EXPECT
    // fails and a default ExactNumber lets the calling test go on.
    const auto exact = valueOfKind(text, kFloatingPoint);
    EXPECT_TRUE(exact) << text;
    return exact.value_or(ExactNumber{});
}

struct MeaningCase {
    std::string text;
    std::int16_t kind;
    // The number the text stands for, written out; none when the kind refuses the text.
    std::optional<ExactNumber> expected;
};

TEST(ValueOfKind, FloatingPointTakesWholeDecimalNumbersWholeNumbersTakeEveryText) {
    // The number stands for digits × 10^exponent, negated when negative is set.
    const auto exact = [](bool negative, std::string_view digits, std::int32_t exponent) {
        return std::optional<ExactNumber>(
            ExactNumber{negative, {digits.begin(), digits.end()}, exponent});
    };
    const std::string zeros(500, '0');
    // "-1.25e3" gives digits "125" and exponent 3 - 2 = 1, that is 1250. Leading zeros are dropped
    // ("007" is "7") but trailing ones are kept ("1.50" is "150" at -2). Zero has no digits and
    // loses its sign. Floating point refuses blanks, hex, commas, inf and nan, while whole numbers
    // take every text: hex is turned into decimal digits even beyond 64 bits, unreadable text
    // gives no digits, and "1e99999" comes back with exponent 400.
    const std::vector<MeaningCase> cases{
        {"120", kFloatingPoint, exact(false, "120", 0)},
        {"99.5", kFloatingPoint, exact(false, "995", -1)},
        {"-1.25e3", kFloatingPoint, exact(true, "125", 1)},
        {"1.50", kFloatingPoint, exact(false, "150", -2)},
        {"+.5E-2", kFloatingPoint, exact(false, "5", -3)},
        {"5.", kFloatingPoint, exact(false, "5", 0)},
        {"007", kFloatingPoint, exact(false, "7", 0)},
        {"-0.00", kFloatingPoint, exact(false, "", -2)},
        {"1" + zeros, kFloatingPoint, exact(false, "1", 400)},
        {"-0." + zeros + "1", kFloatingPoint, exact(true, "1", -401)},
        {"0x10", kFloatingPoint, std::nullopt},
        {"1e", kFloatingPoint, std::nullopt},
        {"", kFloatingPoint, std::nullopt},
        {" 5", kFloatingPoint, std::nullopt},
        {"5 ", kFloatingPoint, std::nullopt},
        {"1,5", kFloatingPoint, std::nullopt},
        {".", kFloatingPoint, std::nullopt},
        {"inf", kFloatingPoint, std::nullopt},
        {"nan", kFloatingPoint, std::nullopt},
        {"0x1F", kWholeNumber, exact(false, "31", 0)},
        {"0xFFFFFFFFFFFFFFFF", kWholeNumber, exact(false, "18446744073709551615", 0)},
        {"0x10000000000000000", kWholeNumber, exact(false, "18446744073709551616", 0)},
        {"0x1G", kWholeNumber, exact(false, "", 0)},
        {"0x", kWholeNumber, exact(false, "", 0)},
        {"1152921504606846977", kWholeNumber, exact(false, "1152921504606846977", 0)},
        {" 1 2abc", kWholeNumber, exact(false, "12", 0)},
        {"-2.5", kWholeNumber, exact(true, "25", -1)},
        {"abc", kWholeNumber, exact(false, "", 0)},
        {"1e99999", kWholeNumber, exact(false, "1", 400)},
    };
    for (const MeaningCase& c : cases) {
        // The first 20 characters are enough to tell the 500-zero texts apart in the trace.
        SCOPED_TRACE(c.text.substr(0, 20));
        const auto meaning = valueOfKind(c.text, c.kind);
        ASSERT_EQ(meaning.has_value(), c.expected.has_value());
        if (meaning) {
            EXPECT_EQ(meaning->negative, c.expected->negative);
            EXPECT_EQ(meaning->digits, c.expected->digits);
            EXPECT_EQ(meaning->exponent, c.expected->exponent);
        }
    }
}

// Whole-number amounts are plain digits or lower-case hex with no sign, point, exponent or
// trailing blank. Floating-point amounts take any decimal that is not negative, including an
// exponent and a plus sign. Zero is taken for both kinds.
TEST(ChangeAmount, IsNeverNegativeAndWholeForWholeNumbers) {
    const std::vector<std::pair<std::string, std::int16_t>> taken{
        {"50", kWholeNumber},   {"0x32", kWholeNumber},  {"0xff", kWholeNumber},
        {"0", kWholeNumber},    {"0.5", kFloatingPoint}, {"1e2", kFloatingPoint},
        {"+2", kFloatingPoint}, {"0", kFloatingPoint},
    };
    for (const auto& [text, kind] : taken) {
        EXPECT_TRUE(changeAmount(text, kind)) << text;
    }
    // The hex amount 0x32 must equal decimal 50 exactly, not just be taken.
    EXPECT_EQ(compareNumbers(*changeAmount("0x32", kWholeNumber), number("50")), 0);
    const std::vector<std::pair<std::string, std::int16_t>> refused{
        {"-5", kWholeNumber},     {"+5", kWholeNumber},    {"5.0", kWholeNumber},
        {"1e2", kWholeNumber},    {"", kWholeNumber},      {"0x", kWholeNumber},
        {"0xG", kWholeNumber},    {"5 ", kWholeNumber},    {"0X5", kWholeNumber},
        {"-0.5", kFloatingPoint}, {"0x1", kFloatingPoint}, {"", kFloatingPoint},
    };
    for (const auto& [text, kind] : refused) {
        EXPECT_FALSE(changeAmount(text, kind)) << text;
    }
}

// compareNumbers returns -1, 0 or 1 by value. 2^64 against 2^64 - 1, and a difference in the 21st
// decimal place, show the comparison is exact rather than made through doubles.
TEST(CompareNumbers, OrdersByValueWhateverTheWriting) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Case& c :
         {Case{"1.0", "1", 0}, Case{"-0", "0", 0}, Case{"1e2", "100", 0}, Case{"0.10", "1e-1", 0},
          Case{"2", "10", -1}, Case{"-2", "-10", 1}, Case{"-1", "1", -1}, Case{"0.05", "0.1", -1},
          Case{"0", "-0.001", 1}, Case{"18446744073709551616", "18446744073709551615", 1},
          Case{"1.000000000000000000001", "1", 1}}) {
        EXPECT_EQ(compareNumbers(number(c.a), number(c.b)), c.expected) << c.a << " vs " << c.b;
        // Swapping the operands must negate the result.
        EXPECT_EQ(compareNumbers(number(c.b), number(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

// A number rounds to the text at the text's decimal places, halves away from zero.
TEST(RoundingInterval, SpansHalfTheLastDecimalPlaceEitherSide) {
    // The ends lie half a unit of the last written place either side: "1.25e3" ends in units, so
    // it spans 1249.5 to 1250.5. Because halves round away from zero, the end nearer zero is
    // included (99.5 rounds up to 100, -99.5 rounds down to -100). Zero includes neither end,
    // since ±0.5 round to ±1.
    struct Case {
        const char* text;
        const char* low;
        bool lowIncluded;
        const char* high;
        bool highIncluded;
    };
    for (const Case& c :
         {Case{"100", "99.5", true, "100.5", false}, Case{"1.25", "1.245", true, "1.255", false},
          Case{"-100", "-100.5", false, "-99.5", true}, Case{"0", "-0.5", false, "0.5", false},
          Case{"-0.00", "-0.005", false, "0.005", false},
          Case{"1.25e3", "1249.5", true, "1250.5", false},
          Case{"-1.25e3", "-1250.5", false, "-1249.5", true},
          Case{"1.25e-3", "0.001245", true, "0.001255", false},
          Case{"9.99", "9.985", true, "9.995", false}, Case{"0.5", "0.45", true, "0.55", false},
          Case{"1.50", "1.495", true, "1.505", false}}) {
        SCOPED_TRACE(c.text);
        const RoundingInterval interval = roundingInterval(number(c.text));
        EXPECT_EQ(compareNumbers(interval.low, number(c.low)), 0);
        EXPECT_EQ(compareNumbers(interval.high, number(c.high)), 0);
        EXPECT_EQ(interval.lowIncluded, c.lowIncluded);
        EXPECT_EQ(interval.highIncluded, c.highIncluded);
    }
}

template <typename Floating>
struct EnclosingCase {
    const char* text;
    Floating below;
    Floating above;
};

// enclosingValues gives the greatest value of the type not above the number and the least not
// below it, both equal when the type holds the number exactly. 9007199254740993 is 2^53 + 1 and
// lies between doubles spaced 2 apart. Beyond the largest value the upper neighbour is infinity,
// and below the smallest subnormal it is zero, with signs mirrored for negatives.
TEST(EnclosingValues, AreTheNeighboursOfANumberTheTypeCannotHold) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const EnclosingCase<double>& c : {
             EnclosingCase<double>{"0.1", std::nextafter(0.1, 0.0), 0.1},
             EnclosingCase<double>{"0.5", 0.5, 0.5},
             EnclosingCase<double>{"-0.1", -0.1, std::nextafter(-0.1, 0.0)},
             EnclosingCase<double>{"9007199254740993", 0x1p53, 0x1p53 + 2},
             EnclosingCase<double>{"1e400", kMax, kInfinity},
             EnclosingCase<double>{"-1e400", -kInfinity, -kMax},
             EnclosingCase<double>{"1e-400", 0.0, kTiny},
             EnclosingCase<double>{"-1e-400", -kTiny, -0.0},
             EnclosingCase<double>{"0", 0.0, 0.0},
             // Halfway between the largest double and the next power of two: rounds up to an
             // infinity, yet lies below it.
             EnclosingCase<double>{"1.797693134862315807937289714053e308", kMax, kInfinity},
         }) {
        const auto [below, above] = enclosingValues<double>(number(c.text));
        EXPECT_EQ(below, c.below) << c.text;
        EXPECT_EQ(above, c.above) << c.text;
    }
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    // The same checks for float, where 16777217 is 2^24 + 1, the first whole number a float cannot
    // hold.
    for (const EnclosingCase<float>& c : {
             EnclosingCase<float>{"0.1", std::nextafter(0.1f, 0.0f), 0.1f},
             EnclosingCase<float>{"16777217", 16777216.0f, 16777218.0f},
             EnclosingCase<float>{"3.4028235e38", kMaxFloat,
                                  std::numeric_limits<float>::infinity()},
             EnclosingCase<float>{"1e-46", 0.0f, std::numeric_limits<float>::denorm_min()},
             EnclosingCase<float>{"0.25", 0.25f, 0.25f},
         }) {
        const auto [below, above] = enclosingValues<float>(number(c.text));
        EXPECT_EQ(below, c.below) << c.text;
        EXPECT_EQ(above, c.above) << c.text;
    }
}

// Floor and ceiling come back as Int128, so 2^64 - 1 and 2^64 around "18446744073709551615.5" are
// both exact; "1e30" comes back as 2^70 for both, and "-1e30" as -2^70.
TEST(FloorAndCeiling, AreExactForEveryEightByteNumber) {
    const Int128 twoTo64 = Int128{1} << 64;
    const Int128 far = Int128{1} << 70;
    struct Case {
        const char* text;
        Int128 floor;
        Int128 ceiling;
    };
    for (const Case& c :
         {Case{"2.5", 2, 3}, Case{"-2.5", -3, -2}, Case{"7", 7, 7}, Case{"1e-5", 0, 1},
          Case{"-1e-5", -1, 0}, Case{"0", 0, 0}, Case{"1.5e1", 15, 15},
          Case{"18446744073709551615.5", twoTo64 - 1, twoTo64},
          Case{"-9223372036854775808", -(twoTo64 / 2), -(twoTo64 / 2)}, Case{"1e30", far, far},
          Case{"-1e30", -far, -far}}) {
        const auto [floor, ceiling] = floorAndCeiling(number(c.text));
        EXPECT_TRUE(floor == c.floor) << c.text;
        EXPECT_TRUE(ceiling == c.ceiling) << c.text;
    }
}

// The text already in the box, the key typed, and the character expected back, where 0 means the
// key is dropped.
struct KeyCase {
    std::string text;
    char16_t key;
    char16_t expected;
};

// Digits and control code 8 always pass, while 3, 22 and 13, signs, blanks, points and non-ASCII
// keys are dropped. An x is taken only after text starting with 0, and an upper-case X is turned
// into x. Hex letters are taken only after a lower-case "0x" and come back upper-case.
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

// A value to be written takes the characters of every number it may be written from; what it
// cannot be is refused on OK, so no key is dropped that would change the number.
TEST(NewValueKeyFilter, LetsThroughSignsFractionsAndExponentsBesideTheValueBoxsKeys) {
    // Beside the value box's keys, signs, points and e or E pass. After "0x" an e is a hex digit
    // and turns into E, and after "-0" an x is dropped, because signed hex is refused.
    const std::vector<KeyCase> cases{
        {"", u'-', u'-'},    {"", u'+', u'+'},   {"12", u'-', u'-'}, {"1", u'.', u'.'},
        {"1", u'e', u'e'},   {"1", u'E', u'E'},  {"1e", u'-', u'-'}, {"0x1", u'e', u'E'},
        {"0x1", u'a', u'A'}, {"0", u'x', u'x'},  {"-0", u'x', 0},    {"12", u'a', 0},
        {"", u'5', u'5'},    {"", 8, 8},         {"", u' ', 0},      {"", u',', 0},
        {"", 22, 0},         {"", u'\u00e9', 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(filterNewValueKey(c.text, c.key), c.expected)
            << '"' << c.text << "\" key " << static_cast<int>(c.key);
    }
}

// What a text's value is read from; whatever follows it is ignored, and a text without a
// number reads as 0 from nothing.
TEST(EnteredValueLength, CountsTheCharactersTheNumberIsReadFrom) {
    // Blanks among and after the digits are counted ("12 " is 3), but any character after hex
    // digits, even a blank, makes the length 0, as does a bad hex digit. A dangling exponent is
    // not counted ("1e+" is 1).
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
        // Reading only the counted prefix must give the same value as the whole text, so anything
        // after it can be dropped without changing the number.
        if (expected != 0) {
            EXPECT_EQ(enteredValue(text.substr(0, expected)), enteredValue(text))
                << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace trovelight
