#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The code page that the double-byte text rules follow. Under UTF-8 (65001, the
// default) no byte is a lead byte: the separators are ASCII and never occur inside
// a UTF-8 sequence. The double-byte code pages 932, 936, 949 and 950 have lead bytes.
inline constexpr int kCodePageUtf8 = 65001;

void SetCodePage(int codePage);
int CurrentCodePage();

// Reads the code page from the environment variable R5520_CODEPAGE when it holds a
// number; otherwise the code page stays as it is.
void InitCodePageFromEnvironment();

// True when `byte` begins a double-byte character in the current code page.
bool IsDbcsLeadByte(uint8_t byte);

// Bytes taken by the character at `pos`: 2 for a lead byte with a byte after it, else 1.
size_t CharLengthAt(std::string_view text, size_t pos);
