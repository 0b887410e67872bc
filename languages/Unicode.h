// What Unicode says of a text: names compared as a reader compares them,
// whatever their case.  Through utf8proc (Debian's libutf8proc) on the
// desktop and in the Windows program, through the browser's own Unicode in
// the page (platform/web/WebUnicode.cpp).
#pragma once

#include <string>

namespace languages {

// `text` with its case folded and its characters composed (Unicode's full
// case folding, then NFC): "VARDØ", "vardø" and "Vardø" fold alike, and
// so do "São" with its tilde as one character or as two.  Text that is no
// UTF-8 comes back as it stands.
std::string CaseFolded(const std::string& text);

// True for a character that draws something of its own: a letter, a digit,
// a punctuation mark or a symbol (Unicode's general categories L, N, P, S),
// not a default-ignorable one, and none of the blanks that fonts draw as
// nothing (U+2800 Braille's blank, the Hangul fillers U+115F, U+1160,
// U+3164, U+FFA0).  Spaces, controls, format characters, marks on their
// own, variation selectors and tags draw nothing.
bool DrawsSomething(char32_t c);

}  // namespace languages
