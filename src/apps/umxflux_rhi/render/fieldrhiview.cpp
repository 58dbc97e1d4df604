/*
 * Draws one field pane through QRhi and turns mouse and wheel input into signals. The setters
 * store pointers or camera values and call update(); initialize() then readies the device objects,
 * and render() compares the scene's stamps with those in Gpu, queues changed data in one batch and
 * records a single pass. Gpu is the shared state: its stamps say what its buffers and textures
 * hold, so code that replaces a value buffer or palette texture must also reset the stamp.
 * Dragging and wheeling do not move the camera here; setCamera() and panBy() bring the answer
 * back.
 */
#include "fieldrhiview.h"

#include "fieldscene.h"
#include "gridbuffers.h"
#include "shaderpack.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtGui/private/qrhi_p.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace umxflux {

namespace {

// Moves further than this from the press point make a right press a drag
// rather than a click.
constexpr double kClickSlop = 4.0;
// Zoom factor for one unit of wheel angle. A usual notch of 120 units gives 1.0015^120, about
// 1.20, and -120 gives about 0.84; the two multiply to 1, so a notch up and a notch down cancel.
constexpr double kWheelBase = 1.0015;

// Clamps before the cast because converting a double beyond the range of int is undefined in C++.
// 3e9 becomes INT_MAX, 2.5 becomes 3 and -2.5 becomes -3.
int saturatedRound(double v)
{
    return int(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
}

const QColor kClearColour(10, 14, 22);
// Also fixes the size of spriteVertices, so render() must not write more quads than this. List
// entries from index 8 on are not drawn.
constexpr int kMaxSprites = 8;
// Two triangles of three vertices, each x, y, u, v: 24 floats, 96 bytes. It is also the step
// between the quad offsets in the shared buffer.
constexpr quint32 kSpriteQuadBytes = 6 * 4 * sizeof(float);
constexpr quint32 kGridBlockBytes = sizeof(GridBlock);

template <typename T> using Owned = std::unique_ptr<T>;

} // namespace

// Every GPU object of the view; all belong to `rhi`.
struct FieldRhiView::Gpu {
    // Not owned. initialize() compares it with the widget's current QRhi to notice a new device;
    // null means no device has been seen or the last one was given up.
    QRhi* rhi = nullptr;
    // Together with renderPass, what the pipelines were built for. A target that differs in either
    // makes initialize() rebuild them.
    int sampleCount = 0;
    Owned<QRhiRenderPassDescriptor> renderPass;

    // Mesh of the grid.
    int meshNx = 0, meshNy = 0;
    // Sized for meshNx x meshNy nodes and replaced together by rebuildMesh(), so the indices
    // cannot point past the vertices.
    Owned<QRhiBuffer> uv, fieldValues, epsValues, triangleIndices, coarseIndices, fineIndices;
    quint32 triangleCount = 0, coarseCount = 0, fineCount = 0;

    // Field surface, field mesh, ε surface, ε mesh.
    Owned<QRhiBuffer> gridUniforms[4];
    // One 4 x 4 float matrix each, 64 bytes: the scene's matrix for the free geometry, and the
    // widget-pixel projection for the sprites.
    Owned<QRhiBuffer> colourUniforms, spriteUniforms;
    Owned<QRhiBuffer> triangleVertices, lineVertices, spriteVertices;
    quint32 triangleCapacity = 0, lineCapacity = 0;
    quint32 triangleVertexCount = 0, lineVertexCount = 0;
    Owned<QRhiTexture> fieldPalette, epsPalette;
    Owned<QRhiSampler> gridSampler, spriteSampler;

    // Same order as gridUniforms. A layer is addressed by its first index and uses the next one
    // for its mesh: 0 and 1 for the field, 2 and 3 for ε.
    Owned<QRhiShaderResourceBindings> gridSets[4];
    // The line pipeline has a set of its own over the same matrix: the
    // OpenGL backend hands a set's uniforms to a program only when the bound
    // set changes, so a set shared with the triangles left the lines'
    // program on the first frame's matrix.
    Owned<QRhiShaderResourceBindings> colourSet, lineSet, spriteLayout;
    Owned<QRhiGraphicsPipeline> surfacePipeline, meshPipeline, trianglePipeline, linePipeline,
        spritePipeline;

    // GPU side of the sprite at the same index in the pane's list. The set is declared after the
    // texture it names, so it is destroyed first.
    struct SpriteSlot {
        Owned<QRhiTexture> texture;
        Owned<QRhiShaderResourceBindings> set;
        std::uint64_t stamp = kNoStamp;
        QSize size{-1, -1};
    };
    // Grows with the list but does not shrink until releaseAll(), so a sprite that is hidden for a
    // while keeps its texture and needs no new upload when it returns unchanged.
    std::vector<SpriteSlot> sprites;

    // Stamp of the data last queued for each target. The initial kNoStamp differs from the scene's
    // starting stamp of 0, so the first frame uploads.
    std::uint64_t fieldValuesStamp = kNoStamp, epsValuesStamp = kNoStamp;
    std::uint64_t fieldPaletteStamp = kNoStamp, epsPaletteStamp = kNoStamp;
    std::uint64_t geometryStamp = kNoStamp;
};

// Creates no device objects, since the QRhi is first seen in initialize(). The frame rate window
// opens here, so the first figure also counts the time before the first frame.
FieldRhiView::FieldRhiView(QWidget* parent) : RhiWidget(parent), gpu_(std::make_unique<Gpu>())
{
    setApi(startupRhiApi);
    setSampleCount(4);
    setClearColor(kClearColour);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    frameRate_.start(QDateTime::currentMSecsSinceEpoch());
}

FieldRhiView::~FieldRhiView()
{
    // The base keeps the QRhi alive until its own destructor.
    releaseAll();
}

// Keeps only the pointer, so later edits of the scene need another update() to become visible.
// Null is allowed: render() then clears the target and draws at most the sprites.
void FieldRhiView::setScene(const FieldScene* scene)
{
    scene_ = scene;
    update();
}

void FieldRhiView::setSprites(const std::vector<SpriteItem>* sprites)
{
    sprites_ = sprites;
    update();
}

// Leaves the pan alone: it is kept apart from rotation, translation and scale, accumulates in
// panBy() and returns to zero only through resetPan().
void FieldRhiView::setCamera(const std::array<double, 3>& rotation,
                             const std::array<double, 3>& translation, double scale)
{
    camera_.rotation = rotation;
    camera_.translation = translation;
    camera_.scale = scale;
    update();
}

void FieldRhiView::panBy(double dx, double dy)
{
    camera_.pan[0] += dx;
    camera_.pan[1] += dy;
    update();
}

void FieldRhiView::resetPan()
{
    camera_.pan = {{0.0, 0.0}};
    update();
}

// Width and height are raised to at least 1, so a widget of zero height gives a finite aspect
// ratio instead of a division by zero.
QMatrix4x4 FieldRhiView::viewProjection() const
{
    return cameraMatrix(scene_, camera_, double(std::max(width(), 1)) / std::max(height(), 1));
}

// Uses the uncorrected matrix and the logical widget size, so the result is in the same units as
// mouse positions and does not depend on the backend's clip space.
bool FieldRhiView::projectToWidget(const QVector3D& point, QPointF* out) const
{
    return umxflux::projectToWidget(viewProjection(), QSizeF(size()), point, out);
}

bool FieldRhiView::unprojectToPlane(const QPointF& px, QVector3D* out) const
{
    return umxflux::unprojectToPlane(viewProjection(), QSizeF(size()), px, out);
}

void FieldRhiView::mousePressEvent(QMouseEvent* event)
{
    // The latest press takes over: pressing a second button during a drag switches the drag to
    // that button and restarts the click test from the new position.
    dragButton_ = event->button();
    lastPos_ = pressPos_ = event->position();
    dragged_ = false;
    // Shift with the left button asks for a probe. Clearing dragButton_ makes the moves that
    // follow return early, so probing does not also rotate the view.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        emit probeRequested(event->position());
        dragButton_ = Qt::NoButton;
    }
    event->accept();
}

void FieldRhiView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::NoButton)
        return;
    const QPointF pos = event->position();
    const QPointF delta = pos - lastPos_;
    // Sums the horizontal and vertical distances from the press point: 3 right and 2 down is 5,
    // more than 4, so a drag. The flag stays set when the pointer comes back, so a drag that ends
    // where it began is no click.
    if (std::abs(pos.x() - pressPos_.x()) + std::abs(pos.y() - pressPos_.y()) > kClickSlop)
        dragged_ = true;
    // Must follow the computation of delta; each signal then carries just the step since the
    // previous move, not the whole way from the press.
    lastPos_ = pos;
    if (dragButton_ == Qt::LeftButton) {
        emit rotateRequested(delta.x(), delta.y());
    } else if (dragButton_ == Qt::RightButton || dragButton_ == Qt::MiddleButton) {
        // Converts pixels to clip units, where the view spans 2 in each direction: 100 pixels in a
        // widget 800 wide give 0.25. Y changes sign because widget Y grows downwards and clip Y
        // upwards.
        emit panRequested(2.0 * delta.x() / std::max(width(), 1),
                          -2.0 * delta.y() / std::max(height(), 1));
    }
}

void FieldRhiView::mouseReleaseEvent(QMouseEvent* event)
{
    // A right click is reported on release, as only then is it known that the press did not turn
    // into a drag, which would have panned.
    if (dragButton_ == Qt::RightButton && !dragged_ && event->button() == Qt::RightButton) {
        const QPointF global = event->globalPosition();
        emit rightClicked(QPoint(saturatedRound(global.x()), saturatedRound(global.y())));
    }
    dragButton_ = Qt::NoButton;
}

// Starts no drag: dragButton_ keeps the value the preceding release left, so moving after the
// second press does not rotate.
void FieldRhiView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void FieldRhiView::wheelEvent(QWheelEvent* event)
{
    // Angles add up in the exponent, so many small touchpad steps give the same total factor as
    // one large step of equal sum.
    emit zoomRequested(std::pow(kWheelBase, double(event->angleDelta().y())));
    event->accept();
}

} // namespace umxflux

namespace umxflux {

namespace {

QRhiBuffer* newBuffer(QRhi* rhi, QRhiBuffer::Type type, QRhiBuffer::UsageFlags usage,
                      quint32 bytes)
{
    QRhiBuffer* buffer = rhi->newBuffer(type, usage, bytes);
    buffer->create();
    return buffer;
}

// Binding 0 is the GridBlock, seen by both stages, and binding 1 the palette. The four grid sets
// share this layout, which is what lets one pipeline draw with any of them.
QRhiShaderResourceBindings* newGridSet(QRhi* rhi, QRhiBuffer* uniforms, QRhiTexture* palette,
                                       QRhiSampler* sampler)
{
    QRhiShaderResourceBindings* set = rhi->newShaderResourceBindings();
    set->setBindings({QRhiShaderResourceBinding::uniformBuffer(
                          0,
                          QRhiShaderResourceBinding::VertexStage
                              | QRhiShaderResourceBinding::FragmentStage,
                          uniforms),
                      QRhiShaderResourceBinding::sampledTexture(
                          1, QRhiShaderResourceBinding::FragmentStage, palette, sampler)});
    set->create();
    return set;
}

QRhiShaderResourceBindings* newSpriteSet(QRhi* rhi, QRhiBuffer* uniforms, QRhiTexture* texture,
                                         QRhiSampler* sampler)
{
    QRhiShaderResourceBindings* set = rhi->newShaderResourceBindings();
    set->setBindings(
        {QRhiShaderResourceBinding::uniformBuffer(0, QRhiShaderResourceBinding::VertexStage,
                                                  uniforms),
         QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage,
                                                   texture, sampler)});
    set->create();
    return set;
}

// The set given here fixes only the layout; at draw time another set of the same layout may be
// bound. The sample count and render pass descriptor must match the target that the pipeline draws
// into.
QRhiGraphicsPipeline* newPipeline(QRhi* rhi, const char* program,
                                  QRhiGraphicsPipeline::Topology topology, bool depthTest,
                                  bool depthWrite, const QRhiVertexInputLayout& layout,
                                  QRhiShaderResourceBindings* set, int samples,
                                  QRhiRenderPassDescriptor* pass)
{
    QRhiGraphicsPipeline* pipeline = rhi->newGraphicsPipeline();
    const QString name = QLatin1String(program);
    pipeline->setShaderStages({{QRhiShaderStage::Vertex, loadShader(name + ".vert")},
                               {QRhiShaderStage::Fragment, loadShader(name + ".frag")}});
    pipeline->setVertexInputLayout(layout);
    pipeline->setShaderResourceBindings(set);
    pipeline->setTopology(topology);
    pipeline->setDepthTest(depthTest);
    pipeline->setDepthWrite(depthWrite);
    // A fragment at equal depth passes, so something drawn later on the same plane as a surface
    // still shows.
    pipeline->setDepthOp(QRhiGraphicsPipeline::LessOrEqual);
    pipeline->setCullMode(QRhiGraphicsPipeline::None);
    QRhiGraphicsPipeline::TargetBlend blend;
    blend.enable = true;
    // Blending for colours already multiplied by their alpha: result = source + target * (1 -
    // alpha). A source of 0.5 at alpha 0.5 over a target of 0.4 gives 0.5 + 0.2 = 0.7.
    blend.srcColor = blend.srcAlpha = QRhiGraphicsPipeline::One;
    blend.dstColor = blend.dstAlpha = QRhiGraphicsPipeline::OneMinusSrcAlpha;
    blend.opColor = blend.opAlpha = QRhiGraphicsPipeline::Add;
    pipeline->setTargetBlends({blend});
    pipeline->setSampleCount(samples);
    pipeline->setRenderPassDescriptor(pass);
    pipeline->create();
    return pipeline;
}

// The textures are RGBA8: an image in another layout would arrive with its
// channels swapped, and a palette of another size would be copied past the
// 256 x 1 texture.
QImage asPalette(const QImage& palette)
{
    QImage image = palette.convertToFormat(QImage::Format_RGBA8888);
    if (image.size() != QSize(256, 1))
        image = image.scaled(256, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Premultiplied, unlike the palettes, to suit the blend factors in newPipeline(). Linear filtering
// then does not pull the colour of transparent pixels into the edges.
QImage asSprite(const QImage& sprite)
{
    return sprite.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Keeps the size at 4 bytes or more, because a buffer of zero bytes cannot be created; an empty
// index list still gets a valid buffer.
quint32 byteSize(std::size_t bytes) { return quint32(std::max<std::size_t>(bytes, 4)); }

} // namespace

void FieldRhiView::initialize(QRhiCommandBuffer*)
{
    Gpu& g = *gpu_;
    // Objects of one QRhi cannot be used with another, so a change of device drops them all before
    // the new pointer is stored.
    if (rhi() != g.rhi) {
        releaseAll();
        g.rhi = rhi();
        backendName_ = QString::fromLatin1(g.rhi->backendName());
        emit backendChanged(backendName_);
    }
    QRhiRenderTarget* target = renderTarget();
    // The usual path when nothing about the target has changed. A resize that keeps sample count
    // and format ends here, without rebuilding pipelines.
    if (g.surfacePipeline && target->sampleCount() == g.sampleCount && g.renderPass
        && g.renderPass->isCompatible(target->renderPassDescriptor()))
        return;
    g.sampleCount = target->sampleCount();
    // An own compatible copy, since the target's descriptor belongs to the target and may go away
    // with it while the pipelines still need one.
    g.renderPass.reset(target->renderPassDescriptor()->newCompatibleRenderPassDescriptor());
    createResources();
}

// Runs for a new device and also when only the target changed. Buffers, palette textures and
// samplers survive the second case with their contents, so their stamps remain true; sets and
// pipelines are made anew each time.
void FieldRhiView::createResources()
{
    Gpu& g = *gpu_;
    QRhi* rhi = g.rhi;
    // The first uniform buffer stands for the whole group below, which is created together and
    // released together.
    if (!g.gridUniforms[0]) {
        for (auto& uniforms : g.gridUniforms)
            uniforms.reset(newBuffer(rhi, QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer,
                                     kGridBlockBytes));
        g.colourUniforms.reset(newBuffer(rhi, QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 64));
        g.spriteUniforms.reset(newBuffer(rhi, QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 64));
        for (auto* palette : {&g.fieldPalette, &g.epsPalette}) {
            palette->reset(rhi->newTexture(QRhiTexture::RGBA8, QSize(256, 1), 1));
            (*palette)->create();
        }
        // Clamping keeps linear filtering from mixing the first and last palette colours at the
        // ends of the scale, or opposite edges of a sprite.
        for (auto* sampler : {&g.gridSampler, &g.spriteSampler}) {
            sampler->reset(rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear,
                                           QRhiSampler::None, QRhiSampler::ClampToEdge,
                                           QRhiSampler::ClampToEdge, QRhiSampler::Repeat));
            (*sampler)->create();
        }
        g.spriteVertices.reset(newBuffer(rhi, QRhiBuffer::Dynamic, QRhiBuffer::VertexBuffer,
                                         kMaxSprites * kSpriteQuadBytes));
    }

    QRhiTexture* palettes[4] = {g.fieldPalette.get(), g.fieldPalette.get(), g.epsPalette.get(),
                                g.epsPalette.get()};
    for (int k = 0; k < 4; ++k)
        g.gridSets[k].reset(
            newGridSet(rhi, g.gridUniforms[k].get(), palettes[k], g.gridSampler.get()));
    for (auto* set : {&g.colourSet, &g.lineSet}) {
        set->reset(rhi->newShaderResourceBindings());
        (*set)->setBindings({QRhiShaderResourceBinding::uniformBuffer(
            0, QRhiShaderResourceBinding::VertexStage, g.colourUniforms.get())});
        (*set)->create();
    }
    // Exists to give the sprite pipeline its layout before any sprite has a texture. The field
    // palette merely fills the texture binding; the draws bind the sets of the slots.
    g.spriteLayout.reset(newSpriteSet(rhi, g.spriteUniforms.get(), g.fieldPalette.get(),
                                      g.spriteSampler.get()));
    // A slot without a set takes the upload branch in render(), which makes a new set and sends
    // the image again even if its stamp is unchanged.
    for (auto& slot : g.sprites)
        slot.set.reset();

    // Two separate streams, 8 bytes of grid coordinates and 4 bytes of value per node, so new
    // values can be sent without sending the coordinates again.
    QRhiVertexInputLayout grid;
    grid.setBindings({{8}, {4}});
    grid.setAttributes({{0, 0, QRhiVertexInputAttribute::Float2, 0},
                        {1, 1, QRhiVertexInputAttribute::Float, 0}});
    // Mirrors ColorVertex: the position takes the first 12 bytes, the colour starts at offset 12,
    // and the stride is 28.
    QRhiVertexInputLayout colour;
    colour.setBindings({{sizeof(ColorVertex)}});
    colour.setAttributes({{0, 0, QRhiVertexInputAttribute::Float3, 0},
                          {0, 1, QRhiVertexInputAttribute::Float4, 12}});
    QRhiVertexInputLayout sprite;
    sprite.setBindings({{16}});
    sprite.setAttributes({{0, 0, QRhiVertexInputAttribute::Float2, 0},
                          {0, 1, QRhiVertexInputAttribute::Float2, 8}});

    const int n = g.sampleCount;
    QRhiRenderPassDescriptor* pass = g.renderPass.get();
    // Only surfaces write depth. Meshes and free geometry are hidden behind them but do not hide
    // one another, so among themselves the drawing order decides.
    g.surfacePipeline.reset(newPipeline(rhi, "grid", QRhiGraphicsPipeline::Triangles, true, true,
                                        grid, g.gridSets[0].get(), n, pass));
    g.meshPipeline.reset(newPipeline(rhi, "grid", QRhiGraphicsPipeline::Lines, true, false, grid,
                                     g.gridSets[1].get(), n, pass));
    g.trianglePipeline.reset(newPipeline(rhi, "color", QRhiGraphicsPipeline::Triangles, true,
                                         false, colour, g.colourSet.get(), n, pass));
    g.linePipeline.reset(newPipeline(rhi, "color", QRhiGraphicsPipeline::Lines, true, false,
                                     colour, g.lineSet.get(), n, pass));
    // Neither tests nor writes depth, so sprites lie over the whole scene and a later one covers
    // an earlier one.
    g.spritePipeline.reset(newPipeline(rhi, "sprite", QRhiGraphicsPipeline::Triangles, false,
                                       false, sprite, g.spriteLayout.get(), n, pass));
}

// Expects a size accepted by gridSizeValid(). The uploads only join the batch, which takes its own
// copy of the data, so the local vectors may go out of scope before the pass begins.
void FieldRhiView::rebuildMesh(QRhiResourceUpdateBatch* batch, int nx, int ny)
{
    Gpu& g = *gpu_;
    QRhi* rhi = g.rhi;
    g.meshNx = nx;
    g.meshNy = ny;
    const std::size_t nodes = std::size_t(nx) * std::size_t(ny);

    const std::vector<float> uv = gridUv(nx, ny);
    g.uv.reset(newBuffer(rhi, QRhiBuffer::Immutable, QRhiBuffer::VertexBuffer,
                         byteSize(uv.size() * sizeof(float))));
    batch->uploadStaticBuffer(g.uv.get(), uv.data());
    ++lastFrame_.bufferUploads;

    for (auto* values : {&g.fieldValues, &g.epsValues})
        values->reset(newBuffer(rhi, QRhiBuffer::Static, QRhiBuffer::VertexBuffer,
                                byteSize(nodes * sizeof(float))));
    // The new value buffers have no contents yet. Without this reset an unchanged stamp would skip
    // the upload, and the layer would be drawn from undefined values.
    g.fieldValuesStamp = g.epsValuesStamp = kNoStamp;

    auto indexBuffer = [&](Owned<QRhiBuffer>& buffer, quint32& count,
                           const std::vector<std::uint32_t>& indices) {
        count = quint32(indices.size());
        buffer.reset(newBuffer(rhi, QRhiBuffer::Immutable, QRhiBuffer::IndexBuffer,
                               byteSize(indices.size() * sizeof(std::uint32_t))));
        if (!indices.empty()) {
            batch->uploadStaticBuffer(buffer.get(), indices.data());
            ++lastFrame_.bufferUploads;
        }
    };
    // The three index lists address the same nodes: triangles for the surface, coarse lines to lie
    // over it, and fine lines for a mesh shown alone.
    indexBuffer(g.triangleIndices, g.triangleCount, gridTriangleIndices(nx, ny));
    indexBuffer(g.coarseIndices, g.coarseCount, gridLineIndices(nx, ny, kCoarseMeshLines));
    indexBuffer(g.fineIndices, g.fineCount, gridLineIndices(nx, ny, kFineMeshLines));
    lastFrame_.meshRebuilt = true;
}

// Works in two halves: all uploads are gathered in the batch, then the pass draws. QRhi does not
// accept resource updates inside a pass, so new data has to be queued before beginPass().
void FieldRhiView::render(QRhiCommandBuffer* cb)
{
    Gpu& g = *gpu_;
    QRhi* rhi = g.rhi;
    lastFrame_ = FrameRecord();
    QRhiResourceUpdateBatch* batch = rhi->nextResourceUpdateBatch();

    const FieldScene* scene = scene_;
    // layerDrawn() includes the grid size check, so when either flag is true the mesh is sure to
    // have been built for the scene's nx and ny by the time it is drawn.
    const bool fieldDrawn = scene && layerDrawn(*scene, scene->field);
    const bool epsDrawn = scene && layerDrawn(*scene, scene->eps);
    const QSize pixels = renderTarget()->pixelSize();
    // The correction is applied here alone and on the left, adapting depth range and Y direction
    // to the backend after the camera transform.
    const QMatrix4x4 mvp = rhi->clipSpaceCorrMatrix() * viewProjection();

    if (scene) {
        if (gridSizeValid(scene->nx, scene->ny)
            && (scene->nx != g.meshNx || scene->ny != g.meshNy))
            rebuildMesh(batch, scene->nx, scene->ny);

        // Must come after rebuildMesh(), which may replace the buffers and clears the stamps. A
        // hidden layer is skipped with its old stamp, so its newest values go up on the first
        // frame that draws it.
        auto uploadValues = [&](const SceneLayer& layer, bool drawn, QRhiBuffer* buffer,
                                std::uint64_t& uploaded) {
            if (!drawn || layer.valuesStamp == uploaded)
                return;
            // Copies as many bytes as the buffer holds. layerDrawn() has checked that there are nx
            // * ny values, which is the size rebuildMesh() gave the buffer.
            batch->uploadStaticBuffer(buffer, layer.values->data());
            uploaded = layer.valuesStamp;
            ++lastFrame_.bufferUploads;
        };
        uploadValues(scene->field, fieldDrawn, g.fieldValues.get(), g.fieldValuesStamp);
        uploadValues(scene->eps, epsDrawn, g.epsValues.get(), g.epsValuesStamp);

        // A hidden layer's palette is sent too, so showing it costs nothing.
        auto uploadPalette = [&](const SceneLayer& layer, QRhiTexture* texture,
                                 std::uint64_t& uploaded) {
            if (layer.palette.isNull() || layer.paletteStamp == uploaded)
                return;
            batch->uploadTexture(texture, asPalette(layer.palette));
            uploaded = layer.paletteStamp;
            ++lastFrame_.textureUploads;
        };
        uploadPalette(scene->field, g.fieldPalette.get(), g.fieldPaletteStamp);
        uploadPalette(scene->eps, g.epsPalette.get(), g.epsPaletteStamp);

        // One stamp covers both lists, so a change in either sends both. The counts are set even
        // for an empty list; its old buffer stays, but a count of 0 keeps it from being drawn.
        if (scene->geometryStamp != g.geometryStamp) {
            g.triangleVertexCount = quint32(scene->triangles.size());
            g.lineVertexCount = quint32(scene->lines.size());
            auto uploadGeometry = [&](const std::vector<ColorVertex>& list,
                                      Owned<QRhiBuffer>& buffer, quint32& capacity) {
                if (list.empty())
                    return;
                const quint32 bytes = quint32(list.size() * sizeof(ColorVertex));
                // Grows but does not shrink: after 100 vertices (2800 bytes), a list of 60 reuses
                // the buffer and writes 1680 bytes, while 120 need a new one of 3360.
                if (!buffer || capacity < bytes) {
                    buffer.reset(
                        newBuffer(rhi, QRhiBuffer::Static, QRhiBuffer::VertexBuffer, bytes));
                    capacity = bytes;
                }
                batch->uploadStaticBuffer(buffer.get(), 0, bytes, list.data());
                ++lastFrame_.bufferUploads;
            };
            uploadGeometry(scene->triangles, g.triangleVertices, g.triangleCapacity);
            uploadGeometry(scene->lines, g.lineVertices, g.lineCapacity);
            g.geometryStamp = scene->geometryStamp;
        }

        // Written each frame without a stamp, since the matrix follows the camera. Surface and
        // mesh need separate buffers because updates take effect before the pass; in a shared one
        // the second block would replace the first.
        auto writeBlocks = [&](const SceneLayer& layer, int first) {
            const GridBlock surface = gridBlock(*scene, layer, mvp, false);
            const GridBlock mesh = gridBlock(*scene, layer, mvp, true);
            batch->updateDynamicBuffer(g.gridUniforms[first].get(), 0, kGridBlockBytes,
                                       surface.data());
            batch->updateDynamicBuffer(g.gridUniforms[first + 1].get(), 0, kGridBlockBytes,
                                       mesh.data());
        };
        if (fieldDrawn)
            writeBlocks(scene->field, 0);
        if (epsDrawn)
            writeBlocks(scene->eps, 2);
    }
    batch->updateDynamicBuffer(g.colourUniforms.get(), 0, 64, mvp.constData());

    std::vector<float> quads;
    if (sprites_) {
        QMatrix4x4 ortho;
        // Maps logical widget pixels to clip space with the origin at the top left and Y
        // downwards. In a widget 400 wide, x = 0 is the left edge and x = 400 the right.
        ortho.ortho(0.0f, float(width()), float(height()), 0.0f, -1.0f, 1.0f);
        const QMatrix4x4 proj = rhi->clipSpaceCorrMatrix() * ortho;
        batch->updateDynamicBuffer(g.spriteUniforms.get(), 0, 64, proj.constData());

        const int count = std::min(int(sprites_->size()), kMaxSprites);
        if (int(g.sprites.size()) < count)
            g.sprites.resize(std::size_t(count));
        for (int k = 0; k < count; ++k) {
            const SpriteItem& item = (*sprites_)[std::size_t(k)];
            // Written as !(width > 0) so that NaN is refused along with zero and negative sizes.
            if (!item.visible || item.image.isNull() || !(item.width > 0) || !(item.height > 0))
                continue;
            Gpu::SpriteSlot& slot = g.sprites[std::size_t(k)];
            if (!slot.texture || !slot.set || slot.stamp != item.stamp) {
                // A new image of the same size reuses the texture. Another size needs a new one,
                // and the set has to go as well because it names the old texture.
                if (!slot.texture || slot.size != item.image.size()) {
                    slot.texture.reset(rhi->newTexture(QRhiTexture::RGBA8, item.image.size(), 1));
                    slot.texture->create();
                    slot.size = item.image.size();
                    slot.set.reset();
                }
                if (!slot.set)
                    slot.set.reset(newSpriteSet(rhi, g.spriteUniforms.get(), slot.texture.get(),
                                                g.spriteSampler.get()));
                batch->uploadTexture(slot.texture.get(), asSprite(item.image));
                slot.stamp = item.stamp;
                ++lastFrame_.textureUploads;
            }
            const float x = float(item.x), y = float(item.y);
            const float w = float(item.width), h = float(item.height);
            // Corners are in widget pixels and the image's first row is at v = 0, the top. The
            // quad is split along the diagonal from top left to bottom right.
            quads.insert(quads.end(), {x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1,
                                       x, y, 0, 0, x + w, y + h, 1, 1, x, y + h, 0, 1});
            // Offsets count the sprites drawn, not their index, because skipped ones leave no gap
            // in quads. With items 0 and 2 visible the entries are (0, 0) and (2, 96).
            lastFrame_.sprites.emplace_back(
                k, quint32(lastFrame_.sprites.size()) * kSpriteQuadBytes);
        }
        if (!quads.empty())
            batch->updateDynamicBuffer(g.spriteVertices.get(), 0,
                                       quint32(quads.size() * sizeof(float)), quads.data());
    }

    // Hands over the batch, so all queued uploads are complete before the first draw. Depth is
    // cleared to 1, the far end.
    cb->beginPass(renderTarget(), kClearColour, {1.0f, 0}, batch);
    // In device pixels, unlike the sprite projection: at a pixel ratio of 2, a widget of 400 x 300
    // has a target of 800 x 600.
    const QRhiViewport viewport(0, 0, float(pixels.width()), float(pixels.height()));
    auto bind = [&](QRhiGraphicsPipeline* pipeline, QRhiShaderResourceBindings* set) {
        cb->setGraphicsPipeline(pipeline);
        cb->setViewport(viewport);
        cb->setShaderResources(set);
    };

    // Draws the surface first, so its depth is in place when the mesh lines are tested against it.
    // firstSet must match the index given to writeBlocks() for the same layer.
    auto drawLayer = [&](const SceneLayer& layer, QRhiBuffer* values, int firstSet) {
        const QRhiCommandBuffer::VertexInput inputs[] = {{g.uv.get(), 0}, {values, 0}};
        if (layer.surface && g.triangleCount != 0) {
            bind(g.surfacePipeline.get(), g.gridSets[firstSet].get());
            cb->setVertexInput(0, 2, inputs, g.triangleIndices.get(), 0,
                               QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(g.triangleCount);
        }
        if (layer.mesh) {
            // Over a surface the wider spacing leaves the colours visible; a mesh on its own has
            // to show the shape and takes the finer lines.
            QRhiBuffer* indices = layer.surface ? g.coarseIndices.get() : g.fineIndices.get();
            const quint32 count = layer.surface ? g.coarseCount : g.fineCount;
            if (count != 0) {
                bind(g.meshPipeline.get(), g.gridSets[firstSet + 1].get());
                cb->setVertexInput(0, 2, inputs, indices, 0, QRhiCommandBuffer::IndexUInt32);
                cb->drawIndexed(count);
            }
        }
    };
    if (fieldDrawn)
        drawLayer(scene->field, g.fieldValues.get(), 0);
    if (epsDrawn)
        drawLayer(scene->eps, g.epsValues.get(), 2);

    // The buffer is null until a list has first had content; the count covers lists that have
    // become empty since.
    auto drawFree = [&](QRhiGraphicsPipeline* pipeline, QRhiShaderResourceBindings* set,
                        QRhiBuffer* buffer, quint32 count) {
        if (count == 0 || !buffer)
            return;
        bind(pipeline, set);
        const QRhiCommandBuffer::VertexInput input(buffer, 0);
        cb->setVertexInput(0, 1, &input);
        cb->draw(count);
    };
    if (scene) {
        drawFree(g.trianglePipeline.get(), g.colourSet.get(), g.triangleVertices.get(),
                 g.triangleVertexCount);
        drawFree(g.linePipeline.get(), g.lineSet.get(), g.lineVertices.get(), g.lineVertexCount);
    }

    // Goes by the record made during the upload, so the slots visited here are those that were
    // given a texture and a set.
    for (const auto& [k, offset] : lastFrame_.sprites) {
        bind(g.spritePipeline.get(), g.sprites[std::size_t(k)].set.get());
        const QRhiCommandBuffer::VertexInput input(g.spriteVertices.get(), offset);
        cb->setVertexInput(0, 1, &input);
        cb->draw(6);
    }
    cb->endPass();

    frameRate_.count(QDateTime::currentMSecsSinceEpoch());
    emit frameRendered();
}

// Forgets the device as well, so the next initialize() treats whatever QRhi it finds as new, even
// one at the same address, and announces the backend again.
void FieldRhiView::releaseResources()
{
    releaseAll();
    gpu_->rhi = nullptr;
}

// Keeps the device pointer, leaving it to the caller to replace or clear it. May run repeatedly or
// before any device exists, as resetting empty owners does nothing.
void FieldRhiView::releaseAll()
{
    Gpu& g = *gpu_;
    QRhi* rhi = g.rhi;
    // Pipelines before their sets, sets before what they name.
    for (auto* pipeline : {&g.surfacePipeline, &g.meshPipeline, &g.trianglePipeline,
                           &g.linePipeline, &g.spritePipeline})
        pipeline->reset();
    g.sprites.clear();
    for (auto& set : g.gridSets)
        set.reset();
    g.colourSet.reset();
    g.lineSet.reset();
    g.spriteLayout.reset();
    // Drops the remaining buffers, textures and samplers, and returns the stamps to kNoStamp and
    // the mesh size to 0 x 0. The next render() therefore rebuilds the mesh and uploads everything
    // it draws.
    g = Gpu();
    g.rhi = rhi;
}

} // namespace umxflux
