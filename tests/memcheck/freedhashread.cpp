// Hashes the data of a string that is already freed, through QHash as our
// own lookups do. Run under memcheck with the project's suppressions, it
// must be reported: a suppression that hid it would hide the same fault
// anywhere in our code (run-memcheck.sh expects errors here).

#include <QHash>
#include <QString>

int main()
{
    auto *owner = new QString(40, QLatin1Char('k'));
    // Sees the owner's data without holding it.
    const QString dangling = QString::fromRawData(owner->constData(), owner->size());
    delete owner;
    const QHash<QString, int> table{{QStringLiteral("key"), 1}};
    return table.contains(dangling) ? 1 : 0;
}
