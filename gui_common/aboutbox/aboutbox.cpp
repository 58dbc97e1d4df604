/*
 * Draws the suite's about box and puts it in two places: show() opens it as a modal dialog of its
 * own, and decorate() swaps the contents of an already built widget named IDD_ABOUTBOX for it.
 * Both take their texts from programInfo() and host the same AboutPanel, which closes its host
 * only through the onClose callback set on it. The panel combines labels styled through dynamic
 * properties with link buttons that paint themselves from a hover level between 0 and 1.
 * installDialogHook() has to run before the dialogs that decorate() should reach are created.
 */
#include "aboutdata.h"
#include "aboutpaint.h"
#include "umxabout.h"

#include "dialoghook.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <functional>

namespace umxabout {

namespace {

// Several of these stand again as text in kPanelRules, such as kAccent as #34e3c4, kDim as #9fb0c8
// and kOutline as #243049. A change here has to be made there too, or painted parts and styled
// labels no longer match.
const QColor kBackground(0x0a, 0x0e, 0x16);
const QColor kCircleRest(0x0e, 0x13, 0x20);
const QColor kPillRest(0x13, 0x1a, 0x28);
const QColor kFaceHover(0x1a, 0x23, 0x35);
const QColor kOutline(0x24, 0x30, 0x49);
const QColor kAccent(0x34, 0xe3, 0xc4);
const QColor kDim(0x9f, 0xb0, 0xc8);
const QColor kText(0xe7, 0xee, 0xf7);
const QColor kViolet(0xb0, 0x7c, 0xff);

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

void openAddress(const QString& url)
{
    // TolerantMode matters for a manual's path: QUrl::toString() leaves spaces decoded, and strict
    // parsing would reject them. The result is not looked at, so a failed open shows nothing to
    // the user.
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

// A button whose highlight fades in and out instead of switching.
class HoverButton : public QAbstractButton {
public:
    explicit HoverButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        animation_.setDuration(180);
        animation_.setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            hoverLevel_ = v.toReal();
            update();
        });
    }
    ~HoverButton() override = default;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QAbstractButton::focusInEvent(e);
        // Only focus that came by keyboard lights the button up; focus returned by, say,
        // reactivating the window does not.
        if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            animateTo(1.0);
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QAbstractButton::focusOutEvent(e);
        if (!testAttribute(Qt::WA_UnderMouse))
            animateTo(0.0);
    }

    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        animateTo(1.0);
    }

    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        animateTo(0.0);
    }

    double hoverLevel() const { return hoverLevel_; }

private:
    // Starting from the current level keeps a reversal mid-way smooth.
    void animateTo(double end)
    {
        animation_.stop();
        animation_.setStartValue(hoverLevel_);
        animation_.setEndValue(end);
        animation_.start();
    }

    // 0 is the resting look and 1 the fully lit one. OutCubic does not overshoot, so the value
    // stays in that range and can serve as an opacity.
    double hoverLevel_ = 0.0;
    QVariantAnimation animation_;
};

// A round icon with its label below. The fixed 76 by 72 area holds the circle at y 2 to 46 and the
// label at y 51 to 69, so the numbers in paintEvent depend on the size set in the constructor.
class ProfileButton : public HoverButton {
public:
    ProfileButton(const ProfileLinkEntry& link, QWidget* parent)
        : HoverButton(parent)
        , label_(QString::fromUtf8(link.label))
        , url_(QString::fromUtf8(link.url))
    {
        setFixedSize(76, 72);
        setToolTip(url_);
        setAccessibleName(label_);
        const QString icon = QStringLiteral(":/umxicons/links/") + QLatin1String(link.key) + QStringLiteral(".svg");
        iconNormal_ = tintedIcon(icon, 20, kText, devicePixelRatioF());
        iconHover_ = tintedIcon(icon, 20, kAccent, devicePixelRatioF());
        const QString url = url_;
        QObject::connect(this, &QAbstractButton::clicked, this, [url] { openAddress(url); });
    }
    ~ProfileButton() override = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = hoverLevel();
        const int w = width();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);

        const QRectF circle((w - 44) / 2.0, 2, 44, 44);
        const QPointF centre(circle.x() + 22, 24);

        // The radius of 37.4 just fits the half width of 38, while the widget's top edge cuts the
        // glow off. Its alpha grows with the level, for example 23 at t = 0.5.
        if (t > 0.01) {
            const qreal r = 37.4;
            QRadialGradient glow(centre, r);
            glow.setColorAt(0, withAlpha(kAccent, static_cast<int>(46 * t)));
            glow.setColorAt(1, withAlpha(kAccent, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
        }

        p.setBrush(mixColor(kCircleRest, kFaceHover, t));
        p.setPen(QPen(mixColor(kOutline, kAccent, t), 1));
        p.drawEllipse(QRectF(circle.x() + 0.5, 2.5, 43, 43));

        if (!iconNormal_.isNull()) {
            const QPointF corner(centre.x() - 10, centre.y() - 10);
            p.setOpacity(1.0 - t);
            p.drawPixmap(corner, iconNormal_);
            p.setOpacity(t);
            p.drawPixmap(corner, iconHover_);
            p.setOpacity(1.0);
        } else {
            p.setFont(aboutFont(700, 13));
            p.setPen(mixColor(kText, kAccent, t));
            p.drawText(circle, Qt::AlignCenter, label_.size() < 2 ? label_ : label_.left(1));
        }

        p.setFont(aboutFont(400, 8));
        p.setPen(mixColor(kDim, kText, t));
        p.drawText(QRectF(0, 51, w, 18), Qt::AlignHCenter | Qt::AlignTop, label_);
    }

private:
    QString label_;
    QString url_;
    QPixmap iconNormal_;
    QPixmap iconHover_;
};

// A wide link with an icon, a text and, if tag is not empty, a small badge after the text.
// sizeHint() and paintEvent() measure with the same fonts and offsets, so a change to one has to
// be made in the other.
class PillLink : public HoverButton {
public:
    PillLink(const QString& iconName, const QString& text, const QString& tag, const QString& url, QWidget* parent)
        : HoverButton(parent)
        , text_(text)
        , tag_(tag)
        , url_(url)
    {
        const QString icon = QStringLiteral(":/umxicons/links/") + iconName + QStringLiteral(".svg");
        iconNormal_ = tintedIcon(icon, 18, kDim, devicePixelRatioF());
        iconHover_ = tintedIcon(icon, 18, kAccent, devicePixelRatioF());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(42);
        setAccessibleName(text_);
        QObject::connect(this, &QAbstractButton::clicked, this, [url] { openAddress(url); });
    }
    ~PillLink() override = default;

    QSize sizeHint() const override
    {
        // The 56 is the text's left edge at 42 (14 margin, 18 icon, 10 gap) plus 14 on the right.
        // A badge adds 8 of gap and 12 of inner padding, hence 76: a text of 100 and a tag of 20
        // give 196.
        const qreal text = QFontMetricsF(aboutFont(600, 9.5)).horizontalAdvance(text_);
        qreal width = text + 56;
        if (!tag_.isEmpty())
            width = text + 76 + QFontMetricsF(aboutFont(700, 7.5)).horizontalAdvance(tag_);
        return QSize(static_cast<int>(std::ceil(width)), 42);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = hoverLevel();
        const int w = width();
        const int h = height();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);

        p.setBrush(mixColor(kPillRest, kFaceHover, t));
        p.setPen(QPen(mixColor(kOutline, kAccent, t), 1));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);

        const qreal cy = h / 2.0;
        if (!iconNormal_.isNull()) {
            const QPointF corner(14, cy - 9);
            p.setOpacity(1.0 - t);
            p.drawPixmap(corner, iconNormal_);
            p.setOpacity(t);
            p.drawPixmap(corner, iconHover_);
            p.setOpacity(1.0);
        }

        const QFont textFont = aboutFont(600, 9.5);
        const qreal a = QFontMetricsF(textFont).horizontalAdvance(text_);
        p.setFont(textFont);
        p.setPen(mixColor(kText, kAccent, t));
        p.drawText(QRectF(42, 0, a + 2, h), Qt::AlignLeft | Qt::AlignVCenter, text_);

        if (!tag_.isEmpty()) {
            const QFont tagFont = aboutFont(700, 7.5);
            const qreal b = QFontMetricsF(tagFont).horizontalAdvance(tag_);
            // The badge's place follows from the measured text: for a = 100 and b = 20 it runs
            // from x 150 to 182, leaving the 14 px on the right that sizeHint() counts in.
            const QRectF badge(42 + a + 8, cy - 9, b + 12, 18);
            p.setPen(QPen(withAlpha(kViolet, 120), 1));
            p.setBrush(withAlpha(kViolet, 26));
            p.drawRoundedRect(badge, 9, 9);
            p.setFont(tagFont);
            p.setPen(kViolet);
            p.drawText(badge, Qt::AlignCenter, tag_);
        }
    }

private:
    QString text_;
    QString tag_;
    QString url_;
    QPixmap iconNormal_;
    QPixmap iconHover_;
};

// "#umxAboutPanel " goes before every selector; @UI@ and @MONO@ become the
// suite's font families.
const char* const kPanelRules[][2] = {
    {"QWidget", "font-family: '@UI@'; font-size: 9.5pt; color: #e7eef7; background: transparent;"},
    {"QLabel", "padding: 0;"},
    {"QLabel[role=\"name\"]", "font-size: 21pt; font-weight: 800;"},
    {"QLabel[role=\"desc\"]", "color: #9fb0c8; font-size: 9.5pt;"},
    {"QLabel[role=\"extra\"]", "color: #9fb0c8; font-family: '@MONO@'; font-size: 8.5pt;"},
    {"QLabel[role=\"caption\"]", "color: #6c7d97; font-size: 7.5pt; font-weight: 700;"},
    {"QLabel[role=\"author\"]", "font-size: 13pt; font-weight: 700;"},
    {"QLabel[role=\"foot\"]", "color: #6c7d97; font-family: '@MONO@'; font-size: 8pt;"},
    {"QLabel[role=\"chip\"]",
     "color: #9fb0c8; border: 1px solid #243049; border-radius: 10px; padding: 2px 9px; font-size: 8.5pt; "
     "background: #0e1320;"},
    {"QLabel[role=\"chip\"][accent=\"true\"]",
     "color: #34e3c4; border: 1px solid rgba(52,227,196,0.45); background: rgba(52,227,196,0.08); font-weight: 700;"},
    {"QFrame[role=\"sep\"]", "background: #243049; border: none; min-height: 1px; max-height: 1px;"},
    {"QPushButton",
     "background: #34e3c4; color: #06231e; border: 1px solid #34e3c4; border-radius: 10px; padding: 8px 22px; "
     "min-width: 96px; font-weight: 700;"},
    {"QPushButton:hover", "background: #5cebd1; border: 1px solid #5cebd1;"},
    {"QPushButton:pressed", "background: #2bc9ad;"},
};

// Each rule becomes a line like #umxAboutPanel QLabel { padding: 0; }. The prefix limits it to
// widgets inside the panel and gives it the weight of an id selector against broader sheets. The
// font markers are filled in last, over the whole text, so any rule may use them.
QString panelStyleSheet()
{
    QString sheet;
    for (const auto& rule : kPanelRules) {
        sheet += QStringLiteral("#umxAboutPanel ") + QLatin1String(rule[0]) + QStringLiteral(" { ")
            + QLatin1String(rule[1]) + QStringLiteral(" }\n");
    }
    sheet.replace(QLatin1String("@UI@"), theme::uiFontFamily());
    sheet.replace(QLatin1String("@MONO@"), theme::monoFontFamily());
    return sheet;
}

// The role is a dynamic property that the sheet's [role=...] selectors match. It is set before the
// label is first shown; changing it on a shown label would need the style to be polished again.
QLabel* roleLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QLatin1String(role));
    return label;
}

QLabel* chip(const QString& text, bool accent, QWidget* parent)
{
    QLabel* label = roleLabel(text, "chip", parent);
    label->setProperty("accent", accent);
    return label;
}

// Tries the SVG resource named after the program id, then the first window icon found from the
// parent upwards. If both fail, the result is a null pixmap, so the caller has to test for it; a
// null parent skips the second step.
QPixmap logoPixmap(QWidget* parent, qreal dpr)
{
    const QString id = theme::programId();
    if (!id.isEmpty()) {
        const QString file = QStringLiteral(":/umxicons/app/") + id + QStringLiteral(".svg");
        if (QFile::exists(file)) {
            QSvgRenderer renderer(file);
            if (renderer.isValid()) {
                // The pixmap is sized in device pixels, 132 a side at a ratio of 1.5, and then
                // told its ratio, so the painter below still works in 88 by 88 units.
                const int side = static_cast<int>(std::lround(88 * dpr));
                QPixmap pixmap(side, side);
                pixmap.setDevicePixelRatio(dpr);
                // A new pixmap's contents are undefined, and the SVG need not cover all of it.
                pixmap.fill(Qt::transparent);
                QPainter p(&pixmap);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                renderer.render(&p, QRectF(0, 0, 88, 88));
                return pixmap;
            }
        }
    }
    for (QWidget* w = parent; w; w = w->parentWidget()) {
        const QIcon icon = w->windowIcon();
        if (!icon.isNull())
            return icon.pixmap(QSize(88, 88), dpr);
    }
    return QPixmap();
}

// The contents of the box, without knowledge of what hosts it. The host sets onClose after
// construction, and the OK button calls it; the child widgets belong to the panel through Qt's
// parent relation.
class AboutPanel : public QWidget {
public:
    AboutPanel(const ProgramInfo& info, QWidget* parent);
    ~AboutPanel() override = default;

    std::function<void()> onClose;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* logo_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

AboutPanel::AboutPanel(const ProgramInfo& info, QWidget* parent)
    : QWidget(parent)
{
    // The sheet's selectors start with this name, so the two have to stay equal.
    setObjectName(QStringLiteral("umxAboutPanel"));
    setStyleSheet(panelStyleSheet());
    // Made before the other children because the tab order follows the order of creation: OK comes
    // first, the links after it.
    okButton_ = new QPushButton(QStringLiteral("OK"), this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 26, 28, 20);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(20);
    logo_ = new QLabel(this);
    logo_->setFixedSize(92, 92);
    logo_->setAlignment(Qt::AlignCenter);
    const QPixmap logo = logoPixmap(parent, devicePixelRatioF());
    if (!logo.isNull())
        logo_->setPixmap(logo);
    header->addWidget(logo_, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(roleLabel(info.name, "name", this));
    if (!info.description.isEmpty()) {
        QLabel* desc = roleLabel(info.description, "desc", this);
        desc->setWordWrap(true);
        titles->addWidget(desc);
    }
    for (const QString& line : info.extraLines) {
        QLabel* extra = roleLabel(line, "extra", this);
        // The caller's text is shown as it is; the label's default format would render a line that
        // looks like HTML as markup.
        extra->setTextFormat(Qt::PlainText);
        titles->addWidget(extra);
    }
    titles->addSpacing(8);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(chip(QStringLiteral("Версия %1").arg(QLatin1String(kSuiteVersion)), true, this));
    chips->addWidget(chip(QLatin1String(kYear), false, this));
    QLabel* platform =
        chip(QStringLiteral("%1 · %2").arg(QLatin1String(kPlatform), QLatin1String(kArch)), false, this);
    // qVersion() is the version of the Qt library in use at run time, which may differ from the
    // one built against.
    platform->setToolTip(QStringLiteral("Qt %1").arg(QLatin1String(qVersion())));
    chips->addWidget(platform);
    chips->addStretch();
    titles->addLayout(chips);
    header->addLayout(titles, 1);

    root->addLayout(header);
    root->addSpacing(20);
    auto* rule = new QFrame(this);
    rule->setProperty("role", QStringLiteral("sep"));
    root->addWidget(rule);
    root->addSpacing(16);

    auto* authorRow = new QHBoxLayout;
    authorRow->setSpacing(4);
    auto* author = new QVBoxLayout;
    author->setSpacing(3);
    author->addStretch();
    author->addWidget(roleLabel(QStringLiteral("АВТОР"), "caption", this));
    author->addWidget(roleLabel(QString::fromUtf8(kAuthor), "author", this));
    author->addWidget(roleLabel(QStringLiteral("© %1").arg(QLatin1String(kYear)), "desc", this));
    author->addStretch();
    authorRow->addLayout(author, 1);
    for (const ProfileLinkEntry& link : kProfileLinks)
        authorRow->addWidget(new ProfileButton(link, this), 0, Qt::AlignVCenter);
    root->addLayout(authorRow);
    root->addSpacing(16);

    // The disk is searched once, while the panel is built; an empty result means no manual was
    // found and picks the online link further down.
    const QString manual = locateUserManual();
    auto* links = new QHBoxLayout;
    links->setSpacing(10);
    auto* website = new PillLink(QStringLiteral("website"), QLatin1String(kMakerHost), QString(), websiteUrl(), this);
    website->setToolTip(websiteUrl());
    // Spare width is shared 2 to 3 with the manual's link: at the minimum of 600, less two margins
    // of 28 and the gap of 10, 534 are left, about 214 and 320, unless a size hint asks for more.
    links->addWidget(website, 2);
    const QString manualText = umxi18n::tr("Руководство пользователя", "User manual");
    PillLink* manualLink = nullptr;
    if (!manual.isEmpty()) {
        manualLink = new PillLink(QStringLiteral("manual"), manualText, QStringLiteral("PDF"),
                                  QUrl::fromLocalFile(manual).toString(), this);
        manualLink->setToolTip(manual);
    } else {
        manualLink = new PillLink(QStringLiteral("manual"), manualText, umxi18n::tr("НА САЙТЕ", "ONLINE"),
                                  onlineManualUrl(), this);
        manualLink->setToolTip(QStringLiteral("Файл %1 рядом с программой не найден — откроется руководство на сайте")
                                   .arg(QLatin1String("UMX_Suite_User_Manual.pdf")));
    }
    links->addWidget(manualLink, 3);
    root->addLayout(links);
    root->addSpacing(20);

    auto* footer = new QHBoxLayout;
    footer->addWidget(roleLabel(QStringLiteral("%1 %2 · Qt %3")
                                    .arg(QLatin1String(kSuiteName), QLatin1String(kSuiteVersion),
                                         QLatin1String(qVersion())),
                                "foot", this),
                      1, Qt::AlignVCenter);
    okButton_->setCursor(Qt::PointingHandCursor);
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    QObject::connect(okButton_, &QPushButton::clicked, this, [this] {
        // The callback may still be unset, and calling an empty std::function throws.
        if (onClose)
            onClose();
    });
    footer->addWidget(okButton_);
    root->addLayout(footer);

    setMinimumWidth(600);
}

void AboutPanel::paintEvent(QPaintEvent*)
{
    const int w = width();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all = rect();
    p.fillRect(all, kBackground);

    // The label is a direct child, so its geometry is already in the panel's coordinates; in a
    // left-to-right layout the margins of 28 and 26 put the centre at (74, 72).
    const QPointF logoCentre = logo_ ? QRectF(logo_->geometry()).center() : QPointF(70, 70);
    QRadialGradient first(logoCentre, 190);
    first.setColorAt(0, withAlpha(kAccent, 40));
    // A gradient goes on past its radius with the last colour, so ending at alpha 0 leaves the
    // rest of the panel unchanged by the full-size fill.
    first.setColorAt(1, withAlpha(kAccent, 0));
    p.fillRect(all, first);

    QRadialGradient second(QPointF(w - 40, -30), 260);
    second.setColorAt(0, withAlpha(kViolet, 30));
    second.setColorAt(1, withAlpha(kViolet, 0));
    p.fillRect(all, second);

    QLinearGradient line(QPointF(0, 0), QPointF(w, 0));
    line.setColorAt(0, withAlpha(kAccent, 0));
    line.setColorAt(0.3, withAlpha(kAccent, 160));
    line.setColorAt(0.7, withAlpha(kViolet, 140));
    line.setColorAt(1, withAlpha(kViolet, 0));
    p.fillRect(QRectF(0, 0, w, 2), line);
}

} // namespace

// Blocks until the dialog is closed. exec() runs an event loop in which the parent may be
// destroyed together with the dialog, and the QPointer notices that.
void show(QWidget* parent, const QString& title, const QString& programLine, const QString& text)
{
    const ProgramInfo info = programInfo(title, programLine, text);
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("umxAboutDialog"));
    dialog->setWindowTitle(QStringLiteral("About %1").arg(info.name));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new AboutPanel(info, dialog);
    QDialog* raw = dialog;
    panel->onClose = [raw] { raw->accept(); };
    layout->addWidget(panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog->exec();
    delete dialog; // null when the parent took it down meanwhile
}

// Replaces the contents of a ready dialog in place. The object name picks the widget, and the
// umxAboutDone property makes a second call return at once; null is accepted and ignored.
void decorate(QWidget* widget)
{
    if (!widget || widget->objectName() != QLatin1String("IDD_ABOUTBOX") || widget->property("umxAboutDone").toBool())
        return;
    widget->setProperty("umxAboutDone", true);

    // Taken before the panel exists, so the panel is not hidden with the rest. The old children
    // are hidden and not deleted, so pointers to them stay valid.
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        if (child->isWidgetType())
            static_cast<QWidget*>(child)->hide();
    }
    // QWidget takes no second layout while it has one. Deleting the layout leaves the widgets it
    // managed alive, and deleting null does nothing.
    delete widget->layout();

    // Reads the title before it is overwritten below; for a program not in the table it is the
    // source of the name.
    const ProgramInfo info = programInfo(widget->windowTitle(), QString(), QString());
    auto* panel = new AboutPanel(info, widget);
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        panel->onClose = [dialog] { dialog->accept(); };
    else
        panel->onClose = [widget] { widget->close(); };

    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    widget->setWindowTitle(QStringLiteral("About %1").arg(info.name));
    // Clears size limits the widget may bring along, before the layout fixes it to the panel's
    // size hint.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs for whatever dialog the hook reports; decorate() does the sorting out.
void onDialogCreated(QWidget* dialog)
{
    decorate(dialog);
}

void installDialogHook()
{
    setDialogCreatedHook(&onDialogCreated);
}

} // namespace umxabout
