/*
 * Turns the date text of RDAP events into seconds since the epoch, and such seconds into one UTC
 * spelling. ParseRdapDate moves a Reader over the text and hands the same Reader to OffsetSeconds
 * for the zone; only then does it check that the fields make a real date and time. ShownRdapDate
 * parses, asks RdapDateHasZone whether a zone was written, and then formats through UtcDateText or
 * falls back to the text as sent. ExpiryNote works on two instants and reads no text.
 */
#include "whois/rdap/RdapDate.h"

#include <chrono>
#include <cstdio>

#include "whois/rdap/RdapJson.h"

namespace {

// Reads the text left to right; every step fails on the first byte that
// does not fit, and the reader stays failed.
class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Exactly `count` ASCII digits.
    int Digits(std::size_t count) {
        // A failed read returns 0, which is also a valid field value, so only Failed() tells the
        // two apart. With the counts used here, 2 and 4, the value cannot overflow an int.
        int value = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (!IsDigitAt(m_at)) {
                m_failed = true;
                return 0;
            }
            value = value * 10 + (m_text[m_at++] - '0');
        }
        return value;
    }
    void Expect(char c) {
        if (!Take(c)) {
            m_failed = true;
        }
    }
    // Advances only on a match and does not mark the reader failed, so it can probe for an
    // optional part; Expect is the form that turns a miss into a failure.
    bool Take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool TakeAny(std::string_view choices) {
        return m_at < m_text.size() && choices.find(m_text[m_at]) != std::string_view::npos &&
               Take(m_text[m_at]);
    }
    void SkipDigits() {
        while (IsDigitAt(m_at)) {
            ++m_at;
        }
    }
    bool IsDigitAt(std::size_t at) const {
        return at < m_text.size() && m_text[at] >= '0' && m_text[at] <= '9';
    }
    bool AtDigit() const { return IsDigitAt(m_at); }
    bool AtEnd() const { return m_at == m_text.size(); }
    bool Failed() const { return m_failed; }

  private:
    std::string_view m_text;
    // Grows only after a check against the size, so it cannot pass the end and AtEnd may test for
    // equality.
    std::size_t m_at = 0;
    bool m_failed = false;
};

// The zone's offset east of UTC in seconds: "Z", "+HH:MM", "+HHMM", "+HH",
// or nothing at all (UTC).
std::optional<int> OffsetSeconds(Reader& read) {
    if (read.AtEnd() || read.TakeAny("Zz")) {
        return 0;
    }
    int sign = 0;
    if (read.Take('+')) {
        sign = 1;
    } else if (read.Take('-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    const int hours = read.Digits(2);
    int minutes = 0;
    // A colon commits the text to minutes: "+02:" fails in Digits, while a plain "+02" leaves them
    // at 0.
    if (read.Take(':') || read.AtDigit()) {
        minutes = read.Digits(2);
    }
    if (read.Failed() || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    // The sign covers the minutes too: "-04:30" gives -(4 * 3600 + 30 * 60) = -16200.
    return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

// The fields have fixed widths, which puts the seconds at bytes 17 and 18 of any text accepted
// here; RdapDateHasZone counts on that.
std::optional<std::int64_t> ParseRdapDate(std::string_view text) {
    Reader read(text);
    const int year = read.Digits(4);
    read.Expect('-');
    const unsigned month = static_cast<unsigned>(read.Digits(2));
    read.Expect('-');
    const unsigned day = static_cast<unsigned>(read.Digits(2));
    if (!read.TakeAny("Tt ")) {
        return std::nullopt;
    }
    const int hour = read.Digits(2);
    read.Expect(':');
    const int minute = read.Digits(2);
    read.Expect(':');
    const int second = read.Digits(2);
    if (read.TakeAny(".,")) {
        if (!read.AtDigit()) {
            return std::nullopt;
        }
        read.SkipDigits();
    }
    const std::optional<int> offset = OffsetSeconds(read);
    // One check for all the steps above: a missed digit or separator, an unreadable zone, or text
    // left over behind it.
    if (read.Failed() || !offset || !read.AtEnd()) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // A leap second (":60") is the last second of its minute once more.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    const std::int64_t dayCount = std::chrono::sys_days{date}.time_since_epoch().count();
    // Local time east of UTC runs ahead, so the offset is subtracted: "2014-03-14T16:52:05-04:00"
    // subtracts -14400 and gives 20:52:05 UTC.
    return dayCount * 86400 + hour * 3600 + minute * 60 + (second == 60 ? 59 : second) - *offset;
}

std::optional<std::string> UtcDateText(std::int64_t secondsSinceEpoch) {
    // Far outside the years shown: the calendar is not asked.
    constexpr std::int64_t kTenThousandYears = std::int64_t{10000} * 366 * 86400;
    // Counting 366 days to each year makes the bound generous, so no year up to 9999 is refused
    // here; the exact limit is the test on the calendar year below.
    if (secondsSinceEpoch > kTenThousandYears || secondsSinceEpoch < -kTenThousandYears) {
        return std::nullopt;
    }
    // The % operator keeps the sign of its left side, so a negative rest is lifted into 0 to
    // 86399. For -1 this gives 86399, and dayCount becomes (-1 - 86399) / 86400 = -1, which is
    // 1969-12-31.
    const std::int64_t secondOfDay = ((secondsSinceEpoch % 86400) + 86400) % 86400;
    const std::int64_t dayCount = (secondsSinceEpoch - secondOfDay) / 86400;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayCount}}};
    const int year = static_cast<int>(date.year());
    if (year < 0 || year > 9999) {
        return std::nullopt;
    }
    char text[32];
    // With the year held to four digits the text is 23 characters long and fits the buffer with
    // its terminating null.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d UTC", year,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return std::string(text);
}

std::string ExpiryNote(std::int64_t expires, std::int64_t now) {
    const auto days = [](std::int64_t count) {
        return std::to_string(count) + (count == 1 ? " day" : " days");
    };
    // An expiry equal to now is not past yet: it reads "later today, expires soon".
    if (expires < now) {
        const std::int64_t past = (now - expires) / 86400;
        // "Today" means less than 24 hours, not the calendar day: 86399 seconds ago is "expired
        // today", 86400 is "expired 1 day ago".
        return past == 0 ? "expired today" : "expired " + days(past) + " ago";
    }
    const std::int64_t left = (expires - now) / 86400;
    const std::string when = left == 0 ? "later today" : "in " + days(left);
    return left <= kExpiresSoonDays ? when + ", expires soon" : when;
}

bool RdapDateHasZone(std::string_view text) {
    if (!ParseRdapDate(text)) {
        return false;
    }
    // "YYYY-MM-DDTHH:MM:SS" is 19 bytes; a fraction may follow, then the zone.
    std::size_t at = 19;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
    }
    // The parse above accepts nothing but a zone after the seconds and their fraction, so a byte
    // left over belongs to one.
    return at < text.size();
}

std::string ShownRdapDate(std::string_view text) {
    const std::optional<std::int64_t> seconds = ParseRdapDate(text);
    // Must come before the conversion, which would label the time UTC although the text names no
    // zone.
    if (seconds && !RdapDateHasZone(text)) {
        return OneLine(text) + " (time zone not given)";
    }
    // A date that parses can still fall outside the years UtcDateText shows:
    // "9999-12-31T23:00:00-04:00" lies in the year 10000 in UTC and is shown as sent.
    const std::optional<std::string> shown = seconds ? UtcDateText(*seconds) : std::nullopt;
    return shown ? *shown : OneLine(text);
}
