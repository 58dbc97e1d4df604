/*
 * Lists the built-in and the user's samples as one set of entries, filters them into gallery tiles
 * and keeps the choice across rescans and view changes. Each tile stores its index into the entry
 * list, so whatever rebuilds that list has to refill the gallery before the indexes are used
 * again. Filling runs with the updating flag set, which mutes the row handlers; the first tile is
 * then selected with the flag clear, and that signal opens the card. Tiles start with a
 * placeholder picture, and a zero-interval timer replaces it between other events. Entries are
 * found again by key, since indexes can shift when the user's folder is rescanned.
 */
#include "samplespage.h"

#include "geometryview.h"
#include "language.h"
#include "registry.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the tiles, the gallery's icon size, the placeholder and the rendered thumbnails. The
// offsets in paint() are worked out for this size, so they have to change with it.
const QSize kPictureSize(200, 120);

// A tile: a plate under the hovered or selected item, the picture and the
// title below it.
class TileDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Four pixels less each way than the gallery's 224 by 188 grid cell. It has to hold the 120
    // pixel picture and the title that starts 134 pixels down.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {220, 184}; }

    // Draws the whole tile without calling the base class, so anything not painted here, such as a
    // focus frame, does not appear.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // The view passes the same painter on to other items, so the pen, brush, font and render
        // hint set here must not outlive this call.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (selected || (option.state & QStyle::State_MouseOver)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(selected ? "#243049" : "#1a2233"));
            painter->drawRoundedRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() - 6), 10, 10);
        }
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        // Centres the picture in the plate, which is inset by 3 on each side: 206 is the picture's
        // 200 plus those 6. In a tile 220 wide the picture starts at 3 + 7 = 10 and leaves 10
        // pixels on the right.
        const QRect picture(r.left() + 3 + (r.width() - 206) / 2, r.top() + 9, kPictureSize.width(),
                            kPictureSize.height());
        icon.paint(painter, picture, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        painter->setPen(QColor(selected ? "#34e3c4" : "#e7eef7"));
        painter->setFont(option.font);
        // The picture ends 129 pixels down and the title starts at 134. A QRect made from two
        // points includes both corners, so a tile 184 high leaves 44 pixels for the wrapped title.
        painter->drawText(QRect(QPoint(r.left() + 9, r.top() + 134), QPoint(r.right() - 9, r.bottom() - 6)),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

QPixmap placeholderPicture()
{
    QPixmap pixmap(kPictureSize);
    pixmap.fill(QColor("#0a0e16"));
    QPainter painter(&pixmap);
    painter.setPen(QColor("#243049"));
    // An outline drawn with a one pixel pen reaches one pixel past the given width and height, so
    // without the -1 its right and bottom edges would fall outside the pixmap.
    painter.drawRect(0, 0, kPictureSize.width() - 1, kPictureSize.height() - 1);
    return pixmap;
}

// A function and not a constant, so the language is looked up at each call. The text names the
// section and is also the source of each user entry, where the search can match it.
QString myTitle()
{
    return ::tr("Мои образцы", "My samples");
}

} // namespace

// Builds the widgets first, then connects them, and calls reload() last. The order matters:
// reload() selects a tile, and the card opens only through the gallery's connected row signal.
SamplesPage::SamplesPage(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    outer->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *back = new QPushButton(::tr("← В начало", "← Home"));
    back->setObjectName("samplesBack");
    connect(back, &QPushButton::clicked, this, &SamplesPage::backRequested);
    header->addWidget(back);
    header->addSpacing(12);
    auto *heading = new QLabel(::tr("Библиотека образцов", "Sample library"));
    heading->setProperty("h2", true);
    header->addWidget(heading);
    header->addStretch();
    search = new QLineEdit;
    search->setObjectName("samplesSearch");
    search->setPlaceholderText(
        ::tr("Поиск: волновод, рупор, плазма, WR-90…", "Search: waveguide, horn, plasma, WR-90…"));
    search->setClearButtonEnabled(true);
    search->setMinimumWidth(280);
    header->addWidget(search);
    outer->addLayout(header);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);

    sections = new QListWidget;
    sections->setObjectName("samplesSections");
    sections->setMinimumWidth(190);
    sections->setMaximumWidth(260);
    splitter->addWidget(sections);

    leftStack = new QStackedWidget;
    gallery = new QListWidget;
    gallery->setObjectName("samplesGallery");
    gallery->setViewMode(QListView::IconMode);
    gallery->setIconSize(kPictureSize);
    gallery->setGridSize(QSize(224, 188));
    // The view does not take ownership of a delegate, so the gallery is made its parent and
    // deletes it.
    gallery->setItemDelegate(new TileDelegate(gallery));
    gallery->setMouseTracking(true);
    gallery->setResizeMode(QListView::Adjust);
    // Icon mode lets the user drag items about by default; static movement keeps the tiles in
    // their grid.
    gallery->setMovement(QListView::Static);
    gallery->setWordWrap(true);
    gallery->setUniformItemSizes(true);
    gallery->setTextElideMode(Qt::ElideNone);
    gallery->setMinimumWidth(260);
    leftStack->addWidget(gallery);
    emptyLabel = new QLabel;
    emptyLabel->setWordWrap(true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setProperty("dim", true);
    emptyLabel->setMargin(30);
    leftStack->addWidget(emptyLabel);
    splitter->addWidget(leftStack);

    rightStack = new QStackedWidget;
    rightStack->setMinimumWidth(430);
    auto *placeholder = new QLabel(::tr("Выберите образец слева — здесь появятся его картинка, параметры и паспорт.",
                                        "Select a sample on the left — its picture, parameters and datasheet "
                                        "will appear here."));
    placeholder->setWordWrap(true);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setProperty("dim", true);
    // Added before the card, so it has index 0, the page refillGallery() switches to when no tile
    // is left.
    rightStack->addWidget(placeholder);
    rightStack->addWidget(buildCard());
    splitter->addWidget(rightStack);

    // Extra width goes to the gallery and the card in the ratio 3 to 4, while the section list
    // keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 4);
    splitter->setSizes({210, 520, 560});
    outer->addWidget(splitter, 1);

    debounce.setObjectName("sampleDebounce");
    thumbnailTimer.setObjectName("sampleThumbnails");
    debounce.setSingleShot(true);
    debounce.setInterval(120);
    // A zero interval fires once the pending events are handled, so drawing pictures gives way to
    // typing and scrolling.
    thumbnailTimer.setInterval(0);

    // Clearing the list reports row -1 and refilling it moves the current row. Neither is a choice
    // by the user, so both are dropped before the item is read.
    connect(sections, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating || row < 0)
            return;
        categoryKey = sections->item(row)->data(Qt::UserRole).toString();
        refillGallery();
    });
    connect(search, &QLineEdit::textChanged, this, &SamplesPage::refillGallery);
    connect(gallery, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updating || row < 0)
            return;
        selectEntry(gallery->item(row)->data(Qt::UserRole).toInt());
    });
    connect(gallery, &QListWidget::itemDoubleClicked, this, &SamplesPage::openInEditor);
    connect(&debounce, &QTimer::timeout, this, &SamplesPage::rebuild);
    connect(&checker, &CheckRunner::verdictReady, this, [this] {
        showCardCheck();
        settleCard();
    });
    connect(&thumbnailTimer, &QTimer::timeout, this, &SamplesPage::renderPendingThumbnails);

    reload();
}

// Rescans at each show, so samples saved while the page was hidden turn up. Scroll places are
// applied after reload(), because that selects tiles again and so reopens cards, and are then
// forgotten so a later show does not repeat them.
void SamplesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
    if (pendingScrolls) {
        restoreScrollPlaces(cardScroll, *pendingScrolls);
        pendingScrolls.reset();
    }
}

SamplesPage::View SamplesPage::view() const
{
    View v;
    v.search = search->text();
    v.category = categoryKey;
    if (currentIndex >= 0 && currentIndex < entries.size())
        v.entryKey = entries[currentIndex].key;
    v.params = params;
    // Places still waiting for the page to be shown win over the scroll area, which has not
    // received them yet.
    v.scrolls = pendingScrolls.value_or(scrollPlaces(cardScroll));
    return v;
}

void SamplesPage::showView(const View &v)
{
    // Set before the sections are rebuilt, because addCategoryItem() marks the row whose key
    // equals it.
    categoryKey = v.category;
    rebuildCategories();
    {
        // Without the blocker the text change would refill the gallery by itself, just before the
        // explicit refill below.
        const QSignalBlocker quiet(search);
        search->setText(v.search);
    }
    refillGallery();
    for (int row = 0; row < gallery->count(); ++row) {
        const int index = gallery->item(row)->data(Qt::UserRole).toInt();
        if (index >= 0 && index < entries.size() && entries[index].key == v.entryKey) {
            gallery->setCurrentRow(row);
            break;
        }
    }
    // The card opens at the sample's defaults; the values the user had set
    // come back if they were for this sample.
    const tpl::samples::Sample *sample = currentSample();
    // refillGallery() has already opened the first tile, and that stays current when the view's
    // own sample is not listed. The key test keeps one sample's values from being put into
    // another.
    if (sample && entries[currentIndex].key == v.entryKey && v.params != params) {
        params = v.params;
        rebuildParameterEditor();
        rebuild();
    }
    if (isVisible())
        restoreScrollPlaces(cardScroll, v.scrolls);
    else
        pendingScrolls = v.scrolls;
}

void SamplesPage::reload()
{
    // Taken before rebuildEntries(), which replaces the list and resets the index to -1. If the
    // key is not among the refilled tiles, the first tile stays selected.
    const QString remembered =
        currentIndex >= 0 && currentIndex < entries.size() ? entries[currentIndex].key : QString();
    userSamples = tpl::samples::scanUserSamples();
    rebuildEntries();
    rebuildCategories();
    refillGallery();
    if (remembered.isEmpty())
        return;
    for (int row = 0; row < gallery->count(); ++row) {
        const int index = gallery->item(row)->data(Qt::UserRole).toInt();
        if (index >= 0 && index < entries.size() && entries[index].key == remembered) {
            gallery->setCurrentRow(row);
            break;
        }
    }
}

void SamplesPage::rebuildEntries()
{
    entries.clear();
    for (const tpl::samples::Sample &s : tpl::samples::all()) {
        Entry e;
        // The prefixes keep a built-in id and a user folder of the same name from sharing a key,
        // and so a thumbnail.
        e.key = QStringLiteral("b:") + s.id;
        e.sampleId = s.id;
        e.category = s.category;
        e.title = s.title;
        e.subtitle = s.subtitle;
        e.source = s.source;
        e.kernel = s.kernel;
        entries.append(e);
    }
    for (int i = 0; i < userSamples.size(); ++i) {
        const tpl::samples::UserSample &u = userSamples[i];
        Entry e;
        e.user = true;
        e.key = QStringLiteral("u:") + u.dir;
        e.userIndex = i;
        e.category = QStringLiteral("user");
        e.title = u.title;
        e.subtitle = u.summary;
        e.source = myTitle();
        e.kernel = u.xKernel ? 1 : 0;
        entries.append(e);
    }
    // A user's task can change on disk under the same folder name, so its picture is dropped and
    // drawn again. Built-in pictures are kept. erase() returns the next iterator, so only the
    // other branch advances.
    for (auto it = thumbnails.begin(); it != thumbnails.end();) {
        if (it.key().startsWith(QStringLiteral("u:")))
            it = thumbnails.erase(it);
        else
            ++it;
    }
    currentIndex = -1;
}

// Marking the current item emits the row signal, so the caller must hold the updating flag, as
// rebuildCategories() does.
void SamplesPage::addCategoryItem(const QString &key, const QString &name, int count, const QString &tooltip)
{
    auto *item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(name).arg(count), sections);
    item->setData(Qt::UserRole, key);
    item->setData(Qt::ToolTipRole, tooltip);
    if (key == categoryKey)
        sections->setCurrentItem(item);
}

void SamplesPage::rebuildCategories()
{
    updating = true;
    sections->clear();
    // Counts built-in samples only, in step with the filter in refillGallery(): with 30 built-in
    // samples and 2 of the user's, this row shows 30 and the user's row shows 2.
    addCategoryItem(QStringLiteral("all"), ::tr("Все образцы", "All samples"), tpl::samples::all().size(),
                    ::tr("Все встроенные образцы", "All built-in samples"));
    for (const tpl::samples::Category &c : tpl::samples::categories())
        addCategoryItem(c.id, c.title, tpl::samples::inCategory(c.id).size(), c.subtitle);
    addCategoryItem(QStringLiteral("user"), myTitle(), userSamples.size(),
                    ::tr("Свои задания, сохранённые из мастера кнопкой «Сохранить как образец»",
                         "Your own tasks, saved from the wizard with the “Save as sample” button"));
    if (sections->currentRow() < 0)
        sections->setCurrentRow(0);
    // Wide enough for the longest category, so none is cut or scrolls sideways.
    const int widest = sections->sizeHintForColumn(0);
    const int frame = sections->width() - sections->viewport()->width();
    // The frame is what the viewport loses to borders. With a widest row of 230 and a frame of 2,
    // the limits become 236 and 260; a row of 300 raises both to 306, so the maximum never falls
    // below the minimum.
    sections->setMinimumWidth(std::max(190, widest + frame + 4));
    sections->setMaximumWidth(std::max(260, sections->minimumWidth()));
    updating = false;
}

void SamplesPage::refillGallery()
{
    updating = true;
    gallery->clear();
    const QString query = search->text().trimmed();
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Made on the first call and then kept. A global would be too early, since a QPixmap needs the
    // application object to exist.
    static const QPixmap placeholder = placeholderPicture();
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        bool kept;
        // Search words override the category and cover the user's samples too. Every word must
        // occur somewhere in the joined fields, in any order: "wr-229 lr1" finds a sample with
        // WR-229 in its subtitle and LR1_wg.tpl in its source.
        if (!words.isEmpty()) {
            const QString haystack = QStringList{e.title, e.subtitle, e.source, e.sampleId}.join(QLatin1Char(' '));
            kept = std::all_of(words.begin(), words.end(),
                               [&](const QString &w) { return haystack.contains(w, Qt::CaseInsensitive); });
        } else if (categoryKey == QLatin1String("all")) {
            kept = !e.user;
        } else {
            kept = e.category == categoryKey;
        }
        if (!kept)
            continue;
        auto *item = new QListWidgetItem(e.title, gallery);
        // The index into the entry list, not the row: filtering makes the two differ.
        item->setData(Qt::UserRole, i);
        item->setData(Qt::ToolTipRole, QStringLiteral("%1\n%2").arg(e.subtitle, e.source));
        item->setData(Qt::DecorationRole, QIcon(thumbnails.value(e.key, placeholder)));
        item->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter | Qt::AlignTop));
    }
    updating = false;

    if (gallery->count() > 0) {
        leftStack->setCurrentWidget(gallery);
        // The updating flag is clear by now, so this reaches selectEntry() and opens the card.
        gallery->setCurrentRow(0);
    } else {
        leftStack->setCurrentWidget(emptyLabel);
        rightStack->setCurrentIndex(0);
        if (!query.isEmpty())
            emptyLabel->setText(::tr("По запросу «%1» ничего не нашлось.", "Nothing found for “%1”.").arg(query));
        else if (categoryKey == QLatin1String("user"))
            emptyLabel->setText(
                ::tr("Здесь появятся ваши задания.\n\nОткройте или нарисуйте задание в мастере и на странице "
                     "«Проверка» нажмите «Сохранить как образец…».\n\nОбразцы хранятся в папке\n%1",
                     "Your tasks will appear here.\n\nOpen or draw a task in the wizard and on the “Check” page "
                     "press “Save as sample…”.\n\nSamples are stored in the folder\n%1")
                    .arg(QDir::toNativeSeparators(tpl::samples::userSamplesDir())));
        else
            emptyLabel->setText(::tr("В этом разделе пока пусто.", "This section is empty for now."));
    }
    thumbnailTimer.start();
}

void SamplesPage::renderPendingThumbnails()
{
    int rendered = 0;
    // Each turn starts again at the top and skips the tiles that have pictures. With five missing,
    // the turns draw 2, 2 and 1, and a fourth finds nothing and stops the timer.
    for (int row = 0;; ++row) {
        if (row >= gallery->count()) {
            if (rendered == 0)
                thumbnailTimer.stop();
            return;
        }
        if (rendered == 2)
            return;
        QListWidgetItem *item = gallery->item(row);
        const Entry &entry = entries[item->data(Qt::UserRole).toInt()];
        if (thumbnails.contains(entry.key))
            continue;
        // Built-in pictures use the default values, not those edited in the card, so the cached
        // picture stays right for the tile. User entries are built with an empty set.
        tpl::samples::Values values;
        if (!entry.user) {
            if (const tpl::samples::Sample *s = tpl::samples::find(entry.sampleId))
                values = tpl::samples::defaults(*s);
        }
        const QPixmap picture = GeometryView::renderThumbnail(buildEntry(entry, values).project, kPictureSize);
        // Stored whatever the result, even a null pixmap, so an entry is not tried again each turn
        // and the timer can stop.
        thumbnails.insert(entry.key, picture);
        item->setData(Qt::DecorationRole, QIcon(picture));
        ++rendered;
    }
}
