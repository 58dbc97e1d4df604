#pragma once

#include <QObject>

namespace theme {

// Translates a tool tip when it is shown and keeps a plain one on one line per
// text line (Qt would word-wrap it).
class TipFilter : public QObject {
public:
    explicit TipFilter(QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace theme
