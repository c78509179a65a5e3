// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <string>
#include <string_view>

#include "files/savegame_change.h"
#include "files/savegame_reader.h"
#include "search/value_encoding.h"
#include "session/search_step.h"

// The words for what the core reports: the window shows them in message boxes, the command
// line on the terminal.
namespace trovelight::messages {

std::string_view noticeText(SearchNotice notice);

std::string failureMessage(const SavegameFailure& failure);

// What went wrong, and that the savegame has not been changed.
std::string changeFailureMessage(const SavegameChangeFailure& failure);

// Why a typed value cannot be written: `typed` is the text as the user typed it.
std::string refusalMessage(const EncodingRefusal& refusal, std::string_view typed,
                           const ValueLayout& layout);

}  // namespace trovelight::messages
