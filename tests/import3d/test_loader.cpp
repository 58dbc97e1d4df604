/*
 * Runs loadModelFile on small files written to a temporary directory and checks the mesh it
 * returns or the exact error text. Two settings that outlive a single call steer the result: the
 * message language and the registered STEP reader. The fixture therefore sets English before a
 * test and resets both afterwards. STEP handling is observed through a fake reader that echoes its
 * path, which shows whether the loader handed the file over or answered by itself.
 */
#include "language.h"
#include "modelbytes.h"
#include "modelloader.h"
#include "objreader.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace import3d;

namespace {

// Puts the path it was given into the error, so a test can tell that this reader ran and with
// which file. It never opens the file, so missing or malformed files get the same answer.
LoadedModel fakeStepReader(const QString &path)
{
    LoadedModel m;
    m.error = "step reader: " + path;
    return m;
}

class ModelLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        setEnglish(true);
        // A fatal failure here makes gtest skip the test body, so no test writes into a directory
        // that was not created.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        setEnglish(false);
        // SetUp does not clear the reader, so tests that expect no STEP support at their start
        // depend on this reset.
        registerStepReader(nullptr);
    }

    // The name may contain a subdirectory, but the caller has to create it first. The check is
    // EXPECT because ASSERT needs a function returning void; the path is returned even when
    // writing failed.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeModelFile(path, bytes)) << path.toStdString();
        return path;
    }

    QTemporaryDir dir;
};

// OBJ counts vertices from 1, so "f 1 2 3" uses all three. It has no header lines, which lets the
// material test put mtllib and usemtl in front of it.
const QByteArray kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

} // namespace

TEST_F(ModelLoader, ReaderChosenBySuffixInAnyCase)
{
    const QByteArray stl = binaryStl({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
    struct Case {
        const char *file;
        QByteArray bytes;
        const char *body;
    };
    // Only the last suffix is cut from the body name, and its letter case is kept: board.old.stl
    // gives "board.old", PART.STL gives "PART".
    const Case cases[] = {
        {"part.stl", stl, "part"},
        {"PART.STL", stl, "PART"},
        {"board.old.stl", stl, "board.old"},
        {"Mixed.Obj", kTriangleObj, "Mixed"},
    };
    for (const Case &c : cases) {
        const LoadedModel m = loadModelFile(write(c.file, c.bytes));
        EXPECT_TRUE(m.error.isEmpty()) << c.file << ": " << m.error.toStdString();
        // Fatal, because the next line indexes the first body.
        ASSERT_EQ(m.mesh.bodies.size(), 1u) << c.file;
        EXPECT_EQ(m.mesh.bodies[0].name, c.body) << c.file;
        EXPECT_EQ(m.mesh.triangles.size(), 1u) << c.file;
    }
}

TEST_F(ModelLoader, MaterialLibrariesAreFoundBesideTheObjFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("models"));
    write("models/colours.mtl", "newmtl red\nKd 1 0 0\n");
    const QString obj = write("models/box.obj", "mtllib colours.mtl\nusemtl red\n" + kTriangleObj);
    // Elsewhere as the current directory, so a relative lookup would miss.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const LoadedModel m = loadModelFile(obj);
    // Restored before the assertions: the current directory belongs to the whole process, and a
    // failing ASSERT would return with it still changed.
    QDir::setCurrent(previous);
    ASSERT_EQ(m.mesh.bodies.size(), 1u);
    EXPECT_TRUE(m.mesh.bodies[0].hasColor);
    // Kd 1 0 0 packs to 0xFF0000, with red in the highest of the three bytes.
    EXPECT_EQ(m.mesh.bodies[0].color, 0xFF0000u);
}

TEST_F(ModelLoader, FailuresInBothLanguages)
{
    const QString ply = write("mesh.ply", "ply\n");
    const QString bare = write("noext", "x");
    const QString missing = dir.filePath("missing.ply");
    // Opening a missing file here yields the system's own wording, so the expected message does
    // not depend on platform or locale.
    QFile probe(missing);
    probe.open(QIODevice::ReadOnly);
    const QString reason = probe.errorString();
    ASSERT_FALSE(reason.isEmpty());

    struct Case {
        QString path;
        bool step;
        const char *english, *russian;
    };
    // The missing.ply row fixes the order of checks: a file that cannot be opened reports that,
    // even though its suffix is unsupported too. A name without a suffix is reported as the bare
    // format ".".
    const Case cases[] = {
        {ply, false, "format .ply is not supported: STL, OBJ is required",
         "формат .ply не поддерживается: нужен STL, OBJ"},
        {ply, true, "format .ply is not supported: STL, OBJ or STEP is required",
         "формат .ply не поддерживается: нужен STL, OBJ или STEP"},
        {bare, false, "format . is not supported: STL, OBJ is required", "формат . не поддерживается: нужен STL, OBJ"},
        {missing, false, "the file could not be opened: %1", "файл не открылся: %1"},
        {dir.filePath("missing.stl"), false, "the file could not be opened: %1", "файл не открылся: %1"},
    };
    for (const Case &c : cases) {
        // Set for each row, so no row inherits the reader of the one before.
        registerStepReader(c.step ? fakeStepReader : nullptr);
        for (bool english : {true, false}) {
            setEnglish(english);
            const LoadedModel m = loadModelFile(c.path);
            QString expected = QString::fromUtf8(english ? c.english : c.russian);
            // Only the open-failure texts hold a placeholder; calling arg on the others would make
            // Qt warn about a missing one.
            if (expected.contains("%1"))
                expected = expected.arg(reason);
            EXPECT_EQ(m.error, expected) << c.english;
            EXPECT_TRUE(m.mesh.bodies.empty());
        }
    }
}

// A FIFO would stall the import and a link to /dev/zero fill the memory.
TEST_F(ModelLoader, SpecialFilesAreRefusedAtOnceInBothLanguages)
{
    // STEP is read by a program of its own, which would wait on a FIFO until
    // its time limit: refused before it starts.
    registerStepReader(fakeStepReader);
    // With the fake reader registered, model.step would answer "step reader: ..." if it got that
    // far. Expecting the open-failure text proves the refusal comes first.
    for (const char *name : {"model.stl", "model.obj", "model.step"}) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(name) + ", " + special.label);
            const QString path = dir.filePath(name);
            // Each kind is made at the same path, so the loop relies on make replacing what the
            // previous round left there.
            ASSERT_TRUE(specialfiles::make(special.kind, path.toStdString()));
            setEnglish(true);
            LoadedModel m = loadModelFile(path);
            EXPECT_EQ(m.error, "the file could not be opened: " + path + ": not a regular file");
            EXPECT_TRUE(m.mesh.bodies.empty());
            setEnglish(false);
            m = loadModelFile(path);
            EXPECT_EQ(m.error, QString::fromUtf8("файл не открылся: ") + path
                                   + QString::fromUtf8(": это не обычный файл"));
        }
    }
    // A material library in their place leaves the bodies uncoloured.
    for (const specialfiles::Special &special : specialfiles::kAll) {
        SCOPED_TRACE(special.label);
        ASSERT_TRUE(specialfiles::make(special.kind, dir.filePath("lib.mtl").toStdString()));
        EXPECT_TRUE(readMtl(dir.filePath("lib.mtl")).isEmpty());
    }
}

TEST_F(ModelLoader, StepGoesToTheRegisteredReaderWithoutOpeningTheFile)
{
    // Until a STEP reader is registered, STEP is just another unknown format.
    const QString existing = write("part.Stp", "ISO-10303-21;\n");
    // The suffix is lowered for the message: part.Stp is reported as .stp.
    EXPECT_EQ(loadModelFile(existing).error, "format .stp is not supported: STL, OBJ is required");

    registerStepReader(fakeStepReader);
    EXPECT_EQ(loadModelFile(existing).error, "step reader: " + existing);
    // The STEP reader reports a missing file itself, never the open-failure text.
    const QString missing = dir.filePath("gone.step");
    // A missing path still reaches the reader, unlike the special files above, which exist and are
    // refused beforehand.
    EXPECT_EQ(loadModelFile(missing).error, "step reader: " + missing);
}

TEST_F(ModelLoader, FileFilterOffersStepOnlyWhenItCanBeRead)
{
    EXPECT_FALSE(stepImportAvailable());
    EXPECT_EQ(modelFileFilter(), "3D models (*.stl *.obj);;STL (*.stl);;OBJ (*.obj);;All files (*)");
    setEnglish(false);
    // The filter has to follow the current language and reader at each call; a string kept from
    // the first call would fail here and after the registration below.
    EXPECT_EQ(modelFileFilter(), "3D-модели (*.stl *.obj);;STL (*.stl);;OBJ (*.obj);;Все файлы (*)");

    registerStepReader(fakeStepReader);
    EXPECT_TRUE(stepImportAvailable());
    EXPECT_EQ(modelFileFilter(), "3D-модели (*.stl *.obj *.step *.stp);;STL (*.stl);;OBJ (*.obj);;"
                                 "STEP (*.step *.stp);;Все файлы (*)");
    setEnglish(true);
    EXPECT_EQ(modelFileFilter(), "3D models (*.stl *.obj *.step *.stp);;STL (*.stl);;OBJ (*.obj);;"
                                 "STEP (*.step *.stp);;All files (*)");
}
