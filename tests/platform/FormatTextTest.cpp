// printf formatting gives the same text on every system: the C99 forms that
// an old C library lacks (%zu, %lld, %hhd) included.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/FormatText.h"

namespace {

[[gnu::format(TARNBY_PRINTF_FORMAT, 1, 2)]] std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

TEST(FormatText, C99ConversionsFormatAsEverywhere) {
    EXPECT_EQ(Format("%zu|%zd", std::size_t{4000000000u}, std::ptrdiff_t{-7}), "4000000000|-7");
    EXPECT_EQ(Format("%lld|%llu", LLONG_MIN, ULLONG_MAX),
              "-9223372036854775808|18446744073709551615");
    EXPECT_EQ(Format("%hhd|%jd", 300, static_cast<std::intmax_t>(-1)), "44|-1");
    EXPECT_EQ(Format("%s: %d%%", "Result from server", 5), "Result from server: 5%");
    EXPECT_EQ(Format("[%5.2f|%-4s|%04x]", 3.14159, "ab", 255u), "[ 3.14|ab  |00ff]");
}

TEST(FormatText, LongTextIsWholeAndEmptyTextIsEmpty) {
    const std::string line(100000, 'x');
    EXPECT_EQ(Format("%s!", line.c_str()), line + "!");
    EXPECT_EQ(Format("%s", ""), "");
}

}  // namespace
