// The sample library page of the designer: the built-in samples and the
// user's own by category or search words as a gallery of pictured tiles,
// and a card for the current one with its parameters, the validator's
// verdict, its datasheet and the save, open and delete actions.
#pragma once

#include "checkrunner.h"
#include "samplerecords.h"
#include "scrollplaces.h"
#include "tplproject.h"
#include "usersamples.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class GeometryView;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class SamplesPage : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        bool user = false;
        QString key;  // "b:" + id, or "u:" + folder
        QString sampleId;
        int userIndex = -1;
        QString category;
        QString title;
        QString subtitle;
        QString source;
        int kernel = 0;  // 1 X-mode
    };

    explicit SamplesPage(QWidget *parent = nullptr);

    // Rescans the user's samples and refills the lists, keeping the current
    // sample when it is still there.
    void reload();
    void selectEntry(int index);
    void rebuild();
    // One turn of the picture timer: pictures at most two tiles that have
    // none and stops the timer once a turn finds nothing to do.
    void renderPendingThumbnails();

    const QList<Entry> &entryList() const { return entries; }
    int currentEntry() const { return currentIndex; }
    const tpl::samples::Build &currentBuild() const { return current; }
    const tpl::samples::Values &currentValues() const { return params; }
    // The Check of the card's task, run beside the page.
    CheckRunner *cardCheck() { return &checker; }

    // What the user has open: the search, the category, the card with its
    // parameters and how far the card is scrolled. A language switch hands
    // it to the page built in the new language.
    struct View
    {
        QString search;
        QString category;
        QString entryKey;
        tpl::samples::Values params;
        ScrollPlaces scrolls;
    };
    View view() const;
    // The card is shown when the search and category still list it.
    void showView(const View &view);

signals:
    void backRequested();
    void openRequested(tpl::Project p, QMap<QString, QByteArray> companions);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCard();
    void rebuildEntries();
    void rebuildCategories();
    void addCategoryItem(const QString &key, const QString &name, int count, const QString &tooltip);
    void refillGallery();
    const tpl::samples::Sample *currentSample() const;
    tpl::samples::Build buildEntry(const Entry &entry, const tpl::samples::Values &values) const;
    void rebuildParameterEditor();
    void refreshCard();
    // What the Check says of the card's task, or that it is checking.
    void showCardCheck();
    void settleCard();
    void restoreDefaults();
    void saveTask();
    void openInEditor();
    void deleteUserSample();

    QList<Entry> entries;
    QList<tpl::samples::UserSample> userSamples;
    // Where a shown view had the card scrolled, until the page is on show.
    std::optional<ScrollPlaces> pendingScrolls;
    QString categoryKey = QStringLiteral("all");
    int currentIndex = -1;
    tpl::samples::Values params;
    tpl::samples::Build current;
    tpl::Project previewProject;
    // The entry whose verdict the check label shows, and that verdict as it
    // reads while the next Check runs.
    QString checkShownFor;
    QString checkShownStale;
    // The preview keeps the height it got when its sample was chosen, so a
    // parameter edit does not move the fields under the pointer.
    bool previewSized = false;
    QHash<QString, QPixmap> thumbnails;
    bool updating = false;
    QTimer debounce{this};
    QTimer thumbnailTimer{this};
    CheckRunner checker{CheckRunner::IssuesOnly, this};

    QLineEdit *search = nullptr;
    QListWidget *sections = nullptr;
    QListWidget *gallery = nullptr;
    QLabel *emptyLabel = nullptr;
    QStackedWidget *leftStack = nullptr;
    QStackedWidget *rightStack = nullptr;

    QScrollArea *cardScroll = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *summaryLabel = nullptr;
    GeometryView *preview = nullptr;
    QLabel *descriptionLabel = nullptr;
    QGroupBox *paramsGroup = nullptr;
    QFormLayout *paramsForm = nullptr;
    QPushButton *restoreButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *openButton = nullptr;
    QLabel *checkLabel = nullptr;
    QLabel *theoryLabel = nullptr;
    QLabel *kernelLabel = nullptr;
    QLabel *setupLabel = nullptr;
    QGroupBox *setupGroup = nullptr;
    QLabel *notesLabel = nullptr;
    QGroupBox *notesGroup = nullptr;
};

// An HTML table of datasheet rows.
QString infoTableHtml(const QList<tpl::samples::InfoRow> &rows);
