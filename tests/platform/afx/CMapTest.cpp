// The four maps: round trip, replacement, removal, iteration order and removal while iterating.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "afx/CMapPtrToPtr.h"
#include "afx/CMapStringToPtr.h"
#include "afx/CMapStringToString.h"
#include "afx/CMapWordToPtr.h"

namespace {

// Makes a recognisable pointer value out of a number. It points to no object, so it may be stored
// and compared but not dereferenced.
void* P(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

// Returns the keys in the order the map walks them. GetNextAssoc moves pos on and sets it to NULL
// after the last entry, so an empty map gives an empty vector.
std::vector<std::string> Keys(const CMapStringToString& map)
{
    std::vector<std::string> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != NULL) {
        CString sKey;
        CString sValue;
        map.GetNextAssoc(pos, sKey, sValue);
        keys.push_back(static_cast<LPCTSTR>(sKey));
    }
    return keys;
}

TEST(CMapTest, StringToStringRoundTrip)
{
    CMapStringToString tokens;
    EXPECT_TRUE(tokens.IsEmpty());
    EXPECT_EQ(tokens.GetStartPosition(), nullptr);
    tokens["ITEMNAME"] = "Long Sword";
    tokens["HOUR"] = "12";
    tokens.SetAt("HP", "7");
    tokens["HOUR"] = "13"; // replaces
    EXPECT_EQ(tokens.GetCount(), 3);

    CString sValue;
    EXPECT_TRUE(tokens.Lookup("HOUR", sValue));
    EXPECT_TRUE(sValue == "13");
    // A marker value shows that a failed Lookup leaves the output string alone.
    sValue = "untouched";
    EXPECT_FALSE(tokens.Lookup("hour", sValue)); // keys are case-sensitive
    EXPECT_TRUE(sValue == "untouched");
    EXPECT_TRUE(tokens["MISSING"].IsEmpty()); // operator[] inserts an empty value
    EXPECT_EQ(tokens.GetCount(), 4);

    EXPECT_TRUE(tokens.RemoveKey("MISSING"));
    EXPECT_FALSE(tokens.RemoveKey("MISSING"));
    // The keys are compared as a set because string keys come out in hash order, which this test
    // doesn't fix.
    std::vector<std::string> keys = Keys(tokens);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
        (std::set<std::string> { "ITEMNAME", "HOUR", "HP" }));
    tokens.RemoveAll();
    EXPECT_EQ(tokens.GetCount(), 0);
    EXPECT_FALSE(tokens.Lookup("HP", sValue));
}

TEST(CMapTest, IterationOrderIsDeterministic)
{
    // The same keys inserted in the same order iterate the same way in every map and run.
    const char* names[] = { "LEVEL", "TM", "SERVERVERSION", "CLIENTVERSION", "ITEMCOST", "\xE9t\xE9" };
    CMapStringToString a;
    CMapStringToString b;
    for (const char* pszName : names) {
        a[pszName] = pszName;
        // The values differ between the two maps, so equal walks show that the order depends on
        // the keys and not on what is stored.
        b[pszName] = "other";
    }
    EXPECT_EQ(Keys(a), Keys(b));
    // Without this check, two walks that both stopped early could still compare equal.
    EXPECT_EQ(Keys(a).size(), 6u);

    // Word keys walk the buckets in order (key >> 4 modulo 17); inside a bucket the newest first.
    CMapWordToPtr words;
    // 0x0011 goes in before 0x0002 but comes out after it, so the expected order can't be mistaken
    // for insertion order.
    for (WORD w : { 0x0001, 0x0011, 0x0002, 0x0100 }) {
        words[w] = P(w);
    }
    std::vector<WORD> order;
    POSITION pos = words.GetStartPosition();
    while (pos != NULL) {
        WORD w;
        void* p;
        words.GetNextAssoc(pos, w, p);
        EXPECT_EQ(p, P(w));
        order.push_back(w);
    }
    // buckets: 0x0002 and 0x0001 -> 0 (newest first), 0x0011 -> 1, 0x0100 -> 16 % 17 = 16
    EXPECT_EQ(order, (std::vector<WORD> { 0x0002, 0x0001, 0x0011, 0x0100 }));
}

TEST(CMapTest, RemoveCurrentKeyWhileIterating)
{
    CMapWordToPtr map;
    // With 17 buckets and key >> 4, these keys fill buckets 0 to 11 with 16 entries each and
    // bucket 12 with 8. The removals below therefore hit the start, middle and end of long chains.
    for (WORD w = 0; w < 200; w++) {
        // The value is key + 1, so that key 0 doesn't store a NULL pointer.
        map.SetAt(w, P(w + 1));
    }
    POSITION pos = map.GetStartPosition();
    int nVisited = 0;
    while (pos != NULL) {
        WORD w;
        void* p;
        // By the time this returns, pos already refers to the following entry. That is why the key
        // just returned may be removed without breaking the walk.
        map.GetNextAssoc(pos, w, p);
        nVisited++;
        if (w % 2 == 0) {
            EXPECT_TRUE(map.RemoveKey(w));
        }
    }
    // Removing entries must neither skip nor repeat others: all 200 are visited, and the 100 odd
    // keys remain.
    EXPECT_EQ(nVisited, 200);
    EXPECT_EQ(map.GetCount(), 100);
    void* p = nullptr;
    EXPECT_FALSE(map.Lookup(10, p));
    EXPECT_TRUE(map.Lookup(11, p));
    EXPECT_EQ(p, P(12));
}

TEST(CMapTest, PointerAndStringToPointerMaps)
{
    int objects[3];
    CMapPtrToPtr ptrs;
    // The key is the address itself, not what it points to, so the uninitialised ints are never
    // read.
    ptrs[&objects[0]] = &objects[1];
    ptrs.SetAt(&objects[1], &objects[2]);
    void* p = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&objects[0], p));
    EXPECT_EQ(p, &objects[1]);
    EXPECT_FALSE(ptrs.Lookup(&objects[2], p));
    EXPECT_TRUE(ptrs[&objects[2]] == nullptr); // a new entry is NULL

    CMapStringToPtr names;
    // The table size is chosen while the map is still empty, before the first insertion allocates
    // the table.
    names.InitHashTable(31);
    EXPECT_EQ(names.GetHashTableSize(), 31u);
    CString sKey("Sword");
    names[sKey] = P(1);
    names["sword"] = P(2);
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_TRUE(names.Lookup("Sword", p));
    EXPECT_EQ(p, P(1));
    int nCount = 0;
    // GetNextAssoc advances pos in the body, so the loop header only counts the entries.
    for (POSITION pos = names.GetStartPosition(); pos != NULL; nCount++) {
        CString sName;
        names.GetNextAssoc(pos, sName, p);
        EXPECT_EQ(p, sName == "Sword" ? P(1) : P(2));
    }
    EXPECT_EQ(nCount, 2);
}

} // namespace
