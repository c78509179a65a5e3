// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/result_rows.h"

#include <gtest/gtest.h>

namespace trovelight {
namespace {

TEST(AddressText, ShowsAPositionAsTheUserChose) {
    struct Case {
        std::int32_t position;
        std::int16_t showAddressAs;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{1, ShowAddressAs::kDecimalFrom0, "00000000"},
                                           {300, ShowAddressAs::kDecimalFrom0, "00000299"},
                                           {1, ShowAddressAs::kDecimalFrom1, "00000001"},
                                           {300, ShowAddressAs::kDecimalFrom1, "00000300"},
                                           {1, ShowAddressAs::kHexadecimal, "00000000"},
                                           {300, ShowAddressAs::kHexadecimal, "0000012B"},
                                           {2147483647, ShowAddressAs::kDecimalFrom0, "2147483646"},
                                           {2147483647, ShowAddressAs::kDecimalFrom1, "2147483647"},
                                           {2147483647, ShowAddressAs::kHexadecimal, "7FFFFFFE"},
                                           {300, 9, "00000300"},
                                           {300, -1, "00000300"}}) {
        EXPECT_EQ(addressText(c.position, c.showAddressAs), c.expected)
            << c.position << " as " << c.showAddressAs;
    }
}

TEST(ValueText, ShowsAValueAsTheUserChose) {
    struct Case {
        double value;
        std::int16_t showValuesAs;
        std::int16_t dataSize;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {255, ShowValuesAs::kDecimal, DataSize::kOneByte, "255"},
             {-1, ShowValuesAs::kDecimal, DataSize::kTwoBytes, "-1"},
             {4294967295.0, ShowValuesAs::kDecimal, DataSize::kFourBytes, "4294967295"},
             {-2147483648.0, ShowValuesAs::kDecimal, DataSize::kFourBytes, "-2147483648"},
             {5, ShowValuesAs::kHexadecimal, DataSize::kTwoBytes, "0005"},
             {48042, ShowValuesAs::kHexadecimal, DataSize::kFourBytes, "0000BBAA"},
             {4294967295.0, ShowValuesAs::kHexadecimal, DataSize::kFourBytes, "FFFFFFFF"},
             {0, ShowValuesAs::kHexadecimal, DataSize::kOneByte, "00"},
             {-1, ShowValuesAs::kHexadecimal, DataSize::kTwoBytes, "FFFF"},
             {-1, ShowValuesAs::kHexadecimal, DataSize::kOneByte, "FF"},
             {-56, ShowValuesAs::kHexadecimal, DataSize::kOneByte, "C8"},
             {-8388608, ShowValuesAs::kHexadecimal, DataSize::kThreeBytes, "800000"},
             {-2147483648.0, ShowValuesAs::kHexadecimal, DataSize::kFourBytes, "80000000"},
             {0, ShowValuesAs::kHexadecimal, 7, "0"},
             {200, 5, DataSize::kOneByte, "C8"}}) {
        EXPECT_EQ(valueText(c.value, c.showValuesAs, c.dataSize), c.expected)
            << c.value << " as " << c.showValuesAs << " size " << c.dataSize;
    }
}

TEST(ResultRows, OneRowPerCandidateWithTheNewAndTheOldRead) {
    SearchState state;
    state.currentImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0xFF, 0xFF, 0x05});
    state.previousImage = Snapshot::fromBytes(std::vector<std::uint8_t>{0x00, 0x00, 0x04});
    state.candidateOffsets = CandidateSet::fromPositions({1, 3});
    state.dataSize = DataSize::kTwoBytes;
    state.dataType = DataType::kSigned;
    state.showAddressAs = ShowAddressAs::kDecimalFrom0;
    state.showValuesAs = ShowValuesAs::kDecimal;
    EXPECT_EQ(buildResultRows(state),
              (std::vector<ResultRow>{{"00000000", "-1", "0"}, {"00000002", "5", "4"}}));
}

TEST(ResultRows, AreListedForOneToAThousandCandidates) {
    EXPECT_FALSE(rowsAreListed(0));
    EXPECT_TRUE(rowsAreListed(1));
    EXPECT_TRUE(rowsAreListed(1000));
    EXPECT_FALSE(rowsAreListed(1001));
}

}  // namespace
}  // namespace trovelight
