#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

// The last files a program opened, newest first, kept in the program's
// private profile and shown as numbered entries in a menu.
class UmxRecentFiles : public QObject {
    Q_OBJECT
public:
    explicit UmxRecentFiles(QObject* parent = nullptr);

    void load();
    void save();
    void add(const QString& path);
    void attachMenu(QWidget* menu, QAction* before);
    void rebuildMenu();

    const QStringList& files() const { return m_files; }

    // Equal absolute paths (links not resolved).
    static bool sameFile(const QString& a, const QString& b);

signals:
    void fileRequested(const QString& path);

private:
    QStringList m_files;
    int m_maximum = 4;
    QPointer<QWidget> m_menu;
    QPointer<QAction> m_anchor;
    QList<QPointer<QAction>> m_entryActions; // owned by the menu
};
