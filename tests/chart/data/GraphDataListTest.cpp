/*
 * Checks a list of chart items that is read by index through a remembered cursor. GetItem finds or
 * creates items, SetItem places one, ShiftValues rotates the list and writes a new value into the
 * item that moves, and the reset returns items and group to their starting state. Since a change
 * of the list could leave the cursor stale, several tests place it first, change the list, then
 * read by index and compare with the order expected.
 */
#include "chart/data/GraphDataList.h"

#include "support/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Walks the nodes directly, so the result does not depend on the cursor and can be held against
// indexed reads.
std::vector<double> Values(GVGraphDataList& group)
{
    std::vector<double> out;
    for (POSITION pos = group.GetHeadPosition(); pos != nullptr;)
        out.push_back(static_cast<GVGraphData*>(group.GetNext(pos))->GetValue(FALSE));
    return out;
}

void Fill(GVGraphDataList& group, const std::vector<double>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        group.GetItem(static_cast<unsigned>(i), TRUE)->SetValue(values[i]);
}

TEST(GraphDataListTest, GetItemCreatesUpToTheIndex)
{
    GVGraphDataList group;
    GVGraphData* fifth = group.GetItem(4, TRUE);
    EXPECT_EQ(group.GetItemCount(), 5);
    EXPECT_EQ(group.GetTail(), fifth);
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_TRUE(group.GetItem(i, FALSE)->IsNull());
    EXPECT_EQ(group.GetItem(4, FALSE), fifth);
    EXPECT_EQ(group.GetStyle()->GetKind(), GVStyleKind::kData);
}

TEST(GraphDataListTest, MissingIndicesRaiseCodeThree)
{
    struct Case {
        const char* name;
        unsigned index;
        BOOL create;
    };
    const Case cases[] = {
        {"one past the end", 5, FALSE},
        {"far past the end", 1000, FALSE},
        // -1 arriving through the unsigned parameter must not become a huge index.
        {"negative without create", static_cast<unsigned>(-1), FALSE},
        {"negative with create", static_cast<unsigned>(-1), TRUE},
        {"beyond the int range with create", 0x80000000u, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDataList group;
        // Items 0 to 4 exist here, so 5 is the first missing index. The count of 5 at the end
        // shows that a refused create adds no items on the way.
        group.GetItem(4, TRUE);
        EXPECT_EQ(ChartExceptionCode([&] { group.GetItem(c.index, c.create); }), 3);
        EXPECT_EQ(group.GetItemCount(), 5);
    }
}

TEST(GraphDataListTest, EmptyDynamicGroupRaisesCodeSix)
{
    GVGraphDataList group;
    group.SetDynamic(TRUE);
    EXPECT_TRUE(group.IsDynamic());
    // Asking for creation does not help here: an empty group that is dynamic raises 6 even with
    // TRUE, and also for a plain count.
    EXPECT_EQ(ChartExceptionCode([&] { group.GetItem(0, TRUE); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { group.GetItemCount(); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { group.ShiftValues(1.0, TRUE); }), 6);
}

// Index -2 places at the head, other negative indices append, and an index past the count first
// fills the gap with null items: 9 set at 3 into {1, 2} gives {1, 2, 0, 9}. An existing index
// replaces the item there.
TEST(GraphDataListTest, SetItem)
{
    struct Case {
        const char* name;
        std::vector<double> before;
        int index;
        std::vector<double> after;  // the placed item holds 9
        int placedAt;
    };
    const Case cases[] = {
        {"into an empty group at 3", {}, 3, {0, 0, 0, 9}, 3}, {"replace in the middle", {1, 2, 3}, 1, {1, 9, 3}, 1},
        {"at the head", {1, 2, 3}, -2, {9, 1, 2, 3}, 0},      {"append", {1, 2}, -1, {1, 2, 9}, 2},
        {"other negative appends", {1, 2}, -7, {1, 2, 9}, 2}, {"at the count appends", {1, 2}, 2, {1, 2, 9}, 2},
        {"one past the count", {1, 2}, 3, {1, 2, 0, 9}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDataList group;
        Fill(group, c.before);
        // Reading index 0 of a group without items would raise, so it is created in that case.
        group.GetItem(0, c.before.empty());  // leave the cursor somewhere
        auto* item = new GVGraphData;
        item->SetValue(9.0);
        const POSITION pos = group.SetItem(item, c.index);
        EXPECT_EQ(group.GetAt(pos), item);
        EXPECT_EQ(Values(group), c.after);
        EXPECT_EQ(group.GetItem(static_cast<unsigned>(c.placedAt), FALSE), item);
        // Starts at the front again after the read at placedAt, so indexed access has to work
        // backward as well as forward.
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(group.GetItem(static_cast<unsigned>(i), FALSE)->GetValue(FALSE), c.after[i]);
    }
}

TEST(GraphDataListTest, SetItemWithTheSameItemKeepsIt)
{
    GVGraphDataList group;
    GVGraphData* item = group.GetItem(2, TRUE);
    item->SetValue(4.0);
    // The old and the new item are the same object; a replace that deleted the old one first would
    // leave the group with a dead pointer.
    group.SetItem(item, 2);
    EXPECT_EQ(group.GetItem(2, FALSE)->GetValue(FALSE), 4.0);
    EXPECT_EQ(group.SetItem(nullptr, 0), nullptr);
    EXPECT_EQ(group.GetItemCount(), 3);
}

// Forward moves the tail to the head, otherwise the head goes to the tail, and the moved item
// takes the new value: {1, 2, 3} with 9 becomes {9, 1, 2} or {2, 3, 9}. A single item is just
// overwritten, and an empty group that is not dynamic stays empty.
TEST(GraphDataListTest, ShiftValues)
{
    struct Case {
        const char* name;
        std::vector<double> before;
        BOOL forward;
        int cursorAt;  // index reached before the shift, -1 for none
        std::vector<double> after;
    };
    const Case cases[] = {
        {"down", {1, 2, 3}, FALSE, -1, {2, 3, 9}},
        {"forward", {1, 2, 3}, TRUE, -1, {9, 1, 2}},
        {"down, cursor in the middle", {1, 2, 3, 4}, FALSE, 2, {2, 3, 4, 9}},
        {"forward, cursor in the middle", {1, 2, 3, 4}, TRUE, 1, {9, 1, 2, 3}},
        {"forward, cursor on the tail", {1, 2, 3}, TRUE, 2, {9, 1, 2}},
        {"down, cursor on the head", {1, 2, 3}, FALSE, 0, {2, 3, 9}},
        {"one item", {5}, TRUE, 0, {9}},
        {"empty", {}, TRUE, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDataList group;
        Fill(group, c.before);
        // The GetItem calls in Fill can leave a cursor behind; the reset gives the -1 cases a
        // group without one.
        group.ResetCursor();
        if (c.cursorAt >= 0)
            group.GetItem(static_cast<unsigned>(c.cursorAt), FALSE);
        group.ShiftValues(9.0, c.forward);
        EXPECT_EQ(Values(group), c.after);
        // Whatever the cursor held, indexed access must agree with the list.
        for (int i = static_cast<int>(c.after.size()) - 1; i >= 0; --i)
            EXPECT_EQ(group.GetItem(static_cast<unsigned>(i), FALSE)->GetValue(FALSE),
                      c.after[static_cast<std::size_t>(i)]);
    }
}

TEST(GraphDataListTest, ShiftedItemKeepsItsStyleAnnotationsAndRange)
{
    GVGraphDataList group;
    Fill(group, {1, 2, 3});
    GVGraphData* last = group.GetItem(2, FALSE);
    last->GetStyle()->m_name = "kept";
    last->SetAnnotation("label", FALSE, 1);
    group.ShiftValues(10.0, TRUE);
    GVGraphData* first = group.GetItem(0, FALSE);
    // The same object has moved, so pointers to items stay valid across a shift.
    EXPECT_EQ(first, last);
    EXPECT_EQ(first->GetStyle()->m_name.Str(), "kept");
    EXPECT_EQ(first->GetAnnotation(1).Str(), "label");
    // The range keeps the 3.0 from before the shift and grows by the new 10.0.
    EXPECT_EQ(first->GetRange().m_min, 3.0);
    EXPECT_EQ(first->GetRange().m_max, 10.0);
}

// The cursor may only change how an item is found, never which: a random mix of reads,
// creations, replacements, head insertions and shifts must agree with a plain vector.
TEST(GraphDataListTest, CursorWalkAgreesWithAVector)
{
    std::mt19937 rng(20261216);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    GVGraphDataList group;
    // Holds the item pointers in list order, so the checks compare identity and the new value of a
    // shift does not matter.
    std::vector<GVGraphData*> mirror;
    for (int step = 0; step < 5000; ++step) {
        const int n = static_cast<int>(mirror.size());
        // An empty group can only be filled, so the first step creates. Otherwise 0 to 3 change
        // the group and 4 to 11 read; once 150 items exist, 0 and 2 read too, which bounds the
        // list.
        const int op = n == 0 ? 0 : pick(12);
        if (op == 0 && n < 150) {
            // Makes one to four items: with 149 items and a pick of 3 the index is 152 and the
            // count becomes 153, the most there can be.
            const int index = n + pick(4);
            GVGraphData* item = group.GetItem(static_cast<unsigned>(index), TRUE);
            // The new items are the list's last ones; collect them without the cursor.
            std::vector<GVGraphData*> added;
            // The walk goes from the tail toward the front, so inserting at the beginning puts the
            // items back in list order.
            POSITION p = group.GetTailPosition();
            for (int i = n; i <= index; ++i)
                added.insert(added.begin(), static_cast<GVGraphData*>(group.GetPrev(p)));
            mirror.insert(mirror.end(), added.begin(), added.end());
            ASSERT_EQ(item, mirror.back()) << "step " << step << ": create at " << index;
        } else if (op == 1) {
            const int index = pick(n);
            auto* item = new GVGraphData;
            group.SetItem(item, index);
            mirror[static_cast<std::size_t>(index)] = item;
        } else if (op == 2 && n < 150) {
            auto* item = new GVGraphData;
            group.SetItem(item, -2);
            mirror.insert(mirror.begin(), item);
        } else if (op == 3) {
            const BOOL forward = pick(2);
            group.ShiftValues(step, forward);
            // With one item a shift changes only the value, so the mirror stays as it is.
            if (n > 1 && forward) {
                mirror.insert(mirror.begin(), mirror.back());
                mirror.pop_back();
            } else if (n > 1) {
                mirror.push_back(mirror.front());
                mirror.erase(mirror.begin());
            }
        } else if (n > 0) {
            const int index = pick(n);
            ASSERT_EQ(group.GetItem(static_cast<unsigned>(index), FALSE), mirror[static_cast<std::size_t>(index)])
                << "step " << step << ": read of " << index << " of " << n;
        }
        ASSERT_EQ(group.GetItemCount(), static_cast<int>(mirror.size())) << "step " << step;
    }
}

TEST(GraphDataListTest, ResetLeavesNothingOfBefore)
{
    // A group and its items as a chart left them: values, ranges, texts and styles changed.
    GVGraphDataList group;
    group.SetAnnotation("series text", TRUE, 1);
    group.GetStyle()->m_lineColor = 0x123456;
    group.GetStyle()->m_name = "CIRCLE";
    for (unsigned i = 0; i < 3; ++i) {
        GVGraphData* item = group.GetItem(i, TRUE);
        item->SetValue(10.0 + i);
        // Leaves item 0 with a range from -5.0 to 10.0, so both ends need resetting.
        item->SetValue(-5.0);
        item->SetAnnotation("label", FALSE, 1);
        item->GetStyle()->m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kNamedWigets, GVFill::kItemSolid,
                                                                  GVLineKind::kLineColor);
        item->GetStyle()->m_name = "CIRCLE";
        item->GetStyle()->m_changed = TRUE;
    }
    group.GetItem(1, FALSE);

    // As a chart made ready again resets them: each item, then the group's own state.
    for (unsigned i = 0; i < 3; ++i)
        group.GetItem(i, FALSE)->Reset();
    group.ResetOwnState();
    const GVGraphDataList freshGroup;
    const GVGraphData fresh;
    // Resetting keeps the three items and clears their content.
    ASSERT_EQ(group.GetCount(), 3);
    EXPECT_EQ(group.GetAnnotationList()->GetCount(), 0);
    EXPECT_EQ(group.GetStyle()->m_lineColor, freshGroup.m_style.m_lineColor);
    EXPECT_EQ(group.GetStyle()->m_name, freshGroup.m_style.m_name);
    EXPECT_EQ(group.GetStyle()->GetKind(), GVStyleKind::kData);
    // Checked before the indexed reads below, which can set the cursor again.
    EXPECT_EQ(group.m_cursorIndex, 0);
    EXPECT_EQ(group.m_cursorNode, nullptr);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GVGraphData* item = group.GetItem(i, FALSE);
        EXPECT_TRUE(item->IsNull());
        EXPECT_EQ(item->GetValue(FALSE), 0.0);
        EXPECT_TRUE(item->GetRange().IsEmpty());
        EXPECT_EQ(item->GetAnnotationList()->GetCount(), 0);
        EXPECT_EQ(item->GetStyle()->m_typeWord, fresh.m_style.m_typeWord);
        EXPECT_EQ(item->GetStyle()->m_name, fresh.m_style.m_name);
        EXPECT_EQ(item->GetStyle()->m_changed, fresh.m_style.m_changed);
        EXPECT_EQ(item->GetStyle()->GetKind(), GVStyleKind::kData);
    }
}

}  // namespace
