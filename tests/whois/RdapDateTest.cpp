// Dates in one form whatever the server's spelling, and the expired mark.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapClockScope.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// One row: the text a server sends and the exact text to be shown for it. Where the two are equal,
// the row holds that an unreadable date is passed on untouched rather than half converted.
struct SpellingCase {
    const char* name;
    std::string sent;
    std::string shown;
};

// Bound to SpellingCase: googletest gives a parameterized suite one parameter type, so the rows
// about expiry, which need more fields, have a suite of their own below.
class DateSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(DateSpelling, ShownInOneForm) {
    // No clock is fixed here, since none of the expected texts carries a remark that depends on
    // the present time.
    EXPECT_EQ(ShownRdapDate(GetParam().sent), GetParam().shown);
}

// An offset is subtracted to reach UTC: 07:08:09+05:30 becomes 01:38:09, and 22:30-05:00 on 31
// December becomes 03:30 on 1 January. Fractions are dropped, not rounded. The year 2100 divides
// by 100 but not by 400, so it has no 29 February. Midnight of year 0000 at +01:00 would fall in
// the year before in UTC, so it stays as sent. In the last row the line end makes the date
// unreadable and is itself turned into a space.
INSTANTIATE_TEST_SUITE_P(
    RdapDate, DateSpelling,
    testing::Values(
        // What the three servers of the golden files send.
        SpellingCase{"VerisignZulu", "2028-09-14T04:00:00Z", "2028-09-14 04:00:00 UTC"},
        SpellingCase{"MarkMonitorMillisecondsAndOffsetWithoutColon", "2028-09-13T07:00:00.000+0000",
                     "2028-09-13 07:00:00 UTC"},
        SpellingCase{"ArinOffsetWestOfUtc", "2014-03-14T16:52:05-04:00", "2014-03-14 20:52:05 UTC"},
        SpellingCase{"NicFrMicroseconds", "2022-10-01T11:41:00.283969Z", "2022-10-01 11:41:00 UTC"},
        SpellingCase{"NicCzZeroOffset", "2004-08-30T22:55:00+00:00", "2004-08-30 22:55:00 UTC"},
        // Offsets move the date across days, months, years and leap days.
        SpellingCase{"WestOffsetIntoTheNextYear", "2014-12-31T22:30:00-05:00",
                     "2015-01-01 03:30:00 UTC"},
        SpellingCase{"EastOffsetBackOntoLeapDay", "2004-03-01T01:00:00+02:00",
                     "2004-02-29 23:00:00 UTC"},
        SpellingCase{"HalfHourOffset", "2020-05-06T07:08:09+05:30", "2020-05-06 01:38:09 UTC"},
        SpellingCase{"OffsetOfHoursOnly", "2020-05-06T07:08:09+02", "2020-05-06 05:08:09 UTC"},
        // A date without its zone is some local time: shown as sent, marked.
        SpellingCase{"NoZoneShownAsSent", "2020-05-06T07:08:09",
                     "2020-05-06T07:08:09 (time zone not given)"},
        SpellingCase{"NoZoneWithFractionShownAsSent", "2020-05-06T07:08:09.5",
                     "2020-05-06T07:08:09.5 (time zone not given)"},
        SpellingCase{"LowerCaseLetters", "2020-05-06t07:08:09z", "2020-05-06 07:08:09 UTC"},
        SpellingCase{"SpaceForTheT", "2020-05-06 07:08:09Z", "2020-05-06 07:08:09 UTC"},
        SpellingCase{"CommaBeforeTheFraction", "2020-05-06T07:08:09,5Z", "2020-05-06 07:08:09 UTC"},
        SpellingCase{"LeapSecondIsTheMinutesLastSecond", "2016-12-31T23:59:60Z",
                     "2016-12-31 23:59:59 UTC"},
        // What cannot be read is shown as sent, on one line.
        SpellingCase{"DateWithoutTime", "2020-01-02", "2020-01-02"}, SpellingCase{"Word", "d", "d"},
        SpellingCase{"Empty", "", ""},
        SpellingCase{"MailSpelling", "Fri, 14 Mar 2014 16:52:05 GMT",
                     "Fri, 14 Mar 2014 16:52:05 GMT"},
        SpellingCase{"February30th", "2021-02-30T00:00:00Z", "2021-02-30T00:00:00Z"},
        SpellingCase{"February29thOfACommonYear", "2100-02-29T00:00:00Z", "2100-02-29T00:00:00Z"},
        SpellingCase{"Hour24", "2020-01-01T24:00:00Z", "2020-01-01T24:00:00Z"},
        SpellingCase{"Month13", "2020-13-01T00:00:00Z", "2020-13-01T00:00:00Z"},
        SpellingCase{"OffsetOf24Hours", "2020-01-01T00:00:00+24:00", "2020-01-01T00:00:00+24:00"},
        SpellingCase{"FractionWithoutDigits", "2020-01-01T00:00:00.Z", "2020-01-01T00:00:00.Z"},
        SpellingCase{"WordsAfterTheZone", "2020-01-01T00:00:00Z soon", "2020-01-01T00:00:00Z soon"},
        SpellingCase{"TwoDigitYear", "20-01-01T00:00:00Z", "20-01-01T00:00:00Z"},
        SpellingCase{"BeforeYearZeroInUtc", "0000-01-01T00:00:00+01:00",
                     "0000-01-01T00:00:00+01:00"},
        SpellingCase{"LineEndStaysOneLine", "2020-01-01T00:00:00Z\n", "2020-01-01T00:00:00Z "}),
    CaseName());

// The expiration date against a clock fixed on either side of it.
struct ExpiryCase {
    const char* name;
    // The moment the clock is held at, in seconds since 1970 UTC. Rows give it relative to
    // kExpiry, so the distance to the expected date can be read off the row.
    std::int64_t now;
    // Pasted into a JSON string as it stands, like the date below it: a quote or backslash in
    // either would need escaping, or the body would no longer parse as meant.
    std::string action;
    std::string date;
    // The whole line, label and closing remark included. A row without a remark in brackets thus
    // also checks that none was added.
    std::string line;
};

class ExpiredMark : public testing::TestWithParam<ExpiryCase> {};

TEST_P(ExpiredMark, OnlyOnAnExpirationPast) {
    // Needs a name to live until the end of the test. An unnamed temporary would be destroyed at
    // the semicolon and hand the system clock back before the reply is rendered.
    const RdapClockScope clock(GetParam().now);
    // The smallest body with one event. For DayBefore it reads
    // {"events":[{"eventAction":"expiration","eventDate":"2028-09-14T04:00:00Z"}]}.
    const std::optional<RdapReply> reply =
        RenderRdapReply(R"({"events":[{"eventAction":")" + GetParam().action +
                        R"(","eventDate":")" + GetParam().date + R"("}]})");
    // Stops the case here if the body was not rendered, since reading an empty optional below
    // would be undefined behaviour.
    ASSERT_TRUE(reply.has_value());
    // Compares the full list, so a second line fails the case just as a wrong one does.
    EXPECT_EQ(reply->lines, Lines{GetParam().line});
}

// The same moment as the 2028-09-14T04:00:00Z spelled out in the rows below. The two must change
// together, or the day counts no longer fit.
constexpr std::int64_t kExpiry = 1852516800;  // 2028-09-14 04:00:00 UTC
// In UTC a day is 86400 seconds throughout, with no daylight saving to allow for, so multiples of
// it are whole days.
constexpr std::int64_t kDay = 86400;

// The remark counts whole days between the clock and the date. One second either way is 0 days,
// worded as later today or expired today. 621 days and 5 seconds ahead is shown as 621. The limit
// for expiring soon includes day 30 and leaves out day 31. In OffsetKeepsItValid 23:15-05:00 is
// 04:15 UTC, 900 seconds after the clock; taken without its offset the date would already be past.
INSTANTIATE_TEST_SUITE_P(
    RdapDate, ExpiredMark,
    testing::Values(
        ExpiryCase{"DayBefore", kExpiry - kDay, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (in 1 day, expires soon)"},
        ExpiryCase{"DayAfter", kExpiry + kDay, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (expired 1 day ago)"},
        ExpiryCase{"SecondBefore", kExpiry - 1, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (later today, expires soon)"},
        ExpiryCase{"SecondAfter", kExpiry + 1, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (expired today)"},
        // Whole days, rounded down: a second short of 3 days is 2.
        ExpiryCase{"DaysRoundedDown", kExpiry + 3 * kDay - 1, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (expired 2 days ago)"},
        ExpiryCase{"ThirtyDaysIsSoon", kExpiry - 30 * kDay, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (in 30 days, expires soon)"},
        ExpiryCase{"ThirtyOneDaysIsNot", kExpiry - 31 * kDay, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (in 31 days)"},
        ExpiryCase{"FarAhead", kExpiry - 621 * kDay - 5, "expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (in 621 days)"},
        // Late on the 13th west of Greenwich is already the 14th in UTC: the
        // offset counts, not the day written.
        ExpiryCase{"OffsetKeepsItValid", kExpiry, "expiration", "2028-09-13T23:15:00-05:00",
                   "Expiration Date: 2028-09-14 04:15:00 UTC (later today, expires soon)"},
        ExpiryCase{"CaseOfTheAction", kExpiry + kDay, "Expiration", "2028-09-14T04:00:00Z",
                   "Expiration Date: 2028-09-14 04:00:00 UTC (expired 1 day ago)"},
        // Hours either way of what it says: too unsure to count.
        ExpiryCase{"NoZoneClaimsNothing", kExpiry + kDay, "expiration", "2028-09-14T04:00:00",
                   "Expiration Date: 2028-09-14T04:00:00 (time zone not given)"},
        ExpiryCase{"UnreadableDateClaimsNothing", kExpiry + kDay, "expiration", "2028-09-14",
                   "Expiration Date: 2028-09-14"},
        ExpiryCase{"OtherDatesNeverExpire", kExpiry + kDay, "registration", "2028-09-14T04:00:00Z",
                   "Registration Date: 2028-09-14 04:00:00 UTC"},
        // The date the registrar gives for the domain counts as well.
        ExpiryCase{"RegistrarsDateForTheDomain", kExpiry + kDay, "registrar expiration",
                   "2028-09-14T04:00:00Z",
                   "Registrar Expiration Date: 2028-09-14 04:00:00 UTC (expired 1 day ago)"}),
    CaseName());

// The database's own update time says nothing of the record: it closes it,
// after the notices and before the members the renderer could not place.
TEST(RdapDate, DatabaseUpdateClosesTheRecord) {
    // The database event comes first in the body on purpose of the check: a renderer that kept the
    // order of the events would put it ahead of the registration date and fail. The member x is
    // one the renderer has no place for, so it has to turn up under the last heading.
    const std::optional<RdapReply> reply = RenderRdapReply(
        R"({"objectClassName":"domain","ldhName":"a.example","events":[)"
        R"({"eventAction":"last update of RDAP database","eventDate":"2024-07-29T17:23:53Z"},)"
        R"({"eventAction":"registration","eventDate":"1997-09-15T04:00:00Z"}],)"
        R"("notices":[{"title":"Terms"}],"x":1})");
    ASSERT_TRUE(reply.has_value());
    // The empty strings are the blank lines between blocks, and they count in the comparison.
    // Neither event is an expiration, so the result does not hang on the day the test runs.
    EXPECT_EQ(reply->lines,
              (Lines{"Domain Name: a.example", "Registration Date: 1997-09-15 04:00:00 UTC", "",
                     "Notice: Terms", "", "Last update of RDAP database: 2024-07-29 17:23:53 UTC",
                     "", "Other members:", "x: 1"}));
}

}  // namespace
