/*
 * Reads a serialized shader pack from the program's resources by name and gives an empty shader
 * when the resource cannot be opened.
 */
#include "shaderpack.h"

#include <QFile>
#include <QtGui/private/qshader_p.h>

namespace umxflux {

QShader loadShader(const QString& name)
{
    QFile file(QStringLiteral(":/umxflux/shaders/") + name + QStringLiteral(".qsb"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("UmxFlux: нет шейдера %s", name.toLatin1().constData());
        return QShader();
    }
    return QShader::fromSerialized(file.readAll());
}

} // namespace umxflux
