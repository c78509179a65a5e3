// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "session/find_across_saves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One savegame and the value text the user says it holds.
struct Save {
    Bytes bytes;
    std::string valueText;
};

// expectedRows is nullopt where no rows are expected, both when nothing matches and when too many
// match to list.
struct FindCase {
    const char* name;
    std::vector<Save> saves;
    std::int16_t dataSize;
    std::int16_t dataType;
    std::int32_t expectedCount;
    std::optional<std::vector<FoundRow>> expectedRows;
};

class FindAcrossSaves : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAcrossSaves, KeepsThePositionsWhereEachSaveHoldsItsValue) {
    const FindCase& c = GetParam();
    std::vector<SaveWithValue> saves;
    for (const Save& save : c.saves) {
        // Each save is paired with its own value text, so every save is searched for its own
        // value.
        saves.push_back({Snapshot::fromBytes(save.bytes), save.valueText});
    }
    SearchState settings;
    settings.dataSize = c.dataSize;
    settings.dataType = c.dataType;
    // Row values are shown as decimal, so the text "0x270F" below appears as "9999".
    settings.showValuesAs = ShowValuesAs::kDecimal;
    const FoundAcrossSaves found = findAcrossSaves(saves, settings);
    EXPECT_EQ(found.count, c.expectedCount);
    EXPECT_EQ(found.rows, c.expectedRows);
}

using Rows = std::vector<FoundRow>;
constexpr std::int16_t kUnsigned = DataType::kUnsigned;
constexpr std::int16_t kSigned = DataType::kSigned;

// A position is kept only where every save holds its own value. In TwoSavesEachWithItsOwnValue,
// position 1 holds 100 in the first save and 250 in the second. Position 3 holds 100 but not 250,
// so it is dropped. TooManyToList matches all 1001 positions of the shorter save, counts them and
// lists none.
INSTANTIATE_TEST_SUITE_P(
    Examples, FindAcrossSaves,
    ::testing::Values(
        FindCase{"TwoSavesEachWithItsOwnValue",
                 {{{100, 7, 100, 0}, "100"}, {{250, 7, 3, 250}, "250"}},
                 DataSize::kOneByte,
                 kUnsigned,
                 1,
                 Rows{{"00000001", {"100", "250"}}}},
        FindCase{
            "ThreeSavesNarrowOneAfterTheOther",
            {{{0x10, 0x27, 0x10, 0x27, 0x00}, "10000"},
             {{0x0F, 0x27, 0x0F, 0x27, 0x0F}, "0x270F"},
             {{0x00, 0x01, 0x00, 0x01, 0x00}, "256"}},
            DataSize::kTwoBytes,
            kUnsigned,
            2,
            Rows{{"00000001", {"10000", "9999", "256"}}, {"00000003", {"10000", "9999", "256"}}}},
        FindCase{"ThreeSavesTheLastKeepsNothing",
                 {{{1, 2, 3}, "2"}, {{9, 2, 9}, "2"}, {{2, 9, 2}, "2"}},
                 DataSize::kOneByte,
                 kUnsigned,
                 0,
                 std::nullopt},
        FindCase{"SignedValues",
                 {{{0xFF, 0x01, 0xFF}, "-1"}, {{0xFF, 0xFF, 0x80}, "-1"}},
                 DataSize::kOneByte,
                 kSigned,
                 1,
                 Rows{{"00000001", {"-1", "-1"}}}},
        // Position 6 holds the value in the longer save only: it is not inside the shorter one.
        // At position 4 the shorter save's value runs past its end, where bytes count as 0.
        FindCase{"OnlyPositionsInsideEveryFile",
                 {{{0, 0, 0, 5, 0, 5, 0}, "5"}, {{9, 9, 9, 5}, "5"}},
                 DataSize::kTwoBytes,
                 kUnsigned,
                 1,
                 Rows{{"00000004", {"5", "5"}}}},
        FindCase{"NoMatch",
                 {{{1, 2, 3}, "4"}, {{4, 4, 4}, "4"}},
                 DataSize::kOneByte,
                 kUnsigned,
                 0,
                 std::nullopt},
        FindCase{"TooManyToList",
                 {{Bytes(1001, 0), "0"}, {Bytes(1200, 0), "0"}},
                 DataSize::kOneByte,
                 kUnsigned,
                 1001,
                 std::nullopt},
        FindCase{"NoSave", {}, DataSize::kOneByte, kUnsigned, 0, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FindAcrossSavesRows, ShowAddressesAndValuesInTheChosenForms) {
    // The matching bytes 0x34, 0x12 start at the second byte of each save, and the hexadecimal
    // address form shows that match as 00000001. Values are shown in hexadecimal without a prefix,
    // whatever form they were entered in.
    const std::vector<SaveWithValue> saves{{Snapshot::fromBytes(Bytes{0, 0x34, 0x12}), "0x1234"},
                                           {Snapshot::fromBytes(Bytes{0, 0xFF, 0xFF}), "65535"}};
    SearchState settings;
    settings.dataSize = DataSize::kTwoBytes;
    settings.showAddressAs = ShowAddressAs::kHexadecimal;
    settings.showValuesAs = ShowValuesAs::kHexadecimal;
    EXPECT_EQ(findAcrossSaves(saves, settings).rows, (Rows{{"00000001", {"1234", "FFFF"}}}));
}

}  // namespace
}  // namespace trovelight
