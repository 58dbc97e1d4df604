#pragma once

#include "formula.h"

#include <QList>
#include <QString>

namespace tpl {

// State of one compilation: recursive descent over the text with its white
// space removed. Depth is limited both by nesting of unaries and by the
// height of the node tree, so neither the parser nor the evaluator can run
// out of stack on hostile input.
class FormulaParser
{
public:
    FormulaParser(const QString &text, int angleUnit);

    // The compiled formula; ok is false when the text did not compile.
    Formula compile();

    int parseUnary();
    int parseName();
    int addNode(const FormulaNode &node);

private:
    int parseExpression();
    int parseTerm();
    int parsePrimary();
    int parseNumber();
    int binary(std::uint32_t kind, int left, int right);
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    int fail();

    QString m_text;
    Formula m_formula;
    QList<int> m_heights;   // subtree height of each node
    int m_pos = 0;
    int m_nesting = 0;
    bool m_error = false;
};

} // namespace tpl
