/*
 * Keeps the blocks of one topology as a singly linked chain in which each record owns its
 * successor and a record numbered 0 marks the end. AddBlock fills the first empty record, stores
 * the number negated, keeps the body text and hands over to ParseBlockKind; Link later makes the
 * number positive. The sign is therefore the state that Find, Link and CheckLinked work with.
 * Adding, linking and checking return at once when the status object already holds an error.
 */
#include "umxqzh_blocklist.h"

#include "umxtaskfield.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// AddBlock skips this keyword with the literal 6, its length including the blank, so the two must
// change together.
const char kBlock[] = "BLOCK ";

bool IsIdentifierStart(char c)
{
    // The cast is needed because std::isalpha is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal integer at the start of the text: leading blanks, an optional sign,
// digits; 0 without digits; saturates outside the int range.
int LeadingInteger(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is INT_MAX + 1 so that -2147483648 survives the negation exactly, while a
        // positive 2147483648 is cut to INT_MAX below. Capping after each digit also keeps the
        // long long from overflowing, however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// An empty name counts as absolute, and so does one with a colon anywhere, such as C:eps.txt.
bool IsAbsoluteName(const std::string &name)
{
    return name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos;
}

// Looks only behind the last slash of either kind: dir.v2/eps gives false, dir/eps.txt gives true.
bool LastComponentHasDot(const std::string &name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return name.find('.', start) != std::string::npos;
}

bool IsFileKeyword(const std::string &keyword)
{
    // The blank belongs to each keyword, so FILE alone does not match. compare cuts the range at
    // the end of the string, so a short text simply differs.
    return keyword.compare(0, 5, "FILE ") == 0 || keyword.compare(0, 7, "FILE_N ") == 0
           || keyword.compare(0, 7, "FILE_B ") == 0 || keyword.compare(0, 7, "FILE_Y ") == 0;
}

}  // namespace

// Walks the expression token by token, so that letters inside numbers or longer names are not
// taken for variables. In 2e3*t the number 2e3 is skipped whole and t is then found; in tan(x) the
// name has three letters and is passed over. Null gives false.
bool UsesTimeOrFrequency(const char *expression)
{
    if (!expression)
        return false;
    const char *p = expression;
    while (*p) {
        if (IsDigit(*p) || *p == '.') {
            while (IsDigit(*p) || *p == '.')
                ++p;
            // An upper-case E is left to the name branch: in 2E3 the rest E3 is read as a
            // two-letter name, which cannot match t or f.
            if (*p == 'e') {
                ++p;
                if (*p == '+' || *p == '-')
                    ++p;
                while (IsDigit(*p))
                    ++p;
            }
            continue;
        }
        if (IsIdentifierStart(*p)) {
            const char *start = p;
            while (IsIdentifierChar(*p))
                ++p;
            if (p - start == 1 && (*start == 't' || *start == 'f') && *p != '(')
                return true;
            continue;
        }
        ++p;
    }
    return false;
}

CUmxQZH_BlockList::CUmxQZH_BlockList() = default;

CUmxQZH_BlockList::CUmxQZH_BlockList(const CUmxQZH_BlockList &other)
{
    CopyFrom(other);
}

// After Clear m_pNext is null, so the member destructors that follow have no chain left to walk.
CUmxQZH_BlockList::~CUmxQZH_BlockList()
{
    Clear();
}

CUmxQZH_BlockList &CUmxQZH_BlockList::operator=(const CUmxQZH_BlockList &other)
{
    // Assigning a record to itself must skip Clear, which would wipe the source before it is
    // copied. For the same reason other must not be a successor of this record.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

void CUmxQZH_BlockList::ResetFields()
{
    m_nMemory = 0;
    m_PointsX.clear();
    m_PointsY.clear();
    m_nPointCount = 0;
    m_dX0 = m_dY0 = 0;
    m_dMin1 = m_dMax1 = m_dMin2 = m_dMax2 = 0;
    m_nNumber = 0;
    m_nType = TYPE_METAL;
    m_sKeyword.clear();
    m_sMaterial.clear();
    for (std::string &extra : m_sExtra)
        extra.clear();
    m_sSignal.clear();
    m_sPhase.clear();
    m_sPortEps.clear();
}

void CUmxQZH_BlockList::Clear()
{
    // Successors are released one by one: a long chain must not recurse.
    std::unique_ptr<CUmxQZH_BlockList> rest = std::move(m_pNext);
    // The successor is moved out before the old record is freed, so that record's destructor finds
    // a null m_pNext.
    while (rest)
        rest = std::move(rest->m_pNext);
    ResetFields();
}

// Copies everything except m_pNext, which CopyFrom manages. A new field has to be added here and
// in ResetFields, or it is lost in copies or survives a Clear.
void CUmxQZH_BlockList::CopyFields(const CUmxQZH_BlockList &source)
{
    m_nMemory = source.m_nMemory;
    m_PointsX = source.m_PointsX;
    m_PointsY = source.m_PointsY;
    m_nPointCount = source.m_nPointCount;
    m_dX0 = source.m_dX0;
    m_dY0 = source.m_dY0;
    m_dMin1 = source.m_dMin1;
    m_dMax1 = source.m_dMax1;
    m_dMin2 = source.m_dMin2;
    m_dMax2 = source.m_dMax2;
    m_nNumber = source.m_nNumber;
    m_nType = source.m_nType;
    m_sKeyword = source.m_sKeyword;
    m_sMaterial = source.m_sMaterial;
    for (int i = 0; i < kExtraCount; ++i)
        m_sExtra[i] = source.m_sExtra[i];
    m_sSignal = source.m_sSignal;
    m_sPhase = source.m_sPhase;
    m_sPortEps = source.m_sPortEps;
}

// Goes to the first empty record, adding one if the chain has none, and writes the source's
// records from there. A chain 1, 2, empty that receives 3, empty becomes 1, 2, 3, empty. Signs are
// copied too, so linked blocks stay linked.
void CUmxQZH_BlockList::CopyFrom(const CUmxQZH_BlockList &source)
{
    CUmxQZH_BlockList *target = this;
    while (target->m_nNumber != 0) {
        if (!target->m_pNext)
            target->m_pNext = std::make_unique<CUmxQZH_BlockList>();
        target = target->m_pNext.get();
    }
    // The records to copy are taken first, so a chain may copy itself.
    std::vector<const CUmxQZH_BlockList *> records;
    for (const CUmxQZH_BlockList *from = &source; from && from->m_nNumber != 0; from = from->m_pNext.get())
        records.push_back(from);
    for (const CUmxQZH_BlockList *from : records) {
        target->CopyFields(*from);
        std::unique_ptr<CUmxQZH_BlockList> rest = std::move(target->m_pNext);
        while (rest)
            rest = std::move(rest->m_pNext);
        target->m_pNext = std::make_unique<CUmxQZH_BlockList>();
        target = target->m_pNext.get();
    }
}

int CUmxQZH_BlockList::GetCount() const
{
    int count = 0;
    for (const CUmxQZH_BlockList *r = this; r && r->m_nNumber != 0; r = r->m_pNext.get())
        ++count;
    return count;
}

int64_t CUmxQZH_BlockList::GetTotalMemory() const
{
    int64_t total = 0;
    // Runs on to the null pointer instead of stopping at number 0 as GetCount does; a reset record
    // adds 0.
    for (const CUmxQZH_BlockList *r = this; r; r = r->m_pNext.get())
        total += r->m_nMemory;
    return total;
}

const char *CUmxQZH_BlockList::GetExtra(int index) const
{
    if (index < 1 || index > kExtraCount)
        return "";
    // The index counts from 1, so 9 reads m_sExtra[8]. The pointer is valid only while that string
    // is unchanged.
    return m_sExtra[index - 1].c_str();
}

int CUmxQZH_BlockList::NextField(std::string &out, const char *text, CUmxLibError &status)
{
    size_t length = 0;
    if (!text || !FindTaskField(text, length)) {
        status.SetErrorText("Missing separator ;");
        return -1;
    }
    out.assign(text, length);
    // The extra 1 steps over the ';', so a caller can add the result to its position: "ab;c;"
    // gives ab and 3. On failure out keeps its old text.
    return static_cast<int>(length + 1);
}

// Unlike CopyFrom, a missing end record is an error here. AddBlock puts one behind each record it
// fills, so the search normally finds it.
CUmxQZH_BlockList *CUmxQZH_BlockList::FirstEmpty(CUmxLibError &status)
{
    CUmxQZH_BlockList *record = this;
    while (record->m_nNumber != 0) {
        if (!record->m_pNext) {
            status.SetErrorText("BlockList add next");
            return nullptr;
        }
        record = record->m_pNext.get();
    }
    return record;
}

void CUmxQZH_BlockList::AddBlock(const char *text, CUmxLibError &status, const CUmxQZH_IndanParam *param)
{
    if (status.IsError())
        return;
    CUmxQZH_BlockList *record = FirstEmpty(status);
    if (!record)
        return;
    const std::string block = text ? text : "";
    const std::string headerMessage = FormatText("Missing separator ';' at {%s}, must be %s n;", block.c_str(), kBlock);
    if (block.size() <= 6) {
        status.SetError(headerMessage);
        return;
    }
    // Searching for both characters refuses a header whose line ends before its ';', instead of
    // taking a ';' from a later line.
    const size_t semicolon = block.find_first_of(";\n", 6);
    if (semicolon == std::string::npos || block[semicolon] != ';') {
        status.SetError(headerMessage);
        return;
    }
    // Without digits the number is 0, so "BLOCK x;" fails the check below.
    const int number = LeadingInteger(block.substr(6, semicolon - 6));
    if (number < 1) {
        status.SetError(FormatText("%s number at {%s %d;}, must be >= 1", kBlock, kBlock, number));
        return;
    }
    record->m_nNumber = -number;
    const size_t lineEnd = block.find('\n', semicolon + 1);
    // With further lines the body starts after the header line, so "BLOCK 12;\nFILE a;" stores -12
    // and "FILE a;". Without a line break, the body is what follows the ';'.
    record->m_sKeyword = block.substr(lineEnd == std::string::npos ? semicolon + 1 : lineEnd + 1);
    if (record->m_sKeyword.empty()) {
        status.SetError(FormatText("Missing string at %s %d ", kBlock, number));
        // Number 0 turns the record back into the end mark of the chain.
        record->m_nNumber = 0;
        return;
    }
    std::unique_ptr<CUmxQZH_BlockList> rest = std::move(record->m_pNext);
    while (rest)
        rest = std::move(rest->m_pNext);
    // The new end record is in place before the fields are parsed, so the chain is properly ended
    // even if parsing reports an error.
    record->m_pNext = std::make_unique<CUmxQZH_BlockList>();
    record->ParseBlockKind(status, param);
}

void CUmxQZH_BlockList::CheckDublicated(CUmxLibError &status) const
{
    if (status.IsError())
        return;
    // Each record is compared with those behind it, and the first repeat ends the search. Numbers
    // are compared with their sign, so the check belongs before linking, while they are all
    // negative.
    for (const CUmxQZH_BlockList *r = this; r && r->m_nNumber != 0; r = r->m_pNext.get()) {
        for (const CUmxQZH_BlockList *later = r->m_pNext.get(); later && later->m_nNumber != 0;
             later = later->m_pNext.get()) {
            if (later->m_nNumber == r->m_nNumber) {
                status.SetError(
                    FormatText("Dublicated %s %d in %s section", kBlock, r->WrittenNumber(), "#TOPOLOGY"));
                return;
            }
        }
    }
}

void CUmxQZH_BlockList::CheckLinked(CUmxLibError &status) const
{
    if (status.IsError())
        return;
    for (const CUmxQZH_BlockList *r = this; r && r->m_nNumber != 0; r = r->m_pNext.get()) {
        if (r->m_nNumber < 0) {
            status.SetError(FormatText("%s %d is absent in %s section", kBlock, r->WrittenNumber(), "#LINK_LIST"));
            return;
        }
    }
}

// The sign matters: Find(5) returns a linked block 5, Find(-5) one still waiting for its link
// line. 0 is refused because it denotes the end mark.
const CUmxQZH_BlockList *CUmxQZH_BlockList::Find(int number) const
{
    if (number == 0)
        return nullptr;
    for (const CUmxQZH_BlockList *r = this; r && r->m_nNumber != 0; r = r->m_pNext.get())
        if (r->m_nNumber == number)
            return r;
    return nullptr;
}

CUmxQZH_BlockList *CUmxQZH_BlockList::Find(int number)
{
    return const_cast<CUmxQZH_BlockList *>(static_cast<const CUmxQZH_BlockList *>(this)->Find(number));
}

CUmxQZH_BlockList *CUmxQZH_BlockList::Link(int number, double x0, double y0, CUmxLibError &status)
{
    if (status.IsError())
        return nullptr;
    if (number < 1) {
        status.SetError(FormatText("%s %d i in %s section must >= 1", kBlock, number, "#LINK_LIST"));
        return nullptr;
    }
    // Changing the sign lets a block be linked once. A second request for block 7 no longer finds
    // -7 but finds 7, and is reported as a duplicate; if neither exists, the block is absent.
    if (CUmxQZH_BlockList *record = Find(-number)) {
        record->m_nNumber = number;
        record->m_dX0 = x0;
        record->m_dY0 = y0;
        return record;
    }
    if (Find(number))
        status.SetError(FormatText("dublicated %s %d i in %s section", kBlock, number, "#LINK_LIST"));
    else
        status.SetError(FormatText("%s %d is absent in %s section", kBlock, number, "#TOPOLOGY"));
    return nullptr;
}

void CUmxQZH_BlockList::ResolveFilePaths(const char *folder)
{
    const std::string base = folder ? folder : "";
    for (CUmxQZH_BlockList *r = this; r && r->m_nNumber != 0; r = r->m_pNext.get()) {
        if (!IsFileKeyword(r->m_sKeyword))
            continue;
        if (!LastComponentHasDot(r->m_sMaterial))
            r->m_sMaterial += ".eps";
        // With the folder /task, data/a has become data/a.eps above and now becomes
        // /task/data/a.eps. A second call leaves that name as it is, since it starts with '/'.
        if (!IsAbsoluteName(r->m_sMaterial))
            r->m_sMaterial = FormatText("%s/%s", base.c_str(), r->m_sMaterial.c_str());
    }
}
