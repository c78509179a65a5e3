// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/registry_export.h"

#include <charconv>
#include <cstdio>

#include "platform/ascii_text.h"
#include "platform/registry_types.h"

namespace trovelight {
namespace {

// Only this header is written. The version-5 header is accepted on reading only.
constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kHeaderVersion5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
// parseRegistryExport skips this byte order mark when the text starts with it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Escapes exactly the two characters that takeQuoted undoes, so the text reads back unchanged. For
// example, a"b\c becomes "a\"b\\c".
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

// Writes two lowercase hex digits per byte, with commas between and none at the end. {0x0a, 0xff}
// gives "0a,ff" and empty data gives "". The digits buffer holds two digits and the terminator.
std::string hexBytes(const std::vector<std::uint8_t>& data) {
    std::string out;
    char digits[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += i == 0 ? "" : ",";
        out += digits;
    }
    return out;
}

// Picks a form that parseData turns back into the same type and bytes, falling back to hex(type)
// whenever the readable form would lose something.
std::string formattedData(const RegistryValue& value) {
    const std::string_view bytes(reinterpret_cast<const char*>(value.data.data()),
                                 value.data.size());
    // A text value is quoted only when it ends in a NUL and the rest is printable, which rules out
    // further NULs. parseData appends exactly one NUL, so the bytes come back the same. Any other
    // text value goes to hex(type).
    if (value.type == RegistryType::kSz && !bytes.empty() && bytes.back() == '\0' &&
        isPrintableText(bytes.substr(0, bytes.size() - 1))) {
        return quoted(bytes.substr(0, bytes.size() - 1));
    }
    // Reads the four bytes little-endian: 2a 00 00 00 gives 0x2a, written "dword:0000002a". A
    // dword of any other length is kept byte for byte through hex(type).
    if (value.type == RegistryType::kDword && value.data.size() == 4) {
        // The top byte is widened to 32 bits before the 24-bit shift. Otherwise it would be
        // shifted as an int, and a byte of 0x80 or more would land in the sign bit.
        const std::uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                     static_cast<std::uint32_t>(value.data[3]) << 24;
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", number);
        return digits;
    }
    if (value.type == RegistryType::kBinary) {
        return "hex:" + hexBytes(value.data);
    }
    char prefix[24];
    // The type number goes in hex inside the parentheses, the form that parseData reads back with
    // hexNumber.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return prefix + hexBytes(value.data);
}

// Reads a quoted text from the start of `line`, leaving `line` at the character after the
// closing quote. Only \\ and \" are escapes.
std::optional<std::string> takeQuoted(std::string_view& line) {
    // `line` is shortened only on success, so a failed read leaves it as it was.
    if (line.empty() || line.front() != '"') {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            line.remove_prefix(i + 1);
            return text;
        }
        if (line[i] == '\\') {
            // A backslash must be followed by a backslash or a quote. A backslash at the end, or
            // any other escape, makes the text unreadable.
            if (++i == line.size() || (line[i] != '\\' && line[i] != '"')) {
                return std::nullopt;
            }
        }
        text += line[i];
    }
    // Reaching the end without a closing quote gives none.
    return std::nullopt;
}

std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    std::uint32_t number = 0;
    // More than eight digits is refused even when they are leading zeros. An empty string is
    // refused too, which also catches empty items in a hex list.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    // from_chars must use every character, so "2a x" or "-1" is refused rather than read in part.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::vector<std::uint8_t>> hexList(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    // A list of blanks is zero bytes, so "hex:" reads back the empty data that hexBytes writes as
    // "".
    if (trimBlanks(list).empty()) {
        return bytes;
    }
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view digits = trimBlanks(list.substr(0, comma));
        // Each item is one or two hex digits with blanks allowed around them. "0a, ff" gives
        // {0x0a, 0xff}, while "0a,,ff", a trailing comma or "100" is refused.
        const auto byte = digits.size() <= 2 ? hexNumber(digits) : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) {
            return bytes;
        }
        list.remove_prefix(comma + 1);
    }
}

struct ParsedData {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

std::optional<ParsedData> parseData(std::string_view data) {
    if (!data.empty() && data.front() == '"') {
        const auto text = takeQuoted(data);
        // Nothing but blanks may follow the closing quote.
        if (!text || !trimBlanks(data).empty()) {
            return std::nullopt;
        }
        ParsedData parsed{RegistryType::kSz, {text->begin(), text->end()}};
        // The terminating NUL is added back, mirroring formattedData, which strips one.
        parsed.data.push_back(0);
        return parsed;
    }
    const std::size_t colon = data.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view kind = trimBlanks(data.substr(0, colon));
    const std::string_view rest = data.substr(colon + 1);
    // The number is stored little-endian, so "dword:0000002a" becomes {0x2a, 0, 0, 0}.
    if (equalsIgnoringCase(kind, "dword")) {
        const auto number = hexNumber(trimBlanks(rest));
        if (!number) {
            return std::nullopt;
        }
        return ParsedData{
            RegistryType::kDword,
            {static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(*number >> 8),
             static_cast<std::uint8_t>(*number >> 16), static_cast<std::uint8_t>(*number >> 24)}};
    }
    std::optional<std::uint32_t> type;
    if (equalsIgnoringCase(kind, "hex")) {
        type = RegistryType::kBinary;
    } else if (startsWithIgnoringCase(kind, "hex(") && kind.back() == ')') {
        // Takes the digits between "hex(" and ")": "hex(7)" gives substr(4, 1), which is "7". The
        // check above guarantees kind holds at least those five characters.
        type = hexNumber(kind.substr(4, kind.size() - 5));
    }
    // A kind that is neither dword nor a hex form leaves the type empty, so the line is not read.
    auto bytes = type ? hexList(rest) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    return ParsedData{*type, std::move(*bytes)};
}

// The key path below the root from a section's inside, or none for another root or a bad path.
std::optional<std::string> sectionPath(std::string_view inside) {
    // The root name matches in any case. "hkey_current_user\Software" gives "Software" and the
    // bare root gives "".
    if (!startsWithIgnoringCase(inside, kRootName)) {
        return std::nullopt;
    }
    std::string_view path = inside.substr(kRootName.size());
    if (!path.empty()) {
        // Refuses names that merely begin like the root, such as "HKEY_CURRENT_USERX".
        if (path.front() != '\\') {
            return std::nullopt;
        }
        path.remove_prefix(1);
    }
    // Empty names or a trailing backslash make the whole section unreadable.
    if (!isValidKeyPath(path)) {
        return std::nullopt;
    }
    return std::string(path);
}

// Splits the text into lines, joining a line that ends in a backslash with the next, as regedit
// continues long hex lists.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    bool continued = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Continuation lines lose their leading blanks, so indented hex lines join cleanly. A line
        // that starts a logical line keeps its blanks, which the caller trims.
        line = continued ? trimBlanks(line) : line;
        // A backslash that is the last non-blank character continues the line. The backslash and
        // the blanks around it are dropped, so "hex:01,\" followed by "  02" gives "hex:01,02".
        const bool continues = !trimBlanks(line).empty() && trimBlanks(line).back() == '\\';
        if (continues) {
            line = trimBlanks(line);
            line.remove_suffix(1);
        }
        if (continued) {
            // `continued` becomes true only after a line has been added, so lines.back() exists
            // here.
            lines.back() += line;
        } else {
            lines.emplace_back(line);
        }
        continued = continues;
    }
    return lines;
}

// Sets the value that a line such as "Name"=dword:0000002a gives to the key `keyPath`; false,
// setting nothing, when the line is not such a line.
bool readValueLine(std::string_view line, const std::string& keyPath, RegistryHive& hive) {
    std::optional<std::string> name;
    // A leading "@" names the key's default value, whose name is "".
    if (line.front() == '@') {
        name = "";
        line.remove_prefix(1);
    } else {
        name = takeQuoted(line);
    }
    line = trimBlanks(line);
    // Names the hive could not carry are refused here, the same rule that Registry::setValue
    // applies.
    if (!name || !isPrintableText(*name) || line.empty() || line.front() != '=') {
        return false;
    }
    auto data = parseData(trimBlanks(line.substr(1)));
    if (!data) {
        return false;
    }
    // The section's key was created when its line was read, so setValue finds it. A name given
    // twice keeps the later data.
    hive.setValue(keyPath, *name, data->type, std::move(data->data));
    return true;
}

}  // namespace

// keys() runs in KeyPathLess order, so each key's section comes before those of its subkeys. Keys
// without values get a section too, so they survive a read. The root's section is
// "[HKEY_CURRENT_USER]".
std::string formatRegistryExport(const RegistryHive& hive) {
    std::string text = std::string(kHeader) + "\n\n";
    for (const auto& [path, key] : hive.keys()) {
        text.append("[").append(kRootName).append(path.empty() ? "" : "\\").append(path);
        text.append("]\n");
        for (const RegistryValue& value : key.values()) {
            text.append(value.name.empty() ? "@" : quoted(value.name));
            text.append("=").append(formattedData(value)).append("\n");
        }
        text += "\n";
    }
    return text;
}

std::optional<ParsedRegistryExport> parseRegistryExport(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<std::string> lines = logicalLines(text);
    ParsedRegistryExport parsed;
    std::optional<std::string> section;
    bool headerSeen = false;
    for (const std::string& rawLine : lines) {
        const std::string_view line = trimBlanks(rawLine);
        // Blank lines and comments are skipped before the header check, so a comment may come
        // before the header.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!headerSeen) {
            // The first line that is neither blank nor a comment decides whether the text is an
            // export at all.
            if (line != kHeader && line != kHeaderVersion5) {
                return std::nullopt;
            }
            headerSeen = true;
            continue;
        }
        if (line.front() == '[') {
            // Until the next section that can be read, values have no key to go to.
            section =
                line.back() == ']' ? sectionPath(line.substr(1, line.size() - 2)) : std::nullopt;
            if (section) {
                // The key and any missing keys above it are created even when no value follows.
                parsed.hive.createKey(*section);
            } else {
                ++parsed.skippedLines;
            }
            continue;
        }
        // Value lines before any readable section are counted as skipped, like lines that cannot
        // be read.
        if (!section || !readValueLine(line, *section, parsed.hive)) {
            ++parsed.skippedLines;
        }
    }
    // Text that is empty or holds only comments and blanks is not an export.
    if (!headerSeen) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace trovelight
