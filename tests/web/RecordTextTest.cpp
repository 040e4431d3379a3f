/*
 * Checks the text functions that split record text into rows, form the change between polls and
 * turn a WMI datetime into a chart label. Each test keeps its inputs and expected text in a local
 * table and runs the same calls over every entry, with the entry's name in the failure trace. Rows
 * go in through ToRows and lists come back through ToTexts, so the tables hold plain strings. The
 * two tables of differences use the divisor -999 as a marker for the undivided function.
 */
#include "web/RecordText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Copies the rows into plain strings, so that one EXPECT_EQ compares the number of rows as well as
// their text and a mismatch prints readably.
Texts ToTexts(const RowList& rows)
{
    Texts out;
    for (const CString& r : rows)
        out.emplace_back(r.Str());
    return out;
}

// Makes one row per string and drops nothing: {""} becomes a list with one empty row and {} a list
// with no rows, which the DiffRecords table tests as separate inputs.
RowList ToRows(const Texts& texts)
{
    RowList out;
    for (const std::string& t : texts)
        out.emplace_back(t);
    return out;
}

// A text with n separators gives n + 1 elements, so a text that ends in a separator ends in an
// empty element, and empty text still gives one. With "," a line break ends a field too: "1,2\n"
// becomes 1, 2 and an empty element. With "\n" the commas stay inside the lines.
TEST(RecordTextTest, SplitText)
{
    struct Case {
        const char* name;
        const char* text;
        const char* separator;
        Texts expected;
    };
    const Case cases[] = {
        {"commas", "1,2", ",", {"1", "2"}},
        {"commas then a line break", "1,2\n", ",", {"1", "2", ""}},
        {"lines with a trailing break", "a\nb\n", "\n", {"a", "b", ""}},
        {"empty text gives one empty element", "", "\n", {""}},
        {"only commas", ",,", ",", {"", "", ""}},
        {"lines keep their commas", "t,1,2\nu,3,4", "\n", {"t,1,2", "u,3,4"}},
        // Any separator other than "," splits at line breaks only.
        {"other separator", "a;b\nc", ";", {"a;b", "c"}},
        {"leading break", "\nx", "\n", {"", "x"}},
        {"carriage return stays in the field", "a\r\nb", "\n", {"a\r", "b"}},
    };
    // The pointers from the table go straight into SplitText, and the trace names the entry if its
    // list differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToTexts(SplitText(c.text, c.separator)), c.expected);
    }
}

// The first field is the newer row's time, taken over as it is; each later field is the size of
// the change from the older row's field at the same position. For 15,7 after 10,9 that is 5,2. A
// divisor is applied to that size and the quotient is cut toward zero, so 5 by 2 gives 2 and 5 by
// -2 gives -2.
TEST(RecordTextTest, DiffRow)
{
    struct Case {
        const char* name;
        Texts newer;
        Texts older;
        // The marker can't be tested as a divisor itself. 0 is an ordinary entry, and it leaves
        // the difference undivided.
        int divisor;  // -999: DiffRow, otherwise DiffRowDivided
        const char* expected;
    };
    // The expected change is the shorter way round the counter. From 4294966000 to 204 it is 1296
    // up to 2^32 plus 204, so 1500. From 100 to 90 the way up is 4294967286 and the way down 10,
    // so a falling gauge gives 10. One value outside 32 bits moves the pair to 2^64: from
    // 18446744073709551000 to 500 it is 616 plus 500, so 1116. This is why 7000000000 against
    // 4294967000 keeps its full difference of 2705033000.
    const Case cases[] = {
        {"absolute differences", {"t2", "15", "7"}, {"t1", "10", "9"}, -999, "t2,5,2"},
        {"empty field counts as 0", {"t2", "", "7"}, {"t1", "4", ""}, -999, "t2,4,7"},
        {"empty field against a wrapped counter", {"t2", ""}, {"t1", "4294967295"}, -999, "t2,1"},
        {"empty fields, divided", {"t2", "", "9"}, {"t1", "6", ""}, 3, "t2,2,3"},
        {"row without values", {"t2"}, {"t1", "3"}, -999, "t2"},
        {"divided by 2", {"t2", "15", "7"}, {"t1", "10", "9"}, 2, "t2,2,1"},
        {"equal values give 0", {"t2", "8", "8"}, {"t1", "8", "8"}, 2, "t2,0,0"},
        {"divisor 0 leaves the difference", {"t2", "15", "7"}, {"t1", "10", "9"}, 0, "t2,5,2"},
        {"negative divisor truncates toward zero", {"t2", "15"}, {"t1", "10"}, -2, "t2,-2"},
        // Two values that fit in 32 bits change modulo 2^32, as a 32-bit counter that wraps.
        {"32-bit counter wraps", {"t2", "204"}, {"t1", "4294966000"}, -999, "t2,1500"},
        {"32-bit wrap divided", {"t2", "204"}, {"t1", "4294966000"}, 300, "t2,5"},
        {"wrap past the top by one", {"t2", "5"}, {"t1", "4294967295"}, -999, "t2,6"},
        {"gauge decreases", {"t2", "90"}, {"t1", "100"}, -999, "t2,10"},
        {"gauge decreases, divided", {"t2", "90"}, {"t1", "100"}, 2, "t2,5"},
        {"between 2^31 and 2^32", {"t2", "3000001500"}, {"t1", "3000000000"}, -999, "t2,1500"},
        {"across 2^31 upwards", {"t2", "2147483648"}, {"t1", "2147483647"}, -999, "t2,1"},
        {"across 2^31 downwards", {"t2", "2147483647"}, {"t1", "2147483648"}, -999, "t2,1"},
        {"largest 32-bit change", {"t2", "2147483647"}, {"t1", "0"}, -999, "t2,2147483647"},
        // A change of 2^31 or more either way is the shorter way round the counter.
        {"a 32-bit change past half the range", {"t2", "3000000000"}, {"t1", "0"}, -999, "t2,1294967296"},
        {"negative gauge", {"t2", "10"}, {"t1", "-5"}, -999, "t2,15"},
        {"signed 32-bit extremes are neighbours", {"t2", "2147483647"}, {"t1", "-2147483648"}, -999, "t2,1"},
        // Half the 32-bit range either way is a change of 2^31, as far one way round as the other.
        {"a fall of 2^31", {"t2", "0"}, {"t1", "2147483648"}, -999, "t2,2147483648"},
        {"a rise of 2^31", {"t2", "2147483648"}, {"t1", "0"}, -999, "t2,2147483648"},
        {"a change of 2^31, divided", {"t2", "2147483648"}, {"t1", "0"}, 3, "t2,715827882"},
        {"a change of 2^31 by a negative divisor", {"t2", "2147483648"}, {"t1", "0"}, -1, "t2,-2147483648"},
        {"signed 32-bit ends 2^31 apart", {"t2", "-2147483648"}, {"t1", "0"}, -999, "t2,2147483648"},
        // A value past 32 bits makes the pair a 64-bit counter's: modulo 2^64.
        {"64-bit counter", {"t2", "5000001500"}, {"t1", "5000000000"}, -999, "t2,1500"},
        {"64-bit counter grows past 2^32", {"t2", "4294968000"}, {"t1", "4294967000"}, -999, "t2,1000"},
        {"64-bit counter past 2^32 by more than 2^31",
         {"t2", "7000000000"},
         {"t1", "4294967000"},
         -999,
         "t2,2705033000"},
        {"64-bit counter wraps", {"t2", "500"}, {"t1", "18446744073709551000"}, -999, "t2,1116"},
        {"64-bit counter wraps, divided", {"t2", "500"}, {"t1", "18446744073709551000"}, 4, "t2,279"},
        {"counter above 2^31 meets one above 2^32", {"t2", "4294967396"}, {"t1", "4294967196"}, -999, "t2,200"},
        {"counter above 2^63", {"t2", "18446744073709551615"}, {"t1", "18446744073709551000"}, -999, "t2,615"},
        {"gauge below -2^31", {"t2", "0"}, {"t1", "-3000000000"}, -999, "t2,3000000000"},
        // Half the 64-bit range likewise is a change of 2^63, whatever the divisor's sign.
        {"a fall of 2^63", {"t2", "0"}, {"t1", "9223372036854775808"}, -999, "t2,9223372036854775808"},
        {"a rise of 2^63 above 2^32",
         {"t2", "9223372041149743104"},
         {"t1", "4294967296"},
         -999,
         "t2,9223372036854775808"},
        {"a change of 2^63, divided", {"t2", "0"}, {"t1", "9223372036854775808"}, 2, "t2,4611686018427387904"},
        {"a change of 2^63 by -1", {"t2", "0"}, {"t1", "9223372036854775808"}, -1, "t2,-9223372036854775808"},
        {"largest divisor", {"t2", "0"}, {"t1", "9223372036854775808"}, 2147483647, "t2,4294967298"},
        {"lowest divisor", {"t2", "0"}, {"t1", "9223372036854775808"}, -2147483647 - 1, "t2,-4294967296"},
        {"a change of 0 by a negative divisor", {"t2", "7"}, {"t1", "7"}, -3, "t2,0"},
        // Past 64 bits a number reads as the nearest end of the 64-bit range.
        {"beyond 64 bits", {"t2", "99999999999999999999"}, {"t1", "18446744073709551610"}, -999, "t2,5"},
        {"below -2^63", {"t2", "-99999999999999999999"}, {"t1", "-9223372036854775800"}, -999, "t2,8"},
        {"huge divided", {"t2", "6000000000"}, {"t1", "0"}, 3, "t2,2000000000"},
        // atoi reading: leading blanks and a sign are taken, trailing junk ends the number.
        {"atoi reading", {"t2", "  12abc", "-3"}, {"t1", "2", "+4"}, -999, "t2,10,7"},
        {"non-numeric counts as 0", {"t2", "nan", "1e999"}, {"t1", "x", "0"}, -999, "t2,0,1"},
        // Ragged rows: a field the older row lacks forms no difference.
        {"older row is shorter", {"t2", "5", "6", "7"}, {"t1", "1"}, -999, "t2,4,,"},
        {"older row is shorter, divided", {"t2", "5", "6"}, {"t1", "1"}, 2, "t2,2,"},
        {"older row is longer", {"t2", "5"}, {"t1", "1", "9", "9"}, -999, "t2,4"},
        {"older row is only its time", {"t2", "5"}, {"t1"}, -999, "t2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The newer row comes first in the call. Swapping the two would put the older time in the
        // result and turn round the cases with rows of unequal length.
        const RowList a = ToRows(c.newer);
        const RowList b = ToRows(c.older);
        // An entry runs through just one of the two functions, so a rule that both must keep needs
        // an entry for each, as with the empty fields and the shorter older row.
        const CString got = c.divisor == -999 ? DiffRow(a, b) : DiffRowDivided(a, b, c.divisor);
        EXPECT_EQ(got.Str(), c.expected);
    }
}

// Polls come newest first, and each is compared with the one after it, so three polls give two
// rows, each under the time of its newer poll. The result ends in an empty element even where the
// input has none. A single poll has nothing to be compared with and gives its time with one empty
// field per value: "t1,1,2,3" becomes "t1,,,".
TEST(RecordTextTest, DiffRecords)
{
    struct Case {
        const char* name;
        Texts rows;
        int divisor;  // -999: DiffRecords, otherwise DiffRecordsDivided
        Texts expected;
    };
    // An empty row ends the polls. The row of empty fields is expected for a list that holds just
    // one poll, not for a poll cut off from later ones by an empty row: that entry gives the empty
    // element alone. In the last entry the wrap is worked out per pair: 296 + 1204 is 1500, by 2
    // gives 750, while the older pair changes by 1000 and gives 500.
    const Case cases[] = {
        {"three polls give two rows", {"t3,30,5", "t2,20,7", "t1,5,7", ""}, -999, {"t3,10,2", "t2,15,0", ""}},
        {"three polls divided", {"t3,30,5", "t2,20,7", "t1,5,7", ""}, 5, {"t3,2,0", "t2,3,0", ""}},
        {"divisor 0 is undivided", {"t3,30,5", "t2,20,7", ""}, 0, {"t3,10,2", ""}},
        {"single poll gives empty fields", {"t1,1,2,3", ""}, -999, {"t1,,,", ""}},
        {"single poll divided", {"t1,1,2", ""}, 4, {"t1,,", ""}},
        {"single poll without values", {"t1", ""}, -999, {"t1", ""}},
        {"no polls", {""}, -999, {""}},
        {"empty list", {}, -999, {""}},
        {"stops at an empty row", {"t3,3", "", "t1,1", ""}, -999, {""}},
        {"list without trailing empty element", {"t2,9", "t1,4"}, -999, {"t2,5", ""}},
        {"ragged polls", {"t3,10,20", "t2,4", "t1,1,1,1", ""}, -999, {"t3,6,", "t2,3", ""}},
        {"huge counters", {"t2,9000000000", "t1,3000000000", ""}, 2, {"t2,3000000000", ""}},
        {"a counter wraps between two of the polls",
         {"t3,1204", "t2,4294967000", "t1,4294966000", ""},
         2,
         {"t3,750", "t2,500", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowList rows = ToRows(c.rows);
        const RowList got = c.divisor == -999 ? DiffRecords(rows) : DiffRecordsDivided(rows, c.divisor);
        EXPECT_EQ(ToTexts(got), c.expected);
    }
}

// The digits before the first '.' are cut at fixed places: four for the year, then two each for
// month, day, hour, minute and second. Month and day lose a leading zero, the time of day keeps
// it. The offset after the '.' does not shift the time: 12:30 with +540 stays 12:30. Missing
// digits leave their part empty between separators that are written regardless, so "199907.5"
// gives "1999/7/" and an empty time.
TEST(RecordTextTest, FormatTimeLabel)
{
    struct Case {
        const char* name;
        const char* datetime;
        const char* expected;
    };
    const Case cases[] = {
        {"leading zeros dropped", "19990702123000.000000+540", "1999/7/2\n 12:30:00"},
        {"two-digit month and day kept", "20261224083005.123456+000", "2026/12/24\n 08:30:05"},
        {"tenth month and day", "20261010000000.000000-060", "2026/10/10\n 00:00:00"},
        {"empty text", "", "//\n ::"},
        // Without a '.' nothing of the text is used.
        {"no dot", "19990702123000", "//\n ::"},
        {"short before the dot", "199907.5", "1999/7/\n ::"},
        {"short with zero month digit only", "19990.1", "1999//\n ::"},
        {"only the first dot counts", "20260102030405.1.2", "2026/1/2\n 03:04:05"},
        {"dot at the start", ".123", "//\n ::"},
    };
    // The buffer form writes over what the buffer held before, a longer label included.
    std::string buffer = "a label longer than every label of the table";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTimeLabel(c.datetime).Str(), c.expected);
        // One buffer serves the whole table, so each entry meets the label of the entry before.
        // The short "//\n ::" comes after a full label, where characters left over would show.
        FormatTimeLabel(c.datetime, buffer);
        EXPECT_EQ(buffer, c.expected);
    }
}

}  // namespace
