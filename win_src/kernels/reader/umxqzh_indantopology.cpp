/*
 * Ties the blocks of a step to their places in the domain by reading link lines and settling which
 * border each input port sits on. The #PARM object must be set first, since its length unit scales
 * the link points and its box and grid step decide the border. ReadLinkLine parses a line, passes
 * number and point to the block list, and gives the linked block to DecidePortBorder. That object
 * is only referred to, not owned, so it has to outlive its use here. Errors go to the caller's
 * status, and a status already in error makes ReadLinkLine do nothing.
 */
#include "umxqzh_indantopology.h"

#include "umxexpression.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"
#include "umxtaskfield.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char kBlock[] = "BLOCK ";
const char kLinkList[] = "#LINK_LIST";
// Longer link lines are cut to this many characters, so a separator beyond it counts as missing.
const size_t kLinkLineCopy = 30000;

}  // namespace

CUmxQZH_IndanTopology::CUmxQZH_IndanTopology() = default;

CUmxQZH_IndanTopology::CUmxQZH_IndanTopology(const CUmxQZH_IndanTopology &other)
    : m_pParam(other.m_pParam), m_Blocks(other.m_Blocks)
{
}

CUmxQZH_IndanTopology::~CUmxQZH_IndanTopology()
{
    Clear();
}

// The copy refers to the same #PARM object as the source; call SetParam afterwards if it should
// follow another one.
CUmxQZH_IndanTopology &CUmxQZH_IndanTopology::operator=(const CUmxQZH_IndanTopology &other)
{
    if (this != &other) {
        m_pParam = other.m_pParam;
        m_Blocks = other.m_Blocks;
    }
    return *this;
}

// Also forgets the #PARM object, so SetParam is needed again before the next link line.
void CUmxQZH_IndanTopology::Clear()
{
    m_pParam = nullptr;
    m_Blocks.Clear();
}

void CUmxQZH_IndanTopology::AddBlock(const char *text, CUmxLibError &status)
{
    m_Blocks.AddBlock(text, status, m_pParam);
}

void CUmxQZH_IndanTopology::ReadLinkLine(const char *line, CUmxLibError &status)
{
    if (status.IsError())
        return;
    if (!m_pParam) {
        status.SetError(FormatText("section %s isn't init in %s", "#PARM", kLinkList));
        return;
    }
    line = line ? line : "";
    if (std::strncmp(line, "T ", 2) != 0) {
        status.SetError(FormatText("Unknown keyword {%s} in %s section use {%s}", line, kLinkList, "T "));
        return;
    }
    const std::string copy(line, strnlen(line, kLinkLineCopy));
    // Starts behind "T " and moves past each ';'. In "T 3; 10; 0;" the fields start at 2, 4 and 8.
    // The third field needs its separator too, and text after it is not looked at.
    size_t position = 2;
    std::string fields[3];
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        size_t length = 0;
        if (!FindTaskField(copy.c_str() + position, length)) {
            status.SetError(FormatText("Missing separator ';' in {%s}", copy.c_str()));
            return;
        }
        fields[i] = RemoveFieldBlanks(copy.substr(position, length));
        position += length + 1;
        std::vector<char> buffer(fields[i].begin(), fields[i].end());
        buffer.push_back('\0');
        if (EvaluateExpression(buffer.data(), &values[i]) != 0) {
            status.SetError(FormatText("In{%s}{%s}%s", copy.c_str(), fields[i].c_str(), ExpressionErrorText()));
            return;
        }
    }
    // Block numbers may be expressions, but the result must be whole: 2.5 truncates to 2 and is
    // refused. NaN and values outside the int range cannot equal any int either, so they fail the
    // same test.
    const int number = TruncateToInt(values[0]);
    if (static_cast<double>(number) != values[0]) {
        status.SetError(FormatText("In{%s} the block number {%s} must be an integer", copy.c_str(), fields[0].c_str()));
        return;
    }
    const double longUnit = m_pParam->GetLongUnit();
    // The point is scaled by the length unit in force now, so 10 in mm becomes 0.01 m. A null
    // result means there is no block to go on with.
    CUmxQZH_BlockList *linked = m_Blocks.Link(number, values[1] * longUnit, values[2] * longUnit, status);
    if (linked)
        DecidePortBorder(*linked, status);
}

// Only the left and top input types are examined, each standing for its axis until the point tells
// low from high; other blocks pass unchanged. The method is const because it alters the port it is
// given, not this object.
void CUmxQZH_IndanTopology::DecidePortBorder(CUmxQZH_BlockList &port, CUmxLibError &status) const
{
    const bool inputX = port.GetType() == CUmxQZH_BlockList::TYPE_INPUT_X_LEFT;
    const bool inputY = port.GetType() == CUmxQZH_BlockList::TYPE_INPUT_Y_TOP;
    if (!inputX && !inputY)
        return;
    double xMin, xMax, yMin, yMax;
    // The box maxima are the ones Check fitted, so it should have run before link lines are read.
    m_pParam->GetBox(xMin, xMax, yMin, yMax);
    const double delta = m_pParam->GetDelta();
    const double low = inputX ? xMin : yMin;
    const double high = inputX ? xMax : yMax;
    const double at = inputX ? port.GetX0() : port.GetY0();
    const int lowType = inputX ? CUmxQZH_BlockList::TYPE_INPUT_X_LEFT : CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM;
    const int highType = inputX ? CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT : CUmxQZH_BlockList::TYPE_INPUT_Y_TOP;
    const umxport::PortBorder border = umxport::PortBorderAt(at, low, high, delta);
    if (border == umxport::PortBorder::Low) {
        port.SetType(lowType);
    } else if (border == umxport::PortBorder::High) {
        port.SetType(highType);
    } else {
        // Dividing by the unit turns metres back into what the user writes: 0.05 m is shown as 50
        // with mm.
        const double longUnit = m_pParam->GetLongUnit();
        if (inputX)
            status.SetError(FormatText("%s %d %s in %s section x0 must be %lg - for left input or %lg - for right input",
                                       kBlock, port.GetNumber(), "INPUT_X ", kLinkList, xMin / longUnit,
                                       xMax / longUnit));
        else
            status.SetError(FormatText("%s %d %s in %s section y0 must be %lg - for bottom input or %lg - for top input",
                                       kBlock, port.GetNumber(), "INPUT_Y ", kLinkList, yMin / longUnit,
                                       yMax / longUnit));
    }
}
