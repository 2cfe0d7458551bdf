// Duration and number texts, ";" lists and random picks of the Brindle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "common/Brindle/OrvoExtensions.h"
#include "common/Brindle/ParseError.h"
#include "support/TestWorld.h"

using namespace engine;
using Brindle::OrvoExtensions;
using Brindle::ParseError;
using Brindle::TimeSpan;

TEST(BrindleTimeSpan, SplitsSecondsIntoClockComponents) {
    TimeSpan t = TimeSpan::FromSeconds(90061.4);  // 1 d 1 h 1 min 1.4 s
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 1);
    EXPECT_EQ(t.Minutes(), 1);
    EXPECT_EQ(t.Seconds(), 1);
    EXPECT_EQ(t.Milliseconds(), 400);
    // The total covers the whole span, days included: 90061.4 / 3600, unlike Hours(), which is
    // just the part left over after full days.
    EXPECT_NEAR(t.TotalHours(), 25.0170555, 1e-6);
    // 59.9996 s is 59999.6 ms, which rounds to 60000 ms and so carries into a full minute.
    EXPECT_EQ(TimeSpan::FromSeconds(59.9996), TimeSpan(0, 1, 0)) << "rounded to the millisecond, not cut";
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan());
    EXPECT_GT(TimeSpan::FromSeconds(1e300), TimeSpan(1000000, 0, 0, 0)) << "clamped, not wrapped";
}

// Day counts need more than 32 bits. The clamp of 9e18 ms is 104166666666 days and two thirds, and
// those two thirds are the 16 hours of the first row. Negative spans split toward zero, so each
// component carries the sign.
TEST(BrindleTimeSpan, TheLongestDurationsKeepTheirDaysWhole) {
    struct Case {
        double seconds;
        long long days;
        int hours, minutes;
        const char* dhms;
    };
    const Case cases[] = {
        {1e300, 104166666666, 16, 0, "104166666666d 16h 0m 0s"},  // clamped at 9e18 ms
        {1e15, 11574074074, 1, 46, "11574074074d 1h 46m 40s"},
        {2147483648.0 * 86400 + 5 * 3600, 2147483648, 5, 0, "2147483648d 5h 0m 0s"},  // one past 32 bits
        {-1e300, -104166666666, -16, 0, "0s"},  // negative: no component is above zero
        {std::nan(""), 0, 0, 0, "0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dhms);
        const TimeSpan t = TimeSpan::FromSeconds(c.seconds);
        EXPECT_EQ(t.Days(), c.days);
        EXPECT_EQ(t.Hours(), c.hours);
        EXPECT_EQ(t.Minutes(), c.minutes);
        // Days() drops the part day while TotalHours() keeps it, so the two may differ by just
        // under one day.
        EXPECT_NEAR(t.TotalHours() / 24, static_cast<double>(c.days), 1.0);
        EXPECT_EQ(OrvoExtensions::ToStringReadDHMS(t), c.dhms);
    }
}

// The four texts treat zeros differently. The dhms text starts at the largest non-zero unit and
// then prints each smaller one, even a zero, as in "2h 0m 4s". The read text has all four numbers
// every time. The dhm text drops seconds, so 5 s becomes "0M". The show text pads to two digits
// and leaves out hours below one hour.
TEST(BrindleDurations, EachFormatPicksItsLargestNonZeroUnit) {
    struct Case {
        TimeSpan t;
        const char *dhms, *read, *dhm, *show;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, "1d 2h 3m 4s", "1:2:3:4", "1D 2H 3M", "1d 02:03:04"},
        {{12, 0, 0, 0}, "12d 0h 0m 0s", "12:0:0:0", "12D 0H 0M", "12d 00:00:00"},
        {{0, 2, 0, 4}, "2h 0m 4s", "0:2:0:4", "2H 0M", "02:00:04"},
        {{0, 23, 59, 59}, "23h 59m 59s", "0:23:59:59", "23H 59M", "23:59:59"},
        {{0, 0, 3, 59}, "3m 59s", "0:0:3:59", "3M", "03:59"},
        {{0, 0, 0, 5}, "5s", "0:0:0:5", "0M", "00:05"},
        {{}, "0s", "0:0:0:0", "0M", "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dhms);
        EXPECT_EQ(OrvoExtensions::ToStringReadDHMS(c.t), c.dhms);
        EXPECT_EQ(OrvoExtensions::ToStringRead(c.t), c.read);
        EXPECT_EQ(OrvoExtensions::ToStringReadDHM(c.t), c.dhm);
        EXPECT_EQ(OrvoExtensions::ShowTimeSpan(c.t), c.show);
    }
    // The second argument forces the hours field, so 3 min 4 s reads "00:03:04" instead of
    // "03:04". It does not change the day prefix.
    EXPECT_EQ(OrvoExtensions::ShowTimeSpan(TimeSpan(0, 3, 4), true), "00:03:04");
    EXPECT_EQ(OrvoExtensions::ShowTimeSpan(TimeSpan(2, 0, 3, 4), true), "2d 00:03:04");
}

// Days are folded into the hours: 1 day 2 h gives 26, and 4 days 4 h gives 100, which widens the
// field past two digits. Part seconds are cut, so 3599.4 s stays at 59:59.
TEST(BrindleDurations, TotalHoursRunPastADayAndPadToTwoDigitsAtLeast) {
    struct Case {
        TimeSpan t;
        const char *hms, *hm;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, "26:03:04", "26:03"},
        {{0, 0, 5, 9}, "00:05:09", "00:05"},
        {{4, 4, 0, 0}, "100:00:00", "100:00"},
        {TimeSpan::FromSeconds(3599.4), "00:59:59", "00:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hms);
        EXPECT_EQ(OrvoExtensions::ShowTimeSpanHoursMinutesSeconds(c.t), c.hms);
        EXPECT_EQ(OrvoExtensions::ShowTimeSpanHoursMinutes(c.t), c.hm);
    }
}

// Only hours above 12 are reduced, by 12: 13:30 becomes 01:30pm and noon stays 12. The hour after
// midnight is written 00, not 12.
TEST(BrindleDurations, TwelveHourClockText) {
    const std::pair<TimeSpan, const char*> cases[] = {
        {{0, 5, 0}, "00:05am"},     {{11, 59, 59}, "11:59am"}, {{12, 0, 0}, "12:00pm"},
        {{12, 30, 0}, "12:30pm"},   {{13, 30, 0}, "01:30pm"},  {{23, 0, 0}, "11:00pm"},
        {{3, 13, 30, 0}, "01:30pm"},  // the day is not part of a clock face
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(OrvoExtensions::ShowTimeSpanHoursMinutesAMPM(t), text);
}

// Minutes do not roll over into hours, so 6000 s is "100:00". The two formats differ only in
// padding minutes below ten.
TEST(BrindleDurations, SecondsAsMinutesAndSeconds) {
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "00:00", "0:00"}, {5, "00:05", "0:05"}, {59, "00:59", "0:59"},
        {65, "01:05", "1:05"}, {600, "10:00", "10:00"}, {6000, "100:00", "100:00"},
    };
    for (const auto& [s, mmss, mss] : cases) {
        EXPECT_EQ(OrvoExtensions::ShowTimeMMSS(s), mmss);
        EXPECT_EQ(OrvoExtensions::ShowTimeMSS(s), mss);
    }
}

// Values below 1 keep two decimals, values from 1 to 999 none, and from 1000 on the number is
// scaled by thousands and keeps two. Cutting goes toward zero, so -0.567 gives "-0.56". After K,
// M, B and T the doubled letters start with aa at 1e15 and rise by 1000 each, which puts zz at
// 1e90. From 1e93 on no suffix is left and the text turns to exponent form.
TEST(BrindleNumbers, ShortStringKeepsThreeDigitsAndCutsTheRest) {
    const std::pair<double, const char*> cases[] = {
        {std::nan(""), "???"},
        {0, "0"},
        {0.001, "0"},
        {0.29, "0.29"},  // not 0.28 through binary rounding
        {0.567, "0.56"},
        {0.999, "0.99"},
        {1, "1"},
        {99.9, "99"},
        {999.4, "999"},
        {999.9999999, "1.00K"},  // rounded once, to five decimals, then cut
        {1000, "1.00K"},
        {5000, "5.00K"},
        {12345, "12.34K"},
        {123456, "123.45K"},
        {999999, "999.99K"},
        {1234567, "1.23M"},
        {1e9, "1.00B"},
        {1.5e12, "1.50T"},
        {1e15, "1.00aa"},
        {2.5e19, "25.00bb"},
        {3.21e24, "3.21dd"},
        {1e90, "1.00zz"},
        {9.99e92, "999.00zz"},
        {1e93, "1E+93"},
        {1.2345e100, "1.23E+100"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-1234567, "-1.23M"},
        {-0.567, "-0.56"},
    };
    // The raw value is added to the failure message, since several inputs lie close to a limit and
    // the text alone would not tell them apart.
    for (const auto& [value, text] : cases) EXPECT_EQ(OrvoExtensions::ToShortString(value), text) << value;
}

// Numbers outside 1 to 3999 give an empty text. 1994 is built from the largest parts down: M, CM,
// XC, IV.
TEST(BrindleNumbers, RomanNumeralsUseSubtractivePairsWithinOneTo3999) {
    const std::pair<int, const char*> cases[] = {
        {1994, "MCMXCIV"}, {0, ""}, {4000, ""}, {-5, ""}, {1, "I"}, {4, "IV"}, {9, "IX"},
        {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(OrvoExtensions::ToRoman(n), text) << n;
}

// Spaces around the number and one leading plus are accepted; anything left over, a second sign or
// a value beyond int makes the whole text count as 0. A caller therefore cannot tell a failed read
// from a real zero.
TEST(BrindleNumbers, ToIntGivesZeroForTextThatIsNotAWholeNumber) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {" -7 ", -7}, {"+3", 3},  {"abc", 0}, {"", 0},
        {"3.5", 0}, {"12abc", 0}, {"+-1", 0}, {"99999999999", 0}, {"2147483647", 2147483647},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(OrvoExtensions::ToInt(text), n) << '"' << text << '"';
}

// The input holds a backslash followed by the letter n, two characters, which become one line
// break.
TEST(BrindleText, BreakTurnsEscapedNewlinesIntoLineBreaks) {
    EXPECT_EQ(OrvoExtensions::Break("Tap\\nto play"), "Tap\nto play");
    EXPECT_EQ(OrvoExtensions::Break("\\n\\n"), "\n\n");
    EXPECT_EQ(OrvoExtensions::Break("a\\tb\\"), "a\\tb\\") << "other escapes and a trailing backslash stay";
    TestWorld w;
    auto* txt = Node::Create("label")->AddComponent<Text>();
    OrvoExtensions::SetText(txt, "Level 3");
    EXPECT_EQ(txt->text, "Level 3");
    // A null label is ignored, so this passes simply by returning.
    OrvoExtensions::SetText(nullptr, "ignored");
}

// The values have gaps and do not start at 0, so a mix-up between an enumerator's value and its
// place in the list would show.
enum class Fruit { APPLE = 2, BANANA_SPLIT = 5 };
// Names and values are matched by position, so both arrays need the same order and length.
template <>
struct EnumTraits<Fruit> {
    static constexpr std::array values{Fruit::APPLE, Fruit::BANANA_SPLIT};
    static constexpr std::array<std::string_view, 2> names{"APPLE", "BANANA_SPLIT"};
};

// Surrounding spaces are trimmed, then the whole name has to match: "APPLES" is not taken for
// APPLE. The number 2 is refused although it is APPLE's value. A miss gives an empty optional, not
// a default enumerator.
TEST(BrindleText, ToEnumFindsDeclaredNamesOnly) {
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("APPLE"), Fruit::APPLE);
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>(" BANANA_SPLIT "), Fruit::BANANA_SPLIT);
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("banana_split", true), Fruit::BANANA_SPLIT);
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("apple"), std::nullopt) << "case matters unless told otherwise";
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("CHERRY", true), std::nullopt);
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("APPLES"), std::nullopt);
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>("2"), std::nullopt) << "numbers are not names";
    EXPECT_EQ(OrvoExtensions::ToEnum<Fruit>(""), std::nullopt);
}

// Reading back what was written gives the same list, but not for every list of strings: a word
// containing ";" would be split, and a list holding one empty string is written as empty text,
// which reads back as no elements.
TEST(BrindleLists, LinesJoinWithSemicolonsAndReadBack) {
    EXPECT_EQ(OrvoExtensions::ToStringLine(std::vector<int>{1, 2, 3}), "1;2;3");
    EXPECT_EQ(OrvoExtensions::ToStringLine(std::vector<int>{}), "");
    EXPECT_EQ(OrvoExtensions::ToStringLine(std::vector<float>{1.5f, -2, 0.1f}), "1.5;-2;0.1");
    EXPECT_EQ(OrvoExtensions::ToStringLine(std::vector<std::string>{"a", "", "c"}), "a;;c");

    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    const std::vector<int> ints{0, -1, 42, 2147483647, -2147483647 - 1};
    EXPECT_EQ(OrvoExtensions::ToListInt(OrvoExtensions::ToStringLine(ints)), ints);
    // The comparison is exact, so the text of each float needs enough digits to restore the same
    // value, at the tiny and the huge end too.
    const std::vector<float> floats{0.1f, -2.5f, 1e-7f, 3.4e38f, 1234567.f, 0};
    EXPECT_EQ(OrvoExtensions::ToListFloat(OrvoExtensions::ToStringLine(floats)), floats);
    const std::vector<std::string> words{"cat", "", "two words", "x"};
    EXPECT_EQ(OrvoExtensions::ToListString(OrvoExtensions::ToStringLine(words)), words);
}

TEST(BrindleLists, ReadersSplitAtEverySemicolon) {
    using V = std::vector<int>;
    // The optional second argument is a value to leave out of the result. Without it everything is
    // kept, -1 included.
    EXPECT_EQ(OrvoExtensions::ToListInt("3;-1;4", -1), (V{3, 4}));
    EXPECT_EQ(OrvoExtensions::ToListInt("3;-1;4"), (V{3, -1, 4}));
    EXPECT_EQ(OrvoExtensions::ToListInt("0;5;0", 0), (V{5}));
    EXPECT_EQ(OrvoExtensions::ToListInt(" 5 ; 6"), (V{5, 6}));
    EXPECT_EQ(OrvoExtensions::ToListInt(""), V{});
    EXPECT_EQ(OrvoExtensions::ToListFloat(""), std::vector<float>{});
    EXPECT_EQ(OrvoExtensions::ToListString(""), std::vector<std::string>{});
    // One separator makes two empty pieces, while empty text makes none at all.
    EXPECT_EQ(OrvoExtensions::ToListString(";"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(OrvoExtensions::ToListFloat("1.5;-2;.5"), (std::vector<float>{1.5f, -2, 0.5f}));

    // Unlike ToInt, the list readers do not turn bad text into 0: one bad piece makes the whole
    // read throw. A trailing ";" counts, because it leaves an empty last piece.
    for (const char* bad : {"1;x", "1;;2", "1;", "1.5", "1,2"}) {
        EXPECT_THROW(OrvoExtensions::ToListInt(bad), ParseError) << bad;
    }
    // A comma is not taken as a decimal point, and 1e99 is refused because it exceeds the float
    // range.
    for (const char* bad : {"1,5", "1;;2", "one", "1e99"}) {
        EXPECT_THROW(OrvoExtensions::ToListFloat(bad), ParseError) << bad;
    }
}

// IndexOf gives the first match, so 5 is found at 0 although it is also at 2, and -1 means absent.
// Insert adds at the end of a copy.
TEST(BrindleLists, IndexOfAndInsert) {
    const std::vector<int> v{5, 7, 5};
    EXPECT_EQ(OrvoExtensions::IndexOf(v, 5), 0);
    EXPECT_EQ(OrvoExtensions::IndexOf(v, 7), 1);
    EXPECT_EQ(OrvoExtensions::IndexOf(v, 9), -1);
    EXPECT_EQ(OrvoExtensions::IndexOf(std::vector<std::string>{"a", "b"}, "b"), 1);
    EXPECT_EQ(OrvoExtensions::Insert(v, 1), (std::vector<int>{5, 7, 5, 1}));
    EXPECT_EQ(v.size(), 3u) << "the source is left as it was";
    EXPECT_EQ(OrvoExtensions::Insert(std::vector<int>{}, 4), std::vector<int>{4});
}

TEST(BrindleRandom, ShuffleSwapsFromTheFrontOnTheEngineSource) {
    TestWorld w;
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A copy of the engine's source draws the same numbers without moving the original on. It has
    // to be taken before Shuffle runs.
    RandomSource replay = w.engine().random();
    std::vector<int> expected = v;
    // The upper bound of Range is exclusive, and i itself may be drawn, which leaves the element
    // in place. Nine rounds are enough for ten elements, as the last has nothing left to swap
    // with.
    for (int i = 0; i < 9; ++i) std::swap(expected[i], expected[replay.Range(i, 10)]);

    EXPECT_EQ(&OrvoExtensions::Shuffle(v), &v);
    EXPECT_EQ(v, expected);
    // Equal draw counts show that Shuffle takes exactly nine numbers; an extra draw would shift
    // every later random result.
    EXPECT_EQ(w.engine().random().draws(), replay.draws());

    std::vector<int> one{4}, none;
    OrvoExtensions::Shuffle(one);
    OrvoExtensions::Shuffle(none);
    EXPECT_EQ(w.engine().random().draws(), replay.draws()) << "nothing to swap, nothing drawn";
}

TEST(BrindleRandom, GetRandomDrawsEveryElementAndNothingFromEmptyInput) {
    TestWorld w;
    EXPECT_EQ(OrvoExtensions::GetRandom(std::vector<int>{}), std::nullopt);
    std::set<int> seen;
    const std::vector<int> v{1, 2, 3};
    // With even odds, the chance that 300 draws miss one of the three values is below 1e-52, so
    // this does not fail by luck.
    for (int i = 0; i < 300; ++i) {
        auto pick = OrvoExtensions::GetRandom(v);
        ASSERT_TRUE(pick);
        seen.insert(*pick);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(BrindleRandom, GetRandomCountTakesDistinctPositionsInDrawingOrder) {
    TestWorld w;
    const std::vector<std::string> v{"a", "b", "c", "d", "e"};
    RandomSource replay = w.engine().random();
    std::vector<std::string> expected;
    std::set<int> taken;
    // Positions already taken are drawn again, so the number of draws can exceed three. The replay
    // has to repeat this rule to end up with the same picks in the same order.
    while (expected.size() < 3) {
        int k = replay.Range(0, 5);
        if (taken.insert(k).second) expected.push_back(v[k]);
    }
    EXPECT_EQ(OrvoExtensions::GetRandom(v, 3), expected);

    // Asking for as many as there are, or more, returns the list unshuffled. Zero and negative
    // counts give an empty result.
    EXPECT_EQ(OrvoExtensions::GetRandom(v, 5), v) << "all of them, in their order";
    EXPECT_EQ(OrvoExtensions::GetRandom(v, 9), v);
    EXPECT_TRUE(OrvoExtensions::GetRandom(v, 0).empty());
    EXPECT_TRUE(OrvoExtensions::GetRandom(v, -2).empty());
    EXPECT_TRUE(OrvoExtensions::GetRandom(std::vector<int>{}, 2).empty());
    // Equal values at different positions are different picks, so this ends.
    EXPECT_EQ(OrvoExtensions::GetRandom(std::vector<int>{7, 7, 7}, 2), (std::vector<int>{7, 7}));
}

TEST(BrindleScreen, ViewportRectCoversTheProjectedBox) {
    TestWorld w;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The second triple is the half size: the box is 216 by 384 units, a fifth of a view of 1080
    // by 1920, and centred, so it spans 0.4 to 0.6 both ways.
    const Brindle::Bounds box{{0, 0, 0}, {108, 192, 5}};
    auto expectRect = [](Rect r, Rect want) {
        EXPECT_NEAR(r.x, want.x, 1e-5f);
        EXPECT_NEAR(r.y, want.y, 1e-5f);
        EXPECT_NEAR(r.w, want.w, 1e-5f);
        EXPECT_NEAR(r.h, want.h, 1e-5f);
    };
    expectRect(OrvoExtensions::GetViewportRect(box, cam), {0.4f, 0.4f, 0.2f, 0.2f});
    cam->node()->SetPosition({540, -960, -10});
    // The box's centre lies on the top edge of the moved camera's view, with 96 units to either
    // side: 0.95 to 1.05. The rectangle is not clipped to the screen, and a box without width
    // gives a width of 0.
    expectRect(OrvoExtensions::GetViewportRect({{540, 0, 0}, {0, 96, 0}}, cam), {0.5f, 0.95f, 0, 0.1f});

    // Without a camera the result has no size; its position is left unchecked.
    Rect r = OrvoExtensions::GetViewportRect(box, nullptr);
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(r.h, 0);
}
