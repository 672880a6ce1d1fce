// Fuzz target for the key/value line parser, checked against a plain reference: the input is
// a key, a newline and a line (a default key when there is no newline).
#include "fuzz_check.h"
#include "maps/map_file.h"

#include <cstdint>
#include <string>

namespace {

// The reference reading of a value: white space, an optional sign, at least one digit, and
// the number within 32 bits; whatever follows the digits is ignored.
bool referenceValue(const std::string& value, int32_t& result) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
        magnitude = magnitude * 10 + (value[i] - '0');
        if (magnitude > (int64_t{1} << 31)) return false;
    }
    if (digits == 0) return false;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX || signedValue < INT32_MIN) return false;
    result = static_cast<int32_t>(signedValue);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string key = newline == std::string::npos ? "width" : input.substr(0, newline);
    const std::string line = newline == std::string::npos ? input : input.substr(newline + 1);

    const bool isKeyLine =
        line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=';
    int32_t number = 12345;
    std::string text = "untouched";
    bool valueOk = false;
    const bool matched = parseKeyValue(line, key, &number, &text, &valueOk);
    FUZZ_CHECK(matched == isKeyLine);
    if (!matched) {
        FUZZ_CHECK(number == 12345 && text == "untouched");
        return 0;
    }
    const std::string value = line.substr(key.size() + 1);
    FUZZ_CHECK(text == value);
    int32_t expected = 0;
    const bool expectedOk = referenceValue(value, expected);
    FUZZ_CHECK(valueOk == expectedOk);
    FUZZ_CHECK(number == (expectedOk ? expected : 12345));

    // Optional destinations, and the line itself as the text destination.
    FUZZ_CHECK(parseKeyValue(line, key));
    std::string same = line;
    FUZZ_CHECK(parseKeyValue(same, key, nullptr, &same));
    FUZZ_CHECK(same == value);
    return 0;
}
