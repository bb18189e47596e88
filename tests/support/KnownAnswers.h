// Known-answer vectors that both the client code and the test server's own
// implementations are checked against, so a fault common to both still shows.
#pragma once

#include <cstdint>

namespace velorin_test::known {

struct TextPair {
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10, plus bytes above 0x7F.
inline constexpr TextPair kBase64[] = {
    { "", "" },
    { "f", "Zg==" },
    { "fo", "Zm8=" },
    { "foo", "Zm9v" },
    { "foob", "Zm9vYg==" },
    { "fooba", "Zm9vYmE=" },
    { "foobar", "Zm9vYmFy" },
    { "\xff\xfe\xfd", "//79" },
};

struct XxteaCase {
    const char* keyHex;
    const char* plainHex;
    const char* cipherHex;
};

// The first is the published reference (all-zero key and block); the others
// were computed with an independent implementation of the published routine.
inline constexpr XxteaCase kXxtea[] = {
    { "00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57" },
    { "000102030405060708090a0b0c0d0e0f", "56656c6f72696e2156656c6f72696e21",
        "8560ebf6652a866042ecb62957f2ba7b" },
    { "000102030405060708090a0b0c0d0e0f", "000102030405060708090a0b", "f6a5cd69a39bd21374d38968" },
};

// ".num" texts under the default built-in key.
inline constexpr TextPair kNum[] = {
    { "{\"version\":\"2\"}", "XbUAr7fpQ8od5DVyupi1iQ==" },
    { "12345678", "eU7V/WWzXyw=" },
    { "{\"a\":1}", "M7/qOu1tdao=" },
    { "{\"status\":\"ok\",\"info\":{\"url\":\"x\"}}",
        "PY/Z0NJliyjvCrTaJ+y+jNDeQ5Bk/8bF7TFyorUPPCidErN/U8OLYQ==" },
    { "{\"name\":\"\xe9\xad\x9a\"}", "bdnYGeVx8RBilM1Idn9mWg==" },
};

struct SignCase {
    const char* text;
    std::int32_t sign;
};

// The game server's request signature.
inline constexpr SignCase kFRSign[] = {
    { "", 1 },
    { "a", 12707 },
    { "b", 12838 },
    { "ab", 218115 },
    { "ba", 216150 },
    { "a,b", 3391458 },
    { "12345", 216304628 },
    { "100,1700000000", 86889114 },
    { "udid123,token,1700000000", 117335544 },
    { "code,1700000000,use", 78189372 },
    { "\xe9\xad\x9a,\xf0\x9f\x90\x9f", 154539719 },
};

// The statistics server's scramble of Base64 text: characters 2k and 2k+1
// change places while 2k + 4 is below the length.
inline constexpr TextPair kSwap[] = {
    { "", "" },
    { "ab", "ab" },
    { "abcd", "abcd" },
    { "abcde", "bacde" },
    { "abcdefgh", "badcefgh" },
    { "abcdefghi", "badcfeghi" },
    { "eyJhIjoxfQ==", "yehJjIxofQ==" },
};

// A settings text and the swapped Base64 that carries it in a settings reply.
inline constexpr TextPair kSettingsData[] = {
    { "{\"LogFileSize\":1024,\"Uppload3G\":0}", "yeMJ2bGdWalx2U6lSZ6ITMyACNiwXVwBGbh9DZHNjIwofQ==" },
    { "{\"a\":\"\xe9\xad\x9a\"}", "yehJjIioa6a2In0=" },
};

struct HexText {
    const char* plain;
    const char* hex;
};

// Settings files ("Corvane.crs"): the zero-padded text enciphered under the
// default built-in key, as raw bytes.
inline constexpr HexText kSettingsFile[] = {
    { "{\"LogFileSize\":1024,\"Uppload3G\":0}",
        "8dc538f0cabef1130f37e9fa2de365bcdc413b2df79d77fd34a7e6d65de154cba4f0ac389a7e4bc3" },
    { "{\"AGDForceUp\":60,\"EnableUserLog\":0,\"ForceUp\":120,\"UploadEndTime\":1700064000,"
      "\"UploadStartTime\":1700031600}",
        "20766a6ca8c05b8cfcc9a76a23ea61a651b132d560a03470c352c962a4148de90ebed59f2210602ca1a6009f8bc3293a"
        "796d18125e87a4991974a152238cbc4666d1b36593842c5a531934b09c28ddc50371a9a1760ac776e13156481a545beb"
        "ac38fc66389379570aa81608d3eea6ea" },
};

// The account server's token: Base64 of "<key>.<first 16 hex digits of the
// MD5 of time, key and secret>.<time>".
struct AccountTokenCase {
    const char* appKey;
    const char* secretKey;
    std::int64_t time;
    const char* token;
};

inline constexpr AccountTokenCase kAccountToken[] = {
    { "6D2F9E3A-B705-C1E8-4A6B-D93C07E5F182", "1C7E0B3F62D8A04C9E15B73F0A28C6D4E", 1700000000,
        "NkQyRjlFM0EtQjcwNS1DMUU4LTRBNkItRDkzQzA3RTVGMTgyLmNhNTk5YzI2Njk1OTZhNTQuMTcwMDAwMDAwMA==" },
    { "key", "secret", 0, "a2V5LmEwYTYzM2M4MjNlZWJhN2MuMA==" },
    { "C3E7A0B2-4F19-62DE-9A0C-5B3E81F7D024", "E27C0D5B3F19A64E82C70B5D1E3A96F0C", 4102444800,
        "QzNFN0EwQjItNEYxOS02MkRFLTlBMEMtNUIzRTgxRjdEMDI0LmY5Y2IzZTdiZDM1MzgyZTUuNDEwMjQ0NDgwMA==" },
};

// The account server's sign under kAccountSignSecret: the MD5 of the MD5 of
// the values joined in key order (a leading number first, then without
// regard to case), followed by the secret.
inline constexpr const char* kAccountSignSecret = "1C7E0B3F62D8A04C9E15B73F0A28C6D4E";

struct KeyValue {
    const char* key;
    const char* value;
};

struct AccountSignCase {
    KeyValue entries[4];
    int count;
    const char* joined;
    const char* sign;
};

inline constexpr AccountSignCase kAccountSign[] = {
    { { { "x", "b" }, { "Y", "a" } }, 2, "ba", "e25e84dc560489217d9a4dd7829611e8" },
    { { { "10a", "p" }, { "9b", "q" }, { "a", "r" } }, 3, "qpr", "b81736c157d7e31e2fae520ddbb38e19" },
    { { { "2", "x" }, { "10", "y" }, { "B", "z" }, { "a", "w" } }, 4, "xywz", "8dea198ba23caae7cac2d6e0049cd276" },
    { { { "name", "\xe9\xad\x9a" }, { "007x", "1" } }, 2, "1\xe9\xad\x9a", "70e187de22b973fabd5f3e04c44830cb" },
    { {}, 0, "", "1f782d64ffb8cc704f4a35ac379148e4" },
};

} // namespace velorin_test::known
