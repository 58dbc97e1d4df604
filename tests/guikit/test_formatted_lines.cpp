// Lines with inserted values, as the kernels and viewers format them, read in
// the interface's language whatever the values are: empty, numbers, names,
// formulas with braces and semicolons. Lines that only look like a template's
// stay as they are.

#include "pluralform.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum class Lang { Ru, En };

void use(Lang lang)
{
    umxi18n::setLanguage(lang == Lang::Ru ? 1 : 2);
}

struct LineCase {
    const char* name;
    Lang lang;
    const char* line;
    const char* expected;
};

class FormattedLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FormattedLine, ReadsInTheInterfacesLanguage)
{
    const LineCase& c = GetParam();
    use(c.lang);
    EXPECT_EQ(umxi18n::translate(QString::fromUtf8(c.line)).toStdString(), std::string(c.expected));
}

// The kernels' set-up and status lines (message pane), each with an empty
// value and values of the other kinds.
const LineCase kLineCases[] = {
    // a block's set-up: a metal block has no material text
    {"BlockWithEmptyMaterial", Lang::Ru, "Set block 4; points:101; Type or eps = {}",
     "Установка блока 4; точек: 101; тип или eps = {}"},
    {"BlockWithNumber", Lang::Ru, "Set block 4; points:101; Type or eps = {2.2}",
     "Установка блока 4; точек: 101; тип или eps = {2.2}"},
    {"BlockWithFormula", Lang::Ru, "Set block 12; points:0; Type or eps = {1+0.5*sin(x); {y}}",
     "Установка блока 12; точек: 0; тип или eps = {1+0.5*sin(x); {y}}"},
    {"BlockWithName", Lang::Ru, "Set block 1; points:20000000000; Type or eps = {diel.data}",
     "Установка блока 1; точек: 20000000000; тип или eps = {diel.data}"},
    {"BlockBackToEnglish", Lang::En, "Установка блока 4; точек: 101; тип или eps = {}",
     "Set block 4; points:101; Type or eps = {}"},
    {"DielectricWithEmptyFormula", Lang::Ru, "Set block 3; points:7; eps = {}", "Установка блока 3; точек: 7; eps = {}"},
    {"DielectricWithFormula", Lang::Ru, "Set block 3; points:7; eps = {2;{x}}",
     "Установка блока 3; точек: 7; eps = {2;{x}}"},
    {"FastFillWithEmptyFormula", Lang::Ru, "Set block 5; eps = {}", "Установка блока 5; eps = {}"},
    {"FastFillWithFormula", Lang::Ru, "Set block 5; eps = {x > 2 ? 4 : 1}", "Установка блока 5; eps = {x > 2 ? 4 : 1}"},
    {"FastFillBackToEnglish", Lang::En, "Установка блока 5; eps = {}", "Set block 5; eps = {}"},
    // file names, also empty and with blanks
    {"CreationOfANamedFile", Lang::Ru, "Creation of a file eps 2.dat", "Создание файла eps 2.dat"},
    {"CreationOfAFileWithoutName", Lang::Ru, "Creation of a file ", "Создание файла "},
    {"CreationOfAFileWithoutNameBackToEnglish", Lang::En, "Создание файла ", "Creation of a file "},
    {"BlockReadsANamedFile", Lang::Ru, "Block 2 read file /tmp/a b/diel.data", "Блок 2: чтение файла /tmp/a b/diel.data"},
    {"BlockReadsAFileWithoutName", Lang::Ru, "Block 2 read file ", "Блок 2: чтение файла "},
    {"OnePointInFile", Lang::Ru, "1 point in file d.dat", "1 точка в файле d.dat"},
    {"ThreePointsInFile", Lang::Ru, "3 point in file d.dat", "3 точки в файле d.dat"},
    {"NoPointInAFileWithoutName", Lang::Ru, "0 point in file ", "0 точек в файле "},
    // steps and their clock (the kernel writes the clock in fields of two)
    {"StartStep", Lang::Ru, "Start step 1", "Начало шага 1"},
    {"FinishStep", Lang::Ru, "Finish step 12", "Шаг 12 рассчитан"},
    {"RunStep", Lang::Ru, "Run Step 2", "Расчёт шага 2"},
    {"ClockInSeconds", Lang::Ru, "Run Step 2  ElapsTime:  5", "Расчёт шага 2  Прошло:  5"},
    {"ClockInMinutes", Lang::Ru, "Run Step 2  ElapsTime:  1: 5", "Расчёт шага 2  Прошло:  1: 5"},
    {"ClockInHours", Lang::Ru, "Run Step 2  ElapsTime:  1: 0:25", "Расчёт шага 2  Прошло:  1: 0:25"},
    {"StoppedStep", Lang::Ru, "User cancel run step 3 thread", "Расчёт шага 3 остановлен пользователем"},
    {"StepWithoutErrorText", Lang::Ru, "Step:2;", "Шаг:2;"},
    {"StepReadWithoutError", Lang::Ru, "Step:2;Error:no", "Шаг:2;ошибок нет"},
    {"StepKeepsTheReadersText", Lang::Ru, "Step:2;Missing separator ';' in {x}", "Шаг:2;Missing separator ';' in {x}"},
    {"ExportErrorWithoutText", Lang::Ru, "Export to Directional pattern error:", "Ошибка экспорта диаграммы направленности: "},
    {"ErrorWithoutText", Lang::Ru, "Error: ", "Ошибка: "},
    // lines that only look like a template's stay as they are
    {"NameWhereTheBlockNumberStands", Lang::Ru, "Set block x; eps = {1}", "Set block x; eps = {1}"},
    {"TextWhereTheCountStands", Lang::Ru, "Set block 4; points:many; eps = {1}", "Set block 4; points:many; eps = {1}"},
    {"MoreAfterTheStepNumber", Lang::Ru, "Run Step 3 of 5", "Run Step 3 of 5"},
    {"WordWhereTheStepNumberStands", Lang::Ru, "Start step two", "Start step two"},
    {"NoStepNumberAtAll", Lang::Ru, "Start step ", "Start step "},
    {"EmptyPercentStaysWithoutValue", Lang::Ru, "Calculation %", "Calculation %"},
};

INSTANTIATE_TEST_SUITE_P(KernelLines, FormattedLine, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// One value of each kind a placeholder can take; a printf conversion is
// written by printf itself, so its field width and precision show.
struct ValueSet {
    const char* name;
    const char* text;     // %s, empty too
    const char* marker;   // Qt markers, never empty (they need a character)
    long long integer;    // %d and its kin
    double real;          // %f, %g, %e
};

const ValueSet kValueSets[] = {
    {"Empty", "", "7", 5, 0.0},
    {"Names", "ta.tpl:2", "Radeon 7", 1, 101.0},
    {"NamesWithBlanks", "my task 2.tpl", "a b", 22, 2.5},
    {"Formulas", "1+0.5*sin(x); {y}", "{x};2", 4, 1e-09},
    {"Negative", "-", "-3", -3, -12345678.0},
};

struct Placeholder {
    qsizetype start = 0;
    qsizetype length = 0;
    QString key;
};

std::vector<Placeholder> placeholdersOf(const QString& text)
{
    std::vector<Placeholder> out;
    int counter = 0;
    auto it = umxi18n::placeholderRegex().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.capturedStart(), m.capturedLength(), umxi18n::placeholderKey(m.captured(), counter)});
    }
    return out;
}

// One placeholder written with a value of the set, as the program writing
// the line would.
QString written(const QString& token, const ValueSet& v)
{
    if (token.size() == 2 && token.at(1).isDigit())
        return QString::fromUtf8(v.marker);
    QString spec = token;
    spec.remove(QStringLiteral("I64")).remove(QStringLiteral("ll")).remove(QLatin1Char('l')).remove(QLatin1Char('h'));
    const char conversion = spec.back().toLatin1();
    char buffer[256];
    if (conversion == 's') {
        std::snprintf(buffer, sizeof buffer, spec.toLatin1().constData(), v.text);
    } else if (conversion == 'f' || conversion == 'g' || conversion == 'e') {
        std::snprintf(buffer, sizeof buffer, spec.toLatin1().constData(), v.real);
    } else if (conversion == 'c') {
        std::snprintf(buffer, sizeof buffer, spec.toLatin1().constData(), 'q');
    } else {
        spec.insert(spec.size() - 1, QStringLiteral("ll"));
        std::snprintf(buffer, sizeof buffer, spec.toLatin1().constData(), v.integer);
    }
    return QString::fromUtf8(buffer);
}

// The text with each placeholder written: those of `source` by the value
// set, those of another text by the value its key got in `source`; a plural
// group takes the form of the number written before it.
QString filled(const QString& text, const QHash<QString, QString>& values)
{
    static const QRegularExpression group(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    QString out;
    QString last;
    qsizetype at = 0;
    const auto resolveGroups = [&](const QString& piece) {
        QString result;
        qsizetype from = 0;
        auto it = group.globalMatch(piece);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QStringList forms = m.captured(1).split(QLatin1Char('|'));
            const bool russian = forms.size() >= 3;
            bool number = false;
            const long long n = last.trimmed().toLongLong(&number);
            int form = number ? PluralForm(n, russian) : 2;
            if (!russian)
                form = form == 0 ? 0 : 1;
            result += piece.mid(from, m.capturedStart() - from) + forms.value(std::min<int>(form, forms.size() - 1));
            from = m.capturedEnd();
        }
        return result + piece.mid(from);
    };
    for (const Placeholder& p : placeholdersOf(text)) {
        out += resolveGroups(text.mid(at, p.start - at));
        last = values.value(p.key, text.mid(p.start, p.length));
        out += last;
        at = p.start + p.length;
    }
    return out + resolveGroups(text.mid(at));
}

struct TemplateRow {
    QString english;
    QString russian;
};

// The template rows of the dictionary every program carries.
std::vector<TemplateRow> dictionaryTemplates()
{
    QFile file(QStringLiteral(":/umxi18n/ui_strings.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<TemplateRow> rows;
    bool templates = false;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        templates = templates || line.startsWith(QLatin1String("#TEMPLATES"));
        if (!templates || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        const QString en = umxi18n::unescape(fields.at(0));
        if (umxi18n::placeholderRegex().match(en).hasMatch())
            rows.push_back({en, umxi18n::unescape(fields.at(1))});
    }
    return rows;
}

// Every template row of the dictionary, written with each set of values,
// reads as its twin written with the same values, in both directions.
TEST(FormattedLines, EveryTemplateOfTheDictionaryCarriesValuesOfEveryKind)
{
    const std::vector<TemplateRow> rows = dictionaryTemplates();
    ASSERT_GT(rows.size(), 100u);
    struct Written {
        QString english;
        QString russian;
        std::string row;
        const char* values;
    };
    std::vector<Written> lines;
    for (const TemplateRow& row : rows) {
        for (const ValueSet& set : kValueSets) {
            QHash<QString, QString> values;
            for (const Placeholder& p : placeholdersOf(row.english))
                values.insert(p.key, written(row.english.mid(p.start, p.length), set));
            lines.push_back({filled(row.english, values), filled(row.russian, values), row.english.toStdString(),
                             set.name});
        }
    }
    use(Lang::Ru);
    for (const Written& line : lines)
        EXPECT_EQ(umxi18n::translate(line.english).toStdString(), line.russian.toStdString())
            << "row: " << line.row << "\nvalues: " << line.values;
    use(Lang::En);
    for (const Written& line : lines)
        EXPECT_EQ(umxi18n::translate(line.russian).toStdString(), line.english.toStdString())
            << "row: " << line.row << "\nvalues: " << line.values;
}

} // namespace
