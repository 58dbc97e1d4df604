/*
 * Keeps one list of paths, without duplicates, in step with a profile section and with the entries
 * in a menu. load and add change the list and then rebuild the menu; add also writes the list
 * back, while load only reads. A chosen entry leaves the list alone and emits fileRequested, so
 * the order changes only when add is called. Until attachMenu has given it a menu, the menu part
 * does nothing.
 */
#include "umxrecentfiles.h"

#include "cwinapp.h"

#include <QAction>
#include <QByteArray>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const char* const kSection = "Recent File List";
// Put before each saved path, so that load can tell UTF-8 from the older local encoding.
const QByteArray kUtf8Marker = QByteArrayLiteral("utf8:");

QByteArray entryKey(int position)
{
    return QStringLiteral("File%1").arg(position).toLocal8Bit();
}

} // namespace

UmxRecentFiles::UmxRecentFiles(QObject* parent)
    : QObject(parent)
{
}

bool UmxRecentFiles::sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void UmxRecentFiles::load()
{
    m_files.clear();
    CWinApp* app = AfxGetApp();
    for (int i = 1; i <= m_maximum; ++i) {
        // The returned buffer is freed here, so raw copies it first; null counts as empty.
        char* stored = app->GetProfileString(kSection, entryKey(i).constData(), "");
        const QByteArray raw(stored ? stored : "");
        std::free(stored);
        // older programs wrote the path in the local 8-bit encoding
        const QString path = raw.startsWith(kUtf8Marker) ? QString::fromUtf8(raw.mid(kUtf8Marker.size()))
                                                         : QString::fromLocal8Bit(raw);
        if (path.isEmpty())
            continue;
        bool known = false;
        for (const QString& f : std::as_const(m_files))
            known = known || sameFile(f, path);
        if (!known)
            m_files.append(path);
    }
    rebuildMenu();
}

void UmxRecentFiles::save()
{
    CWinApp* app = AfxGetApp();
    // Every slot is written: with two files, File3 and File4 get an empty value, which load skips,
    // so a dropped path does not come back.
    for (int i = 1; i <= m_maximum; ++i) {
        QByteArray value;
        if (i <= m_files.size() && !m_files.at(i - 1).isEmpty())
            value = kUtf8Marker + m_files.at(i - 1).toUtf8();
        app->WriteProfileString(kSection, entryKey(i).constData(), value.constData());
    }
}

void UmxRecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    // A separate copy, so path may itself be an element of m_files. With A, B, C, D in the list,
    // adding C gives C, A, B, D, and adding E gives E, A, B, C.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [&absolute](const QString& f) { return sameFile(f, absolute); }),
                  m_files.end());
    m_files.prepend(absolute);
    while (m_files.size() > m_maximum)
        m_files.removeLast();
    save();
    rebuildMenu();
}

void UmxRecentFiles::attachMenu(QWidget* menu, QAction* before)
{
    m_menu = menu;
    m_anchor = before;
    rebuildMenu();
}

void UmxRecentFiles::rebuildMenu()
{
    if (!m_menu)
        return;
    // A pointer is null when its action has already been destroyed, with the menu for example, so
    // nothing is deleted twice.
    for (const QPointer<QAction>& a : std::as_const(m_entryActions)) {
        if (a) {
            m_menu->removeAction(a);
            delete a;
        }
    }
    m_entryActions.clear();

    if (m_files.isEmpty()) {
        auto* placeholder = new QAction(QStringLiteral("Recent File"), m_menu);
        placeholder->setEnabled(false);
        m_menu->insertAction(m_anchor, placeholder);
        m_entryActions.append(placeholder);
        return;
    }

    for (int i = 0; i < m_files.size(); ++i) {
        const QString path = m_files.at(i);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&")); // shown, not a mnemonic
        // both values at once, so a '%1' in the name stays as it is
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(QString::number(i + 1), name), m_menu);
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { emit fileRequested(path); });
        // With a null anchor Qt appends the entry at the end of the menu.
        m_menu->insertAction(m_anchor, entry);
        m_entryActions.append(entry);
    }
}
