// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trovelight {

// What the window asks of the desktop: message boxes, the open-file dialog, the beep, the busy
// pointer and the web browser. The program never asks the user anything except through here,
// so tests can answer by script.

// Every message box of the program carries its name as the title.
inline constexpr std::string_view kMessageTitle = "Trovelight";

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Information, Question, Critical };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    // Line breaks are "\r\n", as in the program's texts.
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    std::string title = std::string(kMessageTitle);
};

// The open-file dialog as the program sets it up: only an existing file can be accepted, no
// read-only check box, the process's current folder is left alone, and a symbolic link is
// returned as itself rather than followed.
struct OpenFileRequest {
    std::string title;
    // The filter as the user sees it, and its pattern in the Windows sense ("*.*" is every file).
    std::string filterName;
    std::string filterPattern;
};

struct PickedFile {
    std::string path;
    // The name to show in the status bar: the file's name without its folder.
    std::string shortName;
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // The box stands over the window the user is working in, or in the middle of the screen
    // while no window is shown.
    virtual MessageAnswer showMessage(const MessageRequest& request) = 0;
    // None when the user cancels.
    virtual std::optional<PickedFile> openFile(const OpenFileRequest& request) = 0;
    virtual void beep() = 0;
    // Hands a web address to the desktop's browser; whether a browser opens it is not known.
    virtual void openUrl(const std::string& address) = 0;

protected:
    friend class BusyPointer;
    virtual void showBusyPointer() = 0;
    virtual void restorePointer() = 0;
};

// The hourglass over the window while a long step runs; the normal pointer comes back when the
// guard goes, whichever way the step ends.
class BusyPointer {
public:
    explicit BusyPointer(UiServices& services) : m_services(services) {
        m_services.showBusyPointer();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer() { m_services.restorePointer(); }

private:
    UiServices& m_services;
};

}  // namespace trovelight
