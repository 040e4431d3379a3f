/*
 * Checks the archive's byte format in both directions: values go out through a storing archive,
 * the bytes are compared with hand-built ones, and a loading archive reads them back. Store and
 * Load wrap an in-memory file around a callback, while NewClass, Put16 and operator+ assemble
 * streams by hand, so that broken ones can be made too. Plain values carry no type marks, so a
 * reader must ask for them in the order they were written. Classes and objects share one numbering
 * from 1, which later tags refer back to. Archive errors arrive as exception pointers that the
 * catching test must delete.
 */
#include "ArchiveFixtures.h"
#include "core/MemFile.h"
#include "core/StringList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs store against a storing archive and returns the bytes it wrote.
Bytes Store(const std::function<void(CArchive&)>& store)
{
    // Declared outside the archive's block because the file must outlive the archive writing into
    // it. Its length is taken after Close, once buffered bytes have reached the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes out(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// Runs read against a loading archive over the bytes.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the position at the end; without this seek the archive would find nothing to
    // read.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Bytes of a little-endian WORD, UINT, text.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }
// Builds the tag that introduces a class on its first use: 0xFFFF, the schema and the name length
// as little-endian words, then the name without a terminator. NewClass(2, "Shape") gives FF FF 02
// 00 05 00 and five letters, 11 bytes in all.
Bytes NewClass(unsigned schema, const char* name)
{
    Bytes b;
    Put16(b, 0xFFFF);
    Put16(b, schema);
    Put16(b, static_cast<unsigned>(std::strlen(name)));
    PutText(b, name);
    return b;
}
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The fields a Shape reads after its class tag: a 4-byte id, an 8-byte size, and the name as one
// length byte plus one letter, 14 bytes together.
Bytes ShapeFields(int id)
{
    return Store([&](CArchive& ar) { ar << id << 2.5 << CString("s"); });
}

TEST(Archive, BasicTypesRoundTrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The lengths sit on both sides of each change of prefix form: 254 is the last to fit a single
    // byte, 0xFFFD the last to fit a word, and 0xFFFE the first to need a dword.
    const std::string s254(254, 'a'), s255(255, 'b'), s65533(0xFFFD, 'c'), s65534(0xFFFE, 'd'), s70000(70000, 'e');
    const Bytes bytes = Store([&](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << 'z' << static_cast<WORD>(0xBEEF) << static_cast<SHORT>(-2) << -123456789
           << 0xFEDCBA98u << static_cast<LONGLONG>(-1) << static_cast<ULONGLONG>(0x0123456789ABCDEFull) << 1.5f << -0.1
           << nan << CString() << CString("r\xc3\xa9sum\xc3\xa9") << CString(s254.c_str()) << CString(s255.c_str())
           << CString(s65533.c_str()) << CString(s65534.c_str()) << CString(s70000.c_str());
        // Counts around the 16-bit limit. The word 0xFFFF announces a dword count, so a count of
        // exactly 0xFFFF cannot be stored as a plain word.
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
        ar.WriteCount(0x10000);
        ar.Write("\x01\x02", 2);
        for (int i = 0; i < 0x20000; ++i)  // room for the large counts read back below
            ar << static_cast<BYTE>(0);
    });
    // Pins the layout of a few fields: 4-byte little-endian int right after the 8 leading bytes.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 0xAB);
    // BYTE, char, WORD and SHORT take 1 + 1 + 2 + 2 = 6 bytes, so the int fills bytes 6 to 9.
    // -123456789 is 0xF8A432EB, lowest byte first.
    EXPECT_EQ((Bytes(bytes.begin() + 6, bytes.begin() + 10)), (Bytes{0xEB, 0x32, 0xA4, 0xF8}));

    Load(bytes, [&](CArchive& ar) {
        BYTE b;
        char c;
        WORD w;
        SHORT sh;
        int i;
        UINT u;
        LONGLONG ll;
        ULONGLONG ull;
        float f;
        double d, dn;
        CString e, r, a, bb, cc, dd, ee;
        ar >> b >> c >> w >> sh >> i >> u >> ll >> ull >> f >> d >> dn >> e >> r >> a >> bb >> cc >> dd >> ee;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(c, 'z');
        EXPECT_EQ(w, 0xBEEF);
        EXPECT_EQ(sh, -2);
        EXPECT_EQ(i, -123456789);
        EXPECT_EQ(u, 0xFEDCBA98u);
        EXPECT_EQ(ll, -1);
        EXPECT_EQ(ull, 0x0123456789ABCDEFull);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.1);
        // NaN compares unequal even to itself, so an equality check could not pass here.
        EXPECT_TRUE(std::isnan(dn));
        EXPECT_TRUE(e.IsEmpty());
        EXPECT_EQ(r, "r\xc3\xa9sum\xc3\xa9");
        EXPECT_EQ(a.Str(), s254);
        EXPECT_EQ(bb.Str(), s255);
        EXPECT_EQ(cc.Str(), s65533);
        EXPECT_EQ(dd.Str(), s65534);
        EXPECT_EQ(ee.Str(), s70000);
        EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
        EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
        EXPECT_EQ(ar.ReadCount(), 0x10000u);
        char raw[2];
        EXPECT_EQ(ar.Read(raw, 2), 2u);
        EXPECT_EQ(raw[1], 2);
        // Exactly the padding is left, which shows that no earlier read took a byte too many or
        // too few.
        EXPECT_EQ(ar.GetBytesLeft(), 0x20000u);
    });
}

TEST(Archive, StringPrefixForms)
{
    struct Case {
        const char* name;
        std::size_t length;
        Bytes prefix;
    };
    // The prefix is one byte below 255, else 0xFF and a word, else 0xFF, the word 0xFFFF and a
    // dword. The word 0xFFFE marks a wide string, so a length of 65534 has to move on to the dword
    // form: FF, FF FF, FE FF 00 00.
    const Case cases[] = {
        {"short", 3, {3}},
        {"254", 254, {254}},
        {"255 takes a word", 255, {0xFF, 0xFF, 0x00}},
        {"65533", 0xFFFD, {0xFF, 0xFD, 0xFF}},
        {"65534 takes a dword", 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'x');
        const Bytes b = Store([&](CArchive& ar) { ar << CString(text.c_str()); });
        ASSERT_EQ(b.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    }
}

TEST(Archive, ObjectsByClassNameWithSharedReferences)
{
    // The group lives on the stack but deletes its members, so they must come from new. The circle
    // is listed twice and still deleted once.
    Group group;
    auto* circle = new Circle;
    circle->m_id = 7;
    circle->m_name = "round";
    circle->m_radius = 3.25;
    auto* shape = new Shape;
    shape->m_id = 8;
    auto* shape2 = new Shape;
    shape2->m_id = 9;
    group.m_items.AddTail(circle);
    group.m_items.AddTail(shape);
    group.m_items.AddTail(nullptr);
    group.m_items.AddTail(circle);  // the same object again: stored by reference
    group.m_items.AddTail(shape2);  // the Shape class again: stored by class index
    const Bytes bytes = Store([&](CArchive& ar) { ar << &group; });

    // Group is class 1, the group object 2; Circle class 3, circle 4; Shape class 5, shape 6.
    const Bytes want = NewClass(1, "Group") + Bytes{5, 0} + NewClass(1, "Circle") +
                       Store([&](CArchive& ar) { ar << 7 << 0.0 << CString("round") << 3.25; }) + NewClass(2, "Shape") +
                       Store([&](CArchive& ar) { ar << 8 << 0.0 << CString(); }) + Bytes{0, 0} + Bytes{4, 0} +
                       Bytes{0x05, 0x80} + Store([&](CArchive& ar) { ar << 9 << 0.0 << CString(); });
    // After the two-byte list count, each member starts with a tag. 00 00 is the null pointer, 04
    // 00 refers back to object 4, and 05 80 is the word 0x8005: the high bit says class, the rest
    // is index 5, and the new object's fields follow.
    EXPECT_EQ(bytes, want);

    Load(bytes, [&](CArchive& ar) {
        Group* loaded = nullptr;
        ar >> loaded;
        // Takes ownership before the first ASSERT, since a failed ASSERT returns from the lambda
        // at once and would otherwise leak the group with its members.
        std::unique_ptr<Group> owner(loaded);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->m_items.GetCount(), 5);
        POSITION p = loaded->m_items.GetHeadPosition();
        CObject* first = loaded->m_items.GetNext(p);
        CObject* second = loaded->m_items.GetNext(p);
        CObject* third = loaded->m_items.GetNext(p);
        CObject* fourth = loaded->m_items.GetNext(p);
        CObject* fifth = loaded->m_items.GetNext(p);
        ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(Circle)));
        const auto* c = static_cast<Circle*>(first);
        EXPECT_EQ(c->m_id, 7);
        EXPECT_EQ(c->m_name, "round");
        EXPECT_EQ(c->m_radius, 3.25);
        // Circle has its own schema, 1, although the Shape part it inherits is stored under schema
        // 2 when a plain Shape is written.
        EXPECT_EQ(c->m_loadedSchema, 1u);  // the schema stored for Circle
        EXPECT_EQ(second->GetRuntimeClass(), RUNTIME_CLASS(Shape));
        EXPECT_EQ(static_cast<Shape*>(second)->m_loadedSchema, 2u);
        EXPECT_EQ(third, nullptr);
        // Pointer equality matters here: the back reference must yield the same object, not an
        // equal copy.
        EXPECT_EQ(fourth, first);
        EXPECT_EQ(static_cast<Shape*>(fifth)->m_id, 9);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
}

TEST(Archive, ListsAndFilesRoundTrip)
{
    const netglass::test::TempFolder folder("netglass-archive");
    const std::string path = folder.File("list.bin");
    {
        CStringList names;
        names.AddTail("one");
        names.AddTail("");
        names.AddTail("\xe6\x97\xa5");
        // The file is declared before the archive, so it is destroyed after it and is still open
        // when the archive writes out its buffer.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        names.Serialize(ar);
        // A value behind the list shows on reading that the list stops exactly at its own end.
        ar << 99;
    }  // the archive's destructor writes, then the file closes
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CStringList names;
    names.Serialize(ar);
    int tail = 0;
    ar >> tail;
    EXPECT_EQ(tail, 99);
    ASSERT_EQ(names.GetCount(), 3);
    EXPECT_EQ(names.GetTail(), "\xe6\x97\xa5");
    ar.Close();
    f.Close();
}

TEST(Archive, CloseLeavesTheFileAfterWhatWasRead)
{
    CMemFile file;
    // Two bytes in front make the archive start at position 2, so it must work from the current
    // position and not from the file's start.
    file.Write("AB", 2);
    {
        CArchive ar(&file, CArchive::store);
        ar << 5;
    }
    file.Write("tail", 4);
    file.Seek(2, CFile::begin);
    CArchive ar(&file, CArchive::load);
    int v = 0;
    ar >> v;
    // The int occupies bytes 2 to 5, so Close has to leave the file at 6, even if the archive had
    // already buffered the bytes of "tail".
    ar.Close();
    EXPECT_EQ(v, 5);
    char rest[4];
    EXPECT_EQ(file.Read(rest, 4), 4u);
    EXPECT_EQ(std::string(rest, 4), "tail");
}

TEST(Archive, WrongDirectionAndUnwritableClasses)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int v = 0;
    try {
        ar >> v;
        ADD_FAILURE() << "read from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    // CException has no archive schema, so storing one must be refused with badClass.
    CException notSerial;
    try {
        ar << &notSerial;
        ADD_FAILURE() << "wrote an object without a schema";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
}

// Each row is an archive that is cut short or lies about what it holds; reading it as the
// row says must raise the archive exception with the cause given, and leak nothing.
TEST(Archive, TruncatedAndLyingArchivesRaise)
{
    // Says which read the switch below performs for a row.
    enum Read { Int, Double, String, AnyObject, ShapeObject, GroupObject, StringList };
    // A chain of groups, each holding the next. 01 80 is the word 0x8001, a new object of class 1,
    // and 1, 0 is its list count. The closing null ends the innermost list, so the stream is
    // complete and its depth of kMaxDepth + 11 groups is the sole reason to refuse it.
    Bytes deep = NewClass(1, "Group") + Bytes{1, 0};
    for (int i = 0; i < CArchive::kMaxDepth + 10; ++i)
        deep = deep + Bytes{0x01, 0x80, 1, 0};
    deep = deep + Bytes{0, 0};

    struct Case {
        const char* name;
        Bytes bytes;
        Read read;
        int cause;
    };
    // Some rows need decoding. The huge string length is the dword 0xFFFFFFF0. In the big object
    // index, the word 0x7FFF announces a dword index, here 0x00010000. The oversized list count is
    // the marker 0xFFFF followed by 0x7FFFFFFF, and the string list claims 16 entries with two
    // bytes left. In the list cut after one member, the count is 3 and the tag 0x8003 starts a
    // second Shape whose fields are absent.
    const Case cases[] = {
        {"empty archive", {}, Int, CArchiveException::endOfFile},
        {"int cut short", {1, 2, 3}, Int, CArchiveException::endOfFile},
        {"double cut short", {0, 0, 0, 0}, Double, CArchiveException::endOfFile},
        {"string longer than the archive", {200, 'a', 'b', 'c'}, String, CArchiveException::endOfFile},
        {"word length cut short", {0xFF, 0x10}, String, CArchiveException::endOfFile},
        // a four-gigabyte length must be refused before anything is allocated
        {"huge dword length", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'x'}, String, CArchiveException::endOfFile},
        {"wide string marker", {0xFF, 0xFE, 0xFF, 1, 'a', 0}, String, CArchiveException::genericException},
        {"class name too long", NewClass(1, std::string(65, 'N').c_str()), AnyObject, CArchiveException::badClass},
        {"class name cut short", Bytes{0xFF, 0xFF, 1, 0, 5, 0, 'S', 'h'}, AnyObject, CArchiveException::endOfFile},
        {"empty class name", Bytes{0xFF, 0xFF, 1, 0, 0, 0}, AnyObject, CArchiveException::badClass},
        {"unknown class", NewClass(1, "Nope"), AnyObject, CArchiveException::badClass},
        {"class without archive schema", NewClass(0xFFFF, "CException"), AnyObject, CArchiveException::badClass},
        {"unrelated class where a Shape is expected", NewClass(1, "Other"), ShapeObject, CArchiveException::badClass},
        {"base class where a derived one is expected", NewClass(0, "CObList") + Bytes{0, 0}, GroupObject,
         CArchiveException::badClass},
        {"schema of a fixed class differs", NewClass(4, "Fixed") + Bytes{1, 0, 0, 0}, AnyObject,
         CArchiveException::badSchema},
        {"class index never defined", {0x05, 0x80}, AnyObject, CArchiveException::badIndex},
        {"object index never defined", {0x07, 0x00}, AnyObject, CArchiveException::badIndex},
        {"big object index never defined",
         {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00},
         AnyObject,
         CArchiveException::badIndex},
        // entry 1 is the Group class, 3 the Shape class: neither is an object
        {"object reference to a class",
         NewClass(1, "Group") + Bytes{2, 0} + NewClass(2, "Shape") + ShapeFields(1) + Bytes{0x03, 0x00}, AnyObject,
         CArchiveException::badIndex},
        // entry 2 is the group object, not a class
        {"class reference to an object", NewClass(1, "Group") + Bytes{1, 0} + Bytes{0x02, 0x80}, AnyObject,
         CArchiveException::badIndex},
        {"object fields cut short", NewClass(2, "Shape") + Bytes{1, 0, 0, 0, 0, 0}, AnyObject,
         CArchiveException::endOfFile},
        {"list count beyond the archive", NewClass(1, "Group") + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
         AnyObject, CArchiveException::endOfFile},
        {"list cut short after one member",
         NewClass(1, "Group") + Bytes{3, 0} + NewClass(2, "Shape") + ShapeFields(1) + Bytes{0x03, 0x80}, AnyObject,
         CArchiveException::endOfFile},
        {"nesting too deep", deep, AnyObject, CArchiveException::genericException},
        // the group's list names the group itself (object 2) before the group is read in full
        {"group that holds itself", NewClass(1, "Group") + Bytes{1, 0} + Bytes{0x02, 0x00}, AnyObject,
         CArchiveException::badIndex},
        {"string list count beyond the archive", {0x10, 0x00, 1, 'a'}, StringList, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.bytes, [&](CArchive& ar) {
                int i;
                double d;
                CString s;
                CStringList list;
                // Owns whatever a read returns, so a row that wrongly succeeds does not leak. When
                // the read throws, nothing is assigned and this stays empty.
                std::unique_ptr<CObject> made;
                switch (c.read) {
                case Int: ar >> i; break;
                case Double: ar >> d; break;
                case String: ar >> s; break;
                // A null class accepts objects of any class, so these rows fail for reasons other
                // than an unexpected type.
                case AnyObject: made.reset(ar.ReadObject(nullptr)); break;
                case ShapeObject: {
                    Shape* p = nullptr;
                    ar >> p;
                    made.reset(p);
                    break;
                }
                case GroupObject: made.reset(ar.ReadObject(RUNTIME_CLASS(Group))); break;
                case StringList: list.Serialize(ar); break;
                }
            });
            ADD_FAILURE() << "read without an exception";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            e->Delete();
        }
    }
}

}  // namespace
