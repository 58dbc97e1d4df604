#include "umxi18n.h"

#include "pluralform.h"
#include "umxi18nstate.h"

#include <QFile>
#include <QRegularExpressionMatchIterator>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace umxi18n {
namespace detail {

State& state()
{
    static State s;
    return s;
}

} // namespace detail

namespace {

using detail::state;

const char* const kDictionaryPath = ":/umxi18n/ui_strings.tsv";

// Qt's own button and sub-window menu texts; the dictionary file wins over them.
const char* const kBuiltInPairs[][2] = {
    {"OK", "ОК"},
    {"Cancel", "Отмена"},
    {"&Yes", "&Да"},
    {"&No", "&Нет"},
    {"Yes", "Да"},
    {"No", "Нет"},
    {"Yes to &All", "Да для &всех"},
    {"N&o to All", "Н&ет для всех"},
    {"&OK", "&ОК"},
    {"&Cancel", "&Отмена"},
    {"Apply", "Применить"},
    {"&Apply", "&Применить"},
    {"Close", "Закрыть"},
    {"&Close", "&Закрыть"},
    {"Save", "Сохранить"},
    {"&Save", "&Сохранить"},
    {"Open", "Открыть"},
    {"&Open", "&Открыть"},
    {"Help", "Справка"},
    {"Abort", "Прервать"},
    {"Retry", "Повторить"},
    {"Ignore", "Пропустить"},
    {"Reset", "Сбросить"},
    {"Restore Defaults", "По умолчанию"},
    {"Discard", "Не сохранять"},
    {"Don't Save", "Не сохранять"},
    {"Show Details...", "Подробнее..."},
    {"Hide Details...", "Скрыть подробности..."},
    {"&Restore", "&Восстановить"},
    {"&Move", "&Переместить"},
    {"&Size", "&Размер"},
    {"Mi&nimize", "&Свернуть"},
    {"Ma&ximize", "Р&азвернуть"},
    {"Stay on &Top", "Поверх &всех окон"},
    {"&Close\tCtrl+F4", "&Закрыть\tCtrl+F4"},
};

// Never occurs in interface texts; shields a literal "&&" while markers go.
const QChar kShield(0x0001);

// A plural group "{{one|few|many}}" (Russian) or "{{one|many}}" (English)
// in a template's text: the noun form the number inserted before it takes.
const QRegularExpression& pluralGroupRegex()
{
    static const QRegularExpression re(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    return re;
}

// A constant piece of a template's source as a pattern: literal, except
// that a plural group matches any of its forms.
QString constantPattern(const QString& piece)
{
    QString pattern;
    qsizetype last = 0;
    auto it = pluralGroupRegex().globalMatch(piece);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pattern += QRegularExpression::escape(piece.mid(last, m.capturedStart() - last));
        QStringList forms = m.captured(1).split(QLatin1Char('|'));
        for (QString& form : forms)
            form = QRegularExpression::escape(form);
        pattern += QStringLiteral("(?:%1)").arg(forms.join(QLatin1Char('|')));
        last = m.capturedEnd();
    }
    return pattern + QRegularExpression::escape(piece.mid(last));
}

// A constant piece of a replacement with each plural group turned into the
// form of `number` (the value inserted last); three forms follow the Russian
// rule, two the English one.
QString withPluralForms(const QString& piece, const QString& number)
{
    if (!piece.contains(QStringLiteral("{{")))
        return piece;
    bool isNumber = false;
    const long long n = number.trimmed().toLongLong(&isNumber);
    QString out;
    qsizetype last = 0;
    auto it = pluralGroupRegex().globalMatch(piece);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += piece.mid(last, m.capturedStart() - last);
        const QStringList forms = m.captured(1).split(QLatin1Char('|'));
        const bool russian = forms.size() >= 3;
        int form = isNumber ? PluralForm(n, russian) : 2;
        if (!russian)
            form = form == 0 ? 0 : 1;
        out += forms.value(std::min<qsizetype>(form, forms.size() - 1));
        last = m.capturedEnd();
    }
    return out + piece.mid(last);
}

// What a value of one placeholder can look like, so that a line only looking
// like a template's (a name where a number stands) is not taken for it. A
// printf number may carry the blanks of its field width; a string may be
// empty (a metal block's material is "{}"); a Qt marker takes any text.
QString capturePattern(const QString& token)
{
    if (token.size() == 2 && token.at(1).isDigit())
        return QStringLiteral("(.+?)");
    switch (token.back().toLatin1()) {
    case 'd':
    case 'i':
    case 'u':
        return QStringLiteral("( *[-+ ]?[0-9]+ *)");
    case 'x':
    case 'X':
        return QStringLiteral("( *(?:0[xX])?[0-9a-fA-F]+ *)");
    case 'f':
    case 'g':
    case 'e':
        return QStringLiteral("( *[-+ ]?(?:(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?"
                              "|(?i:inf(?:inity)?|nan)) *)");
    case 's':
        return QStringLiteral("(.*?)");
    default:
        return QStringLiteral("(.+?)");
    }
}

void insertFirst(QHash<QString, QString>& table, const QString& key, const QString& value)
{
    if (!table.contains(key))
        table.insert(key, value);
}

// The first template of the current language that matches the text between
// begin and end (its edge blanks set aside) fills it. An empty value at an
// end of a line leaves the template's own blank there ("Creation of a file "),
// so where the core is not matched the set-aside blanks are tried with it.
QString fillFirstTemplate(const QString& text, qsizetype begin, qsizetype end)
{
    const auto& s = state();
    const auto& list = s.russian ? s.ruTemplates : s.enTemplates;
    const std::pair<qsizetype, qsizetype> spans[] = {{begin, end}, {begin, text.size()}, {0, end}, {0, text.size()}};
    for (const Template& tpl : list) {
        for (std::size_t i = 0; i < std::size(spans); ++i) {
            const auto [from, to] = spans[i];
            const bool tried = std::find(spans, spans + i, spans[i]) != spans + i;
            if (tried)
                continue;
            const QString filled = applyTemplate(tpl, text.mid(from, to - from));
            if (!filled.isNull())
                return text.left(from) + filled + text.mid(to); // the first matching pattern decides
        }
    }
    return text;
}

} // namespace

QString translate(const QString& text)
{
    return findTranslation(text);
}

bool isRussian()
{
    return state().russian;
}

QString tr(const char* ru, const char* en)
{
    const char* chosen = state().russian ? ru : en;
    return chosen ? QString::fromUtf8(chosen) : QString();
}

QString countText(long long n, const char* ruOne, const char* ruFew, const char* ruMany, const char* enOne,
                  const char* enMany)
{
    const bool russian = state().russian;
    const char* forms[] = {russian ? ruOne : enOne, ruFew, russian ? ruMany : enMany};
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(forms[PluralForm(n, russian)]);
}

const QRegularExpression& placeholderRegex()
{
    // printf conversions first, so "%2d" is one conversion and not a Qt marker.
    static const QRegularExpression re(
        QStringLiteral("%(?:[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:I64|ll|l|h)?[diuxXsfgec]|[1-9])"));
    return re;
}

QString placeholderKey(const QString& token, int& counter)
{
    // Qt markers pair up by number, printf conversions by order of appearance.
    if (token.size() == 2 && token.at(1) >= QLatin1Char('1') && token.at(1) <= QLatin1Char('9'))
        return token;
    ++counter;
    return QStringLiteral("#%1").arg(counter);
}

QString stripMnemonics(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("&&"), QString(kShield));
    s.remove(QLatin1Char('&'));
    s.replace(kShield, QStringLiteral("&&"));
    return s;
}

QString unescape(const QString& field)
{
    QString s = field;
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return s;
}

void addPair(const QString& en, const QString& ru)
{
    if (en.isEmpty() || ru.isEmpty() || en == ru)
        return;
    auto& s = state();
    insertFirst(s.enToRu, en, ru);
    insertFirst(s.ruToEn, ru, en);
    insertFirst(s.enPlainToRu, stripMnemonics(en), ru);
    insertFirst(s.ruPlainToEn, stripMnemonics(ru), en);
}

Template makeTemplate(const QString& source, const QString& replacement)
{
    Template t;
    t.replacement = replacement;
    QString pattern = QStringLiteral("^");
    int captures = 0;
    int counter = 0;
    qsizetype last = 0;
    auto it = placeholderRegex().globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pattern += constantPattern(source.mid(last, m.capturedStart() - last));
        const QString key = placeholderKey(m.captured(), counter);
        const auto known = t.keys.constFind(key);
        if (known != t.keys.constEnd()) {
            // the same Qt marker twice must show the same value twice
            pattern += QStringLiteral("\\g{%1}").arg(known.value());
        } else {
            pattern += capturePattern(m.captured());
            ++captures;
            t.keys.insert(key, captures);
        }
        last = m.capturedEnd();
    }
    pattern += constantPattern(source.mid(last));
    pattern += QLatin1Char('$');
    t.pattern = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
    return t;
}

QString applyTemplate(const Template& t, const QString& text)
{
    const QRegularExpressionMatch m = t.pattern.match(text);
    if (!m.hasMatch())
        return QString();
    QString out;
    QString inserted;
    int counter = 0;
    qsizetype last = 0;
    auto it = placeholderRegex().globalMatch(t.replacement);
    while (it.hasNext()) {
        const QRegularExpressionMatch p = it.next();
        out += withPluralForms(t.replacement.mid(last, p.capturedStart() - last), inserted);
        const int n = t.keys.value(placeholderKey(p.captured(), counter), 0);
        if (n > 0 && n <= m.lastCapturedIndex()) {
            inserted = m.captured(n);
            out += inserted;
        } else {
            out += p.captured(); // the source has no such value: keep the marker
        }
        last = p.capturedEnd();
    }
    out += withPluralForms(t.replacement.mid(last), inserted);
    if (out.isNull())
        out = QLatin1String("");
    return out;
}

void loadDictionary()
{
    auto& s = state();
    if (s.loaded)
        return;
    s.loaded = true; // a failed load is not retried

    QFile file(QString::fromLatin1(kDictionaryPath));
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool templates = false;
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.startsWith(QLatin1String("#TEMPLATES")))
                templates = true;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() < 2)
                continue;
            const QString en = unescape(fields.at(0));
            const QString ru = unescape(fields.at(1));
            if (en.isEmpty() || ru.isEmpty())
                continue;
            if (templates && placeholderRegex().match(en).hasMatch()) {
                s.ruTemplates.append(makeTemplate(en, ru));
                s.enTemplates.append(makeTemplate(ru, en));
            } else {
                addPair(en, ru);
            }
        }
    }

    for (const auto& pair : kBuiltInPairs)
        addPair(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
}

QString lookup(const QString& text)
{
    const auto& s = state();
    const auto& exact = s.russian ? s.enToRu : s.ruToEn;
    const auto hit = exact.constFind(text);
    if (hit != exact.constEnd())
        return hit.value();

    const QString plain = stripMnemonics(text);
    const auto& plainTable = s.russian ? s.enPlainToRu : s.ruPlainToEn;
    const auto plainHit = plainTable.constFind(plain);
    if (plainHit != plainTable.constEnd()) {
        // a text without a marker gets none; one with a marker gets the dictionary's
        return plain == text ? stripMnemonics(plainHit.value()) : plainHit.value();
    }
    return QString();
}

QString findTranslation(const QString& text)
{
    const auto& s = state();
    if (text.isEmpty() || !s.installed)
        return text;

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    if (begin == end)
        return text;
    const QString core = text.mid(begin, end - begin);

    QString t = lookup(core);

    if (t.isEmpty()) {
        // "name<TAB>shortcut": translate the name, keep the shortcut
        const qsizetype tab = core.indexOf(QLatin1Char('\t'));
        if (tab > 0) {
            const QString head = lookup(core.left(tab));
            if (!head.isEmpty())
                t = head + core.mid(tab);
        }
    }

    if (t.isEmpty() && core.endsWith(QLatin1Char(')'))) {
        // "tip  (shortcut)", a tool tip with its key: translate the tip, keep the key
        const qsizetype gap = core.lastIndexOf(QLatin1String("  ("));
        if (gap > 0) {
            const QString head = lookup(core.left(gap));
            if (!head.isEmpty())
                t = head + core.mid(gap);
        }
    }

    if (t.isEmpty())
        return fillFirstTemplate(text, begin, end);
    return text.left(begin) + t + text.mid(end);
}

} // namespace umxi18n
