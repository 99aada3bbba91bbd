// Conversion between UTF-8 and wide text.
//
// Every 16-bit unit is one character of its own: a surrogate pair is not
// combined into one code point, and a code point above U+FFFF does not become
// a pair. Neither conversion reports a failure to its caller: it writes the
// line "Exception: " and the error's text to the standard error stream and
// gives the empty text.
#ifndef MANIFESTMANAGER_CONVERT_TEXTENCODING_H
#define MANIFESTMANAGER_CONVERT_TEXTENCODING_H

#include <string>

// Each unit becomes one, two or three bytes; a surrogate unit becomes its own
// three-byte sequence. No unit is rejected; only exhausted memory can fail.
std::string Utf16ToUtf8(const std::u16string& text);

// Each encoded value (a lead byte of one to six byte sequences, continuation
// bytes 0x80 to 0xBF) becomes one unit holding its low 16 bits. Overlong
// forms and encoded surrogates are accepted. A stray continuation byte, a
// sequence cut off by the end of the text or by another byte, and a value
// above 0x10FFFF fail with "bad conversion": the whole result is then empty.
std::u16string Utf8ToUtf16(const std::string& text);

#endif  // MANIFESTMANAGER_CONVERT_TEXTENCODING_H
