#pragma once

// Process-wide state of the translation layer, shared by the lookup and the
// widget code. GUI thread only, never freed.

#include "umxi18n.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include <QTranslator>

namespace umxi18n {
namespace detail {

struct State {
    bool russian = false;      // the language on screen
    bool chosenRussian = false; // the language last chosen
    bool held = false;         // the program shows a choice itself
    bool installed = false;
    bool loaded = false;
    QHash<QString, QString> enToRu;
    QHash<QString, QString> ruToEn;
    QHash<QString, QString> enPlainToRu; // key without accelerator markers
    QHash<QString, QString> ruPlainToEn;
    QVector<Template> ruTemplates; // used while Russian is shown
    QVector<Template> enTemplates; // used while English is shown
    QPointer<QTranslator> qtTranslator; // owned by the application
};

State& state();

} // namespace detail
} // namespace umxi18n
