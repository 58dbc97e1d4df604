/*
 * Checks the text form in which a body's material choice is remembered: parsing it over existing
 * values, writing it back, and building the settings key from the material name. Parsing changes
 * only what the text states, so the tests start from values that make an untouched field visible.
 */
#include "materialspec.h"

#include <gtest/gtest.h>

using namespace import3d;

namespace {

// Each remembered value over the defaults {insert, metal, eps 1}.
TEST(MaterialSpec, RememberedValuesOverTheDefaults)
{
    // The words are case-sensitive: "Skip" is an unknown word, which turns insertion on and leaves
    // material and eps alone. A dielectric whose number is missing, unreadable or not positive
    // gets 2.0.
    const struct {
        const char *value;
        bool parsed;
        bool insert;
        int material;
        double eps;
    } cases[] = {
        {"", false, false, 2, 7.0},
        {"skip", true, false, 2, 7.0},
        {"Skip", true, true, 2, 7.0},
        {"metal", true, true, 0, 7.0},
        {"Metal", true, true, 2, 7.0},
        {"magnetic", true, true, 1, 7.0},
        {"Magnetic", true, true, 2, 7.0},
        {"absorber", true, true, 2, 7.0},
        {"dielectric:4.4", true, true, 3, 4.4},
        {"dielectric:", true, true, 3, 2.0},
        {"dielectric:word", true, true, 3, 2.0},
        {"dielectric:-1", true, true, 3, 2.0},
        {"dielectric:0", true, true, 3, 2.0},
        {"Dielectric:4.4", true, true, 2, 7.0},
        {"anything else", true, true, 2, 7.0},
    };
    for (const auto &c : cases) {
        // 7.0 appears in no text, so finding it afterwards proves eps was not written.
        BodyMaterial m{false, 2, 7.0};
        EXPECT_EQ(parseMaterialSpec(QString::fromLatin1(c.value), m), c.parsed) << c.value;
        EXPECT_EQ(m.insert, c.parsed ? c.insert : false) << c.value;
        EXPECT_EQ(m.material, c.material) << c.value;
        EXPECT_DOUBLE_EQ(m.eps, c.eps) << c.value;
    }
}

TEST(MaterialSpec, ChoicesAreStoredAsTheyAreRead)
{
    // Ten significant digits are stored, so 1234567.123456 becomes 1234567.123. An unknown code
    // such as 9 is written as metal.
    const struct {
        BodyMaterial choice;
        const char *value;
    } cases[] = {
        {{false, 3, 4.4}, "skip"},           {{true, 0, 1.0}, "metal"},     {{true, 1, 1.0}, "magnetic"},
        {{true, 2, 1.0}, "absorber"},        {{true, 3, 4.4}, "dielectric:4.4"},
        {{true, 3, 1e-7}, "dielectric:1e-07"}, {{true, 3, 1234567.123456}, "dielectric:1234567.123"},
        {{true, 9, 1.0}, "metal"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(materialSpec(c.choice), QString::fromLatin1(c.value)) << c.value;
        BodyMaterial back{true, 0, 1.0};
        ASSERT_TRUE(parseMaterialSpec(materialSpec(c.choice), back));
        // Only insert is compared: "skip" drops material and eps.
        EXPECT_EQ(back.insert, c.choice.insert) << c.value;
    }
    // Trimmed and lowered, so spellings differing only in case or outer spaces share one entry.
    EXPECT_EQ(materialSettingsKey(QStringLiteral("  Copper \t")), QStringLiteral("import3d/materials/copper"));
    EXPECT_EQ(materialSettingsKey(QStringLiteral("МЕДЬ")), QStringLiteral("import3d/materials/медь"));
}

} // namespace
