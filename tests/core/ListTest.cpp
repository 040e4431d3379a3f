/*
 * Exercises the linked lists of strings, raw pointers and typed pointers through POSITION values,
 * which stand for elements rather than indexes. Forward and Backward flatten a string list from
 * either end, so a link broken in just one direction shows up as a difference between them. The
 * pointer lists are checked by the identity of what they store.
 */
#include "core/ObList.h"
#include "core/PtrList.h"
#include "core/StringList.h"
#include "core/TypedPtrList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GetNext returns the element at p and then moves p on, which is why the loop has no step of its
// own; p turns null after the tail, and an empty list gives an empty text.
std::string Forward(const CStringList& l)
{
    std::string out;
    for (POSITION p = l.GetHeadPosition(); p != nullptr;)
        out += l.GetNext(p).GetString();
    return out;
}

std::string Backward(const CStringList& l)
{
    std::string out;
    for (POSITION p = l.GetTailPosition(); p != nullptr;)
        out += l.GetPrev(p).GetString();
    return out;
}

TEST(List, PositionsSurviveRemovalOfNeighbours)
{
    CStringList l;
    const POSITION a = l.AddTail("a");
    const POSITION b = l.AddTail("b");
    const POSITION c = l.AddTail("c");
    const POSITION d = l.AddTail("d");
    l.RemoveAt(a);
    l.RemoveAt(c);
    EXPECT_EQ(l.GetAt(b), "b");
    EXPECT_EQ(l.GetAt(d), "d");
    // Walk with a copy, because GetNext and GetPrev change the position passed to them and b is
    // needed again below.
    POSITION p = b;
    EXPECT_EQ(l.GetNext(p), "b");
    EXPECT_EQ(p, d);
    p = d;
    EXPECT_EQ(l.GetPrev(p), "d");
    EXPECT_EQ(p, b);
    EXPECT_EQ(l.GetHeadPosition(), b);
    EXPECT_EQ(l.GetTailPosition(), d);

    // Adding around a kept position leaves it pointing at its element.
    l.InsertBefore(b, "0");
    l.InsertAfter(b, "1");
    l.AddHead("h");
    l.SetAt(d, "D");
    EXPECT_EQ(l.GetAt(b), "b");
    // b and d were left; 0 and 1 went around b, h to the front, and D replaced d in place, which
    // gives h, 0, b, 1, D.
    EXPECT_EQ(Forward(l), "h0b1D");
    EXPECT_EQ(Backward(l), "D1b0h");
    EXPECT_EQ(l.GetCount(), 5);
}

TEST(List, HeadTailAndEmptying)
{
    struct Case {
        const char* name;
        std::vector<const char*> ops;
        const char* forward;
    };
    // ops: "+x" AddTail, "<x" AddHead, "-h" RemoveHead, "-t" RemoveTail, "0" RemoveAll
    const Case cases[] = {
        {"tail adds keep order", {"+a", "+b", "+c"}, "abc"},
        {"head adds reverse", {"<a", "<b", "<c"}, "cba"},
        {"remove both ends", {"+a", "+b", "+c", "-h", "-t"}, "b"},
        {"remove to empty then add", {"+a", "-t", "+b"}, "b"},
        {"remove all", {"+a", "+b", "0", "<z"}, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStringList l;
        // Each op is copied into a std::string so that == compares text; on the const char*
        // entries it would compare addresses.
        for (const std::string op : c.ops) {
            if (op[0] == '+')
                l.AddTail(op.c_str() + 1);
            else if (op[0] == '<')
                l.AddHead(op.c_str() + 1);
            else if (op == "-h")
                l.RemoveHead();
            else if (op == "-t")
                l.RemoveTail();
            else
                l.RemoveAll();
        }
        EXPECT_EQ(Forward(l), c.forward);
        const std::string forward = c.forward;
        EXPECT_EQ(Backward(l), std::string(forward.rbegin(), forward.rend()));
        EXPECT_EQ(l.GetCount(), static_cast<INT_PTR>(forward.size()));
        EXPECT_EQ(l.IsEmpty() != 0, forward.empty());
    }
}

TEST(List, FindAndFindIndex)
{
    int x = 1, y = 2, z = 3;
    CPtrList l;
    l.AddTail(&x);
    const POSITION second = l.AddTail(&y);
    l.AddTail(&x);
    l.AddTail(&z);
    const POSITION firstX = l.Find(&x);
    EXPECT_EQ(firstX, l.GetHeadPosition());
    // The search starts after firstX, so it passes over the first element and stops at index 2.
    const POSITION nextX = l.Find(&x, firstX);
    ASSERT_NE(nextX, nullptr);
    EXPECT_EQ(nextX, l.FindIndex(2));
    EXPECT_EQ(l.Find(&x, nextX), nullptr);
    EXPECT_EQ(l.FindIndex(1), second);
    EXPECT_EQ(l.FindIndex(4), nullptr);
    EXPECT_EQ(l.FindIndex(-1), nullptr);
    EXPECT_EQ(l.GetTail(), &z);
}

struct Thing : CObject {
    explicit Thing(int v) : value(v) {}
    int value;
};

TEST(List, TypedListsHandBackTheirType)
{
    Thing a(1), b(2);
    CTypedPtrList<CObList, Thing*> things;
    things.AddTail(&a);
    const POSITION pb = things.AddTail(&b);
    int sum = 0;
    for (POSITION p = things.GetHeadPosition(); p != nullptr;)
        sum += things.GetNext(p)->value;
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(things.GetAt(pb)->value, 2);
    // Both elements now point to a, so removing the tail returns &a and leaves a head whose value
    // is 1.
    things.SetAt(pb, &a);
    EXPECT_EQ(things.RemoveTail(), &a);
    EXPECT_EQ(things.GetHead()->value, 1);

    POINT pt{4, 5};
    CTypedPtrList<CPtrList, POINT*> points;
    points.AddTail(&pt);
    EXPECT_EQ(points.GetHead()->y, 5);
}

}  // namespace
