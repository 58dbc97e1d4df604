/*
 * Builds small OpenCASCADE shapes, puts them into an XCAF document and writes them out as STEP
 * files. A fixture fills a local Document through the labels that part, assembly and place return,
 * then calls write, and leaving the scope closes the document. unnamedParts and damagedBox go on
 * to edit the written text, so they depend on how the STEP writer lays out its entities. Auto
 * naming and the write unit are process-wide settings, which Document sets for its own use and
 * then puts back.
 */
#include "stepfixtures.h"

#include <QFile>
#include <QRegularExpression>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

namespace stepfixtures {

namespace {

// One XCAF document, closed again when the fixture is written, so that
// the reader's own bookkeeping of open documents can be checked.
class Document
{
public:
    explicit Document(bool autoNaming = true)
    {
        // Init also defines the write.step parameters; SetCVal in write has no effect on a
        // parameter that is not yet defined.
        STEPCAFControl_Controller::Init();
        // Keeps OpenCASCADE's transfer messages out of the test output. The printers stay removed
        // for the rest of the process.
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        m_app->NewDocument(TCollection_ExtendedString("MDTV-XCAF"), m_doc);
        shapes = XCAFDoc_DocumentTool::ShapeTool(m_doc->Main());
        colors = XCAFDoc_DocumentTool::ColorTool(m_doc->Main());
        materials = XCAFDoc_DocumentTool::MaterialTool(m_doc->Main());
        // Off, unnamed stays unnamed; on, instances get names beginning
        // with '=' as OpenCASCADE-based tools write them.
        m_autoNaming = XCAFDoc_ShapeTool::AutoNaming();
        XCAFDoc_ShapeTool::SetAutoNaming(autoNaming);
    }
    ~Document()
    {
        // The flag is static in XCAFDoc_ShapeTool, so without this a document made with false
        // would change the naming for whatever uses the tool next.
        XCAFDoc_ShapeTool::SetAutoNaming(m_autoNaming);
        m_app->Close(m_doc);
    }

    TDF_Label part(const TopoDS_Shape &shape, const char *name = nullptr)
    {
        // With false a compound stays one part instead of being expanded into an assembly.
        const TDF_Label label = shapes->AddShape(shape, false);
        setName(label, name);
        return label;
    }
    TDF_Label assembly(const char *name = nullptr)
    {
        // Starts as an empty compound; place fills it.
        const TDF_Label label = shapes->NewShape();
        setName(label, name);
        return label;
    }
    TDF_Label place(const TDF_Label &assembly, const TDF_Label &part, const gp_Trsf &placement)
    {
        // The label returned is that of the instance, not of the part, so a colour set on it
        // leaves the other instances alone.
        return shapes->AddComponent(assembly, part, TopLoc_Location(placement));
    }
    void setName(const TDF_Label &label, const char *name)
    {
        // Null leaves the label as the shape tool made it. The true reads the bytes as UTF-8.
        if (name)
            TDataStd_Name::Set(label, TCollection_ExtendedString(name, true));
    }
    // Components 0..1 as the file states them.
    void colour(const TDF_Label &label, double r, double g, double b)
    {
        // Quantity_Color holds linear values and converts from sRGB here: 0.5 is kept as about
        // 0.214. Passed as linear, 0.5 would mean a lighter grey.
        colors->SetColor(label, Quantity_Color(r, g, b, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
    }
    void material(const TDF_Label &label, const char *name)
    {
        // Description and density are the same for every material, so only the name tells two of
        // them apart.
        const TDF_Label m = materials->AddMaterial(new TCollection_HAsciiString(name), new TCollection_HAsciiString(""),
                                                   1.0, new TCollection_HAsciiString("density"),
                                                   new TCollection_HAsciiString("POSITIVE_RATIO_MEASURE"));
        materials->SetMaterial(label, m);
    }

    bool write(const QString &path, const char *unit = "MM")
    {
        // AddComponent does not rebuild the compound of the assembly; this does, from the
        // components placed so far.
        shapes->UpdateAssemblies();
        // Has to be set before the transfer, which scales the lengths to this unit.
        Interface_Static::SetCVal("write.step.unit", unit);
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        writer.SetColorMode(true);
        writer.SetMaterialMode(true);
        // A failed transfer skips the file, and only IFSelect_RetDone counts as written.
        bool ok = writer.Transfer(m_doc, STEPControl_AsIs)
                  && writer.Write(QFile::encodeName(path).constData()) == IFSelect_RetDone;
        // Reached after a failure too, because the result is kept in ok instead of being returned
        // at once.
        Interface_Static::SetCVal("write.step.unit", "MM");
        return ok;
    }

    Handle(XCAFDoc_ShapeTool) shapes;
    Handle(XCAFDoc_ColorTool) colors;
    Handle(XCAFDoc_MaterialTool) materials;

private:
    // One application shared by the whole process, so openDocuments counts the documents made here
    // until they are closed.
    Handle(XCAFApp_Application) m_app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) m_doc;
    bool m_autoNaming = true;
};

// A written fixture's text, for the few that are changed after writing.
bool readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromLatin1(file.readAll());
    return true;
}

// The counterpart of readText. Latin-1 maps one byte to one character both ways, so text left
// alone keeps its bytes and the count written must equal text.size().
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toLatin1()) == text.size();
}

gp_Trsf shiftedBy(double x, double y, double z)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, z));
    return t;
}

TopoDS_Shape box(double dx, double dy, double dz)
{
    return BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
}

} // namespace

bool redBox(const QString &path, const char *name, double dx, double dy, double dz)
{
    Document d;
    d.colour(d.part(box(dx, dy, dz), name), 1, 0, 0);
    return d.write(path);
}

bool boxInMetres(const QString &path, double dx, double dy, double dz)
{
    Document d;
    d.part(box(dx, dy, dz), "Metric");
    // The box is still built in mm and only the file's unit differs: a dx of 1000 is stated as 1.
    return d.write(path, "M");
}

bool halfGreyBox(const QString &path)
{
    Document d;
    d.colour(d.part(box(1, 1, 1), "Grey"), 0.5, 0.5, 0.5);
    return d.write(path);
}

bool rackOfBolts(const QString &path)
{
    Document d;
    const TDF_Label bolt = d.part(box(1, 2, 5), "Bolt");
    d.colour(bolt, 0.5, 0.5, 0.5);
    const TDF_Label rack = d.assembly("Rack");
    for (int i = 0; i < 3; ++i) {
        // The instances share one bolt label and stand at x = 0, 10 and 20; the middle one gets
        // the green.
        const TDF_Label instance = d.place(rack, bolt, shiftedBy(10.0 * i, 0, 0));
        if (i == 1)
            d.colour(instance, 0, 1, 0);
    }
    return d.write(path);
}

bool colouredAssembly(const QString &path)
{
    Document d;
    const TDF_Label plain = d.part(box(1, 1, 1), "Plain");
    const TDF_Label board = d.part(box(4, 4, 1), "Board");
    d.colour(board, 1, 0, 0);
    d.material(board, "FR-4");
    const TDF_Label housing = d.assembly("Case");
    d.material(housing, "Steel");
    d.place(housing, plain, shiftedBy(0, 0, 0));
    // Board covers x = 5 to 9 and Plain 0 to 1, so the two do not touch.
    d.place(housing, board, shiftedBy(5, 0, 0));
    // The writer keeps no colour of an assembly itself, only of its instance.
    const TDF_Label top = d.assembly("Top");
    d.colour(d.place(top, housing, shiftedBy(0, 0, 0)), 0, 0, 1);
    return d.write(path);
}

bool unnamedParts(const QString &path)
{
    {
        // The inner block closes the document and restores auto naming before the file is edited.
        Document d(false);
        d.part(box(1, 1, 1));
        // Spans x = 3 to 5, apart from the first box and twice as long, so the two parts can be
        // told apart without names.
        d.part(BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 2, 1, 1).Shape());
        if (!d.write(path))
            return false;
    }
    // The writer names every product after itself; blank the names again.
    QString text;
    if (!readText(path, &text))
        return false;
    // Blanks the first two strings of every PRODUCT and keeps the rest: PRODUCT('A','A','',(#8))
    // becomes PRODUCT('','','',(#8)). PRODUCT_DEFINITION does not match, as the parenthesis must
    // follow PRODUCT directly, and \s* lets the match run over a wrapped line.
    text.replace(QRegularExpression(QStringLiteral("PRODUCT\\('[^']*',\\s*'[^']*'")), QStringLiteral("PRODUCT('',''"));
    return writeText(path, text);
}

bool lPrism(const QString &path)
{
    BRepBuilderAPI_MakePolygon outline;
    for (const auto &p : {gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0),
                          gp_Pnt(0, 2, 0)})
        outline.Add(p);
    // Adds the sixth edge, from (0, 2) back to the origin; a face needs a closed wire.
    outline.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(outline.Wire(), true).Face();
    Document d;
    // The L has an area of 2 + 1 = 3, so the solid has a volume of 9.
    d.part(BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, 3)).Shape(), "Sub");
    return d.write(path);
}

bool cylinder(const QString &path, double radius, double height)
{
    Document d;
    d.part(BRepPrimAPI_MakeCylinder(radius, height).Shape(), "Pin");
    return d.write(path);
}

bool wireOnly(const QString &path)
{
    // The last argument closes the square with its fourth edge. No face is made from the wire.
    BRepBuilderAPI_MakePolygon square(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0), gp_Pnt(5, 5, 0), gp_Pnt(0, 5, 0), true);
    Document d;
    d.part(square.Wire(), "Outline");
    return d.write(path);
}

// Writes the whole box first, looks up the place of every fault in its text, then changes the one
// asked for. The positions hold only for the unchanged text, so one replacement is made and
// nothing is searched afterwards.
bool damagedBox(const QString &path, Damage damage)
{
    QString text;
    if (!redBox(path, "Box", 10, 20, 30) || !readText(path, &text))
        return false;

    // Only the first match is changed: one fault a file.
    const QRegularExpressionMatch vertex =
        QRegularExpression(QStringLiteral("#(\\d+) = VERTEX_POINT\\('[^']*',(#\\d+)\\)")).match(text);
    const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("= LINE\\('[^']*',#(\\d+),")).match(text);
    // A place that is not found fails the fixture, whichever fault was asked for, rather than
    // passing off an undamaged file as a damaged one.
    if (!vertex.hasMatch() || !line.hasMatch())
        return false;
    // Follows the line to its origin: LINE('',#22,#23) leads to #22 =
    // CARTESIAN_POINT('',(0.,0.,0.)), whose first coordinate is captured.
    const QRegularExpressionMatch origin =
        QRegularExpression(QStringLiteral("#%1 = CARTESIAN_POINT\\('[^']*',\\(([^,]*),").arg(line.captured(1)))
            .match(text);
    const int misspelt = text.indexOf(QStringLiteral("= CARTESIAN_POINT("));
    if (!origin.hasMatch() || misspelt < 0)
        return false;
    switch (damage) {
    case Damage::DanglingReference:
        text.replace(vertex.capturedStart(2), vertex.capturedLength(2), QStringLiteral("#999999"));
        break;
    case Damage::MisspeltEntity:
        // 18 is the length of the text searched for, and the replacement is just as long.
        text.replace(misspelt, 18, QStringLiteral("= CARTESIAN_PIONT("));
        break;
    case Damage::SelfReferringVertex:
        // Group 1 holds digits only, so the # is added: #15 = VERTEX_POINT('',#16) becomes #15 =
        // VERTEX_POINT('',#15).
        text.replace(vertex.capturedStart(2), vertex.capturedLength(2), QLatin1Char('#') + vertex.captured(1));
        break;
    case Damage::HugeCoordinate:
        // Beyond the largest double, about 1.8e308.
        text.replace(origin.capturedStart(1), origin.capturedLength(1), QStringLiteral("1.E400"));
        break;
    }
    return writeText(path, text);
}

const std::vector<DamagedFile> &damagedFiles()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::vector<DamagedFile> files = {
        {"dangling.step", Damage::DanglingReference, false},
        {"misspelt.step", Damage::MisspeltEntity, false},
        {"self.step", Damage::SelfReferringVertex, false},
        {"huge.step", Damage::HugeCoordinate, true},
    };
    return files;
}

int openDocuments()
{
    return XCAFApp_Application::GetApplication()->NbDocuments();
}

} // namespace stepfixtures
