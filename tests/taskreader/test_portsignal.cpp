// Port waveforms read back from the signal files next to a task.
#include "readerfixtures.h"
#include "taskfixtures.h"

#include "cp1251.h"
#include "portsignalfile.h"
#include "readercontext.h"
#include "sigfile.h"

#include <gtest/gtest.h>

namespace {

using reader::Folder;
using reader::Language;

struct Restored
{
    bool ok = false;
    tpl::Port port;
    QStringList messages;
};

Restored restore(const QString &folder, const char *field, const tpl::Port &before = tpl::Port())
{
    Restored r;
    r.port = before;
    QStringList errors;
    const tpl::ReaderContext context(r.messages, errors, folder);
    r.ok = tpl::restorePortSignal(context, 12, QString::fromUtf8(field), r.port);
    EXPECT_TRUE(errors.isEmpty());
    return r;
}

// A .sig file the designer writes for the port's waveform.
QByteArray designerFile(const tpl::Signal &signal)
{
    // The first port of the demo project carries the waveform, so the project needs a port there
    // and the writer has to give at least one file, or first() has nothing to return.
    tpl::Project p = fixture::demoProject();
    p.ports[0].signalSource = 1;
    p.ports[0].signal = signal;
    return tpl::writeTaskSigFiles(p).first();
}

// Builds a file without the service line, which the reader then treats as made elsewhere. Time
// runs in steps of 0.5 and the value alternates between 0 and 1: three points give "0 0", "0.5 1"
// and "1 0". With tones above 0 a #FREQ line naming 1 up to tones comes before them.
QByteArray foreignFile(int points, int tones)
{
    QByteArray text("! made elsewhere\r\n");
    if (tones > 0) {
        text += "#FREQ";
        for (int i = 1; i <= tones; ++i)
            text += ' ' + QByteArray::number(i);
        text += "\r\n";
    }
    for (int i = 0; i < points; ++i)
        text += QByteArray::number(i * 0.5) + ' ' + QByteArray::number(i % 2) + "\r\n";
    return text;
}

// The name is taken from between the brackets without the blanks around it, and text after the
// closing bracket is ignored. Only the last extension is dropped for sigName, so a.b.sig gives
// a.b. [PROBE] finds the file despite the letter case, but sigName keeps the field's spelling.
TEST(PortSignalFile, FieldNamesTheFileInBracketsNextToTheTask)
{
    tpl::Signal comb;
    comb.kind = 0;
    comb.tones = 7;
    comb.f1 = 2;
    comb.f2 = 3;
    Folder folder;
    folder.write(QStringLiteral("probe.sig"), designerFile(comb));
    folder.write(QStringLiteral("probe.dat"), designerFile(comb));
    folder.write(QStringLiteral("a.b.sig"), designerFile(comb));
    struct Case
    {
        const char *field;
        const char *sigName;
    };
    const Case cases[] = {
        {"[ probe ]", "probe"},
        {"  [PROBE]  ", "PROBE"},
        {"[probe.dat]", "probe"},
        {"[a.b.sig]", "a.b"},
        {"[probe] ; 1", "probe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const Restored r = restore(folder.path(), c.field);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.port.signalSource, 1);
        EXPECT_EQ(r.port.sigName, QString::fromUtf8(c.sigName));
        EXPECT_EQ(r.port.signal.kind, 0);
        EXPECT_EQ(r.port.signal.tones, 7);
        EXPECT_EQ(r.port.signal.f1, 2.0);
        EXPECT_TRUE(r.messages.isEmpty()) << qPrintable(r.messages.join('\n'));
    }
}

// A field without a bracket is no file name at all, so it fails without a message. [missing] is
// reported as missing.sig, while x.dat keeps its own extension, and with an empty folder path
// nothing can be found.
TEST(PortSignalFile, FieldsThatNameNoReadableFileLeaveThePortAlone)
{
    Folder folder;
    struct Case
    {
        const char *field;
        QString folder;
        QStringList messages;
        // Empty where only the English run is made; the loop skips the other pass.
        QStringList russian;
    };
    const Case cases[] = {
        {"1.5", folder.path(), {}, {}},
        {"[probe", folder.path(),
         {"line 12: the signal file name '[probe' has no closing bracket - the kernel will not "
          "accept such a file; the port is left without a signal"},
         {QString::fromUtf8("строка 12: в имени файла сигнала «[probe» нет закрывающей скобки — "
                            "ядро такой файл не примет; вход оставлен без сигнала")}},
        {"[ ]", folder.path(), {"line 12: the signal file name is empty"},
         {QString::fromUtf8("строка 12: имя файла сигнала пусто")}},
        {"[missing]", folder.path(),
         {"line 12: incident-wave file 'missing.sig' was not found next to the task - the signal "
          "waveform is lost, the port is switched to a continuous signal. Put the file next to "
          "the task and open the task again"},
         {QString::fromUtf8("строка 12: файл падающей волны «missing.sig» рядом с заданием не "
                            "найден — форма сигнала потеряна, вход переведён на непрерывный "
                            "сигнал. Положите файл рядом и откройте задание заново")}},
        {"[x.dat]", QString(),
         {"line 12: incident-wave file 'x.dat' was not found next to the task - the signal "
          "waveform is lost, the port is switched to a continuous signal. Put the file next to "
          "the task and open the task again"},
         {}},
    };
    // sigName gets a value so that a failed call that cleared or replaced it would be seen.
    tpl::Port before;
    before.name = QStringLiteral("kept");
    before.sigName = QStringLiteral("old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        for (const bool english : {true, false}) {
            if (!english && c.russian.isEmpty())
                continue;
            Language language(english);
            const Restored r = restore(c.folder, c.field, before);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.port.sigName, QStringLiteral("old"));
            EXPECT_EQ(r.port.signalSource, 0);
            EXPECT_EQ(r.messages, english ? c.messages : c.russian);
        }
    }
}

// Each kind from 0 to 11 goes through the writer and back, and the plain fields must return
// whatever the kind. w.sig is overwritten on each pass, so it has to be written before restore is
// called.
TEST(PortSignalFile, EveryKindTheWriterMakesComesBackWithItsFields)
{
    Folder folder;
    for (int kind = 0; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        tpl::Signal s;
        s.kind = kind;
        // 0.1 + 0.2 is stored as 0.30000000000000004 and 1/3 has no finite decimal form. EXPECT_EQ
        // compares doubles exactly, so a file with fewer than 17 significant digits could bring
        // back another number.
        s.amp = 0.1 + 0.2;
        s.start = 1.0 / 3.0;
        s.dur = 7.5;
        s.f1 = 2.45;
        s.f2 = 4.8;
        s.tones = 5;
        s.periods = 3;
        s.width = 0.3;
        s.rise = 0.01;
        s.fall = 0.02;
        if (kind == 10)
            s.expr = QStringLiteral("sin(2*t)");
        if (kind == 11) {
            s.table = {{0.0, 0.0}, {0.5, 1.0}, {1.25, -0.5}, {2.0, 0.0}};
            s.freqTones = {1.5, 2.5};
        }
        folder.write(QStringLiteral("w.sig"), designerFile(s));
        const Restored r = restore(folder.path(), "[w]");
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.messages.isEmpty());
        const tpl::Signal &b = r.port.signal;
        EXPECT_EQ(b.kind, s.kind);
        EXPECT_EQ(b.amp, s.amp);
        EXPECT_EQ(b.start, s.start);
        EXPECT_EQ(b.dur, s.dur);
        EXPECT_EQ(b.f1, s.f1);
        EXPECT_EQ(b.f2, s.f2);
        EXPECT_EQ(b.tones, s.tones);
        EXPECT_EQ(b.periods, s.periods);
        EXPECT_EQ(b.width, s.width);
        EXPECT_EQ(b.rise, s.rise);
        EXPECT_EQ(b.fall, s.fall);
        EXPECT_EQ(b.expr, s.expr);
        if (kind == 11) {
            EXPECT_EQ(b.freqTones, s.freqTones);
            // first() needs a non-empty list, so an empty table ends the test here.
            ASSERT_FALSE(b.table.isEmpty());
            EXPECT_EQ(b.table.first(), s.table.first());
        }
    }
}

// Without a usable service line the samples are taken as a table, kind 11. The call succeeds even
// with a warning: one point is too few for the kernel but is still restored.
TEST(PortSignalFile, OtherProgramsFilesBecomeATableWithTheirWarnings)
{
    Folder folder;
    folder.write(QStringLiteral("three.sig"), foreignFile(3, 0));
    folder.write(QStringLiteral("one.sig"), foreignFile(1, 0));
    folder.write(QStringLiteral("wide.sig"), foreignFile(4, 120));
    // A damaged service line is refused with its reason; the samples remain.
    folder.write(QStringLiteral("damaged.sig"),
                 "! @UXDR-SIG kind=0; tones=2000000000\r\n" + foreignFile(2, 0));
    struct Case
    {
        const char *field;
        int points;
        int tones;
        QStringList messages;
    };
    // For wide, 120 named tones less the 99 the package takes leave the 21 reported as discarded.
    // The damaged file gives two messages: first why its service line was refused, 2000000000
    // tones against a limit of 400000, then that its 2 points became a table. The order of
    // messages counts.
    const Case cases[] = {
        {"[three]", 3, 0,
         {"line 12: file 'three.sig' was not made by this program: the waveform is taken as a "
          "table of 3 points - this way nothing is lost"}},
        {"[one]", 1, 0, {"line 12: file 'one.sig' has fewer than two points - the kernel will not accept it"}},
        {"[wide]", 4, 120,
         {"line 12: in file 'wide.sig' the #FREQ line names 120 tones, but the package takes at "
          "most 99: the first 99 will be processed, the remaining 21 will be discarded",
          "line 12: file 'wide.sig' was not made by this program: the waveform is taken as a "
          "table of 4 points - this way nothing is lost"}},
        {"[damaged]", 2, 0,
         {"line 12: the service line of the signal file is damaged: tones=2000000000, but a comb "
          "has at most 400000 tones; the waveform is not taken from it",
          "line 12: file 'damaged.sig' was not made by this program: the waveform is taken as a "
          "table of 2 points - this way nothing is lost"}},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const Restored r = restore(folder.path(), c.field);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.port.signal.kind, 11);
        EXPECT_EQ(r.port.signal.table.size(), c.points);
        // freqTones keeps the full 120 from the file; the limit of 99 appears only in the message.
        EXPECT_EQ(r.port.signal.freqTones.size(), c.tones);
        EXPECT_EQ(r.messages, c.messages);
    }
    // Created while the English object still exists; the newer one has to decide the wording.
    Language russian(false);
    EXPECT_EQ(restore(folder.path(), "[wide]").messages,
              QStringList({QString::fromUtf8("строка 12: в файле «wide.sig» строка #FREQ называет 120 "
                                             "тонов, а пакет берёт не больше 99: обработаются первые "
                                             "99, остальные 21 будут отброшены"),
                           QString::fromUtf8("строка 12: файл «wide.sig» сделан не этой программой: "
                                             "форма взята таблицей из 4 точек — так ничего не "
                                             "потеряется")}));
    EXPECT_EQ(restore(folder.path(), "[one]").messages,
              QStringList{QString::fromUtf8("строка 12: в файле «one.sig» меньше двух точек — ядро "
                                            "его не примет")});
}

} // namespace
