// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/work_step.h"

// Every text the program shows, once, for the window and the command line alike. Line breaks
// inside a message are a carriage return and a line feed, as the message boxes show them.
namespace trovelight::messages {

inline constexpr std::string_view kStatusReadingFile = "Reading file...";
inline constexpr std::string_view kStatusStoringOffsets = "Storing offsets...";
inline constexpr std::string_view kStatusComparingValues = "Comparing values...";
inline constexpr std::string_view kStatusShowingValues = "Showing values...";
inline constexpr std::string_view kStatusSavingProject = "Saving project...";
inline constexpr std::string_view kStatusDone = "Done!";

inline constexpr std::string_view kFoundSuffix = " found(s)";

inline constexpr std::string_view kReadComplete =
    "Read complete. Now, modify the value in the game,\r\nsave, and search again!";
inline constexpr std::string_view kAddressMaybeInList =
    "The address that you has been searching maybe it's in the list!";
inline constexpr std::string_view kNoneFound =
    "None address has been found!\r\nThe program will Restart your search!";
inline constexpr std::string_view kSizeChanged =
    "The size of savegame file has changed.\r\nThis can make a imprecise scan.";
inline constexpr std::string_view kSelectedFileBigger =
    "The selected file is more big than previous savegame.\r\nSome address will be ignored. Do "
    "you like to continue ?";
inline constexpr std::string_view kSelectedFileSmaller =
    "The selected file is more small than previous savegame.\r\nSome address will be ignored. "
    "Do you like to continue ?";
inline constexpr std::string_view kConfirmReset =
    "This will erase all founds address!\r\nYou have sure that you want continue ?";
inline constexpr std::string_view kScreenTooSmall =
    "Please, set your display configuration to\r\na resolution more big than 640X480!";
inline constexpr std::string_view kOptionsTakeEffectLater =
    "Any changes will be update in next search!";
inline constexpr std::string_view kNotEnoughSpaceForProject =
    "You don't have enough space to save the project!\r\nChoose another drive or free more "
    "space.";

// Undo when no pass is left to take back.
inline constexpr std::string_view kNothingToUndo = "Nothing to undo.";

inline constexpr std::string_view kSavegameEmpty =
    "The savegame file is empty: there is no value in it to search.\r\nChoose a file that "
    "holds at least one byte.";
inline constexpr std::string_view kSavegameTooLarge =
    "The savegame file is 2 GiB or larger.\r\nTrovelight searches files of up to 2147483647 "
    "bytes.";

inline constexpr std::string_view kOpenSavegameTitle = "Open savegame file";

// The bytes around a row whose read before was not kept: the last read stands on both sides.
inline constexpr std::string_view kReadBeforeNotKept =
    "The read before is not kept for this place.";

inline constexpr std::string_view kSavegameUnchanged = "The savegame has not been changed.";
inline constexpr std::string_view kSavegameBeingChanged =
    "Another copy of Trovelight is changing the savegame. Try again when it is done.";
inline constexpr std::string_view kValueOutsideSavegame =
    "The value at this address does not lie wholly inside the savegame file.";
inline constexpr std::string_view kTypeWholeNumber =
    "Type a whole number in decimal, or in hexadecimal after 0x.";
inline constexpr std::string_view kTypeFloatingPoint =
    "Type a number in decimal, with a fraction and an exponent if need be (-1.25e3).";
inline constexpr std::string_view kFloatingPointInDecimal =
    "A floating-point value is typed in decimal, not in hexadecimal.";
inline constexpr std::string_view kNoSuchValue = "No value of this size and kind can be written.";

// The program's home page, which the About dialog shows and opens, and its credit line.
inline constexpr std::string_view kHomePage = "https://trovelight.org";
inline constexpr std::string_view kAboutCredit = "\u00a9 The Trovelight developers";

// The status bar's text while a step of long work runs.
constexpr std::string_view statusText(WorkStep step) {
    switch (step) {
        case WorkStep::ReadingFile:
            return kStatusReadingFile;
        case WorkStep::StoringOffsets:
            return kStatusStoringOffsets;
        case WorkStep::ComparingValues:
            return kStatusComparingValues;
        case WorkStep::ShowingValues:
            return kStatusShowingValues;
        case WorkStep::SavingProject:
            return kStatusSavingProject;
        case WorkStep::Done:
            break;
    }
    return kStatusDone;
}

// "1024 found(s)": the candidate count as panel 2 shows it.
inline std::string countText(std::int32_t count) {
    return std::to_string(count) + std::string(kFoundSuffix);
}

}  // namespace trovelight::messages
