#pragma once

// The Windows code pages of 8-bit text (1250 to 1257): the character of each byte.

#include <QtGlobal>

#include <array>
#include <span>

namespace codepages {

struct WindowsCodePage {
    int number;
    // The characters of the bytes 0x80..0xFF. A byte the code page leaves undefined stands for
    // the C1 control of the same number, so that text read and written back keeps its bytes.
    std::array<char16_t, 128> high;

    char16_t character(quint8 byte) const { return byte < 0x80 ? char16_t(byte) : high[byte - 0x80]; }
    // Whether the code page gives the byte a character of its own.
    bool defines(quint8 byte) const { return byte < 0x80 || byte >= 0xA0 || high[byte - 0x80] != byte; }
};

// Every code page known here, 1250 first.
std::span<const WindowsCodePage> windowsCodePages();

// The code page of a number; nullptr for one not known here.
const WindowsCodePage* windowsCodePage(int number);

} // namespace codepages
