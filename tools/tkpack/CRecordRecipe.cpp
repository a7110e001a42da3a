/*
 * Turns a JSON recipe into the bytes of one game resource. Make parses the text and picks a maker
 * by resource type; the maker fills a writer's structure through CFields and hands it to that
 * writer. CFields checks each member as it is read and notes its key, so a maker asks for all its
 * members before it calls Finish, which refuses the rest. Nested readers report a bad recipe by
 * throwing SRecipeError, which Make and MakeLayout turn into FALSE and sError; writers report
 * through their return value. Most area objects are laid out here as raw records by offset.
 */
#include "CRecordRecipe.h"

#include "CAreaWriter.h"
#include "CBioWriter.h"
#include "CChrWriter.h"
#include "CChuWriter.h"
#include "CCreWriter.h"
#include "CDlgWriter.h"
#include "CEffWriter.h"
#include "CGameRecordWriter.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "CProWriter.h"
#include "CVefWriter.h"
#include "CVvcWriter.h"
#include "CSplWriter.h"
#include "CStoWriter.h"
#include "CWedWriter.h"
#include "CWorldMapWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

using json = nlohmann::json;

namespace {

// A recipe member that cannot be used; caught by Make and turned into its error text.
struct SRecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object into writer fields, remembering which it used; Finish
// refuses the members it was never asked for.
class CFields {
public:
    // Keeps a reference to j, not a copy, so the JSON object has to outlive this reader; callers
    // that wrap a bare value declare the wrapper first. sWhere is the place named in error texts,
    // such as "item.abilities[1]". Anything but an object is refused at once, which lets the other
    // methods look up keys without checking again.
    CFields(const json& j, std::string sWhere)
        : m_j(j)
        , m_sWhere(std::move(sWhere))
    {
        if (!j.is_object()) {
            throw SRecipeError(m_sWhere + " must be an object");
        }
    }

    // An integer member into a field of type T (its whole range; a signed field also takes
    // negative values). Absent: the field keeps its value.
    template <class T> void Int(const char* szKey, T& value)
    {
        const json* p = Member(szKey);
        if (p == nullptr) {
            return;
        }
        // JSON true, null, "5" and 5.0 all fail here: the parser stores 5.0 as a floating-point
        // number, and no rounding is done.
        if (!p->is_number_integer()) {
            throw SRecipeError(Where(szKey) + " must be an integer");
        }
        // The parser stores non-negative integers as unsigned and negative ones as signed. The
        // unsigned case is compared as unsigned, so a number above the signed 64-bit range is
        // refused and not seen as negative. For a BYTE field 255 passes and 256 is out of range.
        if (p->is_number_unsigned()) {
            const unsigned long long n = p->get<unsigned long long>();
            if (n > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                throw SRecipeError(Where(szKey) + " is out of range");
            }
            value = static_cast<T>(n);
            return;
        }
        // Reached by negative numbers. An unsigned T has a minimum of 0, so -1 is refused for a
        // DWORD; a member that may be -1 is therefore read into a signed variable first and cast
        // by the caller.
        const long long n = p->get<long long>();
        if (n < static_cast<long long>(std::numeric_limits<T>::min())
            || n > static_cast<long long>(std::numeric_limits<T>::max())) {
            throw SRecipeError(Where(szKey) + " is out of range");
        }
        value = static_cast<T>(n);
    }

    // A text member (nMax characters at most; 0 for no limit).
    void Text(const char* szKey, std::string& value, size_t nMax)
    {
        const json* p = Member(szKey);
        if (p == nullptr) {
            return;
        }
        if (!p->is_string()) {
            throw SRecipeError(Where(szKey) + " must be a string");
        }
        // The value is stored before its length is checked. That does no harm because the throw
        // abandons the whole recipe. The length counts bytes of UTF-8, not letters, which is what
        // the fixed-width fields need.
        value = p->get<std::string>();
        if (nMax != 0 && value.size() > nMax) {
            throw SRecipeError(Where(szKey) + " is longer than " + std::to_string(nMax) + " characters");
        }
    }

    // A resource name member (at most 8 characters).
    void Name(const char* szKey, std::string& value) { Text(szKey, value, 8); }

    // A list member: each element handed to read with its place ("abilities[1]").
    template <class F> void List(const char* szKey, F read)
    {
        const json* p = Member(szKey);
        if (p == nullptr) {
            return;
        }
        if (!p->is_array()) {
            throw SRecipeError(Where(szKey) + " must be a list");
        }
        // Elements are visited in recipe order, which becomes the order of the records for callers
        // that append. An empty list calls read zero times and is the same as an absent one, apart
        // from the key being noted.
        for (size_t i = 0; i < p->size(); i++) {
            read((*p)[i], Where(szKey) + "[" + std::to_string(i) + "]");
        }
    }

    // A list of small integers into a fixed array.
    template <class T, size_t N> void Array(const char* szKey, std::array<T, N>& value)
    {
        const json* p = Member(szKey);
        if (p == nullptr) {
            return;
        }
        // The length has to match exactly; a shorter list is not filled up with defaults. With N =
        // 3, [1, 2] is refused.
        if (!p->is_array() || p->size() != N) {
            throw SRecipeError(Where(szKey) + " must be a list of " + std::to_string(N) + " integers");
        }
        for (size_t i = 0; i < N; i++) {
            // Int works on a named member, so each element is wrapped as {"v": element} to get the
            // same type and range checks. An error names the list and then ".v", without the
            // element's index.
            json jOne = json::object();
            jOne["v"] = (*p)[i];
            CFields one(jOne, Where(szKey));
            one.Int("v", value[i]);
        }
    }

    // Counts a member as read (one that the caller reads with a CFields of its own).
    void Use(const char* szKey) { m_setUsed.insert(szKey); }

    // Refuses the members that were not read.
    void Finish() const
    {
        // Catches misspelled keys, which would otherwise silently leave a default in the record.
        // It has to be called after the last read: a member asked for later would be reported as
        // unknown.
        for (auto it = m_j.begin(); it != m_j.end(); ++it) {
            if (m_setUsed.count(it.key()) == 0) {
                throw SRecipeError(m_sWhere + ": unknown member \"" + it.key() + "\"");
            }
        }
    }

    const std::string& WhereAmI() const { return m_sWhere; }

private:
    // Notes the key even when the member is absent, so asking for an optional member is enough to
    // allow it. A member whose value is null counts as present and then fails the caller's type
    // check.
    const json* Member(const char* szKey)
    {
        m_setUsed.insert(szKey);
        auto it = m_j.find(szKey);
        return it == m_j.end() ? nullptr : &*it;
    }
    std::string Where(const char* szKey) const { return m_sWhere + "." + szKey; }

    // Not owned; see the constructor for how long it has to live.
    const json& m_j;
    std::string m_sWhere;
    // Keys asked for so far, whether or not the object has them. Finish compares the object's keys
    // against this set.
    std::set<std::string> m_setUsed;
};

// One 48-byte feature block from its fields (the item-effect record's names).
ItemEffectBytes ReadEffect(const json& j, const std::string& sWhere)
{
    // Starts from the writer's defaults, so a recipe lists just the fields that differ. Item
    // abilities, equipping effects, spell abilities and casting effects all come through here and
    // share these member names.
    CItemEffectWriter::SItemEffect effect;
    CFields f(j, sWhere);
    f.Int("effectId", effect.effectId);
    f.Int("target", effect.target);
    f.Int("power", effect.power);
    f.Int("param1", effect.param1);
    f.Int("param2", effect.param2);
    f.Int("timing", effect.timing);
    f.Int("duration", effect.duration);
    f.Int("probabilityHigh", effect.probabilityHigh);
    f.Int("probabilityLow", effect.probabilityLow);
    f.Name("resource", effect.resource);
    // The two dice fields have a second role in the writer's naming (maximum and minimum level);
    // the recipe has one key for each, whichever role the effect gives it.
    f.Int("diceCount", effect.diceCountMaxLevel);
    f.Int("diceSides", effect.diceSidesMinLevel);
    f.Int("saveType", effect.saveType);
    f.Int("saveBonus", effect.saveBonus);
    f.Int("special", effect.special);
    f.Finish();
    // The block is returned as bytes because the item and spell structures hold their effects
    // already encoded.
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(effect, a.data());
    return a;
}

// ---- ITM ------------------------------------------------------------------------------------

SItmAbility ReadItmAbility(const json& j, const std::string& sWhere)
{
    // Reads one ability with its own effects nested inside it. An unknown member in either level
    // refuses the whole item, and the error carries the full place, for example
    // "item.abilities[0].effects[2]".
    SItmAbility a;
    CFields f(j, sWhere);
    f.Int("type", a.nType);
    f.Int("identifyFlags", a.nIdentifyFlags);
    f.Int("location", a.nLocation);
    f.Name("useIcon", a.sUseIcon);
    f.Int("range", a.nRange);
    // The launcher a ranged ability is fired from (byte 0x10): 0 none, 1 bow, 2 crossbow, 3 sling.
    f.Int("launcher", a.aBytes10[0]);
    f.Int("damageDiceSize", a.nDamageDiceSize);
    f.Int("school", a.nSchool);
    f.Int("damageDiceCount", a.nDamageDiceCount);
    f.Int("secondaryType", a.nSecondaryType);
    f.Int("damageBonus", a.nDamageBonus);
    f.Int("maxCharges", a.nMaxCharges);
    f.Int("chargeBehaviour", a.nChargeBehaviour);
    f.Int("flags", a.nFlags);
    f.Int("projectileType", a.nProjectileType);
    f.Array("attackPercent", a.aAttackPercent);
    // The three shooting markers after the attack percentages: bow, crossbow, one-handed launcher.
    std::array<WORD, 3> shooting = { 0, 0, 0 };
    f.Array("shooting", shooting);
    // Each marker is split low byte first into the raw bytes the writer carries: "shooting": [1,
    // 0, 0] gives 01 00 00 00 00 00. The loop also runs when the member is absent and then stores
    // six zeros.
    for (size_t i = 0; i < shooting.size(); i++) {
        a.aBytes32[2 * i] = static_cast<BYTE>(shooting[i] & 0xFF);
        a.aBytes32[2 * i + 1] = static_cast<BYTE>(shooting[i] >> 8);
    }
    // The effects stay with their ability here; flattening them into one table, if the format
    // wants it, is left to the writer.
    f.List("effects", [&](const json& e, const std::string& s) { a.aEffects.push_back(ReadEffect(e, s)); });
    f.Finish();
    return a;
}

// Fills the item structure in one pass and lets the writer build the file. Text members such as
// "genericName" are numbers, not strings: they go into integer fields, so a quoted name is
// refused.
BOOL MakeItem(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    SItmFile item;
    CFields f(j, "item");
    f.Int("genericName", item.nGenericName);
    f.Int("identifiedName", item.nIdentifiedName);
    f.Name("replacementItem", item.sReplacementItem);
    f.Int("flags", item.nFlags);
    f.Int("itemType", item.nItemType);
    f.Int("usability", item.nUsability);
    // A two-character code, not a resource name, hence the limit of 2 where Name would allow 8.
    f.Text("animation", item.sAnimation, 2);
    f.Int("minLevel", item.nMinLevel);
    f.Int("minSTR", item.nMinSTR);
    f.Int("minSTRExtra", item.nMinSTRExtra);
    f.Array("kitUsability", item.aKitUsability);
    f.Int("minINT", item.nMinINT);
    f.Int("minDEX", item.nMinDEX);
    f.Int("minWIS", item.nMinWIS);
    f.Int("minCON", item.nMinCON);
    f.Int("proficiencyType", item.nProficiencyType);
    f.Int("minCHR", item.nMinCHR);
    f.Int("price", item.nPrice);
    f.Int("maxStackAmount", item.nMaxStackAmount);
    f.Name("inventoryIcon", item.sInventoryIcon);
    f.Int("lore", item.nLore);
    f.Name("groundIcon", item.sGroundIcon);
    f.Int("weight", item.nWeight);
    f.Int("genericDescription", item.nGenericDescription);
    f.Int("identifiedDescription", item.nIdentifiedDescription);
    f.Name("descriptionPicture", item.sDescriptionPicture);
    f.Int("enchantment", item.nEnchantment);
    // Abilities and equipping effects are separate lists: the first holds effects inside each
    // ability, the second holds bare effect blocks that belong to the item itself.
    f.List("abilities",
        [&](const json& a, const std::string& s) { item.aAbilities.push_back(ReadItmAbility(a, s)); });
    f.List("equipping",
        [&](const json& e, const std::string& s) { item.aEquipping.push_back(ReadEffect(e, s)); });
    f.Finish();
    return CItmWriter::Build(item, aOut, sError);
}

// ---- SPL ------------------------------------------------------------------------------------

SSplAbility ReadSplAbility(const json& j, const std::string& sWhere)
{
    // The spell counterpart of the item ability, with fewer members; it shares the effect reader,
    // so an effect is written the same way in both recipes.
    SSplAbility a;
    CFields f(j, sWhere);
    // "location": the kind of button list that offers the ability (2 the spells of the cast-spell
    // button and the quick spells, 4 the innate abilities), the ability's byte 0x02.
    BYTE nLocation = 0;
    f.Int("location", nLocation);
    // The writer has one DWORD for the first four bytes. Shifting by 16 puts the value into the
    // third byte of a little-endian DWORD: location 2 gives 0x00020000, stored as 00 00 02 00. The
    // other three bytes become zero.
    a.nDword00 = static_cast<DWORD>(nLocation) << 16;
    f.Name("icon", a.sIcon);
    f.Int("targetType", a.nTargetType);
    f.Int("range", a.nRange);
    f.Int("minCasterLevel", a.nMinCasterLevel);
    f.Int("castingSpeed", a.nCastingSpeed);
    f.Int("projectileType", a.nProjectileType);
    f.List("effects", [&](const json& e, const std::string& s) { a.aEffects.push_back(ReadEffect(e, s)); });
    f.Finish();
    return a;
}

// Works as the item maker does, with the abilities and the casting effects as its two lists.
BOOL MakeSpell(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    SSplFile spell;
    CFields f(j, "spell");
    f.Int("name", spell.nName);
    f.Name("completionSound", spell.sCompletionSound);
    f.Int("flags", spell.nFlags);
    f.Int("spellType", spell.nSpellType);
    f.Int("exclusionFlags", spell.nExclusionFlags);
    f.Int("castingGraphics", spell.nCastingGraphics);
    f.Int("school", spell.nSchool);
    f.Int("secondaryType", spell.nSecondaryType);
    f.Int("level", spell.nLevel);
    f.Name("icon", spell.sIcon);
    f.Int("description", spell.nDescription);
    f.List("abilities",
        [&](const json& a, const std::string& s) { spell.aAbilities.push_back(ReadSplAbility(a, s)); });
    // These effects hang on the spell as a whole and are kept apart from those inside the
    // abilities.
    f.List(
        "casting", [&](const json& e, const std::string& s) { spell.aCasting.push_back(ReadEffect(e, s)); });
    f.Finish();
    return CSplWriter::Build(spell, aOut, sError);
}

// ---- DLG ------------------------------------------------------------------------------------

std::vector<std::string> ReadTexts(CFields& f, const char* szKey)
{
    // Collects a list of strings without a limit on their length or number. An absent list gives
    // an empty vector. Callers that store the strings in fixed fields, as the spawn points and
    // ambient sounds do, have to check both themselves.
    std::vector<std::string> a;
    f.List(szKey, [&](const json& t, const std::string& s) {
        if (!t.is_string()) {
            throw SRecipeError(s + " must be a string");
        }
        a.push_back(t.get<std::string>());
    });
    return a;
}

// States and replies refer to each other and to the condition and action lists by index. The
// recipe gives those indices directly, so inserting a reply or a condition in the middle of its
// list means renumbering the entries that point behind it.
BOOL MakeDialog(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    DLG_DESC desc;
    CFields f(j, "dialog");
    f.Int("flags", desc.nFlags);
    // The lambda appends a finished state after its Finish, so a state with an unknown member is
    // never added.
    f.List("states", [&](const json& js, const std::string& sWhere) {
        DLG_STATE_DESC state;
        CFields fs(js, sWhere);
        fs.Int("text", state.nText);
        fs.Int("firstReply", state.nFirstReply);
        fs.Int("replyCount", state.nReplyCount);
        fs.Int("conditionIndex", state.nConditionIndex);
        fs.Finish();
        desc.aStates.push_back(state);
    });
    f.List("replies", [&](const json& jr, const std::string& sWhere) {
        DLG_REPLY_DESC reply;
        CFields fr(jr, sWhere);
        fr.Int("flags", reply.nFlags);
        fr.Int("text", reply.nText);
        fr.Int("journalText", reply.nJournalText);
        fr.Int("conditionIndex", reply.nConditionIndex);
        fr.Int("actionIndex", reply.nActionIndex);
        fr.Name("nextDialog", reply.sNextDialog);
        fr.Int("nextState", reply.nNextState);
        fr.Finish();
        desc.aReplies.push_back(reply);
    });
    // Three independent text lists, each with its own numbering from 0. Being plain strings, they
    // are read by ReadTexts and not through an object reader.
    desc.aStateConditions = ReadTexts(f, "stateConditions");
    desc.aReplyConditions = ReadTexts(f, "replyConditions");
    desc.aActions = ReadTexts(f, "actions");
    f.Finish();
    // This writer works on a stream. The result is copied to aOut after success, so a refused
    // dialog leaves aOut alone.
    CWriteStream out;
    if (!CDlgWriter::Write(desc, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// ---- WED ------------------------------------------------------------------------------------

std::vector<WED_VERTEX> ReadVertices(const json& j, const std::string& sWhere)
{
    // Turns [[x, y], ...] into vertices, keeping their order. An empty list is accepted here and
    // gives no vertices. Both the tile map's polygons and the area objects' outlines use it.
    std::vector<WED_VERTEX> a;
    if (!j.is_array()) {
        throw SRecipeError(sWhere + " must be a list of [x, y] points");
    }
    for (size_t i = 0; i < j.size(); i++) {
        // The pair is rebuilt as {"x": ..., "y": ...} so that CFields can check each coordinate
        // and name it: a bad second number of point 3 is reported as "...[3].y".
        json jPoint = json::object();
        if (!j[i].is_array() || j[i].size() != 2) {
            throw SRecipeError(sWhere + "[" + std::to_string(i) + "] must be [x, y]");
        }
        jPoint["x"] = j[i][0];
        jPoint["y"] = j[i][1];
        WED_VERTEX v;
        CFields fv(jPoint, sWhere + "[" + std::to_string(i) + "]");
        fv.Int("x", v.x);
        fv.Int("y", v.y);
        a.push_back(v);
    }
    return a;
}

WED_POLYGON ReadPolygon(const json& j, const std::string& sWhere)
{
    // A polygon is its flags and an ordered vertex list; the recipe gives no bounding box.
    WED_POLYGON polygon;
    CFields f(j, sWhere);
    f.Int("flags", polygon.nFlags);
    // Reads nothing. The call checks that "vertices" is a list and notes the key as used, since
    // the points themselves are read below from j directly; without it Finish would refuse the
    // member.
    f.List("vertices", [&](const json&, const std::string&) {});
    auto it = j.find("vertices");
    if (it != j.end()) {
        polygon.aVertices = ReadVertices(*it, sWhere + ".vertices");
    }
    f.Finish();
    return polygon;
}

// ---- Area objects -----------------------------------------------------------------------------

// A list of [x, y] points of an object (outline vertices in area pixels or search cells).
std::vector<ARE_POINT> ReadPoints(CFields& f, const char* szKey, const json& j)
{
    std::vector<ARE_POINT> a;
    // The points are looked up in j and not through f, so the key has to be marked by hand or
    // Finish would call it unknown. j must be the same object that f reads.
    f.Use(szKey);
    auto it = j.find(szKey);
    if (it == j.end()) {
        return a;
    }
    // The vertices are read by the tile map's reader and converted one by one, so an outline and a
    // wall polygon follow the same rules and give the same error texts.
    for (const WED_VERTEX& v : ReadVertices(*it, f.WhereAmI() + "." + szKey)) {
        a.push_back({ v.x, v.y });
    }
    return a;
}

// One point [x, y] (absent: (0, 0)).
ARE_POINT ReadPoint(CFields& f, const char* szKey)
{
    // Goes through Array, so a point needs exactly two numbers, and neither may be negative since
    // the elements are WORDs.
    std::array<WORD, 2> a { 0, 0 };
    f.Array(szKey, a);
    return { a[0], a[1] };
}

// The inclusive bounding box of an outline at p (left, top, right, bottom); all 0 without points.
void PutBox(BYTE* p, const std::vector<ARE_POINT>& a)
{
    // Returns without writing. The box stays zero because the callers pass a record that was just
    // filled with zeros.
    if (a.empty()) {
        return;
    }
    // Starts from the first point and not from 0, otherwise left and top would always come out as
    // 0. The points (10, 40), (30, 20), (25, 60) give the box 10, 20, 30, 60.
    WORD nLeft = a[0].x, nTop = a[0].y, nRight = a[0].x, nBottom = a[0].y;
    for (const ARE_POINT& pt : a) {
        nLeft = std::min(nLeft, pt.x);
        nTop = std::min(nTop, pt.y);
        nRight = std::max(nRight, pt.x);
        nBottom = std::max(nBottom, pt.y);
    }
    WriteUint16LE(p, nLeft);
    WriteUint16LE(p + 2, nTop);
    WriteUint16LE(p + 4, nRight);
    WriteUint16LE(p + 6, nBottom);
}

// Copies without a terminator. The rest of the field keeps its zeros from the fresh record, and a
// name as long as the field fills it completely. The minimum keeps the copy inside the field even
// if a caller passes a longer string.
void PutName(BYTE* p, const std::string& s, size_t nField)
{
    memcpy(p, s.data(), std::min(s.size(), nField));
}

// "doors": {"name", "wed" (the WED door entry), "flags", "openOutline", "closedOutline",
// "openCells", "closedCells", "openSound", "closeSound", "cursor", "use1", "use2",
// "linkedRegion", "keyType", "lockDifficulty", "lockedText", "trapped", "trapScript",
// "trapDetection", "trapRemoval", "stored54" (20 unless given)}. The boxes are those of the
// outlines; the lists go to the shared vertex section in record order.
ARE_RAW ReadDoor(const json& j, const std::string& sWhere)
{
    // Works in two steps: first all members are read into locals and checked by Finish, then the
    // record is filled by offset. The four point lists travel beside the record, as their vertices
    // are not stored in it.
    ARE_RAW raw;
    // Zeroing the record matters: offsets that are not written below stay 0, and PutName and
    // PutBox rely on it for their unused bytes.
    raw.aRecord.assign(CAreaWriter::DOOR_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName, sWed, sOpenSound, sCloseSound, sLinked, sKey, sTrapScript;
    // The defaults of a plain door: cursor 30 and no locked text. The text is an unsigned DWORD,
    // so "none" is left out of the recipe or given as 4294967295; -1 would be out of range.
    DWORD nFlags = 0, nCursor = 30, nLockDifficulty = 0, nLockedText = 0xFFFFFFFFu;
    WORD nTrapped = 0, nTrapDetection = 0, nTrapRemoval = 0, nStored54 = 20;
    f.Text("name", sName, 32);
    f.Name("wed", sWed);
    f.Int("flags", nFlags);
    // The order of these four calls is part of the format: open outline, closed outline, open
    // cells, closed cells. The boxes below take lists 0 and 1 by position, so swapping two calls
    // would give the open door the closed door's box. An absent list is still added, as an empty
    // one, which keeps the positions fixed.
    raw.aVertexLists.push_back(ReadPoints(f, "openOutline", j));
    raw.aVertexLists.push_back(ReadPoints(f, "closedOutline", j));
    raw.aVertexLists.push_back(ReadPoints(f, "openCells", j));
    raw.aVertexLists.push_back(ReadPoints(f, "closedCells", j));
    f.Name("openSound", sOpenSound);
    f.Name("closeSound", sCloseSound);
    f.Int("cursor", nCursor);
    const ARE_POINT ptUse1 = ReadPoint(f, "use1");
    const ARE_POINT ptUse2 = ReadPoint(f, "use2");
    f.Text("linkedRegion", sLinked, 32);
    f.Name("keyType", sKey);
    f.Int("lockDifficulty", nLockDifficulty);
    f.Int("lockedText", nLockedText);
    f.Int("trapped", nTrapped);
    f.Name("trapScript", sTrapScript);
    f.Int("trapDetection", nTrapDetection);
    f.Int("trapRemoval", nTrapRemoval);
    f.Int("stored54", nStored54);
    f.Finish();
    // From here on nothing can fail: lengths and ranges were checked when the members were read.
    PutName(p, sName, 32);
    PutName(p + 0x20, sWed, 8);
    WriteUint32LE(p + 0x28, nFlags);
    // Open box at 0x38, closed box at 0x40. The two cell lists get no box, as they count search
    // cells and not area pixels.
    PutBox(p + 0x38, raw.aVertexLists[0]);
    PutBox(p + 0x40, raw.aVertexLists[1]);
    WriteUint16LE(p + 0x54, nStored54);
    PutName(p + 0x58, sOpenSound, 8);
    PutName(p + 0x60, sCloseSound, 8);
    WriteUint32LE(p + 0x68, nCursor);
    WriteUint16LE(p + 0x6C, nTrapDetection);
    WriteUint16LE(p + 0x6E, nTrapRemoval);
    WriteUint16LE(p + 0x70, nTrapped);
    PutName(p + 0x78, sKey, 8);
    PutName(p + 0x80, sTrapScript, 8);
    WriteUint32LE(p + 0x8C, nLockDifficulty);
    WriteUint16LE(p + 0x90, ptUse1.x);
    WriteUint16LE(p + 0x92, ptUse1.y);
    WriteUint16LE(p + 0x94, ptUse2.x);
    WriteUint16LE(p + 0x96, ptUse2.y);
    WriteUint32LE(p + 0x98, nLockedText);
    PutName(p + 0x9C, sLinked, 32);
    return raw;
}

// "regions": {"name", "type" (0 proximity, 1 information point, 2 exit), "outline", "cursor",
// "destArea", "destEntry", "flags", "text" (-1 for none), "trapped", "trapDetection",
// "trapRemoval", "script", "keyType", "use" (the use point; the middle of the box unless given)}.
// The box is the outline's.
ARE_RAW ReadRegion(const json& j, const std::string& sWhere)
{
    // Follows the door reader's two steps, with a single point list: the outline.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::REGION_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName, sDestArea, sDestEntry, sScript, sKey;
    WORD nType = 0, nTrapped = 0, nTrapDetection = 0, nTrapRemoval = 0;
    DWORD nCursor = 0, nFlags = 0;
    // Signed, unlike the door's locked text, so that a recipe can say -1. The cast further down
    // stores -1 as FF FF FF FF.
    LONG nText = -1;
    f.Text("name", sName, 32);
    f.Int("type", nType);
    raw.aVertexLists.push_back(ReadPoints(f, "outline", j));
    f.Int("cursor", nCursor);
    f.Name("destArea", sDestArea);
    f.Text("destEntry", sDestEntry, 32);
    f.Int("flags", nFlags);
    f.Int("text", nText);
    f.Int("trapped", nTrapped);
    f.Int("trapDetection", nTrapDetection);
    f.Int("trapRemoval", nTrapRemoval);
    f.Name("script", sScript);
    f.Name("keyType", sKey);
    // Asked of j before the read, because ReadPoint gives (0, 0) both for an absent member and for
    // a real [0, 0]. With the flag, a recipe can place the use point at the origin on purpose.
    const bool bUse = j.contains("use");
    ARE_POINT ptUse = ReadPoint(f, "use");
    f.Finish();
    PutName(p, sName, 32);
    WriteUint16LE(p + 0x20, nType);
    PutBox(p + 0x22, raw.aVertexLists[0]);
    // Has to come after PutBox, since it reads the box back from the record. For an outline
    // spanning x 100 to 201 the sum is 301 and the use point gets x 150, rounded down. Without an
    // outline the box is zero and the point is (0, 0).
    if (!bUse) {
        // Where the region stands: the middle of its box, as the game writes it back.
        ptUse.x = static_cast<WORD>((DWORD(ReadUint16LE(p + 0x22)) + ReadUint16LE(p + 0x26)) / 2);
        ptUse.y = static_cast<WORD>((DWORD(ReadUint16LE(p + 0x24)) + ReadUint16LE(p + 0x28)) / 2);
    }
    WriteUint32LE(p + 0x34, nCursor);
    PutName(p + 0x38, sDestArea, 8);
    PutName(p + 0x40, sDestEntry, 32);
    WriteUint32LE(p + 0x60, nFlags);
    WriteUint32LE(p + 0x64, static_cast<DWORD>(nText));
    WriteUint16LE(p + 0x68, nTrapDetection);
    WriteUint16LE(p + 0x6A, nTrapRemoval);
    WriteUint16LE(p + 0x6C, nTrapped);
    PutName(p + 0x74, sKey, 8);
    PutName(p + 0x7C, sScript, 8);
    WriteUint16LE(p + 0x84, ptUse.x);
    WriteUint16LE(p + 0x86, ptUse.y);
    return raw;
}

// "containers": {"name", "type", "x", "y" (where it is worked from), "outline", "flags",
// "lockDifficulty", "lockedText", "keyType", "trapped", "trapScript", "items": [{"resource",
// "wear", "charges" [3], "flags"}]}. The box is the outline's.
ARE_RAW ReadContainer(const json& j, const std::string& sWhere)
{
    // Reads a container together with its contents. The items become separate raw records in
    // raw.aItems, in recipe order, while the container's own record holds no trace of them here.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::CONTAINER_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName, sKey, sTrapScript;
    // The lock difficulty is a WORD here and a DWORD in a door record, so 70000 is accepted for a
    // door and refused for a container.
    WORD x = 0, y = 0, nType = 0, nLockDifficulty = 0, nTrapped = 0;
    DWORD nFlags = 0, nLockedText = 0xFFFFFFFFu;
    f.Text("name", sName, 32);
    f.Int("type", nType);
    f.Int("x", x);
    f.Int("y", y);
    raw.aVertexLists.push_back(ReadPoints(f, "outline", j));
    f.Int("flags", nFlags);
    f.Int("lockDifficulty", nLockDifficulty);
    f.Int("lockedText", nLockedText);
    f.Name("keyType", sKey);
    f.Int("trapped", nTrapped);
    f.Name("trapScript", sTrapScript);
    f.List("items", [&](const json& ji, const std::string& sItem) {
        // Each item gets a zeroed record of its own, filled straight away and copied into the
        // list.
        std::vector<BYTE> item(CAreaWriter::ITEM_SIZE, 0);
        std::string sResource;
        WORD nWear = 0;
        std::array<WORD, 3> aCharges { 0, 0, 0 };
        DWORD nItemFlags = 0;
        CFields fi(ji, sItem);
        fi.Name("resource", sResource);
        fi.Int("wear", nWear);
        fi.Array("charges", aCharges);
        fi.Int("flags", nItemFlags);
        fi.Finish();
        // The resource is what identifies the item, so it is the one member an item cannot leave
        // out. An empty string counts as missing.
        if (sResource.empty()) {
            throw SRecipeError(sItem + " needs a \"resource\"");
        }
        PutName(item.data(), sResource, 8);
        WriteUint16LE(item.data() + 0x08, nWear);
        // Three WORDs from 0x0A: 0x0A, 0x0C and 0x0E. They end right before the flags at 0x10.
        for (size_t i = 0; i < 3; i++) {
            WriteUint16LE(item.data() + 0x0A + 2 * i, aCharges[i]);
        }
        WriteUint32LE(item.data() + 0x10, nItemFlags);
        raw.aItems.push_back(item);
    });
    f.Finish();
    // The record is filled after the item list has been read, so an error in an item ends the work
    // before any of it.
    PutName(p, sName, 32);
    WriteUint16LE(p + 0x20, x);
    WriteUint16LE(p + 0x22, y);
    WriteUint16LE(p + 0x24, nType);
    WriteUint16LE(p + 0x26, nLockDifficulty);
    WriteUint32LE(p + 0x28, nFlags);
    WriteUint16LE(p + 0x30, nTrapped);
    PutBox(p + 0x38, raw.aVertexLists[0]);
    PutName(p + 0x48, sTrapScript, 8);
    PutName(p + 0x78, sKey, 8);
    WriteUint32LE(p + 0x84, nLockedText);
    return raw;
}

// "spawnPoints": {"name", "x", "y", "creatures" (at most 10 resource names), "difficulty",
// "interval", "flags", "lifetime", "walkRange", "maximum", "enabled", "schedule",
// "dayChance", "nightChance"}.
ARE_RAW ReadSpawnPoint(const json& j, const std::string& sWhere)
{
    // Reads the members, checks the creature list, then fills the record. The number of creatures
    // is not a recipe member: it is taken from the list.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::SPAWN_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName;
    // The defaults describe a spawn point that is switched on, at all hours, with chances of 100
    // by day and by night and at most 1 as its maximum. A recipe can therefore consist of a
    // position and creatures.
    WORD x = 0, y = 0, nDifficulty = 100, nInterval = 60, nFlags = 0, nWalkRange = 0, nMaximum = 1,
         nEnabled = 1;
    WORD nDayChance = 100, nNightChance = 100;
    DWORD nLifetime = 0, nSchedule = 0x00FFFFFFu;
    // Read as plain texts, so neither the number of names nor their lengths are known to fit the
    // record yet; both checks follow below.
    std::vector<std::string> aCreatures = ReadTexts(f, "creatures");
    f.Text("name", sName, 32);
    f.Int("x", x);
    f.Int("y", y);
    f.Int("difficulty", nDifficulty);
    f.Int("interval", nInterval);
    f.Int("flags", nFlags);
    f.Int("lifetime", nLifetime);
    f.Int("walkRange", nWalkRange);
    f.Int("maximum", nMaximum);
    f.Int("enabled", nEnabled);
    f.Int("schedule", nSchedule);
    f.Int("dayChance", nDayChance);
    f.Int("nightChance", nNightChance);
    f.Finish();
    // The ten 8-byte fields run from 0x24 to 0x73, and the count sits at 0x74. An eleventh name
    // would overwrite it, so the check has to come before the loop.
    if (aCreatures.size() > 10) {
        throw SRecipeError(sWhere + ": at most 10 creatures");
    }
    PutName(p, sName, 32);
    WriteUint16LE(p + 0x20, x);
    WriteUint16LE(p + 0x22, y);
    for (size_t i = 0; i < aCreatures.size(); i++) {
        // PutName would cut a longer name to 8 bytes and so name a different resource; refusing it
        // keeps the mistake visible. An empty name is refused too, since it would be counted below
        // as a creature.
        if (aCreatures[i].empty() || aCreatures[i].size() > 8) {
            throw SRecipeError(sWhere + ": a creature is a resource name of 1 to 8 characters");
        }
        PutName(p + 0x24 + 8 * i, aCreatures[i], 8);
    }
    // Counts the fields just written, 0 to 10, so the count and the names cannot disagree.
    WriteUint16LE(p + 0x74, static_cast<WORD>(aCreatures.size()));
    WriteUint16LE(p + 0x76, nDifficulty);
    WriteUint16LE(p + 0x78, nInterval);
    WriteUint16LE(p + 0x7A, nFlags);
    WriteUint32LE(p + 0x7C, nLifetime);
    WriteUint16LE(p + 0x80, nWalkRange);
    WriteUint16LE(p + 0x84, nMaximum);
    WriteUint16LE(p + 0x86, nEnabled);
    WriteUint32LE(p + 0x88, nSchedule);
    WriteUint16LE(p + 0x8C, nDayChance);
    WriteUint16LE(p + 0x8E, nNightChance);
    return raw;
}

// A 24-hour schedule from "hours": [first, last] (0 to 23, inclusive, wrapping past midnight:
// [20, 5] is 20:00 to 5:59) or a "schedule" as the record holds it (bit h - 1 for hour h, bit 23
// for hour 0); neither gives every hour. Both at once are refused.
DWORD ReadSchedule(CFields& f, const json& j, const std::string& sWhere)
{
    // Starts with bits 0 to 23 set, one for each hour, which is the result when the recipe gives
    // neither member.
    DWORD nSchedule = 0x00FFFFFFu;
    // Asked of j and not through f, as f would mark the keys but not say whether they exist.
    if (j.contains("hours") && j.contains("schedule")) {
        throw SRecipeError(sWhere + ": hours and schedule exclude each other");
    }
    f.Int("schedule", nSchedule);
    if (j.contains("hours")) {
        std::array<DWORD, 2> aHours {};
        f.Array("hours", aHours);
        // The loop below ends when it meets the last hour. Hours beyond 23 never come up in it, so
        // [0, 30] would run for ever without this check.
        if (aHours[0] > 23 || aHours[1] > 23) {
            throw SRecipeError(sWhere + ".hours are 0 to 23");
        }
        nSchedule = 0;
        // Has no condition in its head, because the last hour is included: the bit is set first,
        // then the end is tested. [8, 8] gives one hour, [0, 23] and [6, 5] give all 24. [20, 5]
        // passes 23, wraps to 0 and sets ten bits.
        for (DWORD h = aHours[0];; h = (h + 1) % 24) {
            // Hour h goes to bit h - 1; adding 23 before the modulo avoids a negative result for
            // hour 0, which lands on bit 23. [20, 5] sets bits 19 to 23 and 0 to 4, giving
            // 0x00F8001F.
            nSchedule |= 1u << ((h + 23) % 24);
            if (h == aHours[1]) {
                break;
            }
        }
    }
    return nSchedule;
}

// "sounds" (ambient sounds): {"name", "x", "y", "range", "pitchVariance", "volumeVariance",
// "volume" (percent, at most 100), "sounds" (1 to 10 WAV resource names; a looped sound has one),
// "interval" and "deviation" (seconds; the deviation at most half the interval), "hours" or
// "schedule", "flags" (1 on, 2 loop, 4 non-positional, 8 random order, 0x10 not with low-memory
// sounds; the other bits refused)}.
ARE_RAW ReadAmbientSound(const json& j, const std::string& sWhere)
{
    // Like the spawn point, it reads first, then checks limits that the field types cannot
    // express, and fills the record last.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::SOUND_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName;
    // The defaults give full volume and, with flags 1, a sound that is switched on. Interval and
    // deviation start at 0, which satisfies the check between them.
    WORD x = 0, y = 0, nRange = 0, nVolumeVariance = 0, nVolume = 100;
    DWORD nPitchVariance = 0, nInterval = 0, nDeviation = 0, nFlags = 1;
    std::vector<std::string> aSounds = ReadTexts(f, "sounds");
    f.Text("name", sName, 32);
    f.Int("x", x);
    f.Int("y", y);
    f.Int("range", nRange);
    f.Int("pitchVariance", nPitchVariance);
    f.Int("volumeVariance", nVolumeVariance);
    f.Int("volume", nVolume);
    f.Int("interval", nInterval);
    f.Int("deviation", nDeviation);
    f.Int("flags", nFlags);
    // Has to run before Finish, since it is the call that marks "hours" and "schedule" as used.
    const DWORD nSchedule = ReadSchedule(f, j, sWhere);
    f.Finish();
    if (nVolume > 100) {
        throw SRecipeError(sWhere + ".volume is 0 to 100");
    }
    // Unlike the creatures of a spawn point, an empty list is refused here. The upper limit
    // protects the count at 0x80, which directly follows the ten name fields from 0x30 to 0x7F.
    if (aSounds.empty() || aSounds.size() > 10) {
        throw SRecipeError(sWhere + ": 1 to 10 sounds");
    }
    // The rule works one way: a loop needs exactly one sound, but a single sound need not loop.
    if ((nFlags & 0x02) != 0 && aSounds.size() != 1) {
        throw SRecipeError(sWhere + ": a looped sound has one sound");
    }
    // The mask holds the five known bits 0x01 to 0x10. A value such as 0x21 is refused because of
    // 0x20, and not stored with that bit dropped.
    if ((nFlags & ~0x1Fu) != 0) {
        throw SRecipeError(sWhere + ".flags has unknown bits");
    }
    // Integer division rounds down: an interval of 5 allows a deviation of 2, and an interval of 0
    // or 1 allows none.
    if (nDeviation > nInterval / 2) {
        throw SRecipeError(sWhere + ".deviation is at most half the interval");
    }
    PutName(p, sName, 32);
    WriteUint16LE(p + 0x20, x);
    WriteUint16LE(p + 0x22, y);
    WriteUint16LE(p + 0x24, nRange);
    WriteUint32LE(p + 0x28, nPitchVariance);
    WriteUint16LE(p + 0x2C, nVolumeVariance);
    WriteUint16LE(p + 0x2E, nVolume);
    for (size_t i = 0; i < aSounds.size(); i++) {
        // The list was read without a length limit, so this is where a name too long for its
        // 8-byte field is caught.
        if (aSounds[i].empty() || aSounds[i].size() > 8) {
            throw SRecipeError(sWhere + ": a sound is a resource name of 1 to 8 characters");
        }
        PutName(p + 0x30 + 8 * i, aSounds[i], 8);
    }
    WriteUint16LE(p + 0x80, static_cast<WORD>(aSounds.size()));
    WriteUint32LE(p + 0x84, nInterval);
    WriteUint32LE(p + 0x88, nDeviation);
    WriteUint32LE(p + 0x8C, nSchedule);
    WriteUint32LE(p + 0x90, nFlags);
    return raw;
}

// "statics" (static animations): {"name", "x", "y" (the centre point), "hours" or "schedule",
// "animation" (BAM), "sequence", "flags" (0x0001 shown ... 0x1000 always; the other bits refused),
// "height" (-32768 to 32767), "translucency" (0 to 255), "startRange", "chance" (0 to 100),
// "period" (seconds), "palette" (BMP; sets the palette flag)}.
ARE_RAW ReadStaticAnimation(const json& j, const std::string& sWhere)
{
    // Reads one placed animation. Apart from the checks, the step to notice is the palette, which
    // changes the flags that are stored.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::STATIC_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    std::string sName, sAnimation, sPalette;
    WORD x = 0, y = 0, nSequence = 0, nTranslucency = 0, nStartRange = 0;
    // Signed, because an animation can stand below its ground point as well as above it; the cast
    // to WORD further down keeps the bits, so -10 is stored as F6 FF.
    SHORT nHeight = 0;
    DWORD nFlags = 1;
    BYTE nChance = 100, nPeriod = 0;
    f.Text("name", sName, 32);
    f.Int("x", x);
    f.Int("y", y);
    f.Name("animation", sAnimation);
    f.Int("sequence", nSequence);
    f.Int("flags", nFlags);
    f.Int("height", nHeight);
    f.Int("translucency", nTranslucency);
    f.Int("startRange", nStartRange);
    f.Int("chance", nChance);
    f.Int("period", nPeriod);
    f.Name("palette", sPalette);
    const DWORD nSchedule = ReadSchedule(f, j, sWhere);
    f.Finish();
    if (sAnimation.empty()) {
        throw SRecipeError(sWhere + " needs an \"animation\"");
    }
    // The field in the record is a WORD, so reading alone would let 256 to 65535 through.
    if (nTranslucency > 255) {
        throw SRecipeError(sWhere + ".translucency is 0 to 255");
    }
    if (nChance > 100) {
        throw SRecipeError(sWhere + ".chance is 0 to 100");
    }
    // The mask 0x1FDF leaves out bit 0x0020 as well as the bits from 0x2000 up, so 0x0020 is
    // refused although its neighbours are allowed.
    if ((nFlags & ~0x1FDFu) != 0) {
        throw SRecipeError(sWhere + ".flags has unknown bits");
    }
    // Comes after the check of the recipe's own flags and adds to them: flags 1 with a palette are
    // stored as 0x0401. A recipe does not have to set the bit itself.
    if (!sPalette.empty()) {
        nFlags |= 0x0400;
    }
    PutName(p, sName, 32);
    WriteUint16LE(p + 0x20, x);
    WriteUint16LE(p + 0x22, y);
    WriteUint32LE(p + 0x24, nSchedule);
    PutName(p + 0x28, sAnimation, 8);
    WriteUint16LE(p + 0x30, nSequence);
    WriteUint32LE(p + 0x34, nFlags);
    WriteUint16LE(p + 0x38, static_cast<WORD>(nHeight));
    WriteUint16LE(p + 0x3A, nTranslucency);
    WriteUint16LE(p + 0x3C, nStartRange);
    p[0x3E] = nChance;
    p[0x3F] = nPeriod;
    PutName(p + 0x40, sPalette, 8);
    return raw;
}

// "notes" (the area map's notes): {"x", "y" (the area point), "text" (a talk-table reference),
// "flags" (1: a note added by a script or an effect; the other bits refused), "colour" (the
// marker's colour, 0 to 7)}.
ARE_RAW ReadAreaNote(const json& j, const std::string& sWhere)
{
    // The smallest of the area records: five values and no name.
    ARE_RAW raw;
    raw.aRecord.assign(CAreaWriter::NOTE_SIZE, 0);
    BYTE* p = raw.aRecord.data();
    CFields f(j, sWhere);
    WORD x = 0, y = 0, nFlags = 0, nColour = 0;
    DWORD nText = 0;
    f.Int("x", x);
    f.Int("y", y);
    f.Int("text", nText);
    f.Int("flags", nFlags);
    f.Int("colour", nColour);
    f.Finish();
    // Bit 0 is the one known flag, so the accepted values are 0 and 1.
    if ((nFlags & ~0x0001u) != 0) {
        throw SRecipeError(sWhere + ".flags has unknown bits");
    }
    if (nColour > 7) {
        throw SRecipeError(sWhere + ".colour is 0 to 7");
    }
    WriteUint16LE(p + 0, x);
    WriteUint16LE(p + 2, y);
    WriteUint32LE(p + 4, nText);
    WriteUint16LE(p + 8, nFlags);
    WriteUint16LE(p + 10, nColour);
    return raw;
}

// An area record: the header, music block, entry points, variables, the area objects above
// (doors, regions, containers, spawn points, ambient sounds, statics, notes) and the explored bitmap of an area of width x height
// pixels whose first exploredRows rows of 32-pixel tiles are explored (or,
// with unexploredCorner [x, y], all but the tiles right of x and below y).
BOOL MakeArea(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Reads the area from its header down to the explored bitmap into one description and has the
    // writer build the file. The object lists are read by the functions above, each returning a
    // finished record, so the order of the lists in the recipe does not matter while the order
    // inside each list does.
    ARE_DESC desc;
    CFields f(j, "area");
    f.Name("wed", desc.header.sWED);
    f.Int("flags", desc.header.nFlags);
    f.Int("areaType", desc.header.nAreaType);
    f.Int("rain", desc.header.nRain);
    f.Int("snow", desc.header.nSnow);
    f.Int("fog", desc.header.nFog);
    f.Int("lightning", desc.header.nLightning);
    // The areas beyond the four edges (top, right, bottom, left).
    f.Name("northArea", desc.header.asEdgeArea[0]);
    f.Name("eastArea", desc.header.asEdgeArea[1]);
    f.Name("southArea", desc.header.asEdgeArea[2]);
    f.Name("westArea", desc.header.asEdgeArea[3]);
    f.Name("script", desc.sScript);
    // The one member that is an object of its own and not a list, so it gets a second CFields. A
    // value that is not an object is refused by that reader's constructor.
    if (j.contains("music")) {
        CFields fm(j["music"], "area music");
        std::array<LONG, 10> anSongs {};
        // The songs are read as signed numbers so that a recipe can write -1, and they start at -1
        // so that an absent list means ten empty entries. If "songs" is given, it has to have all
        // ten.
        anSongs.fill(-1);
        fm.Array("songs", anSongs);
        // Converts to the unsigned field: -1 becomes 0xFFFFFFFF, other values are unchanged.
        for (size_t i = 0; i < anSongs.size(); i++) {
            desc.music.anSongs[i] = static_cast<DWORD>(anSongs[i]);
        }
        fm.Name("dayAmbient", desc.music.sDayAmbient);
        fm.Name("dayAmbient2", desc.music.sDayAmbient2);
        fm.Int("dayVolume", desc.music.nDayVolume);
        fm.Name("nightAmbient", desc.music.sNightAmbient);
        fm.Name("nightAmbient2", desc.music.sNightAmbient2);
        fm.Int("nightVolume", desc.music.nNightVolume);
        fm.Finish();
        // f never asked for "music" itself, so without this line Finish would report it as
        // unknown.
        f.Use("music");
    } else {
        // Tells the writer that the area has no music block, as opposed to one with empty entries.
        desc.bMusic = false;
    }
    // Entry points are named places that other areas and the world map can send the party to by
    // name, which is why the name is a 32-character text and not a resource name.
    f.List("entryPoints", [&](const json& je, const std::string& sWhere) {
        ARE_ENTRY_POINT entry;
        CFields fe(je, sWhere);
        fe.Text("name", entry.sName, 32);
        fe.Int("x", entry.x);
        fe.Int("y", entry.y);
        fe.Int("orientation", entry.nOrientation);
        fe.Finish();
        desc.aEntryPoints.push_back(entry);
    });
    // Actors by reference to a creature resource: name, position (also the destination), facing,
    // dialog, the scripts of levels 0 (override) and 7 (default) and the creature.
    f.List("actors", [&](const json& ja, const std::string& sWhere) {
        // The creature itself is not embedded: the actor stores the name of its resource.
        ARE_ACTOR actor;
        CFields fa(ja, sWhere);
        fa.Text("name", actor.sName, 32);
        fa.Int("x", actor.x);
        fa.Int("y", actor.y);
        fa.Int("facing", actor.nFacing);
        fa.Name("dialog", actor.sDialog);
        // Slot 0 takes the override script and slot 4 the default one; the three slots between
        // them keep their default value.
        fa.Name("overrideScript", actor.asScripts[0]);
        fa.Name("defaultScript", actor.asScripts[4]);
        fa.Name("creature", actor.sCreature);
        fa.Finish();
        if (actor.sCreature.empty()) {
            throw SRecipeError(sWhere + " needs a \"creature\"");
        }
        // The destination is set to the starting point, so that the actor has no walk to make when
        // the area starts. It has to follow the reads of x and y.
        actor.x2 = actor.x;
        actor.y2 = actor.y;
        desc.aActors.push_back(actor);
    });
    f.List("variables", [&](const json& jv, const std::string& sWhere) {
        ARE_VARIABLE var;
        CFields fv(jv, sWhere);
        fv.Text("name", var.sName, 32);
        fv.Int("value", var.nValue);
        fv.Finish();
        desc.aVariables.push_back(var);
    });
    // The readers of the area objects return the record and its point lists together, and the
    // shared tables are put together when the writer builds the file.
    f.List("doors",
        [&](const json& jd, const std::string& sWhere) { desc.aDoors.push_back(ReadDoor(jd, sWhere)); });
    f.List("regions",
        [&](const json& jr, const std::string& sWhere) { desc.aRegions.push_back(ReadRegion(jr, sWhere)); });
    f.List("containers", [&](const json& jc, const std::string& sWhere) {
        desc.aContainers.push_back(ReadContainer(jc, sWhere));
    });
    f.List("spawnPoints", [&](const json& js, const std::string& sWhere) {
        desc.aSpawnPoints.push_back(ReadSpawnPoint(js, sWhere));
    });
    f.List("sounds",
        [&](const json& js, const std::string& sWhere) { desc.aSounds.push_back(ReadAmbientSound(js, sWhere)); });
    f.List("statics", [&](const json& js, const std::string& sWhere) {
        desc.aStatics.push_back(ReadStaticAnimation(js, sWhere));
    });
    f.List("notes",
        [&](const json& jn, const std::string& sWhere) { desc.aNotes.push_back(ReadAreaNote(jn, sWhere)); });
    // These members do not describe the area record itself; they are the input for the explored
    // bitmap computed below.
    DWORD nWidth = 0, nHeight = 0, nExploredRows = 0;
    f.Int("width", nWidth);
    f.Int("height", nHeight);
    f.Int("exploredRows", nExploredRows);
    // Needed because an absent corner leaves aCorner at (0, 0), which would read as "nothing
    // explored". A given [0, 0] means exactly that.
    const bool bCorner = j.contains("unexploredCorner");
    std::array<DWORD, 2> aCorner {};
    f.Array("unexploredCorner", aCorner);
    f.Finish();
    // Both members decide the same bits, so a recipe with both has no clear meaning. An explicit
    // "exploredRows": 0 also counts as given.
    if (bCorner && j.contains("exploredRows")) {
        throw SRecipeError("area: exploredRows and unexploredCorner exclude each other");
    }
    // Without both sizes no bitmap is made, and an "exploredRows" or corner in the recipe then has
    // no effect.
    if (nWidth != 0 && nHeight != 0) {
        // One bit per 32 x 32 tile, row by row, bit 0 of each byte first. With unexploredCorner
        // [x, y] every tile is explored but those whose top-left pixel lies at or right of x and
        // at or below y.
        const DWORD nColumns = nWidth / 32 + 1;
        const DWORD nRows = nHeight / 32 + 1;
        // Rounds up to whole bytes. An area of 640 x 480 has 640 / 32 + 1 = 21 columns and 480 /
        // 32 + 1 = 16 rows, so 336 bits in 42 bytes. The extra column and row are part of the
        // bitmap's layout: with 20 columns the second row would start at the wrong bit.
        desc.aExplored.assign((nColumns * nRows + 7) / 8, 0);
        // Walks the tiles in bitmap order, n being the bit number; the column is the remainder and
        // the row the quotient. With 21 columns, n = 25 is column 4 of row 1, at pixel (128, 32).
        for (DWORD n = 0; n < nColumns * nRows; n++) {
            const DWORD x = 32 * (n % nColumns);
            const DWORD y = 32 * (n / nColumns);
            // With the corner [320, 320] the tile at (320, 320) stays dark, while (288, 320) and
            // (320, 288) are explored, as both conditions have to hold. Without a corner only the
            // row counts: with exploredRows 2 and 21 columns the bits 0 to 41 are set.
            const bool bExplored = bCorner ? !(x >= aCorner[0] && y >= aCorner[1]) : n / nColumns < nExploredRows;
            if (bExplored) {
                // Rows are not padded to whole bytes; the bits run on. In the 42-bit example the
                // first five bytes are 0xFF and the sixth is 0x03.
                desc.aExplored[n / 8] |= static_cast<BYTE>(1u << (n % 8));
            }
        }
    }
    return CAreaWriter::Build(desc, aOut, sError);
}

// Describes the area's tile layers, door cells and wall polygons. Three levels of lists are nested
// here, each with its own CFields and its own Finish, so an unknown member is reported with its
// full place, such as "area tile map.overlays[0].tiles[5]".
BOOL MakeAreaTileMap(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    WED_DESC desc;
    CFields f(j, "area tile map");
    f.List("overlays", [&](const json& jo, const std::string& sWhere) {
        WED_OVERLAY overlay;
        CFields fo(jo, sWhere);
        fo.Int("width", overlay.nWidth);
        fo.Int("height", overlay.nHeight);
        fo.Name("tileSet", overlay.sTileSet);
        // Tiles and tile indices are two lists: a tile entry holds a first index and a frame count
        // that refer to the index list, so the two have to be kept in step by the recipe.
        fo.List("tiles", [&](const json& jt, const std::string& sTile) {
            WED_TILE tile;
            CFields ft(jt, sTile);
            ft.Int("firstIndex", tile.nFirstIndex);
            ft.Int("frameCount", tile.nFrameCount);
            ft.Int("alternativeTile", tile.nAlternativeTile);
            ft.Int("overlayBits", tile.nOverlayBits);
            ft.Int("animationSpeed", tile.nAnimationSpeed);
            ft.Int("stateFlags", tile.nStateFlags);
            ft.Finish();
            overlay.aTiles.push_back(tile);
        });
        fo.List("tileIndices", [&](const json& ji, const std::string& sIndex) {
            // A bare number has no key, so it is wrapped as "v" to have CFields check that it fits
            // a WORD. The door cells below use the same wrapping.
            json jOne = json::object();
            jOne["v"] = ji;
            WORD n = 0;
            CFields fi(jOne, sIndex);
            fi.Int("v", n);
            overlay.aTileIndices.push_back(n);
        });
        fo.Finish();
        desc.aOverlays.push_back(overlay);
    });
    f.List("doors", [&](const json& jd, const std::string& sWhere) {
        WED_DOOR door;
        CFields fd(jd, sWhere);
        fd.Name("name", door.sName);
        fd.List("cells", [&](const json& jc, const std::string& sCell) {
            json jOne = json::object();
            jOne["v"] = jc;
            WORD n = 0;
            CFields fc(jOne, sCell);
            fc.Int("v", n);
            door.aCells.push_back(n);
        });
        // The two sets are kept apart by position, set 1 in aPolygons[0] and set 2 in
        // aPolygons[1].
        fd.List("polygonSet1",
            [&](const json& jp, const std::string& s) { door.aPolygons[0].push_back(ReadPolygon(jp, s)); });
        fd.List("polygonSet2",
            [&](const json& jp, const std::string& s) { door.aPolygons[1].push_back(ReadPolygon(jp, s)); });
        fd.Finish();
        desc.aDoors.push_back(door);
    });
    // Walls have the same form as door polygons and share their reader, but belong to the area and
    // not to a door.
    f.List("wallPolygons",
        [&](const json& jp, const std::string& s) { desc.aWallPolygons.push_back(ReadPolygon(jp, s)); });
    f.Finish();
    CWriteStream out;
    if (!CWedWriter::Write(desc, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// ---- STO ------------------------------------------------------------------------------------

BOOL MakeStore(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Fills a shop from its numbers and four lists: stock, accepted item types, drinks and cures.
    // The sections are independent; an absent list leaves that part of the shop empty.
    CStoWriter::SStore store;
    CFields f(j, "store");
    f.Int("type", store.nType);
    f.Int("name", store.nName);
    f.Int("flags", store.nFlags);
    f.Int("sellPercent", store.nSellPercent);
    f.Int("buyPercent", store.nBuyPercent);
    f.Int("depreciation", store.nDepreciation);
    f.Int("stealing", store.nStealing);
    f.Int("capacity", store.nCapacity);
    f.Int("lore", store.nLore);
    f.Int("identifyPrice", store.nIdentifyPrice);
    f.Int("roomFlags", store.nRoomFlags);
    // The rumour dialogs of the tavern (drinks) and the temple (donations).
    std::string sTavernRumours;
    std::string sTempleRumours;
    f.Name("tavernRumours", sTavernRumours);
    f.Name("templeRumours", sTempleRumours);
    // The writer holds these two names as raw 8-byte blocks and not as strings, so they are copied
    // in by hand. Name has already limited them to 8 characters; the minimum gives the copy its
    // true length, so a short name does not read past its end.
    memcpy(store.aCarried44, sTavernRumours.data(), std::min<size_t>(sTavernRumours.size(), 8));
    memcpy(store.aCarried54, sTempleRumours.data(), std::min<size_t>(sTempleRumours.size(), 8));
    f.List("items", [&](const json& ji, const std::string& sWhere) {
        CStoWriter::SItem item;
        std::array<WORD, 3> aCharges { 0, 0, 0 };
        CFields fi(ji, sWhere);
        fi.Name("name", item.sName);
        fi.Int("wear", item.nWear);
        fi.Array("charges", aCharges);
        fi.Int("flags", item.nFlags);
        fi.Int("count", item.nCount);
        fi.Int("infinite", item.nInfinite);
        fi.Finish();
        // CFields::Array fills a std::array, so the charges are read into one and then copied over
        // to the item.
        for (size_t i = 0; i < 3; i++) {
            item.aCharges[i] = aCharges[i];
        }
        store.aItems.push_back(item);
    });
    // The entries are bare numbers and not objects, hence the wrapping as "v".
    f.List("buyTypes", [&](const json& jb, const std::string& sWhere) {
        json jOne = json::object();
        jOne["v"] = jb;
        DWORD nType = 0;
        CFields fb(jOne, sWhere);
        fb.Int("v", nType);
        store.aBuyTypes.push_back(nType);
    });
    f.List("drinks", [&](const json& jd, const std::string& sWhere) {
        CStoWriter::SDrink drink;
        CFields fd(jd, sWhere);
        fd.Int("name", drink.nName);
        fd.Int("price", drink.nPrice);
        fd.Int("chance", drink.nChance);
        fd.Finish();
        store.aDrinks.push_back(drink);
    });
    f.List("cures", [&](const json& jc, const std::string& sWhere) {
        CStoWriter::SCure cure;
        CFields fc(jc, sWhere);
        fc.Name("spell", cure.sSpell);
        fc.Int("price", cure.nPrice);
        fc.Finish();
        store.aCures.push_back(cure);
    });
    // Comes after the four lists, since reading a list is what marks its key as used.
    f.Finish();
    CWriteStream out;
    if (!CStoWriter::Write(store, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// ---- EFF and BIO ----------------------------------------------------------------------------

BOOL MakeEffect(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // The standalone effect file. It has more members than the 48-byte block inside items and
    // spells, and some shared fields have other keys: the target is "targetType" here and "target"
    // there.
    CEffWriter::SEffectBlock block;
    CFields f(j, "effect");
    f.Int("effectId", block.effectId);
    f.Int("targetType", block.targetType);
    f.Int("power", block.power);
    f.Int("param1", block.param1);
    f.Int("param2", block.param2);
    f.Int("timing", block.timing);
    f.Int("duration", block.duration);
    f.Int("probabilityHigh", block.probabilityHigh);
    f.Int("probabilityLow", block.probabilityLow);
    f.Name("resource", block.resource);
    f.Int("diceCount", block.diceCount);
    f.Int("diceSides", block.diceSides);
    f.Int("saveType", block.saveType);
    f.Int("saveBonus", block.saveBonus);
    f.Int("special", block.special);
    f.Int("school", block.school);
    f.Int("minLevel", block.minLevel);
    f.Int("maxLevel", block.maxLevel);
    f.Int("effectFlags", block.effectFlags);
    f.Name("resource2", block.resource2);
    f.Name("resource3", block.resource3);
    f.Int("sourceType", block.sourceType);
    f.Name("sourceResource", block.sourceResource);
    f.Int("sourceFlags", block.sourceFlags);
    f.Int("projectileType", block.projectileType);
    // The variable name has a 32-character limit, unlike the resource names around it.
    f.Text("variableName", block.variableName, 32);
    f.Int("casterLevel", block.casterLevel);
    f.Int("secondaryType", block.secondaryType);
    f.Finish();
    CWriteStream out;
    if (!CEffWriter::WriteFile(block, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// The recipe is an object with a single "text" member, not a bare string; a recipe holding just
// "..." is refused as not being an object.
BOOL MakeBiography(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    std::string sText;
    CFields f(j, "biography");
    // The limit 0 means no limit, so a biography can have any length. Without the member the text
    // is empty.
    f.Text("text", sText, 0);
    f.Finish();
    CWriteStream out;
    if (!CBioWriter::Write(sText, FALSE, std::string(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// ---- PRO ------------------------------------------------------------------------------------

// A projectile: "kind" (1, 2 or 3) and the fields of the parts that kind has, named as the
// writer names them; a member of a part the kind does not have refuses the recipe.
BOOL MakeProjectile(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // The recipe's kind decides which members are asked for, and Finish refuses what was not. A
    // kind-1 projectile with an "animation" is therefore an error, and not a member dropped
    // without notice.
    CProWriter::SProjectile pro;
    CFields f(j, "projectile");
    // Has to be read first, as both conditions below depend on it. Without the member the kind is
    // the writer's default, 1.
    f.Int("kind", pro.kind);
    f.Int("speed", pro.speed);
    f.Int("flags", pro.flags);
    f.Name("launchSound", pro.launchSound);
    f.Name("arrivalSound", pro.arrivalSound);
    f.Name("travelEffect", pro.travelEffect);
    f.Int("particleKind", pro.particleKind);
    // Also true for a kind above 3, which is then refused by the writer. The range of the kind is
    // checked there and not here.
    if (pro.kind >= 2) {
        f.Int("animationFlags", pro.animationFlags);
        f.Name("animation", pro.animation);
        f.Name("shadow", pro.shadow);
        f.Int("sequence", pro.sequence);
        f.Int("shadowSequence", pro.shadowSequence);
        f.Int("lightSpotBrightness", pro.lightSpotBrightness);
        f.Int("lightSpotWidth", pro.lightSpotWidth);
        f.Int("lightSpotHeight", pro.lightSpotHeight);
        f.Name("palette", pro.palette);
        f.Array("colors", pro.colors);
        f.Int("trailPeriod", pro.trailPeriod);
        f.Array("trailColors", pro.trailColors);
        f.Int("directions", pro.directions);
        f.Int("trailAnimation", pro.trailAnimation);
        // The list reader passes no index, so the place in the two parallel arrays is counted
        // here.
        size_t nSpawned = 0;
        f.List("spawnEffects", [&](const json& je, const std::string& sWhere) {
            const size_t n = nSpawned++;
            // The arrays have room for three. The check comes before the element is touched, so a
            // fourth is refused whatever it holds.
            if (n >= 3) {
                throw SRecipeError(sWhere + ": at most three {\"effect\", \"period\"} objects");
            }
            CFields fe(je, sWhere);
            fe.Name("effect", pro.spawnEffects[n]);
            fe.Int("period", pro.spawnPeriods[n]);
            fe.Finish();
        });
        f.Int("spawnFlags", pro.spawnFlags);
    }
    if (pro.kind == 3) {
        f.Int("areaFlags", pro.areaFlags);
        f.Int("triggerRadius", pro.triggerRadius);
        f.Int("explosionRadius", pro.explosionRadius);
        f.Name("explosionSound", pro.explosionSound);
        f.Int("triggerTicks", pro.triggerTicks);
        f.Int("debrisAnimation", pro.debrisAnimation);
        f.Int("secondaryProjectile", pro.secondaryProjectile);
        f.Int("explosions", pro.explosions);
        f.Int("fireballKind", pro.fireballKind);
        f.Int("fireballColor", pro.fireballColor);
        f.Int("subProjectile", pro.subProjectile);
        f.Name("explosionEffect", pro.explosionEffect);
        f.Int("coneWidth", pro.coneWidth);
    }
    // With kind 1 or 2 this is where members of a later part are found and refused.
    f.Finish();
    return CProWriter::Write(pro, aOut, sError);
}

// ---- VVC ------------------------------------------------------------------------------------

// A visual-effect cell: the writer's fields by their names, each range-checked for its width;
// orientations 0, 1, 8 or 16, orientation 0-15, frame rate 1-29.
BOOL MakeVisualCell(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Reads all fields first and checks the three limited ones afterwards, so a type or range
    // error of a field is reported before these rules are looked at.
    CVvcWriter::SVvc v;
    CFields f(j, "visual cell");
    f.Name("animation", v.animation);
    f.Name("shadow", v.shadow);
    f.Int("displayFlags", v.displayFlags);
    f.Int("sequenceFlags", v.sequenceFlags);
    f.Int("xOffset", v.xOffset);
    f.Int("yOffset", v.yOffset);
    f.Int("offsetFlags", v.offsetFlags);
    f.Int("frameRate", v.frameRate);
    f.Int("orientations", v.orientations);
    f.Int("orientation", v.orientation);
    f.Int("orientationMode", v.orientationMode);
    f.Name("palette", v.palette);
    f.Int("height", v.height);
    f.Int("lightSpotWidth", v.lightSpotWidth);
    f.Int("lightSpotHeight", v.lightSpotHeight);
    f.Int("lightSpotIntensity", v.lightSpotIntensity);
    f.Int("duration", v.duration);
    f.Int("firstSequence", v.firstSequence);
    f.Int("secondSequence", v.secondSequence);
    f.Int("currentSequence", v.currentSequence);
    f.Name("startSound", v.startSound);
    f.Name("durationSound", v.durationSound);
    f.Name("overlay", v.overlay);
    f.Int("endingSequence", v.endingSequence);
    f.Name("endingSound", v.endingSound);
    f.Finish();
    // The allowed numbers are not a range, so they are listed one by one; 4, for example, is
    // refused.
    if (v.orientations != 0 && v.orientations != 1 && v.orientations != 8 && v.orientations != 16) {
        throw SRecipeError("visual cell.orientations must be 0, 1, 8 or 16");
    }
    if (v.orientation < 0 || v.orientation > 15) {
        throw SRecipeError("visual cell.orientation must be 0 to 15");
    }
    // The lower limit excludes 0, which would mean an animation that never advances.
    if (v.frameRate < 1 || v.frameRate > 29) {
        throw SRecipeError("visual cell.frameRate must be 1 to 29");
    }
    return CVvcWriter::Write(v, aOut, sError);
}

// ---- VEF ------------------------------------------------------------------------------------

// A visual effect: "first" and "second", the two component lists, each a list of components with
// the writer's fields ("start", "unnamed", "repeatPeriod", "kind", "name", "flags"); the writer
// range-checks each and names the one it refuses.
BOOL MakeVisualEffect(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // The two component lists have the same form, so one local function reads both.
    CVefWriter::SVef vef;
    CFields f(j, "visual effect");
    // Captures f by reference because both calls have to mark their key in the same reader; on a
    // copy of f the marks would be lost and Finish would refuse "first" and "second".
    auto readList = [&f](const char* szList, std::vector<CVefWriter::SComponent>& list) {
        f.List(szList, [&list](const json& jc, const std::string& sWhere) {
            CVefWriter::SComponent c;
            CFields fc(jc, sWhere);
            fc.Int("start", c.start);
            fc.Int("unnamed", c.unnamed);
            fc.Int("repeatPeriod", c.repeatPeriod);
            fc.Int("kind", c.kind);
            fc.Name("name", c.name);
            fc.Int("flags", c.flags);
            fc.Finish();
            list.push_back(c);
        });
    };
    readList("first", vef.first);
    readList("second", vef.second);
    f.Finish();
    return CVefWriter::Write(vef, aOut, sError);
}

// ---- CHU ------------------------------------------------------------------------------------

// One control: the common part, "kind" (button, slider, edit, textDisplay, label, scrollBar) and
// that kind's fields. "anchor" places it in a panel that grew by (nGrowX, nGrowY) from its 640 x 480
// size: "stretch" widens it by nGrowX, "right" moves it right by nGrowX, "stretchDown" makes it
// nGrowY taller; none keeps it.
CHU_CONTROL_DESC ReadChuControl(const json& j, const std::string& sWhere, int nGrowX = 0, int nGrowY = 0)
{
    // Reads the common part, applies the anchor, then reads the members of the one kind and has
    // the writer encode them into control.aBody. The growth is that of the panel around it and is
    // 0 for a panel that kept its size.
    CHU_CONTROL_DESC control;
    std::string sKind;
    std::string sAnchor;
    CFields f(j, sWhere);
    f.Int("id", control.nId);
    f.Int("x", control.nX);
    f.Int("y", control.nY);
    f.Int("width", control.nWidth);
    f.Int("height", control.nHeight);
    f.Text("anchor", sAnchor, 0);
    // Applied after x, y, width and height are read, since reading them later would overwrite the
    // change. In a bottom bar on a 1024-wide screen nGrowX is 384, so a "stretch" control 200 wide
    // becomes 584, and a "right" control at x 600 moves to 984.
    if (sAnchor == "stretch") {
        control.nWidth = static_cast<WORD>(control.nWidth + nGrowX);
    } else if (sAnchor == "right") {
        control.nX = static_cast<WORD>(control.nX + nGrowX);
    } else if (sAnchor == "stretchDown") {
        control.nHeight = static_cast<WORD>(control.nHeight + nGrowY);
    } else if (!sAnchor.empty()) {
        throw SRecipeError(sWhere + ".anchor must be stretch, right or stretchDown");
    }
    f.Int("type", control.nType);
    f.Int("tooltip", control.nTooltip);
    f.Text("kind", sKind, 0);
    // Each branch asks for the members of its kind alone, so Finish refuses, for example, a "knob"
    // on a button.
    if (sKind == "button") {
        CHU_BUTTON_DESC d;
        f.Name("bam", d.sBam);
        f.Int("sequence", d.nSequence);
        f.Int("textFlags", d.nTextFlags);
        f.Int("frameNormal", d.nFrameNormal);
        f.Int("framePressed", d.nFramePressed);
        // The selected frame goes into the field the writer calls nUnread1C.
        f.Int("frameSelected", d.nUnread1C);
        f.Int("frameDisabled", d.nFrameDisabled);
        f.Int("anchorX", d.nAnchorX);
        f.Int("anchorY", d.nAnchorY);
        control.aBody = CChuWriter::ButtonBody(d);
    } else if (sKind == "slider") {
        CHU_SLIDER_DESC d;
        f.Name("mosaic", d.sMosaic);
        f.Name("knob", d.sKnob);
        f.Int("knobSequence", d.nKnobSequence);
        f.Int("knobFrame", d.nKnobFrame);
        f.Int("knobFrameGrabbed", d.nKnobFrameGrabbed);
        f.Int("knobX", d.nKnobX);
        f.Int("knobY", d.nKnobY);
        f.Int("jumpWidth", d.nJumpWidth);
        f.Int("positions", d.nPositions);
        // Read into a std::array for CFields::Array and then copied; an absent "area" gives four
        // zeros.
        std::array<WORD, 4> aArea {};
        f.Array("area", aArea);
        for (size_t i = 0; i < 4; i++) {
            d.aArea[i] = aArea[i];
        }
        control.aBody = CChuWriter::SliderBody(d);
    } else if (sKind == "edit") {
        CHU_EDIT_DESC d;
        f.Name("mosaic", d.sMosaic[0]);
        f.Name("mosaicFocused", d.sMosaic[1]);
        f.Name("mosaicUnfocused", d.sMosaic[2]);
        f.Name("cursor", d.sCursor);
        f.Int("cursorSequence", d.nCursorSequence);
        f.Int("cursorFrame", d.nCursorFrame);
        f.Int("textX", d.nTextX);
        f.Int("textY", d.nTextY);
        f.Name("font", d.sFont);
        // The initial text of the field, at most 32 characters; "maxLength" is a separate number
        // and is not compared with it here.
        f.Text("text", d.sText, 32);
        f.Int("maxLength", d.nMaxLength);
        f.Int("case", d.nCase);
        f.Int("inputKind", d.nInputKind);
        control.aBody = CChuWriter::EditBody(d);
    } else if (sKind == "textDisplay") {
        CHU_TEXTDISPLAY_DESC d;
        f.Name("font", d.sTextFont);
        f.Name("nameFont", d.sInitialsFont);
        f.Int("textColour", d.rgbText);
        f.Int("nameColour", d.rgbInitials);
        f.Int("background", d.rgbBackground);
        // Set before the read so that a text display without "scrollBar" carries this value and
        // not 0, which is a usable control number.
        d.nScrollBarId = 0xFFFFFFFFu;
        f.Int("scrollBar", d.nScrollBarId);
        control.aBody = CChuWriter::TextDisplayBody(d);
    } else if (sKind == "label") {
        CHU_LABEL_DESC d;
        f.Int("text", d.strText);
        f.Name("font", d.sFont);
        f.Int("colour", d.rgbText);
        f.Int("background", d.rgbBackground);
        f.Int("flags", d.nFlags);
        control.aBody = CChuWriter::LabelBody(d);
    } else if (sKind == "scrollBar") {
        CHU_SCROLLBAR_DESC d;
        f.Name("bam", d.sBam);
        f.Int("sequence", d.nSequence);
        f.Int("frameUp", d.nFrameUp);
        f.Int("frameUpPressed", d.nFrameUpPressed);
        f.Int("frameDown", d.nFrameDown);
        f.Int("frameDownPressed", d.nFrameDownPressed);
        f.Int("frameTrough", d.nFrameTrough);
        f.Int("frameKnob", d.nFrameKnob);
        // The other direction of the link: the bar names its text display by control number, with
        // the same value for none. Both controls have to name each other in the recipe, as neither
        // side is derived from the other.
        d.nTextDisplayId = 0xFFFFFFFFu;
        f.Int("linked", d.nTextDisplayId);
        control.aBody = CChuWriter::ScrollBarBody(d);
    } else {
        // Also reached when "kind" is absent, since sKind is then empty.
        throw SRecipeError(sWhere + ".kind must be button, slider, edit, textDisplay, label or scrollBar");
    }
    f.Finish();
    return control;
}

// An interface layout: "panels", each with its fields and "controls", given for a 640 x 480
// screen and placed for a screen nDx pixels wider and nDy higher by each panel's "anchor":
// "left" (a side bar: nDy taller), "right" (a side bar at the right edge: nDx further right, nDy
// taller), "bottom" (a bar along the bottom: nDy lower, nDx wider), "topRight" (nDx further right)
// or "centre" (half of each further); none keeps it where it is.
BOOL MakeInterfaceLayout(const json& j, std::vector<BYTE>& aOut, std::string& sError, int nDx = 0, int nDy = 0)
{
    // The growth is computed per panel and passed down to its controls, so the anchor of a control
    // takes effect only in a panel that grew in that direction. The type-1002 case of Make passes
    // no growth and so gives the 640 x 480 layout as written.
    CHU_DESC desc;
    CFields f(j, "layout");
    f.List("panels", [&](const json& jp, const std::string& sWhere) {
        CHU_PANEL_DESC panel;
        std::string sAnchor;
        CFields fp(jp, sWhere);
        fp.Int("id", panel.nId);
        fp.Int("x", panel.nX);
        fp.Int("y", panel.nY);
        fp.Int("width", panel.nWidth);
        fp.Int("height", panel.nHeight);
        fp.Name("mosaic", panel.sMosaic);
        // Derived and not read: a panel with a mosaic has background kind 1, one without has 0.
        panel.nBackgroundKind = panel.sMosaic.empty() ? 0 : 1;
        fp.Int("flags", panel.nFlags);
        fp.Text("anchor", sAnchor, 0);
        // Local to each panel, so the growth of one does not carry over to the next.
        int nGrowX = 0;
        int nGrowY = 0;
        if (sAnchor == "left") {
            nGrowY = nDy;
        } else if (sAnchor == "right") {
            // Shifting by the full growth keeps the distance to the right edge: at 1024 x 768 nDx
            // is 384, so a panel at x 560 and 80 wide moves to 944 and still ends at the edge.
            panel.nX = static_cast<WORD>(panel.nX + nDx);
            nGrowY = nDy;
        } else if (sAnchor == "bottom") {
            panel.nY = static_cast<WORD>(panel.nY + nDy);
            nGrowX = nDx;
        } else if (sAnchor == "topRight") {
            panel.nX = static_cast<WORD>(panel.nX + nDx);
        } else if (sAnchor == "centre") {
            // Half the growth on each axis keeps a centred panel centred: 192 and 144 at 1024 x
            // 768. An odd growth is rounded down, so 385 moves it by 192.
            panel.nX = static_cast<WORD>(panel.nX + nDx / 2);
            panel.nY = static_cast<WORD>(panel.nY + nDy / 2);
        } else if (!sAnchor.empty()) {
            throw SRecipeError(sWhere + ".anchor must be left, right, bottom, topRight or centre");
        }
        panel.nWidth = static_cast<WORD>(panel.nWidth + nGrowX);
        panel.nHeight = static_cast<WORD>(panel.nHeight + nGrowY);
        // Has to come after the anchor is handled, because nGrowX and nGrowY are passed to the
        // controls by value.
        fp.List("controls", [&](const json& jc, const std::string& sControl) {
            panel.aControls.push_back(ReadChuControl(jc, sControl, nGrowX, nGrowY));
        });
        fp.Finish();
        // Moved and not copied, as the panel carries all its encoded controls; it is not used
        // afterwards.
        desc.aPanels.push_back(std::move(panel));
    });
    f.Finish();
    CWriteStream out;
    if (!CChuWriter::Write(desc, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// Declared ahead because Make, below, calls these four while their definitions stand further down.
// They reopen the same unnamed namespace, so declaration and definition have to keep the same
// signature, or the calls would find no definition.
BOOL MakeWorldMap(const json& j, std::vector<BYTE>& aOut, std::string& sError);
BOOL MakeGameRecord(const json& j, std::vector<BYTE>& aOut, std::string& sError);
BOOL MakeCreature(const json& j, std::vector<BYTE>& aOut, std::string& sError);
BOOL MakeCharacter(const json& j, std::vector<BYTE>& aOut, std::string& sError);

} // namespace

// Builds an interface layout for one screen size; the other resource types have no screen and go
// through Make.
BOOL CRecordRecipe::MakeLayout(DWORD nScreenWidth, DWORD nScreenHeight, const std::vector<BYTE>& aRecipe,
    std::vector<BYTE>& aOut, std::string& sError)
{
    // The lower limit keeps both growths at 0 or above, so panels are moved and widened but never
    // shrunk. 640 x 480 itself is allowed and leaves the layout as given.
    if (nScreenWidth < 640 || nScreenHeight < 480 || nScreenWidth > 4096 || nScreenHeight > 4096) {
        sError = "a layout's screen is 640 x 480 to 4096 x 4096";
        return FALSE;
    }
    // The last argument turns parser exceptions off: a syntax error gives a discarded value,
    // tested below. The parse can therefore stand outside the try block.
    json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded()) {
        sError = "the recipe is not JSON";
        return FALSE;
    }
    try {
        return MakeInterfaceLayout(
            j, aOut, sError, static_cast<int>(nScreenWidth) - 640, static_cast<int>(nScreenHeight) - 480);
    } catch (const SRecipeError& e) {
        sError = e.what();
        return FALSE;
    } catch (const json::exception& e) {
        sError = e.what();
        return FALSE;
    }
}

// The common entry for all record types. A recipe can fail in three ways, each ending in FALSE
// with a text in sError: it is not JSON, a reader throws, or the writer refuses the values.
BOOL CRecordRecipe::Make(
    WORD nType, const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded()) {
        sError = "the recipe is not JSON";
        return FALSE;
    }
    try {
        // Runs inside the try block, so the makers need no error handling of their own. A new
        // record type needs its maker declared above this point and a case here.
        switch (nType) {
        case 1005:
            return MakeItem(j, aOut, sError);
        case 1006:
            return MakeSpell(j, aOut, sError);
        case 1001:
            return MakeAreaTileMap(j, aOut, sError);
        case 1010:
            return MakeArea(j, aOut, sError);
        case 1011:
            return MakeDialog(j, aOut, sError);
        case 1014:
            return MakeStore(j, aOut, sError);
        case 1016:
            return MakeEffect(j, aOut, sError);
        case 1022:
            return MakeBiography(j, aOut, sError);
        case 1002:
            return MakeInterfaceLayout(j, aOut, sError);
        case 1015:
            return MakeWorldMap(j, aOut, sError);
        case 1013:
            return MakeGameRecord(j, aOut, sError);
        case 1009:
            return MakeCreature(j, aOut, sError);
        case 1018:
            return MakeCharacter(j, aOut, sError);
        case 1021:
            return MakeProjectile(j, aOut, sError);
        case 1019:
            return MakeVisualCell(j, aOut, sError);
        case 1020:
            return MakeVisualEffect(j, aOut, sError);
        default:
            sError = "no record recipe for resource type " + std::to_string(nType);
            return FALSE;
        }
    } catch (const SRecipeError& e) {
        sError = e.what();
        return FALSE;
    } catch (const json::exception& e) {
        sError = e.what();
        return FALSE;
    }
}

// ---- WMP ------------------------------------------------------------------------------------

namespace {

// A world map: "maps", each with "mosaic", "width", "height", "icons" and "areas"; an area has
// "area", "name", "flags", "iconSequence", "x", "y", "caption" (-1 for none) and its links by group
// "north", "east", "south", "west" (stored in that order); a link has "area" (the target's index),
// "entryPoint", "distance", "entryFlags", "encounters" (up to five names) and "encounterChance".
BOOL MakeWorldMap(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Maps hold areas and areas hold links, so the readers are nested three deep and each level is
    // appended to its parent after its own Finish.
    CWorldMapWriter::SWorldMap wmap;
    CFields f(j, "worldMap");
    f.List("maps", [&](const json& jm, const std::string& sMap) {
        CWorldMapWriter::SMap map;
        CFields fm(jm, sMap);
        fm.Name("mosaic", map.sMosaic);
        fm.Int("width", map.nWidth);
        fm.Int("height", map.nHeight);
        fm.Name("icons", map.sIcons);
        fm.List("areas", [&](const json& ja, const std::string& sArea) {
            CWorldMapWriter::SArea area;
            // Read as signed to accept -1 for no caption, and stored as 0xFFFFFFFF by the cast
            // below. It starts at -1, so an area without the member has no caption.
            LONG nCaption = -1;
            CFields fa(ja, sArea);
            fa.Name("area", area.sArea);
            fa.Text("name", area.sName, 32);
            fa.Int("flags", area.nFlags);
            fa.Int("iconSequence", area.nIconSequence);
            fa.Int("x", area.nX);
            fa.Int("y", area.nY);
            fa.Int("caption", nCaption);
            area.nCaption = static_cast<DWORD>(nCaption);
            // The position in this table is the group number used for aLinks, so the order here is
            // the stored order of the links and must not be changed.
            const char* const aGroups[4] = { "north", "east", "south", "west" };
            for (int g = 0; g < 4; g++) {
                fa.List(aGroups[g], [&](const json& jl, const std::string& sLink) {
                    CWorldMapWriter::SLink link;
                    CFields fl(jl, sLink);
                    // Targets are given by index, so inserting an area before others in the list
                    // means renumbering the links that point behind it.
                    fl.Int("area", link.nArea);
                    fl.Text("entryPoint", link.sEntryPoint, 32);
                    fl.Int("distance", link.nDistance);
                    fl.Int("entryFlags", link.nEntryFlags);
                    // Declared inside the link's reader, so the count starts again at 0 for each
                    // link.
                    int nEncounter = 0;
                    fl.List("encounters", [&](const json& je, const std::string& sEncounter) {
                        // Tests the count first, then the type, then the length, and get is
                        // reached just for a string. The names have no CFields around them, so the
                        // 8-character limit has to be checked by hand.
                        if (nEncounter >= 5 || !je.is_string() || je.get<std::string>().size() > 8) {
                            throw SRecipeError(sEncounter + " must be one of at most five names of 8 characters");
                        }
                        link.aEncounters[nEncounter++] = je.get<std::string>();
                    });
                    fl.Int("encounterChance", link.nEncounterChance);
                    fl.Finish();
                    area.aLinks[g].push_back(link);
                });
            }
            fa.Finish();
            map.aAreas.push_back(area);
        });
        fm.Finish();
        wmap.aMaps.push_back(map);
    });
    f.Finish();
    CWriteStream out;
    if (!CWorldMapWriter::Write(wmap, out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

} // namespace

// ---- GAM and CRE ----------------------------------------------------------------------------

namespace {

// The starting game record: header values and global variables (no party).
BOOL MakeGameRecord(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Reads the header values and the global variables. Other parts of the game record are not
    // offered as members, and naming one is an error.
    CGameRecordWriter::SGame game;
    CFields f(j, "game");
    f.Text("signature", game.sSignature, 4);
    f.Text("version", game.sVersion, 4);
    f.Int("worldTimeSeconds", game.nWorldTimeSeconds);
    f.Int("partyGold", game.nPartyGold);
    f.Int("reputation", game.nReputation);
    f.Int("gamePhase", game.nGamePhase);
    f.Int("interfaceFlags", game.nInterfaceFlags);
    f.Name("saveStateArea", game.sSaveStateArea);
    f.Name("masterArea", game.sMasterArea);
    // 0xFFFF is the value written when the recipe gives no formations. A given list has to hold
    // all five numbers.
    std::array<WORD, 5> formations = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
    f.Array("quickFormations", formations);
    std::copy(formations.begin(), formations.end(), game.aQuickFormations);
    f.List("globals", [&](const json& jv, const std::string& sWhere) {
        CGameRecordWriter::SVariable v;
        CFields fv(jv, sWhere);
        fv.Text("name", v.sName, 32);
        fv.Int("value", v.nValue);
        fv.Finish();
        game.aGlobals.push_back(v);
    });
    f.Finish();
    return CGameRecordWriter::WriteToBuffer(game, aOut, sError);
}

// The slot-table word of a slot name of a creature recipe; -1 for an unknown name.
int CreatureSlotWord(const std::string& sSlot)
{
    // The position in this table is the slot word, 0 for the helmet to 8 for the boots, so the
    // order must not be changed.
    static const char* const aWorn[] = { "helmet", "armor", "shield", "gauntlets", "ringLeft", "ringRight",
        "amulet", "belt", "boots" };
    for (int i = 0; i < 9; i++) {
        if (sSlot == aWorn[i]) {
            return i;
        }
    }
    // The cloak stands apart from the other worn items, after the weapons and quivers.
    if (sSlot == "cloak") {
        return 17;
    }
    // One loop covers three numbered groups: weapon1 to weapon4 give 9 to 12, quiver1 to quiver4
    // give 13 to 16, misc1 to misc20 give 18 to 37. The test of i keeps "weapon5" from matching,
    // which would otherwise run into the quiver words.
    for (int i = 1; i <= 20; i++) {
        if (i <= 4 && sSlot == "weapon" + std::to_string(i)) {
            return 8 + i;
        }
        if (i <= 4 && sSlot == "quiver" + std::to_string(i)) {
            return 12 + i;
        }
        if (sSlot == "misc" + std::to_string(i)) {
            return 17 + i;
        }
    }
    return -1;
}

} // namespace

// Opens the slot names to other code, so that there is one table of them. For an unknown name
// nWord is set to -1 as well as FALSE returned.
BOOL CRecordRecipe::GetCreatureSlotWord(const std::string& sSlot, int& nWord)
{
    nWord = CreatureSlotWord(sSlot);
    return nWord >= 0 ? TRUE : FALSE;
}

namespace {

// A creature file: its header fields, its items and its known spells (no effects). "items" lists
// {"slot": ..., "resource": ..., "flags": ..., "count": ...} ("count": the first usage count,
// a stack's amount; 0 without); the records are written in the order of their
// slot words (helmet, armor, shield, gauntlets, rings, amulet, belt, boots, weapons, quiver,
// cloak, miscellaneous), as the game writes them. "wielded" names the weapon slot in hand
// ("weapon1" to "weapon4"; unarmed without) and "wieldedAbility" its ability. "knownSpells" lists
// {"resource": ..., "level": level index (the spell level less one), "kind": 0 priest, 1 mage,
// 2 innate}; "memorization" the memorised spells by level (below). "soundSet" lists {"index": 0 to 99, "line": talk-table reference}: the sound-set
// entries the creature has; every other entry is written as -1 (no line). The header's own
// numbers: "thac0" and "magicResistance" (signed), "armorClass"
// (signed, the natural and the effective armour class), "attacks",
// "saves" (death, wand, polymorph, breath, spells), "lore", "thiefSkills" (pick pockets, open
// locks, find traps, move silently, hide in shadows, detect illusion, set traps) and
// "effectVersion".
void ReadCreature(const json& j, const std::string& sWhere, CCreWriter::SCreature& cre)
{
    // Fills cre from one creature object, for a creature file and for the creature inside a
    // character file. Some values go to named fields of the writer, others to cre.aPatches as an
    // offset and raw bytes. The items come first, because "wielded" needs the filled slot table.
    CFields f(j, sWhere);
    // Pairs of slot word and item, collected before anything goes to cre, because the item order
    // in the file follows the slots and not the recipe.
    std::vector<std::pair<int, SCreItem>> aItems;
    f.List("items", [&](const json& ji, const std::string& sWhere) {
        CFields fi(ji, sWhere);
        std::string sSlot;
        SCreItem item;
        fi.Text("slot", sSlot, 0);
        fi.Name("resource", item.sName);
        fi.Int("flags", item.nFlags);
        fi.Int("count", item.aUseCount[0]);
        fi.Finish();
        const int nWord = CreatureSlotWord(sSlot);
        if (nWord < 0 || item.sName.empty()) {
            throw SRecipeError(sWhere + " needs a known \"slot\" and a \"resource\"");
        }
        // A slot holds the index of one item, so a second item in it would stay in the list with
        // no slot pointing to it.
        for (const auto& other : aItems) {
            if (other.first == nWord) {
                throw SRecipeError(sWhere + ": slot \"" + sSlot + "\" is filled twice");
            }
        }
        aItems.emplace_back(nWord, item);
    });
    // Compares the slot words alone. The words are distinct at this point, so the result does not
    // depend on the recipe's order.
    std::stable_sort(aItems.begin(), aItems.end(),
        [](const std::pair<int, SCreItem>& a, const std::pair<int, SCreItem>& b) { return a.first < b.first; });
    // Each slot gets the position of its item in the sorted list. Boots (word 8) and helmet (word
    // 0) given in that order become item 1 and item 0, so aSlots[0] is 0 and aSlots[8] is 1. The
    // two statements belong together: the index is right because exactly one item is appended per
    // round.
    for (size_t i = 0; i < aItems.size(); i++) {
        cre.aSlots[aItems[i].first] = static_cast<SHORT>(i);
        cre.aItems.push_back(aItems[i].second);
    }
    std::string sWielded;
    f.Text("wielded", sWielded, 0);
    if (!sWielded.empty()) {
        const int nWord = CreatureSlotWord(sWielded);
        // Words 9 to 12 are the weapon slots, and a negative entry means an empty slot. So
        // "quiver1" is refused, and so is "weapon2" when no item was put there.
        if (nWord < 9 || nWord > 12 || cre.aSlots[nWord] < 0) {
            throw SRecipeError("creature.wielded must name a filled weapon slot (\"weapon1\" to \"weapon4\")");
        }
        // Entry 38 counts weapons from 0 and not in slot words: "weapon3" is word 11 and is stored
        // as 2. Without "wielded" the entry keeps the writer's default.
        cre.aSlots[38] = static_cast<SHORT>(nWord - 9);
    }
    f.Int("wieldedAbility", cre.aSlots[39]);
    f.Int("name", cre.nName);
    f.Int("tooltip", cre.nTooltip);
    f.Int("flags", cre.nFlags);
    f.Int("experience", cre.nXP);
    f.Int("gold", cre.nGold);
    f.Int("state", cre.nState);
    f.Int("hitPoints", cre.nHitPoints);
    f.Int("maxHitPoints", cre.nMaxHitPoints);
    f.Int("animationId", cre.nAnimationId);
    // Read through a std::array and then copied, here and for the levels and abilities below. The
    // copy runs even if the member is absent, so a missing list gives zeros and not the writer's
    // defaults.
    std::array<BYTE, 7> colors = {};
    f.Array("colors", colors);
    std::copy(colors.begin(), colors.end(), cre.aColors);
    f.Name("smallPortrait", cre.sSmallPortrait);
    f.Name("largePortrait", cre.sLargePortrait);
    std::array<BYTE, 3> levels = {};
    f.Array("levels", levels);
    std::copy(levels.begin(), levels.end(), cre.aLevels);
    std::array<BYTE, 7> abilities = {};
    f.Array("abilities", abilities);
    std::copy(abilities.begin(), abilities.end(), cre.aAbilities);
    f.Int("kit", cre.nKit);
    f.Int("enemyAlly", cre.nEnemyAlly);
    f.Int("general", cre.nGeneral);
    f.Int("race", cre.nRace);
    f.Int("class", cre.nClass);
    f.Int("specific", cre.nSpecific);
    f.Int("gender", cre.nGender);
    f.Int("alignment", cre.nAlignment);
    f.Text("scriptName", cre.sScriptName, 32);
    f.Name("dialog", cre.sDialog);
    // The scripts of levels 0 (override) and 7 (default).
    f.Name("overrideScript", cre.aScripts[0]);
    f.Name("defaultScript", cre.aScripts[4]);
    f.Int("effectVersion", cre.nEffectVersion);
    f.List("knownSpells", [&](const json& js, const std::string& sSpellWhere) {
        CFields fs(js, sSpellWhere);
        std::string sName;
        WORD nLevel = 0;
        // Mage spells are the default, for known and memorised spells alike.
        WORD nKind = 1;
        fs.Name("resource", sName);
        fs.Int("level", nLevel);
        fs.Int("kind", nKind);
        fs.Finish();
        // Checked after the read, as the WORD field itself would take any kind up to 65535.
        if (sName.empty() || nKind > 2) {
            throw SRecipeError(sSpellWhere + " needs a \"resource\" and a \"kind\" of 0 to 2");
        }
        cre.aKnownSpells.push_back(CCreWriter::KnownSpell(sName, nLevel, nKind));
    });
    // The memorised spells: per level record {"level": level index, "kind": 0 priest, 1 mage,
    // 2 innate, "slots": ..., "spells": [{"resource": ..., "available": 0 or 1 (default 1)}]}, the
    // spells of each record following those of the records before it.
    f.List("memorization", [&](const json& jm, const std::string& sLevelWhere) {
        CFields fm(jm, sLevelWhere);
        WORD nLevel = 0;
        WORD nKind = 1;
        WORD nSlots = 0;
        fm.Int("level", nLevel);
        fm.Int("kind", nKind);
        fm.Int("slots", nSlots);
        // Remembers where this record's spells begin in the list shared by all records. With two
        // spells in the first record and one in the second, the second gets nFirst 2 and nCount 1.
        const DWORD nFirst = static_cast<DWORD>(cre.aMemorizedSpells.size());
        fm.List("spells", [&](const json& js, const std::string& sSpellWhere) {
            CFields fs(js, sSpellWhere);
            std::string sName;
            WORD nAvailable = 1;
            fs.Name("resource", sName);
            fs.Int("available", nAvailable);
            fs.Finish();
            if (sName.empty() || nAvailable > 1) {
                throw SRecipeError(sSpellWhere + " needs a \"resource\" and \"available\" 0 or 1");
            }
            cre.aMemorizedSpells.push_back(CCreWriter::MemorizedSpell(sName, nAvailable));
        });
        fm.Finish();
        // The difference counts the spells added by this record. It has to be taken after the list
        // is read and before another record adds its own.
        const DWORD nCount = static_cast<DWORD>(cre.aMemorizedSpells.size()) - nFirst;
        if (nKind > 2 || nCount > nSlots) {
            throw SRecipeError(sLevelWhere + " needs a \"kind\" of 0 to 2 and no more \"spells\" than \"slots\"");
        }
        // The one "slots" number is passed twice, so the recipe cannot give the two values
        // separately.
        cre.aMemorizationLevels.push_back(CCreWriter::Memorization(nLevel, nSlots, nSlots, nKind, nFirst, nCount));
    });
    // The sound set: 100 talk-table references from 0xA4, -1 where the creature has no line (a
    // reference of 0 would name the talk table's first text).
    std::vector<BYTE> aSoundSet(4 * 100, 0xFF);
    f.List("soundSet", [&](const json& js, const std::string& sSoundWhere) {
        CFields fs(js, sSoundWhere);
        // Starts at -1, so an entry without an "index" fails the range check below and does not
        // overwrite entry 0.
        int nIndex = -1;
        int32_t nLine = -1;
        fs.Int("index", nIndex);
        fs.Int("line", nLine);
        fs.Finish();
        if (nIndex < 0 || nIndex >= 100) {
            throw SRecipeError(sSoundWhere + " needs an \"index\" of 0 to 99");
        }
        // Index 3 goes to bytes 12 to 15 of the table, which is file offset 0xB0. If an index is
        // given twice, the later line replaces the earlier one. A line of -1 gives the same FF
        // bytes as no entry.
        WriteUint32LE(aSoundSet.data() + 4 * nIndex, static_cast<DWORD>(nLine));
    });
    // Added for each creature, also without a "soundSet"; the table then consists of 400 bytes of
    // 0xFF. It is moved, so aSoundSet must not be used below.
    cre.aPatches.push_back({ 0xA4, std::move(aSoundSet) });
    // The header's numbers without a field of their own in the writer, as raw bytes.
    auto putByte = [&](DWORD nOffset, BYTE nValue) { cre.aPatches.push_back({ nOffset, { nValue } }); };
    // Adds a patch only if the recipe has the member, so a creature without it keeps the writer's
    // own byte. int8_t limits the value to -128 to 127, and the cast stores -1 as 0xFF.
    auto signedByte = [&](const char* szKey, DWORD nOffset) {
        if (j.contains(szKey)) {
            int8_t n = 0;
            f.Int(szKey, n);
            putByte(nOffset, static_cast<BYTE>(n));
        }
    };
    signedByte("thac0", 0x52);
    signedByte("magicResistance", 0x5D);
    // The test keeps absent and 0 apart: an armour class of 0 is a real value and is written, an
    // absent one is not.
    if (j.contains("armorClass")) {
        int16_t n = 0;
        f.Int("armorClass", n);
        // Split by hand, low byte first, as patches are raw bytes: -2 is stored as FE FF.
        const BYTE aWord[2] = { static_cast<BYTE>(n & 0xFF), static_cast<BYTE>((n >> 8) & 0xFF) };
        // One recipe number fills two neighbouring words, the natural and the effective class, so
        // they start out equal.
        for (DWORD nOffset : { 0x46u, 0x48u }) {
            cre.aPatches.push_back({ nOffset, { aWord[0], aWord[1] } });
        }
    }
    if (j.contains("attacks")) {
        BYTE n = 0;
        f.Int("attacks", n);
        putByte(0x53, n);
    }
    if (j.contains("lore")) {
        BYTE n = 0;
        f.Int("lore", n);
        putByte(0x66, n);
    }
    // Five bytes in a row, 0x54 to 0x58, in the order in which the recipe lists them.
    if (j.contains("saves")) {
        std::array<BYTE, 5> saves = {};
        f.Array("saves", saves);
        for (DWORD i = 0; i < 5; i++) {
            putByte(0x54 + i, saves[i]);
        }
    }
    if (j.contains("thiefSkills")) {
        std::array<BYTE, 7> skills = {};
        f.Array("thiefSkills", skills);
        // The file does not keep the skills in the recipe's order, so each has its own offset. The
        // first number (pick pockets) goes to 0x6A, the fifth (hide in shadows) to 0x45. Changing
        // the order here would swap skills without any error.
        const DWORD aOffsets[7] = { 0x6A, 0x67, 0x69, 0x68, 0x45, 0x64, 0x65 };
        for (DWORD i = 0; i < 7; i++) {
            putByte(aOffsets[i], skills[i]);
        }
    }
    // Has to stay last: the optional members above are marked as used when their blocks read them.
    f.Finish();
}

// A thin step around ReadCreature, which reports by throwing; the return value here is the
// writer's.
BOOL MakeCreature(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    CCreWriter::SCreature cre;
    ReadCreature(j, "creature", cre);
    return CCreWriter::WriteToBuffer(cre, aOut, sError);
}

// A character export file: {"signature": "CHR V1.0" | "CHR V2.0" | "CHR V2.1", "name": the
// character's name (at most 32 characters), "creature": a creature recipe as above}.
BOOL MakeCharacter(const json& j, std::vector<BYTE>& aOut, std::string& sError)
{
    // Wraps a creature recipe with the signature and name of an export file.
    CChrWriter::SCharacter chr;
    CFields f(j, "character");
    f.Text("signature", chr.sSignature, 8);
    // Tested whatever the source of the value, so what reaches the writer is one of the three
    // listed signatures, with letter case and spaces as shown.
    if (chr.sSignature != "CHR V1.0" && chr.sSignature != "CHR V2.0" && chr.sSignature != "CHR V2.1") {
        throw SRecipeError("character.signature must be \"CHR V1.0\", \"CHR V2.0\" or \"CHR V2.1\"");
    }
    f.Text("name", chr.sName, CChrWriter::NAME_SIZE);
    // The creature is read by a CFields of its own in ReadCreature, so the key has to be marked
    // here for Finish.
    f.Use("creature");
    // Looks for the key first, because the lookup on a constant JSON object needs the key to
    // exist.
    if (!j.contains("creature") || !j["creature"].is_object()) {
        throw SRecipeError("character.creature must be a creature recipe");
    }
    // Called before the creature is read, so an unknown member beside it is reported first; the
    // creature's own members are checked by its own Finish.
    f.Finish();
    ReadCreature(j["creature"], "character.creature", chr.creature);
    return CChrWriter::WriteToBuffer(chr, aOut, sError);
}

} // namespace
