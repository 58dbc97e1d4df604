// The import dialog's number fields under a hand's keys, in both
// languages, each on its locale: a body's eps and the plane's offset typed
// in exponent form reach the section, and seeded walks of keys change
// nothing but the field typed into.
#include "dialogfixture.h"

#include "numberfieldhands.h"

#include <memory>

namespace {

using namespace numberhands;

class ImportFieldsOnScreen : public DialogFixture
{
protected:
    // The box model on its XY plane, its one body a dielectric, for the user.
    void openAs(const User &user)
    {
        dialog.reset();
        guard.reset();
        guard = std::make_unique<UserGuard>(user);
        open(boxFile());
        clickPlane("planeXY");
        materialCombo(0)->setCurrentIndex(3);
        dialog->show();
        activate(dialog.get());
    }
    void TearDown() override
    {
        dropTip();
        DialogFixture::TearDown();
        guard.reset();
    }
    NumberSpin *eps() const { return qobject_cast<NumberSpin *>(epsBox(0)); }
    NumberSpin *offset() const { return qobject_cast<NumberSpin *>(offsetBox()); }

    std::unique_ptr<UserGuard> guard;
};

TEST_F(ImportFieldsOnScreen, ExponentsReachTheSection)
{
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        openAs(user);
        typeOver(eps(), QStringLiteral("4.4e0"));
        ASSERT_EQ(dialog->sectionResult().shapes.size(), 1);
        EXPECT_EQ(dialog->sectionResult().shapes.first().eps, 4.4);
        typeOver(offset(), user.english ? QStringLiteral("1.5e1") : QStringLiteral("1,5e1"));
        EXPECT_EQ(offset()->value(), 15);
        EXPECT_EQ(offset()->text(), isEnglish() ? QStringLiteral("15.000 mm") : QStringLiteral("15.000 мм"));
        EXPECT_EQ(dialog->sectionResult().shapes.size(), 1);
    }
}

TEST_F(ImportFieldsOnScreen, WalksOfKeysChangeOnlyTheFieldsValue)
{
    // What the user chose: the body's eps and the plane's offset.
    struct Choice
    {
        double eps = 0;
        double offset = 0;
    };
    Met met;
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        openAs(user);
        met += walkTargets<Choice>(
            {{"body eps", eps(), [](Choice &e, double v, const Choice &) { e.eps = v; }},
             {"plane offset", offset(), [](Choice &e, double v, const Choice &) { e.offset = v; }}},
            [this] { return Choice{dialog->materialChoices().value(0).eps, offset()->value()}; },
            [](const Choice &c) {
                return QStringLiteral("eps %1, offset %2").arg(c.eps, 0, 'g', 17).arg(c.offset, 0, 'g', 17);
            },
            tabAway, user.english ? 51 : 53, 50);
        if (HasFailure())
            return;
    }
    expectEveryCaseMet(met);
}

} // namespace
