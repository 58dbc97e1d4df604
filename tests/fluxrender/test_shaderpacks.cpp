/*
 * Checks the baked shader packs that loadShader returns against what the drawing code expects of
 * them. One test runs for each pack and looks at the set of target languages; the others read the
 * reflection data for uniform block offsets, vertex inputs and sampler bindings. The last one asks
 * for a pack that does not exist and catches the warning through a temporary Qt message handler.
 */
#include "shaderpack.h"

#include <QtGui/private/qshader_p.h>

#include <gtest/gtest.h>

#include <algorithm>

using umxflux::loadShader;

namespace {

const char* const kPacks[] = {"grid.vert",  "grid.frag",   "color.vert",
                              "color.frag", "sprite.vert", "sprite.frag"};

class ShaderPack : public ::testing::TestWithParam<const char*> {};

TEST_P(ShaderPack, DeserialisesWithAllFiveTargets)
{
    const QShader shader = loadShader(QLatin1String(GetParam()));
    ASSERT_TRUE(shader.isValid());
    const QList<QShaderKey> keys = shader.availableShaders();
    // QRhi picks a variant by backend: SPIR-V for Vulkan, GLSL for OpenGL and OpenGL ES, HLSL for
    // Direct3D, MSL for Metal.
    const QShaderKey wanted[] = {
        {QShader::SpirvShader, QShaderVersion(100)},
        {QShader::GlslShader, QShaderVersion(300, QShaderVersion::GlslEs)},
        {QShader::GlslShader, QShaderVersion(330)},
        {QShader::HlslShader, QShaderVersion(50)},
        {QShader::MslShader, QShaderVersion(12)},
    };
    for (const QShaderKey& key : wanted)
        EXPECT_TRUE(keys.contains(key)) << "source " << int(key.source()) << " version "
                                        << key.sourceVersion().version();
    // Together with the lookups above this rules out extra variants too; a newly baked target has
    // to be added to the list.
    EXPECT_EQ(keys.size(), 5);
}

INSTANTIATE_TEST_SUITE_P(EveryPack, ShaderPack, ::testing::ValuesIn(kPacks));

// Both stages of the grid program must agree with the 144-byte block the
// renderer packs, or every uniform after a misplaced member is garbage.
TEST(ShaderPack, GridBlockHasTheRendererLayoutInBothStages)
{
    for (const char* name : {"grid.vert", "grid.frag"}) {
        SCOPED_TRACE(name);
        const QShader shader = loadShader(QLatin1String(name));
        const QList<QShaderDescription::UniformBlock> blocks =
            shader.description().uniformBlocks();
        ASSERT_EQ(blocks.size(), 1);
        const QShaderDescription::UniformBlock& block = blocks.front();
        EXPECT_EQ(block.blockName, QByteArray("buf"));
        EXPECT_EQ(block.binding, 0);
        EXPECT_EQ(block.size, 144);
        // Offsets in bytes. They are four times the float offsets that the grid block tests use:
        // rect 16 * 4 = 64, misc 24 * 4 = 96, extra 32 * 4 = 128. With the four floats of extra
        // the block ends at 144, so a change of layout must be made in both places.
        const std::pair<const char*, int> members[] = {{"mvp", 0},    {"rect", 64},
                                                       {"map", 80},   {"misc", 96},
                                                       {"color", 112}, {"extra", 128}};
        ASSERT_EQ(block.members.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(block.members[i].name, QByteArray(members[i].first));
            EXPECT_EQ(block.members[i].offset, members[i].second);
        }
    }
}

TEST(ShaderPack, InputsAndSamplersSitWhereThePipelinesBindThem)
{
    struct Expect {
        const char* pack;
        std::vector<std::pair<const char*, int>> inputs;
        const char* sampler; // at binding 1, or null
    };
    // An empty input list or a null sampler means that this part is not checked, not that the
    // shader has none.
    const Expect cases[] = {
        {"grid.vert", {{"uv", 0}, {"value", 1}}, nullptr},
        {"grid.frag", {}, "scaleTex"},
        {"color.vert", {{"pos", 0}, {"col", 1}}, nullptr},
        {"sprite.vert", {{"pos", 0}, {"uv", 1}}, nullptr},
        {"sprite.frag", {}, "tex"},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.pack);
        const QShaderDescription desc = loadShader(QLatin1String(c.pack)).description();
        if (!c.inputs.empty()) {
            const auto inputs = desc.inputVariables();
            ASSERT_EQ(inputs.size(), qsizetype(c.inputs.size()));
            for (const auto& [name, location] : c.inputs) {
                // Found by name, so the order in which the reflection lists the inputs does not
                // matter.
                const auto it = std::find_if(inputs.begin(), inputs.end(), [&](const auto& v) {
                    return v.name == QByteArray(name);
                });
                ASSERT_NE(it, inputs.end()) << name;
                EXPECT_EQ(it->location, location) << name;
            }
        }
        if (c.sampler) {
            const auto samplers = desc.combinedImageSamplers();
            ASSERT_EQ(samplers.size(), 1);
            EXPECT_EQ(samplers.front().name, QByteArray(c.sampler));
            // Binding 0 is taken by the uniform block, so the texture sits at 1.
            EXPECT_EQ(samplers.front().binding, 1);
        }
    }
}

QString g_lastWarning;
int g_warnings = 0;

// Counts warnings of any origin, so an additional one from Qt during the load would fail the test
// as well.
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) {
        ++g_warnings;
        g_lastWarning = text;
    }
}

TEST(ShaderPack, MissingPackWarnsOnceAndGivesAnEmptyShader)
{
    g_warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    const QShader shader = loadShader(QStringLiteral("nosuch.vert"));
    // The old handler returns before the checks, so their own output is not recorded.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(shader.isValid());
    EXPECT_EQ(g_warnings, 1);
    // The whole text is compared, including the pack name, so a reworded message has to be changed
    // here too.
    EXPECT_EQ(g_lastWarning, QStringLiteral("UmxFlux: нет шейдера nosuch.vert"));
}

} // namespace
