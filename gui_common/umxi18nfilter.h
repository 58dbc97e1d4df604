#pragma once

#include <QObject>

namespace umxi18n {

// Translates every window, MDI sub-window and dock as it is shown, after its
// code has filled in its texts.
class Filter : public QObject {
public:
    explicit Filter(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace umxi18n
