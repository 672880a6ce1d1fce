// Polish plural forms of a noun after a count, for every sentence that counts something.
#pragma once

#include <cstdint>

// The form after `count`: one (1), a few (2 to 4, 22 to 24, ..., not 12 to 14), many (the rest).
const char* pluralForm(int64_t count, const char* one, const char* few, const char* many);
