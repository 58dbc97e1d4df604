// The grammar of each block kind: fields, unit conversion and checks.
#include "umxqzh_blocklist.h"

#include "umxexpression.h"
#include "umxqzh_indanparam.h"
#include "umxtaskfield.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

const char kBlock[] = "BLOCK ";
const char kPolygon[] = "POLYGON_STAT ";
const char kVertex[] = "L ";
// A full turn passes; only a larger angle is refused.
const double kFullTurn = 6.283185307180586;

// The keywords passed here end in a blank, which keeps "RECT_STAT " from matching a "RECT_STAT_N "
// body; the order of the kinds in the table below therefore does not matter.
bool StartsWith(const std::string &text, const char *keyword)
{
    return text.compare(0, std::strlen(keyword), keyword) == 0;
}

// Evaluates a private copy: the evaluator writes into the text it reads.
bool EvaluateField(const std::string &field, double &value)
{
    std::vector<char> buffer(field.begin(), field.end());
    buffer.push_back('\0');
    // The evaluator reports success as 0, turned into true here; value is to be used only then.
    return EvaluateExpression(buffer.data(), &value) == 0;
}

// Serves the unknown-keyword message alone. What is accepted is decided by the FILE test and the
// table in ParseBlockKind.
std::string KeywordList()
{
    static const char *const keywords[] = {
        "RECT_STAT ",      "CIRCLE_STAT ",   "POLYGON_STAT ",  "RECT_STAT_N ",    "CIRCLE_STAT_N ",
        "POLYGON_STAT_N ", "RECT_STAT_B ",   "CIRCLE_STAT_B ", "POLYGON_STAT_B ", "RECT_STAT_Y ",
        "CIRCLE_STAT_Y ",  "POLYGON_STAT_Y ", "RECT_MOVE ",    "CIRCLE_MOVE ",    "POLYGON_MOVE ",
        "INPUT_X ",        "INPUT_Y ",       "FILE ",          "FILE_N ",         "FILE_B ",
    };
    std::string joined;
    for (const char *keyword : keywords) {
        if (!joined.empty())
            joined += ',';
        joined += keyword;
    }
    return joined;
}

}  // namespace

// Returned by reference so that the parsers can assign a field through it. A slot without a case
// of its own is used as an index into m_sExtra, so its enum value must lie within that array.
std::string &CUmxQZH_BlockList::Text(TextSlot slot)
{
    switch (slot) {
    case SLOT_SIGNAL: return m_sSignal;
    case SLOT_PHASE: return m_sPhase;
    case SLOT_PORT_EPS: return m_sPortEps;
    default: return m_sExtra[slot];
    }
}

// Keeps the text and derives the type from it. The comparison is exact, so anything but the three
// words, an expression or an empty field included, counts as dielectric.
void CUmxQZH_BlockList::SetMaterial(const std::string &material)
{
    m_sMaterial = material;
    if (material == "METAL")
        m_nType = TYPE_METAL;
    else if (material == "ABSORBER")
        m_nType = TYPE_ABSORBER;
    else if (material == "MAGNETIC")
        m_nType = TYPE_MAGNETIC;
    else
        m_nType = TYPE_DIELECTRIC;
}

// True means refused, with the status set, and the caller has to return. A field of exactly
// kMaxBodyLength characters still passes.
bool CUmxQZH_BlockList::RefuseLongField(const std::string &field, CUmxLibError &status) const
{
    if (field.size() <= static_cast<size_t>(kMaxBodyLength))
        return false;
    status.SetError(FormatText("Block %d is too long: %d characters (max %d)", WrittenNumber(),
                               static_cast<int>(field.size()), kMaxBodyLength));
    return true;
}

// Picks the parser by the leading keyword. On entry m_sKeyword holds the whole text of the block;
// after a successful parse it holds the keyword alone, so the parse cannot be repeated from it.
void CUmxQZH_BlockList::ParseBlockKind(CUmxLibError &status, const CUmxQZH_IndanParam *param)
{
    if (status.IsError())
        return;
    if (!param) {
        status.SetErrorText("pointer for parametrs is NULL");
        return;
    }
    // Copied because m_sKeyword may be overwritten while the fields are still to be read.
    const std::string body = m_sKeyword;
    if (StartsWith(body, "FILE ") || StartsWith(body, "FILE_N ") || StartsWith(body, "FILE_B ")
        || StartsWith(body, "FILE_Y ")) {
        ParseFile(body, status);
        return;
    }

    // One row for each keyword outside the FILE kinds. A null checkedAs marks a kind that is no
    // distribution. Polygon rows carry Shape::Rect only to fill the place, since ParsePolygon
    // takes no shape.
    struct Kind
    {
        const char *keyword;
        // Distribution kinds: the keyword their type check names, and the
        // message of that check.
        const char *checkedAs;
        const char *onlyMessage;
        Shape shape;
        bool polygon;
        bool moving;
    };
    static const char kOnlyN[] = "In{%s%d;} for type {%s} must be only concentration of electron distribution ";
    static const char kOnlyB[] = "In{%s%d;} for type {%s} must be only B(Tl) distribution ";
    static const char kOnlyY[] = "In{%s%d;} for type {%s} must be only Y (loss) distribution ";
    // The _S kinds are reported under the _Y names, yet m_sKeyword receives the _S keyword.
    static const Kind kKinds[] = {
        {"RECT_STAT ", nullptr, nullptr, Shape::Rect, false, false},
        {"RECT_STAT_N ", "RECT_STAT_N ", kOnlyN, Shape::Rect, false, false},
        {"RECT_STAT_B ", "RECT_STAT_B ", kOnlyB, Shape::Rect, false, false},
        {"RECT_STAT_Y ", "RECT_STAT_Y ", kOnlyY, Shape::Rect, false, false},
        {"RECT_STAT_S ", "RECT_STAT_Y ", kOnlyY, Shape::Rect, false, false},
        {"CIRCLE_STAT ", nullptr, nullptr, Shape::Circle, false, false},
        {"CIRCLE_STAT_N ", "CIRCLE_STAT_N ", kOnlyN, Shape::Circle, false, false},
        {"CIRCLE_STAT_B ", "CIRCLE_STAT_B ", kOnlyB, Shape::Circle, false, false},
        {"CIRCLE_STAT_Y ", "CIRCLE_STAT_Y ", kOnlyY, Shape::Circle, false, false},
        {"CIRCLE_STAT_S ", "CIRCLE_STAT_Y ", kOnlyY, Shape::Circle, false, false},
        {"POLYGON_STAT ", nullptr, nullptr, Shape::Rect, true, false},
        {"POLYGON_STAT_N ", "POLYGON_STAT_N ", kOnlyN, Shape::Rect, true, false},
        {"POLYGON_STAT_B ", "POLYGON_STAT_B ", kOnlyB, Shape::Rect, true, false},
        {"POLYGON_STAT_Y ", "POLYGON_STAT_Y ", kOnlyY, Shape::Rect, true, false},
        {"POLYGON_STAT_S ", "POLYGON_STAT_Y ", kOnlyY, Shape::Rect, true, false},
        {"RECT_MOVE ", nullptr, nullptr, Shape::Rect, false, true},
        {"CIRCLE_MOVE ", nullptr, nullptr, Shape::Circle, false, true},
        {"POLYGON_MOVE ", nullptr, nullptr, Shape::Rect, true, true},
        {"INPUT_X ", nullptr, nullptr, Shape::InputX, false, false},
        {"INPUT_Y ", nullptr, nullptr, Shape::InputY, false, false},
    };

    for (const Kind &kind : kKinds) {
        if (!StartsWith(body, kind.keyword))
            continue;
        const size_t keywordLength = std::strlen(kind.keyword);
        // A port takes its keyword before the parse, so it is set even when the parse fails.
        const bool port = kind.shape == Shape::InputX || kind.shape == Shape::InputY;
        if (port)
            m_sKeyword = kind.keyword;
        if (kind.polygon)
            ParsePolygon(body, keywordLength, kind.moving, status, *param);
        else
            ParseShape(body, keywordLength, kind.shape, kind.moving, status, *param);
        if (kind.checkedAs) {
            // A material keyword is no distribution: this replaces whatever
            // the parse reported.
            if (m_nType != TYPE_DIELECTRIC)
                status.SetError(FormatText(kind.onlyMessage, kBlock, WrittenNumber(), kind.checkedAs));
            // A distribution takes its keyword even after an error, whereas the shapes and
            // polygons below then keep the full text.
            m_sKeyword = kind.keyword;
        } else if (!status.IsError()) {
            m_sKeyword = kind.keyword;
        }
        return;
    }
    status.SetError(FormatText("Unknown keyword {%s} in %s %d; use following keywords {%s}", body.c_str(), kBlock,
                               WrittenNumber(), KeywordList().c_str()));
}

// Reads rectangles, circles and ports alike: the material, four numbers, then a tail that depends
// on the kind. NextField fills field and returns how far to advance, or a negative number when it
// finds no further field.
void CUmxQZH_BlockList::ParseShape(const std::string &body, size_t keywordLength, Shape shape, bool moving,
                                   CUmxLibError &status, const CUmxQZH_IndanParam &param)
{
    if (RefuseLongField(body, status))
        return;
    // The keyword keeps its blank, so keywordLength still points at the first field: 10 for
    // "RECT_STAT ". Only the rest loses its blanks.
    const std::string work = body.substr(0, keywordLength) + RemoveFieldBlanks(body.substr(keywordLength));
    size_t position = keywordLength;
    std::string field;
    int next = NextField(field, work.c_str() + position, status);
    if (next < 0)
        return;
    position += static_cast<size_t>(next);

    const bool port = shape == Shape::InputX || shape == Shape::InputY;
    if (port) {
        // A port keeps the word as written and takes its type from the keyword, not from the
        // material, so SetMaterial is not used.
        m_sMaterial = field;
        m_nType = shape == Shape::InputX ? TYPE_INPUT_X_LEFT : TYPE_INPUT_Y_TOP;
        if (!field.empty() && field != "METAL" && field != "MAGNETIC") {
            status.SetError(FormatText("%s%d; first parameters in %s must be %s, %s or NULL", kBlock,
                                       WrittenNumber(), field.c_str(), "METAL", "MAGNETIC"));
            return;
        }
    } else {
        SetMaterial(field);
    }

    const double longUnit = param.GetLongUnit();
    const double secondUnit = shape == Shape::Circle ? param.GetAngleUnit() : port ? param.GetTimeUnit() : longUnit;
    // The first pair is a length; the second is an angle for a circle, a time for a port and a
    // length for a rectangle. With a length unit of 0.001 and an angle unit of pi/180, the circle
    // numbers 0, 5, 0, 90 are stored as 0, 0.005, 0 and about 1.5708.
    const double factors[4] = {longUnit, longUnit, secondUnit, secondUnit};
    double *const values[4] = {&m_dMin1, &m_dMax1, &m_dMin2, &m_dMax2};
    for (int i = 0; i < 4; ++i) {
        next = NextField(field, work.c_str() + position, status);
        if (next < 0) {
            // All four numbers are required, so a missing one gets this message in place of what
            // NextField reported.
            status.SetError(FormatText("Missing separator ';' in {%s}", work.c_str()));
            return;
        }
        position += static_cast<size_t>(next);
        double value = 0;
        if (!EvaluateField(field, value)) {
            status.SetError(FormatText("In{%s}%s{%s}", work.c_str(), ExpressionErrorText(), field.c_str()));
            return;
        }
        *values[i] = value * factors[i];
    }
    // Checked before the tail is read, so a refused shape leaves the optional texts untouched.
    if (!CheckShape(shape, moving, param, status))
        return;
    if (port) {
        ParsePortTail(work, position, status);
        return;
    }

    // Slots in the order the optional fields are written. Moving kinds put four more after the
    // fourth field, so the fifth goes to SLOT_EXTRA5 in a still rectangle but to SLOT_SIGNAL in a
    // moving one. Circles have two further fields at the end.
    static const TextSlot kRect[] = {SLOT_EXTRA1, SLOT_EXTRA2, SLOT_EXTRA3, SLOT_EXTRA4, SLOT_EXTRA5, SLOT_EXTRA6};
    static const TextSlot kCircle[] = {SLOT_EXTRA1, SLOT_EXTRA2, SLOT_EXTRA3, SLOT_EXTRA4,
                                       SLOT_EXTRA5, SLOT_EXTRA6, SLOT_EXTRA7, SLOT_EXTRA8};
    static const TextSlot kRectMove[] = {SLOT_EXTRA1, SLOT_EXTRA2, SLOT_EXTRA3,   SLOT_EXTRA4, SLOT_SIGNAL,
                                         SLOT_PHASE,  SLOT_PORT_EPS, SLOT_EXTRA9, SLOT_EXTRA5, SLOT_EXTRA6};
    static const TextSlot kCircleMove[] = {SLOT_EXTRA1,   SLOT_EXTRA2, SLOT_EXTRA3, SLOT_EXTRA4,
                                           SLOT_SIGNAL,   SLOT_PHASE,  SLOT_PORT_EPS, SLOT_EXTRA9,
                                           SLOT_EXTRA5,   SLOT_EXTRA6, SLOT_EXTRA7, SLOT_EXTRA8};
    const TextSlot *slots = shape == Shape::Circle ? (moving ? kCircleMove : kCircle) : (moving ? kRectMove : kRect);
    const size_t slotCount = shape == Shape::Circle ? (moving ? std::size(kCircleMove) : std::size(kCircle))
                                                    : (moving ? std::size(kRectMove) : std::size(kRect));
    // Fields are matched by place: an empty one still uses up its slot, and slots past the last
    // field keep what they had.
    for (size_t i = 0; i < slotCount; ++i) {
        next = NextField(field, work.c_str() + position, status);
        // Reset clears the whole status. No earlier error is lost, because ParseBlockKind does not
        // begin on a status in error and the failures above have returned.
        if (next < 0) {
            // Further fields are optional: the first missing one ends the block.
            status.Reset();
            return;
        }
        position += static_cast<size_t>(next);
        Text(slots[i]) = field;
    }
}

// Compares the stored, converted values but divides them by their unit again for the messages, so
// the user reads the numbers as written. Equal limits are refused too: Xmin 5 with Xmax 5 fails.
bool CUmxQZH_BlockList::CheckShape(Shape shape, bool moving, const CUmxQZH_IndanParam &param,
                                   CUmxLibError &status) const
{
    const double longUnit = param.GetLongUnit();
    const int number = WrittenNumber();
    // Both helpers return false, so that a failing test can end in a single return. Their formats
    // must take the block text and number first, then the values as %lg.
    auto fail = [&](const char *format, double a, double b) {
        status.SetError(FormatText(format, kBlock, number, a, b));
        return false;
    };
    auto failOne = [&](const char *format, double a) {
        status.SetError(FormatText(format, kBlock, number, a));
        return false;
    };
    switch (shape) {
    case Shape::Rect:
        if (m_dMin1 >= m_dMax1)
            return fail("In{%s%d;} Xmin(%lg) >= Xmax(%lg)", m_dMin1 / longUnit, m_dMax1 / longUnit);
        if (m_dMin2 >= m_dMax2)
            return fail("In{%s%d;} Ymin(%lg) >= Ymax(%lg)", m_dMin2 / longUnit, m_dMax2 / longUnit);
        return true;
    case Shape::Circle: {
        const double angleUnit = param.GetAngleUnit();
        const double rMin = m_dMin1 / longUnit, rMax = m_dMax1 / longUnit;
        const double fiMin = m_dMin2 / angleUnit, fiMax = m_dMax2 / angleUnit;
        if (m_dMin1 >= m_dMax1)
            return fail("In{%s%d;} Rmin(%lg) >= Rmax(%lg)", rMin, rMax);
        if (m_dMin1 < 0)
            return failOne("In{%s%d;} Rmin(%lg) < 0.0", rMin);
        // The moving circle tests the angle order last.
        if (!moving && m_dMin2 >= m_dMax2)
            return fail("In{%s%d;} FImin(%lg) >= FImax(%lg)", fiMin, fiMax);
        if (m_dMin2 < 0)
            return failOne("In{%s%d;} FImin(%lg) < 0", fiMin);
        // kFullTurn lies about 1e-12 above two pi, so 360 degrees still pass after the conversion
        // to radians.
        if (m_dMax2 > kFullTurn)
            return failOne("In{%s%d;} FImax(%lg) > 2*PI", fiMax);
        // For angles from -10 to -20 a still circle reports the order, a moving one FImin < 0.
        if (moving && m_dMin2 >= m_dMax2)
            return fail("In{%s%d;} FImin(%lg) >= FImax(%lg)", fiMin, fiMax);
        return true;
    }
    case Shape::InputX:
    case Shape::InputY: {
        const double timeUnit = param.GetTimeUnit();
        // The first pair of INPUT_X runs along y and that of INPUT_Y along x, hence the swapped
        // names in the messages.
        if (m_dMin1 >= m_dMax1)
            return fail(shape == Shape::InputX ? "In{%s%d;} Ymin(%lg) >= Ymax(%lg)" : "In{%s%d;} Xmin(%lg) >= Xmax(%lg)",
                        m_dMin1 / longUnit, m_dMax1 / longUnit);
        if (m_dMin2 >= m_dMax2)
            return fail("In{%s%d;} Tmin(%lg) >= Tmax(%lg)", m_dMin2 / timeUnit, m_dMax2 / timeUnit);
        return true;
    }
    }
    return true;
}

// Reads up to three fields: signal, phase and input epsilon. None at all is accepted, but a signal
// without a phase is an error. The texts are stored and not the numbers, so evaluating them here
// serves only as a check.
void CUmxQZH_BlockList::ParsePortTail(const std::string &work, size_t position, CUmxLibError &status)
{
    std::string field;
    double value = 0;
    int next = NextField(field, work.c_str() + position, status);
    if (next < 0) {
        status.Reset();
        return;
    }
    position += static_cast<size_t>(next);
    // A bracketed U names an incident-wave file, read when the port is set up.
    if ((field.empty() || field[0] != '[') && !EvaluateField(field, value)) {
        status.SetError(FormatText("In{%s}%s{%s}", work.c_str(), ExpressionErrorText(), field.c_str()));
        return;
    }
    m_sSignal = field;

    next = NextField(field, work.c_str() + position, status);
    if (next < 0) {
        status.SetError(FormatText("Missing separator ';' in {%s}", work.c_str()));
        return;
    }
    position += static_cast<size_t>(next);
    if (!EvaluateField(field, value)) {
        status.SetError(FormatText("In{%s}%s{%s}", work.c_str(), ExpressionErrorText(), field.c_str()));
        return;
    }
    m_sPhase = field;

    // This last field may be left out; m_sPortEps then stays as it was.
    next = NextField(field, work.c_str() + position, status);
    if (next < 0) {
        status.Reset();
        return;
    }
    if (!EvaluateField(field, value)) {
        status.SetError(FormatText("In{%s}%s{%s}", work.c_str(), ExpressionErrorText(), field.c_str()));
        return;
    }
    // The field is the epsilon less 1: -0.5 stands for 0.5 and passes, while -1 gives 0 and is
    // refused.
    if (!field.empty() && 1 + value <= 0) {
        status.SetError(FormatText("Error: input epsilon must be > 0 (block %d)", WrittenNumber()));
        return;
    }
    // The test above saw a single evaluation, which says nothing about other values of t or f.
    if (UsesTimeOrFrequency(field.c_str())) {
        status.SetError(FormatText("Error: the 8th parameter W {%s} of the input (block %d) must not depend on t or "
                                   "f; use a number or your own variables",
                                   field.c_str(), WrittenNumber()));
        return;
    }
    m_sPortEps = field;
}

// Reads a header line with the material, and three more fields for a moving polygon, then one line
// for each vertex. The whole text is limited in length only for a moving polygon; a still one has
// its material and each coordinate checked one by one.
void CUmxQZH_BlockList::ParsePolygon(const std::string &body, size_t keywordLength, bool moving,
                                     CUmxLibError &status, const CUmxQZH_IndanParam &param)
{
    // Line feeds separate the vertex lines, so blanks go only after splitting.
    if (moving && RefuseLongField(body, status))
        return;
    size_t position = keywordLength;
    std::string field;
    int next = NextField(field, body.c_str() + position, status);
    if (next < 0)
        return;
    position += static_cast<size_t>(next);
    const std::string material = RemoveFieldBlanks(field);
    if (RefuseLongField(material, status))
        return;
    SetMaterial(material);

    if (moving) {
        // Unlike in the moving rectangle, these three are required and follow the material
        // directly.
        static const TextSlot kMoveSlots[] = {SLOT_SIGNAL, SLOT_PHASE, SLOT_PORT_EPS};
        for (TextSlot slot : kMoveSlots) {
            next = NextField(field, body.c_str() + position, status);
            if (next < 0) {
                status.SetError(FormatText("Missing separator ';' in {%s}", body.c_str()));
                return;
            }
            position += static_cast<size_t>(next);
            Text(slot) = RemoveFieldBlanks(field);
        }
    }

    // Text between the last header field and the line feed is skipped.
    const size_t headerEnd = body.find('\n', position);
    if (headerEnd == std::string::npos) {
        status.SetError(FormatText("Missing lines %s x; y; for %s in {%s}", kVertex, kPolygon, body.c_str()));
        return;
    }
    // Every line feed after the header line ends one vertex line.
    size_t lines = 0;
    // A last line without its line feed is not counted: three vertex lines with the third left
    // open give 2 and are refused.
    for (size_t i = headerEnd + 1; i < body.size(); ++i)
        if (body[i] == '\n')
            ++lines;
    if (lines < 3) {
        status.SetError(
            FormatText("Number's of lines %s x; y; < 3 for %s in {%s}", kVertex, kPolygon, body.c_str()));
        return;
    }
    // Sized before the loop because ParseVertex writes by index. After a bad vertex the points not
    // yet reached stay at 0.0, though the count already includes them.
    m_PointsX.assign(lines, 0.0);
    m_PointsY.assign(lines, 0.0);
    m_nPointCount = static_cast<int>(lines);
    size_t start = headerEnd + 1;
    for (size_t i = 0; i < lines; ++i) {
        if (!ParseVertex(body.c_str() + start, static_cast<int>(i), status, param))
            return;
        // Each counted line has its line feed, so this find succeeds on every pass and start moves
        // to the next line.
        start = body.find('\n', start) + 1;
    }
}

// Reads one vertex into place index of both point arrays. The text runs on to the end of the
// block, not of the line, so the messages also show the lines after it.
bool CUmxQZH_BlockList::ParseVertex(const char *text, int index, CUmxLibError &status,
                                    const CUmxQZH_IndanParam &param)
{
    // The L has to open the line; leading blanks are not skipped.
    if (std::strncmp(text, kVertex, 2) != 0) {
        status.SetError(FormatText("Unknow keyword {%s} for %s, use %s x; y;", text, kPolygon, kVertex));
        return false;
    }
    size_t position = 2;
    // Order matters: x is written first, then y, and a failure on y leaves x already stored.
    double *const targets[2] = {&m_PointsX[static_cast<size_t>(index)], &m_PointsY[static_cast<size_t>(index)]};
    for (double *target : targets) {
        std::string field;
        const int next = NextField(field, text + position, status);
        if (next < 0)
            return false;
        position += static_cast<size_t>(next);
        field = RemoveFieldBlanks(field);
        if (RefuseLongField(field, status))
            return false;
        double value = 0;
        if (!EvaluateField(field, value)) {
            status.SetError(FormatText("In{%s}%s{%s}", text, ExpressionErrorText(), field.c_str()));
            return false;
        }
        *target = value * param.GetLongUnit();
    }
    return true;
}

// Puts the file name into m_sMaterial and sets the type to dielectric; the file itself is not
// opened here. Fields after the name are ignored.
void CUmxQZH_BlockList::ParseFile(const std::string &body, CUmxLibError &status)
{
    if (RefuseLongField(body, status))
        return;
    const char *keyword = "FILE ";
    // A plain "FILE " body matches none of the three and keeps the default, so the right length is
    // cut off below.
    for (const char *suffixed : {"FILE_N ", "FILE_B ", "FILE_Y "})
        if (StartsWith(body, suffixed))
            keyword = suffixed;
    const std::string rest = RemoveFieldBlanks(body.substr(std::strlen(keyword)));
    std::string name;
    if (NextField(name, rest.c_str(), status) < 0)
        return;
    m_sMaterial = name;
    m_nType = TYPE_DIELECTRIC;
    // Set last, so a refused body stays whole in m_sKeyword.
    m_sKeyword = keyword;
}
