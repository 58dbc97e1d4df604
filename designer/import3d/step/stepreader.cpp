/*
 * Reads a STEP file through OpenCASCADE into one mesh, with a body for each placed part that
 * yields triangles. readStepModel wraps readInto and turns exceptions into error text. readInto
 * transfers the file into a document, settles the mesher's deflection and starts collectStepBodies
 * on each top-level shape. That function descends through assemblies, passing placement, name,
 * material and colour down, and appendFace copies the triangles of the meshed faces. One StepWalk
 * carries the tools, the target model and the face counts through the whole walk. Static
 * initialisation registers the reader with automatic deflection.
 */
#include "stepreader.h"

#include "language.h"
#include "modelloader.h"

#include <QFile>

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDataStd_TreeNode.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

namespace import3d {

namespace {

// Bounds the angle between neighbouring facets, so that small radii stay round where the linear
// deflection alone would accept a coarse polygon.
constexpr double kAngularDeflection = 0.3;   // radians

// What the walk over the assembly tree shares.
struct StepWalk {
    Handle(XCAFDoc_ShapeTool) shapeTool;
    Handle(XCAFDoc_ColorTool) colorTool;
    Handle(XCAFDoc_MaterialTool) materialTool;   // may be null
    LoadedModel *target = nullptr;
    double linearDeflection = 0.1;
    // A failed face counts in both numbers, which serve the warning at the end of readInto.
    int facesTotal = 0;
    int facesFailed = 0;
};

// What an assembly level hands down to its components.
struct Inherited {
    // The product of the placements from the top-level shape down to this level.
    TopLoc_Location location;
    QString name;
    QString material;
    bool hasColor = false;
    // Has a meaning only while hasColor is true.
    Quantity_Color color;
};

// An open document keeps the whole model in the application until the
// program ends, so it is closed on every way out of a read.
class DocumentGuard
{
public:
    DocumentGuard(const Handle(XCAFApp_Application) &application, const Handle(TDocStd_Document) &document)
        : m_application(application), m_document(document)
    {
    }
    ~DocumentGuard()
    {
        if (m_document.IsNull() || !m_document->IsOpened())
            return;
        try {
            m_application->Close(m_document);
        } catch (...) {
            // Nothing more can be done for it, and a destructor must not throw.
        }
    }
    DocumentGuard(const DocumentGuard &) = delete;
    DocumentGuard &operator=(const DocumentGuard &) = delete;

private:
    Handle(XCAFApp_Application) m_application;
    Handle(TDocStd_Document) m_document;
};

void silenceConsoleOnce()
{
    static bool silenced = false;
    if (silenced)
        return;
    // The default messenger belongs to the whole process, so one removal also covers later reads.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    silenced = true;
}

QString failureText(const char *reason)
{
    // The catch-all in readStepModel has no reason to give and passes null, which becomes an empty
    // text here.
    return tr("OpenCASCADE не смог прочитать файл: %1", "OpenCASCADE could not read the file: %1")
        .arg(QString::fromUtf8(reason ? reason : ""));
}

QString labelName(const TDF_Label &label)
{
    Handle(TDataStd_Name) name;
    if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name))
        return QString();
    const TCollection_ExtendedString &text = name->Get();
    return QString::fromUtf16(text.ToExtString(), text.Length());
}

QString labelMaterial(const Handle(XCAFDoc_MaterialTool) &materialTool, const TDF_Label &label)
{
    // The label does not hold the material itself: a tree node under the material GUID points to a
    // father node, and that node's label holds the name and density.
    Handle(TDataStd_TreeNode) node;
    if (materialTool.IsNull() || label.IsNull() || !label.FindAttribute(XCAFDoc::MaterialRefGUID(), node)
        || !node->HasFather())
        return QString();
    // GetMaterial fills all of these; the name alone is used.
    Handle(TCollection_HAsciiString) name, description, densityName, densityType;
    double density = 0.0;
    if (!materialTool->GetMaterial(node->Father()->Label(), name, description, density, densityName, densityType)
        || name.IsNull())
        return QString();
    return QString::fromUtf8(name->ToCString());
}

bool findColor(StepWalk &walk, const TDF_Label &label, Quantity_Color &color)
{
    // The surface colour is asked for first, the general colour only when there is none.
    return walk.colorTool->GetColor(label, XCAFDoc_ColorSurf, color)
           || walk.colorTool->GetColor(label, XCAFDoc_ColorGen, color);
}

// A STEP file states its colours as sRGB; OpenCASCADE keeps them linear.
uint32_t fileColor(const Quantity_Color &color)
{
    double r = 0.0, g = 0.0, b = 0.0;
    color.Values(r, g, b, Quantity_TOC_sRGB);
    return packColor(r, g, b);
}

// Appends the face's triangles in the face's own corner order; a face
// without a usable triangulation only counts as failed.
void appendFace(StepWalk &walk, const TopoDS_Face &face)
{
    ++walk.facesTotal;
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) {
        ++walk.facesFailed;
        return;
    }
    const int nodes = triangulation->NbNodes();
    const int triangles = triangulation->NbTriangles();
    // All corner numbers are checked before the first vertex is appended, so a face enters the
    // mesh whole or not at all.
    for (int i = 1; i <= triangles; ++i) {
        int a = 0, b = 0, c = 0;
        triangulation->Triangle(i).Get(a, b, c);
        if (std::min({a, b, c}) < 1 || std::max({a, b, c}) > nodes) {
            ++walk.facesFailed;
            return;
        }
    }
    Mesh &mesh = walk.target->mesh;
    const gp_Trsf transformation = location.Transformation();
    const int32_t first = int32_t(mesh.vertices.size());
    // Each face brings its own nodes, so points on an edge shared by two faces appear once for
    // each face. The location carries the nodes from the triangulation's coordinates to the placed
    // shape.
    for (int i = 1; i <= nodes; ++i) {
        gp_Pnt p = triangulation->Node(i);
        p.Transform(transformation);
        mesh.vertices.push_back({p.X(), p.Y(), p.Z()});
    }
    for (int i = 1; i <= triangles; ++i) {
        int a = 0, b = 0, c = 0;
        triangulation->Triangle(i).Get(a, b, c);
        // OpenCASCADE numbers nodes from 1, the mesh from 0: with 100 vertices already present,
        // node 1 becomes 100 + 1 - 1 = 100.
        mesh.triangles.push_back({first + a - 1, first + b - 1, first + c - 1});
    }
}

// Recurses until it reaches a shape that is no assembly and makes a body of it. Every level
// changes its own copy of the inherited values, so what one component sets does not reach its
// siblings. For an instance, label is the placement and shapeLabel the part it refers to;
// otherwise both are the same label.
void collectStepBodies(StepWalk &walk, const TDF_Label &label, const Inherited &inherited)
{
    Inherited here = inherited;
    TDF_Label shapeLabel = label;
    if (XCAFDoc_ShapeTool::IsReference(label)) {
        XCAFDoc_ShapeTool::GetReferredShape(label, shapeLabel);
        // The parent's placement stands on the left, so the component's own is applied first: a
        // part shifted by 5 along X in an assembly shifted by 100 ends at 105.
        here.location = inherited.location.Multiplied(XCAFDoc_ShapeTool::GetLocation(label));
    }

    // Instance names beginning with '=' are made up by the writer.
    QString name = labelName(label);
    if (name.isEmpty() || name.startsWith(QLatin1Char('=')))
        name = labelName(shapeLabel);
    // Without a name of its own the part keeps the name of the nearest named level above it.
    // Material and colour below are inherited in the same way.
    if (!name.isEmpty())
        here.name = name;

    QString material = labelMaterial(walk.materialTool, label);
    if (material.isEmpty())
        material = labelMaterial(walk.materialTool, shapeLabel);
    if (!material.isEmpty())
        here.material = material;

    // The instance's colour wins over its part's.
    Quantity_Color color;
    if (findColor(walk, label, color) || findColor(walk, shapeLabel, color)) {
        here.hasColor = true;
        here.color = color;
    }

    if (XCAFDoc_ShapeTool::IsAssembly(shapeLabel)) {
        TDF_LabelSequence components;
        // The false keeps the list to direct components; the recursion opens the subassemblies
        // itself, so that each level's placement and attributes are applied.
        XCAFDoc_ShapeTool::GetComponents(shapeLabel, components, false);
        for (TDF_LabelSequence::Iterator it(components); it.More(); it.Next())
            collectStepBodies(walk, it.Value(), here);
        return;
    }

    TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(shapeLabel);
    if (shape.IsNull())
        return;
    // A mirroring or scaling placement raises here and ends the read.
    shape.Move(here.location);

    // The first flag makes the deflection an absolute length instead of a fraction of the edge
    // size, the second meshes faces in parallel. The triangles are stored with the shape's faces,
    // where appendFace finds them, so this must come before the face loop.
    BRepMesh_IncrementalMesh(shape, walk.linearDeflection, false, kAngularDeflection, true);

    Mesh &mesh = walk.target->mesh;
    // Must precede the face loop, because the body's first triangle is the current end of the
    // mesh.
    MeshBody body = openBody(mesh);
    body.name = here.name.isEmpty() ? tr("тело", "body") : here.name;
    body.material = here.material.isEmpty() ? body.name : here.material;
    body.hasColor = here.hasColor;
    if (here.hasColor)
        body.color = fileColor(here.color);
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
        appendFace(walk, TopoDS::Face(faces.Current()));
    // With 200 triangles in the mesh before this part and 260 after it, the body gets 60.
    body.triangleCount = int32_t(mesh.triangles.size()) - body.firstTriangle;
    // A part of curves or points only, or one whose faces all failed, leaves no body.
    if (body.triangleCount > 0)
        mesh.bodies.push_back(body);
}

void readInto(LoadedModel &model, const QString &path, double linearDeflection)
{
    silenceConsoleOnce();
    // The unit parameter exists only once the STEP controller is set up.
    STEPCAFControl_Controller::Init();
    // Has the transfer convert lengths to millimetres, which the unitScale of 1 set in
    // readStepModel relies on.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");

    const Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument(TCollection_ExtendedString("MDTV-XCAF"), document);
    // Created directly after the document, so that the early returns and exceptions below close it
    // too.
    const DocumentGuard guard(application, document);

    STEPCAFControl_Reader reader;
    // The modes decide what the transfer puts into the document, so they are set before it; the
    // walk could not find names, colours or materials otherwise.
    reader.SetNameMode(true);
    reader.SetColorMode(true);
    reader.SetMatMode(true);
    if (reader.ReadFile(QFile::encodeName(path).constData()) != IFSelect_RetDone) {
        model.error = tr("файл STEP не прочитан: он повреждён или это не STEP",
                         "STEP file not read: it is damaged or is not STEP");
        return;
    }
    if (!reader.Transfer(document)) {
        model.error = tr("в файле STEP не нашлось геометрии, которую можно перевести",
                         "no geometry that can be converted was found in the STEP file");
        return;
    }

    StepWalk walk;
    walk.shapeTool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    walk.colorTool = XCAFDoc_DocumentTool::ColorTool(document->Main());
    walk.materialTool = XCAFDoc_DocumentTool::MaterialTool(document->Main());
    walk.target = &model;
    TDF_LabelSequence freeShapes;
    // Free shapes are those that no assembly uses as a component. Parts inside assemblies are
    // reached through their instances, with the right placement.
    walk.shapeTool->GetFreeShapes(freeShapes);

    walk.linearDeflection = linearDeflection;
    if (linearDeflection <= 0.0) {
        // One box around all free shapes gives one deflection for the whole model, so small parts
        // are meshed as finely as large ones.
        Bnd_Box box;
        for (TDF_LabelSequence::Iterator it(freeShapes); it.More(); it.Next())
            BRepBndLib::Add(XCAFDoc_ShapeTool::GetShape(it.Value()), box, true);
        const bool voidBox = box.IsVoid();
        walk.linearDeflection = stepDeflection(0.0, voidBox, voidBox ? 0.0 : std::sqrt(box.SquareExtent()));
    }

    for (TDF_LabelSequence::Iterator it(freeShapes); it.More(); it.Next())
        collectStepBodies(walk, it.Value(), Inherited());

    // Failed faces cost only a warning; the remaining triangles stay usable.
    if (walk.facesFailed > 0)
        model.warnings.append(tr("%1 из %2 граней не удалось разбить на треугольники — в срезе на их месте будет разрыв",
                                 "%1 of %2 faces could not be triangulated: the slice will have a gap in their place")
                                  .arg(QString::number(walk.facesFailed), QString::number(walk.facesTotal)));
    if (model.mesh.triangles.empty())
        model.error = tr("в файле STEP нет поверхностей: только кривые или точки",
                         "the STEP file has no surfaces: only curves or points");
}

// A function pointer does not carry default arguments, so the loader needs this one-argument form.
LoadedModel readWithAutomaticDeflection(const QString &path)
{
    return readStepModel(path, 0.0);
}

// The comma expression registers the reader as a side effect of initialising the constant, whose
// value is not used.
[[maybe_unused]] const bool g_registered = (registerStepReader(&readWithAutomaticDeflection), true);

} // namespace

double stepDeflection(double requested, bool voidBox, double diagonal)
{
    if (requested > 0.0)
        return requested;
    if (voidBox || !std::isfinite(diagonal))
        return 0.1;
    // A diagonal of 250 mm gives 0.25 mm; one of 0.05 mm would give 0.00005 and is raised to
    // 0.0001.
    return std::max(0.001 * diagonal, 1e-4);
}

LoadedModel readStepModel(const QString &path, double linearDeflection)
{
    // Declared outside the try block, so after an exception it can hold bodies read so far beside
    // the error text; check error before using the mesh.
    LoadedModel model;
    model.unitScale = 1.0;
    // Nothing may escape into the caller's event loop: an exception there
    // would end the designer with the user's unsaved task.
    try {
        readInto(model, path, linearDeflection);
    } catch (const Standard_Failure &failure) {
        model.error = failureText(failure.GetMessageString());
    } catch (const std::exception &e) {
        model.error = failureText(e.what());
    } catch (...) {
        model.error = failureText(nullptr);
    }
    return model;
}

} // namespace import3d
