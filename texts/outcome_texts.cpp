// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "texts/outcome_texts.h"

#include "texts/messages.h"

namespace trovelight::messages {
namespace {

// "a 2-byte signed number", "a 4-byte floating-point number".
std::string valueKind(const ValueLayout& layout) {
    // Example: dataSize 4 with kFloatingPoint gives "a 4-byte floating-point number", and dataType
    // is not looked at. For whole numbers, every dataType other than kUnsigned reads as signed.
    std::string kind = "a ";
    kind += std::to_string(layout.dataSize);
    if (layout.numberKind == NumberKind::kFloatingPoint) {
        return kind + "-byte floating-point number";
    }
    return kind + (layout.dataType == DataType::kUnsigned ? "-byte unsigned" : "-byte signed") +
           " number";
}

}  // namespace

// ReadComplete, and any value no case matches, leave the switch and get kReadComplete.
std::string_view noticeText(SearchNotice notice) {
    switch (notice) {
        case SearchNotice::SizeChanged:
            return kSizeChanged;
        case SearchNotice::AddressMaybeInList:
            return kAddressMaybeInList;
        case SearchNotice::NoneFound:
            return kNoneFound;
        case SearchNotice::ReadComplete:
            break;
    }
    return kReadComplete;
}

// Empty and TooLarge have fixed texts. FileSystem, and any unmatched kind, are described from the
// stored error by fileErrorMessage.
std::string failureMessage(const SavegameFailure& failure) {
    switch (failure.kind) {
        case SavegameFailure::Kind::Empty:
            return std::string(kSavegameEmpty);
        case SavegameFailure::Kind::TooLarge:
            return std::string(kSavegameTooLarge);
        case SavegameFailure::Kind::FileSystem:
            break;
    }
    return fileErrorMessage(failure.error);
}

// Every kind but Withdrawn is followed by a carriage return, a line feed and kSavegameUnchanged.
// Busy, for example, gives kSavegameBeingChanged, the line break, then kSavegameUnchanged.
// Withdrawn returns that last sentence alone.
std::string changeFailureMessage(const SavegameChangeFailure& failure) {
    std::string message;
    switch (failure.kind) {
        case SavegameChangeFailure::Kind::Unreadable:
            message = fileErrorMessage(failure.error);
            break;
        case SavegameChangeFailure::Kind::TooLarge:
            message = kSavegameTooLarge;
            break;
        case SavegameChangeFailure::Kind::OutsideFile:
            message = kValueOutsideSavegame;
            break;
        case SavegameChangeFailure::Kind::Busy:
            message = kSavegameBeingChanged;
            break;
        case SavegameChangeFailure::Kind::Backup:
            message =
                "The backup of the savegame could not be written: " + fileErrorLine(failure.error);
            break;
        case SavegameChangeFailure::Kind::Write:
            message = "The savegame could not be written: " + fileErrorLine(failure.error);
            break;
        case SavegameChangeFailure::Kind::Withdrawn:
            return std::string(kSavegameUnchanged);
    }
    return message + "\r\n" + std::string(kSavegameUnchanged);
}

std::string refusalMessage(const EncodingRefusal& refusal, std::string_view typed,
                           const ValueLayout& layout) {
    std::string quoted = "\"";
    quoted += typed;
    quoted += "\" ";
    // Decides which hint follows a NotANumber refusal: kTypeWholeNumber for every layout that is
    // not floating-point, otherwise kTypeFloatingPoint.
    const bool whole = layout.numberKind != NumberKind::kFloatingPoint;
    switch (refusal.reason) {
        case EncodingRefusal::Reason::NotANumber:
            return quoted + "is not a number.\r\n" +
                   std::string(whole ? kTypeWholeNumber : kTypeFloatingPoint);
        case EncodingRefusal::Reason::NotAWholeNumber:
            // The whole-number hint is given here whatever the layout.
            return quoted + "is not a whole number.\r\n" + std::string(kTypeWholeNumber);
        case EncodingRefusal::Reason::HexadecimalFloatingPoint:
            // The typed text is not repeated in this message.
            return std::string(kFloatingPointInDecimal);
        case EncodingRefusal::Reason::OutOfRange:
            // The typed text appears unquoted here. Example: "70000" typed for 2-byte signed, with
            // a range of "-32768" to "32767", gives "70000 is outside the range of a 2-byte signed
            // number, -32768 to 32767."
            return std::string(typed) + " is outside the range of " + valueKind(layout) + ", " +
                   refusal.lowest + " to " + refusal.highest + ".";
        case EncodingRefusal::Reason::BeyondFloatingPoint:
            return std::string(typed) + " cannot be held by " + valueKind(layout) +
                   ": it is too large or too close to 0.\r\nThe range is " + refusal.lowest +
                   " to " + refusal.highest + ".";
        // NoSuchLayout, and any unmatched reason, fall through to kNoSuchValue.
        case EncodingRefusal::Reason::NoSuchLayout:
            break;
    }
    return std::string(kNoSuchValue);
}

}  // namespace trovelight::messages
