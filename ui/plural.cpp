// Polish plural forms of a noun after a count.
#include "ui/plural.h"

const char* pluralForm(int64_t count, const char* one, const char* few, const char* many) {
    if (count == 1) return one;
    const int64_t lastDigit = count % 10, lastTwo = count % 100;
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14)) return few;
    return many;
}
