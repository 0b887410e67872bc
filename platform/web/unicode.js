// The browser's own Unicode for the program's texts (WebUnicode.cpp).
mergeInto(LibraryManager.library, {
  // Full case folding as the browser has it: the upper case of the lower
  // case takes "ß" to "ss" and "ſ" to "s" as folding does, composed before
  // and after.  Writes it where it fits and returns its length in bytes.
  korbalind_case_folded: function (text, folded, size) {
    const result = UTF8ToString(text).normalize('NFC').toUpperCase().toLowerCase().normalize('NFC');
    const length = lengthBytesUTF8(result);
    if (length < size) stringToUTF8(result, folded, size);
    return length;
  },
  // A letter, digit, punctuation mark or symbol, not default-ignorable.
  korbalind_draws_something: function (c) {
    const character = String.fromCodePoint(c);
    return /^[\p{L}\p{N}\p{P}\p{S}]$/u.test(character) && !/^\p{Default_Ignorable_Code_Point}$/u.test(character) ? 1 : 0;
  },
});
