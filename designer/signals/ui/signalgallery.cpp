/*
 * Shows the waveform kinds as an icon list with the current kind's text beneath. Each tile carries
 * its kind number as Qt::UserRole data, and currentKind and setCurrentKind go by that number and
 * not by the row. A change of row, by click or by code, runs one lambda, which refreshes the
 * description before it emits currentChanged.
 */
#include "signalgallery.h"

#include "signalcurve.h"
#include "waveform.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Has to agree with KindCount in waveform.cpp: kinds 0 to 11 get tiles, and a kind added there
// stays without one until this number grows.
constexpr int kKindCount = 12;

} // namespace

SignalGallery::SignalGallery(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_tiles = new QListWidget(this);
    m_tiles->setObjectName(QStringLiteral("signalTiles"));
    m_tiles->setViewMode(QListView::IconMode);
    m_tiles->setFlow(QListView::LeftToRight);
    m_tiles->setWrapping(true);
    m_tiles->setResizeMode(QListView::Adjust);
    m_tiles->setMovement(QListView::Static);
    m_tiles->setIconSize(QSize(104, 46));
    m_tiles->setGridSize(QSize(120, 80));
    m_tiles->setSpacing(2);
    m_tiles->setUniformItemSizes(true);
    m_tiles->setWordWrap(true);
    m_tiles->setMinimumHeight(252);
    m_tiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The pictures are drawn once: the presets never change.
    for (int kind = 0; kind < kKindCount; ++kind) {
        auto *tile = new QListWidgetItem(tpl::signalKindName(kind));
        tile->setIcon(QIcon(tpl::signalThumbnail(tpl::defaultSignal(kind), QSize(104, 46))));
        tile->setData(Qt::UserRole, kind);
        tile->setToolTip(tpl::signalKindDescription(kind));
        tile->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_tiles->addItem(tile);
    }
    layout->addWidget(m_tiles);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("signalDescription"));
    m_description->setWordWrap(true);
    m_description->setProperty("mute", true);
    m_description->setMinimumHeight(34);
    layout->addWidget(m_description);

    // Connected only after the label exists, since the lambda writes to it.
    connect(m_tiles, &QListWidget::currentRowChanged, this, [this] {
        updateDescription();
        emit currentChanged();
    });
    m_tiles->setCurrentRow(0);
    updateDescription();
}

int SignalGallery::currentKind() const
{
    const QListWidgetItem *tile = m_tiles->currentItem();
    // Without a current tile this falls back to the kind of the first one.
    return tile ? tile->data(Qt::UserRole).toInt() : 0;
}

void SignalGallery::setCurrentKind(int kind)
{
    for (int row = 0; row < m_tiles->count(); ++row) {
        if (m_tiles->item(row)->data(Qt::UserRole).toInt() == kind) {
            // If this row is already current, the list reports no change and currentChanged is not
            // emitted.
            m_tiles->setCurrentRow(row);
            return;
        }
    }
}

void SignalGallery::updateDescription()
{
    m_description->setText(tpl::signalKindDescription(currentKind()));
}
