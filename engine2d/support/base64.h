// Decoding of base64 text (the standard alphabet, "=" padding), used for
// images embedded in particle descriptions.
#pragma once

namespace engine2d {

// Decodes inLength characters into a new byte array (owned by the caller,
// freed with delete[]) and returns the number of bytes written. Characters
// outside the alphabet, such as line breaks, are skipped; "=" ends the data.
// Invalid data gives 0 with *out set to null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

} // namespace engine2d
