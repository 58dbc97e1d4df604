/*
 * Shows one topology block in a modal dialog and reports where the user wants to go next. m_pParam
 * and m_pBlock have to be set before FillBlock, which converts the block's values to the task's
 * units and leaves them in members that DoDataExchange moves to the controls. The buttons end the
 * dialog: Next and Previous change m_nIndex and leave by the OK path, a plain OK sets it to -1,
 * Cancel leaves it as it was.
 */
#include "umxqzh_dialogblock.h"

#include "ddx.h"
#include "kerneldialogids.h"
#include "kerneldialogtext.h"
#include "mfcmessagemap.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Ids of the vertex texts: x of vertex 0, then vertices 1 to 9; y alike.
const int kXIds[CUmxQZH_DialogBlock::kShownPoints] = {IDC_UMXSTATISTICSWAVELENGHT, 1017, 1018, 1019, 1020,
                                                      1021, 1022, 1023, 1024, 1025};
const int kYIds[CUmxQZH_DialogBlock::kShownPoints] = {IDC_UMXSTATISTICSNBLOCK, 1027, 1028, 1029, 1030,
                                                      1031, 1032, 1033, 1034, 1035};
// Entry i captions the value of entry i in kLimitIds: first minimum, first maximum, second
// minimum, second maximum. The id names do not tell the content; the position in the array
// decides.
const int kCaptionIds[4] = {IDC_UMXBLOCKXMINBTEXT, IDC_UMXBLOCKXMAXBTEXT, IDC_UMXBLOCKYMINBTEXT, IDC_UMXBLOCKYMAXBTEXT};
const int kLimitIds[4] = {IDC_UMXSTATISTICSTMIN, IDC_UMXSTATISTICSTMAX, IDC_UMXSTATISTICSXMIN, IDC_UMXSTATISTICSXMAX};

// Tells what the second pair of limits measures, and so which unit divides it: a length for Rect,
// an angle for Circle, a time for InputX and InputY. The first pair is divided by the length unit
// whatever the kind.
enum class Limits
{
    None,
    Rect,
    Circle,
    InputX,
    InputY,
};

// Compares the whole keyword, trailing space included, then falls back to prefixes, so "RECT_"
// with another ending still gives Rect. The INPUT kinds have no prefix rule: "INPUT_X" without its
// space gives None.
Limits LimitsOf(const char *keyword)
{
    const struct
    {
        const char *keyword;
        Limits limits;
    } exact[] = {
        {"RECT_STAT ", Limits::Rect},     {"RECT_MOVE ", Limits::Rect},     {"FILE ", Limits::Rect},
        {"CIRCLE_STAT ", Limits::Circle}, {"CIRCLE_MOVE ", Limits::Circle}, {"INPUT_X ", Limits::InputX},
        {"INPUT_Y ", Limits::InputY},
    };
    for (const auto &e : exact)
        if (std::strcmp(keyword, e.keyword) == 0)
            return e.limits;
    if (std::strncmp(keyword, "RECT_", 5) == 0 || std::strncmp(keyword, "FILE", 4) == 0)
        return Limits::Rect;
    if (std::strncmp(keyword, "CIRCLE_", 7) == 0)
        return Limits::Circle;
    return Limits::None;
}

std::string Lg(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lg", value);
    return text;
}

}  // namespace

CUmxQZH_DialogBlock::CUmxQZH_DialogBlock(CWnd *pParent) : CDialog(IDD_UMX_QZH_TOPBLOCK, pParent)
{
    for (char *&text : m_pPointText)
        ReplaceOwnedText(text, "");
    for (char *&text : m_pCaption)
        ReplaceOwnedText(text, "");
    for (char **text : {&m_pKeyword, &m_pText1, &m_pText2, &m_pText3, &m_pMaterial, &m_pLongUnitName})
        ReplaceOwnedText(*text, "");
    // Has to follow the loop over m_pPointText, which it copies into m_pX and m_pY. An owned text
    // added to the class must also join the lists here, in FreeTexts and in FillBlock.
    CopyPointTexts();
}

CUmxQZH_DialogBlock::~CUmxQZH_DialogBlock()
{
    FreeTexts();
}

void CUmxQZH_DialogBlock::FreeTexts()
{
    for (int i = 0; i < kShownPoints; ++i) {
        FreeOwnedText(m_pX[i]);
        FreeOwnedText(m_pY[i]);
    }
    for (char *&text : m_pPointText)
        FreeOwnedText(text);
    for (char *&text : m_pCaption)
        FreeOwnedText(text);
    for (char **text : {&m_pKeyword, &m_pText1, &m_pText2, &m_pText3, &m_pMaterial, &m_pLongUnitName})
        FreeOwnedText(*text);
}

void CUmxQZH_DialogBlock::CopyPointTexts()
{
    for (int i = 0; i < kShownPoints; ++i) {
        ReplaceOwnedText(m_pX[i], m_pPointText[i]);
        ReplaceOwnedText(m_pY[i], m_pPointText[kShownPoints + i]);
    }
}

void CUmxQZH_DialogBlock::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[ID_UMXBLOCKBUTTONNEXT2] = [this] { OnCancelButton(); };
    map.commands[IDC_UMXSTATISTICSPREVSTEP] = [this] { OnNextBlock(); };
    map.commands[IDC_UMXSTATISTICSVIEWBLOCKLIST2] = [this] { OnPrevBlock(); };
}

// The exchange touches the dialog's own members in either direction, so text typed into a control
// does not reach the block.
void CUmxQZH_DialogBlock::DoDataExchange(CDataExchange *pDX)
{
    DDX_Text(pDX, IDC_UMXSTATISTICST0, m_nNumber);
    DDX_Text(pDX, IDC_UMXBLOCKNPOINTXY, m_nPointCount);
    DDX_Text(pDX, IDC_UMXBLOCKMEMORY1, m_dMemory);
    for (int i = 0; i < kShownPoints; ++i)
        ExchangeOwnedText(pDX, kXIds[i], m_pX[i]);
    for (int i = 0; i < kShownPoints; ++i)
        ExchangeOwnedText(pDX, kYIds[i], m_pY[i]);
    DDX_Text(pDX, IDC_UMXBLOCKNTYPE, m_nType);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSTIMEUNIT, m_pKeyword);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSYMIN, m_pText1);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSANGLEUNIT, m_pText2);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSYMAX, m_pText3);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSDELTA, m_pMaterial);
    DDX_Text(pDX, IDC_UMXSTATISTICSLONGUNIT, m_dX0);
    DDX_Text(pDX, IDC_UMXSTATISTICSFREQUNIT, m_dY0);
    for (int i = 0; i < 4; ++i)
        ExchangeOwnedText(pDX, kCaptionIds[i], m_pCaption[i]);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, kLimitIds[i], m_dLimit[i]);
    ExchangeOwnedText(pDX, IDC_UMXSTATISTICSFREQ, m_pLongUnitName);
}

void CUmxQZH_DialogBlock::OnOK()
{
    // Tells a plain OK from Next and Previous, which end the dialog through the same base OnOK.
    m_nIndex = -1;
    CDialog::OnOK();
}

void CUmxQZH_DialogBlock::OnCancelButton()
{
    CDialog::OnCancel();
}

void CUmxQZH_DialogBlock::OnNextBlock()
{
    // No upper bound is applied, as the dialog does not know the number of blocks. The base OnOK
    // is called by name because this class's override would set the index to -1.
    ++m_nIndex;
    CDialog::OnOK();
}

void CUmxQZH_DialogBlock::OnPrevBlock()
{
    // Stops at the first block: 3 becomes 2, 0 stays 0.
    m_nIndex = m_nIndex <= 0 ? 0 : m_nIndex - 1;
    CDialog::OnOK();
}

void CUmxQZH_DialogBlock::FillBlock()
{
    // Clears what an earlier block left: after one with 10 vertices, a block with 4 must not show
    // old texts in the last 6 places.
    m_nNumber = m_nType = m_nPointCount = 0;
    m_dX0 = m_dY0 = 0;
    std::fill(std::begin(m_dLimit), std::end(m_dLimit), 0.0);
    for (char **text : {&m_pKeyword, &m_pText1, &m_pText2, &m_pText3, &m_pMaterial, &m_pLongUnitName})
        ReplaceOwnedText(*text, "");
    for (char *&text : m_pCaption)
        ReplaceOwnedText(text, "");
    for (char *&text : m_pPointText)
        ReplaceOwnedText(text, "");
    CopyPointTexts();
    if (!m_pParam || !m_pBlock)
        return;

    const CUmxQZH_IndanParam &param = *m_pParam;
    const CUmxQZH_BlockList &block = *m_pBlock;
    ReplaceOwnedText(m_pLongUnitName, param.GetLongUnitName());
    const double L = param.GetLongUnit();
    m_nNumber = block.GetNumber();
    m_nPointCount = block.GetPointCount();
    m_nType = block.GetType();
    ReplaceOwnedText(m_pKeyword, block.GetTypeName());
    ReplaceOwnedText(m_pText1, block.GetSignal());
    ReplaceOwnedText(m_pText2, block.GetPhase());
    ReplaceOwnedText(m_pText3, block.GetPortEps());
    // Rounds to three decimals in units of 1024 * 1024: 1000000 gives 953.67, adding 0.5 and
    // truncating gives 954, shown as 0.954.
    m_dMemory = TruncToInt32(static_cast<double>(block.GetMemory()) * 1000 / 1024 / 1024 + 0.5) / 1000.0;
    ReplaceOwnedText(m_pMaterial, block.GetMaterial());
    m_dX0 = block.GetX0() / L;
    m_dY0 = block.GetY0() / L;
    m_dLimit[0] = block.GetMin1() / L;
    m_dLimit[1] = block.GetMax1() / L;

    const char *captions[4] = {"", "", "", ""};
    double factor = 0;
    switch (LimitsOf(block.GetTypeName())) {
    case Limits::Rect:
        factor = L;
        captions[0] = "Xmin", captions[1] = "Xmax", captions[2] = "Ymin", captions[3] = "Ymax";
        break;
    case Limits::Circle:
        factor = param.GetAngleUnit();
        captions[0] = "Rmin", captions[1] = "Rmax", captions[2] = "FImin", captions[3] = "FImax";
        break;
    case Limits::InputX:
        factor = param.GetTimeUnit();
        captions[0] = "Ymin", captions[1] = "Ymax", captions[2] = "Tmin", captions[3] = "Tmax";
        break;
    case Limits::InputY:
        factor = param.GetTimeUnit();
        captions[0] = "Xmin", captions[1] = "Xmax", captions[2] = "Tmin", captions[3] = "Tmax";
        break;
    case Limits::None:
        break;
    }
    // The factor stays 0 for Limits::None, so the second pair keeps its zeros under empty
    // captions.
    if (factor != 0) {
        m_dLimit[2] = block.GetMin2() / factor;
        m_dLimit[3] = block.GetMax2() / factor;
    }
    for (int i = 0; i < 4; ++i)
        ReplaceOwnedText(m_pCaption[i], captions[i]);

    const double *xs = block.GetPointsX();
    const double *ys = block.GetPointsY();
    // Without both arrays the vertex texts stay empty. m_nPointCount keeps the full count: a block
    // with 12 vertices shows the number 12 but 10 pairs.
    if (xs && ys) {
        const int shown = std::min(m_nPointCount, static_cast<int>(kShownPoints));
        for (int i = 0; i < shown; ++i) {
            // The x texts come first and the y texts follow: vertex 3 uses places 3 and 13.
            ReplaceOwnedText(m_pPointText[i], Lg(xs[i] / L).c_str());
            ReplaceOwnedText(m_pPointText[kShownPoints + i], Lg(ys[i] / L).c_str());
        }
        CopyPointTexts();
    }
}
