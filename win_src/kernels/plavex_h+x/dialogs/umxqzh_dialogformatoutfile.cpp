/*
 * Lets the user edit the output formats and puts accepted texts into effect. EditOutputFormats
 * copies the current formats into a new dialog for each round, and after OK passes the texts to
 * the setters and reads them back to learn what was kept. A round that ends with "Set default"
 * resets the formats and opens another; a plain OK or a cancel ends the loop.
 */
#include "umxqzh_dialogformatoutfile.h"

#include "kerneldialogids.h"
#include "kerneldialogtext.h"
#include "mfcmessagemap.h"
#include "umxoutputformat.h"

#include <cstring>

namespace {

// Control of each format, in the order of the enum.
const int kFormatIds[CUmxQZH_DialogFormatOutFile::FORMAT_COUNT] = {
    IDC_UMXSTATISTICSTOPOLOGYOUT, IDC_UMXSTATISTICST2, IDC_UMXSTATISTICSWAVELENGHTDELT,
    IDC_UMXBLOCKDX7,              IDC_UMXBLOCKDX8,     IDC_UMXBLOCKDX9,
};

// Getter and setter of one format. The rows of kAccess must follow the Format enum, since
// EditOutputFormats uses one index for both; swapped rows would store a text as another format.
struct FormatAccess
{
    const char *(*get)();
    void (*set)(const char *);
};

const FormatAccess kAccess[CUmxQZH_DialogFormatOutFile::FORMAT_COUNT] = {
    {&GetFormatnT, &SetFormatnT},     {&GetFormatdT, &SetFormatdT},     {&GetFormatnB, &SetFormatnB},
    {&GetFormatdInp, &SetFormatdInp}, {&GetFormatdOut, &SetFormatdOut}, {&GetFormatdOutField, &SetFormatdOutField},
};

const char kInvalidFormat[] =
    "A format is not valid and is replaced by the default.\nA format must have one conversion: d (i, u, x, o) for "
    "a number, g (e, f) for a value, width and precision of at most 2 digits.";

}  // namespace

CUmxQZH_DialogFormatOutFile::CUmxQZH_DialogFormatOutFile(CWnd *pParent) : CDialog(IDD_UMX_CONFIG_OUTFFORMAT, pParent)
{
    for (char *&format : m_pFormat)
        ReplaceOwnedText(format, "");
}

CUmxQZH_DialogFormatOutFile::~CUmxQZH_DialogFormatOutFile()
{
    for (char *&format : m_pFormat)
        FreeOwnedText(format);
}

void CUmxQZH_DialogFormatOutFile::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDCANCEL] = [this] { OnSetDefault(); };
}

void CUmxQZH_DialogFormatOutFile::DoDataExchange(CDataExchange *pDX)
{
    // The exchange order of the controls: 1019, 1021, 1020, 1022, 1023, 1024.
    for (Format which : {FORMAT_NT, FORMAT_DT, FORMAT_NB, FORMAT_DINP, FORMAT_DOUT, FORMAT_DOUTFIELD})
        ExchangeOwnedText(pDX, kFormatIds[which], m_pFormat[which]);
}

void CUmxQZH_DialogFormatOutFile::OnSetDefault()
{
    // The dialog result is the same as for a plain OK, so this flag is what tells the two apart.
    m_bDefaults = 1;
    CDialog::OnOK();
}

void CUmxQZH_DialogFormatOutFile::SetFormat(Format which, const char *text)
{
    ReplaceOwnedText(m_pFormat[which], text);
}

void EditOutputFormats(const std::function<void()> &saveSettings)
{
    for (;;) {
        CUmxQZH_DialogFormatOutFile dialog;
        for (int i = 0; i < CUmxQZH_DialogFormatOutFile::FORMAT_COUNT; ++i)
            dialog.SetFormat(static_cast<CUmxQZH_DialogFormatOutFile::Format>(i), kAccess[i].get());
        if (dialog.DoModal() != IDOK)
            return;
        bool replaced = false;
        for (int i = 0; i < CUmxQZH_DialogFormatOutFile::FORMAT_COUNT; ++i) {
            const char *entered = dialog.m_pFormat[i] ? dialog.m_pFormat[i] : "";
            kAccess[i].set(entered);
            // A setter reports nothing, so a replaced text shows as a difference between what was
            // entered and what the getter now returns. The setter call stands outside the ||
            // expression, so the remaining formats are still stored after the first replacement.
            replaced = replaced || std::strcmp(kAccess[i].get(), entered) != 0;
        }
        if (replaced)
            ShowKernelMessage(kInvalidFormat);
        if (saveSettings)
            saveSettings();
        if (!dialog.m_bDefaults)
            return;
        // The entered texts were already stored and saved above; the reset overrides them, and the
        // next round's dialog loads the defaults.
        ResetOutputFormats();
        if (saveSettings)
            saveSettings();
    }
}
