/*
 * Checks an annotation list that keeps one text per id: what SetText stores and in which order,
 * what GetText gives for an id the list does not hold, and what WriteTemplate writes. The table
 * tests build a new list for each case, so no case sees the entries of another, and they compare
 * the whole result at once, order included.
 */
#include "chart/data/GraphAnnotation.h"

#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// GetNext hands back the current entry and moves pos on, so pos turns null after the last one and
// an empty list gives an empty result.
Entries Contents(GVGraphAnnotationList& list)
{
    Entries out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* a = static_cast<GVGraphAnnotation*>(list.GetNext(pos));
        out.emplace_back(a->GetId(), a->GetText().Str());
    }
    return out;
}

TEST(GraphAnnotationTest, SetTextKeepsOneEntryPerIdInFirstSetOrder)
{
    struct Step {
        int id;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Entries expected;
    };
    const Case cases[] = {
        {"replace keeps the place", {{1, "a"}, {2, "b"}, {1, "c"}}, {{1, "c"}, {2, "b"}}},
        {"new ids append", {{5, "x"}, {3, "y"}, {9, "z"}}, {{5, "x"}, {3, "y"}, {9, "z"}}},
        {"negative and zero ids are ids", {{0, "zero"}, {-4, "neg"}}, {{0, "zero"}, {-4, "neg"}}},
        {"empty text is kept", {{1, "a"}, {1, ""}}, {{1, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphAnnotationList list;
        for (const Step& s : c.steps)
            list.SetText(s.id, s.text);
        EXPECT_EQ(Contents(list), c.expected);
    }
}

TEST(GraphAnnotationTest, GetTextOfMissingIdIsEmptiedEveryTime)
{
    GVGraphAnnotationList list;
    list.SetText(1, "title");
    EXPECT_EQ(list.GetText(1).Str(), "title");
    // The reference leads to a string that is no entry of the list. Text written through it must
    // not show up in a later miss, so id 8 has to read empty although the text for id 7 was
    // overwritten.
    CString& missing = list.GetText(7);
    EXPECT_TRUE(missing.IsEmpty());
    missing = "scribbled";  // a caller writing into the empty text
    EXPECT_TRUE(list.GetText(8).IsEmpty());
    // Neither miss added an entry.
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(GraphAnnotationTest, RemoveAllEmptiesTheList)
{
    GVGraphAnnotationList list;
    list.SetText(1, "a");
    list.SetText(2, "b");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.GetText(1).IsEmpty());
}

TEST(GraphAnnotationTest, WriteTemplateWritesOneLinePerAnnotation)
{
    struct Case {
        const char* name;
        Entries entries;
        const char* expected;
    };
    const Case cases[] = {
        {"none", {}, ""},
        {"in list order", {{3, "three"}, {1, "one word"}}, "annotation 3 three\r\nannotation 1 one word\r\n"},
        {"empty text", {{2, ""}}, "annotation 2 \r\n"},
        {"negative id", {{-1, "x"}}, "annotation -1 x\r\n"},
        // A text of two lines stays on its one line.
        {"two lines", {{1, "a\nb"}}, "annotation 1 a\\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphAnnotationList list;
        for (const auto& [id, text] : c.entries)
            list.SetText(id, text.c_str());
        CMemFile file;
        list.WriteTemplate(&file);
        std::string written(static_cast<std::size_t>(file.GetLength()), '\0');
        // Writing left the position at the end, so without this the read would get nothing.
        file.SeekToBegin();
        file.Read(written.data(), static_cast<UINT>(written.size()));
        EXPECT_EQ(written, c.expected);
    }
}

}  // namespace
