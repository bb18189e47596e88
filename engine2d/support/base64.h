// Decoding of base64 text (the standard alphabet, "=" padding), used for
// images embedded in particle descriptions.
#pragma once

namespace engine2d {

// Decodes inLength characters into a new byte array (owned by the caller,
// freed with delete[]) and returns the number of bytes written. Characters
// outside the alphabet, such as line breaks, are skipped; "=" ends the data.
// A last group of two or three characters gives its bytes, padded or not. A
// lone last character is dropped at the end of the text but makes the data
// invalid before "=": invalid data gives 0 with *out set to null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

} // namespace engine2d
