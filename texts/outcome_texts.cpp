// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "texts/outcome_texts.h"

#include "texts/messages.h"

namespace trovelight::messages {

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

}  // namespace trovelight::messages
