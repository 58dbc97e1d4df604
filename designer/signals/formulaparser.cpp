/*
 * Compiles formula text into a flat list of nodes by recursive descent: parseExpression handles
 * sums, parseTerm products, parseUnary signs and powers, and parsePrimary brackets, numbers and
 * names. Each parse method returns the index of the node it built, or -1 once m_error is set, and
 * moves m_pos past what it read. Nodes are appended after their operands, so an operand's index is
 * lower than its parent's. One object serves one compile call, because position, nodes and error
 * flag are not reset.
 */
#include "formulaparser.h"

#include <QByteArray>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace tpl {

namespace {

// The check in parseUnary passes counts 0 to 999, so 1000 calls may be open at once; one more
// fails the whole text.
constexpr int kMaxNesting = 999;
// Long chains grow the tree without nesting the parser: 1+1+...+1 with 4000 terms has height 4000
// and compiles, one more term fails.
constexpr int kMaxHeight = 4000;

// A name's position here is the id stored in aux, so an entry put in the middle would renumber the
// ones after it.
const char *const kFunctionNames[] = {
    "abs", "exp", "log", "log10", "sqrt", "sin", "cos",
    "tan", "sinh", "cosh", "tanh", "asin", "acos", "atan",
};

// QChar::isDigit also accepts digits of other scripts, which strtod_l cannot read.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return c.isLetter() || c.isDigit() || c == QLatin1Char('_');
}

// strtod with a point as decimal separator, whatever LC_NUMERIC says.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace

FormulaParser::FormulaParser(const QString &text, int angleUnit)
{
    m_text.reserve(text.size());
    for (QChar c : text) {
        // Blanks vanish before parsing, so "1 2" reads as 12 and "sin x" as the single name sinx.
        if (!c.isSpace())
            m_text.append(c);
    }
    m_formula.angleUnit = angleUnit;
}

Formula FormulaParser::compile()
{
    if (m_text.isEmpty())
        return m_formula;
    const int root = parseExpression();
    // Text left over after a whole expression is an error too: "2x" stops at x. A fresh Formula
    // goes back so that no half-built nodes or names reach the caller.
    if (m_error || !atEnd() || root < 0) {
        Formula empty;
        empty.angleUnit = m_formula.angleUnit;
        return empty;
    }
    m_formula.root = root;
    m_formula.ok = true;
    for (int slot = 0; slot < m_formula.names.size(); ++slot) {
        const QString &name = m_formula.names.at(slot);
        if (equalsLatin1(name, "x"))
            m_formula.xSlot = slot;
        else if (equalsLatin1(name, "y"))
            m_formula.ySlot = slot;
        else if (equalsLatin1(name, "r"))
            m_formula.rSlot = slot;
        else if (equalsLatin1(name, "f"))
            m_formula.fSlot = slot;
        else
            m_formula.otherNames = true;
    }
    return m_formula;
}

int FormulaParser::fail()
{
    m_error = true;
    return -1;
}

int FormulaParser::addNode(const FormulaNode &node)
{
    // m_heights runs parallel to nodes; the operands are already in it, so the height is one more
    // than the taller of them, and 1 for a leaf.
    int height = 1;
    if (node.left != FormulaNode::kNone)
        height = qMax(height, m_heights.at(int(node.left)) + 1);
    if (node.right != FormulaNode::kNone)
        height = qMax(height, m_heights.at(int(node.right)) + 1);
    if (height > kMaxHeight)
        return fail();
    m_formula.nodes.append(node);
    m_heights.append(height);
    return int(m_formula.nodes.size()) - 1;
}

int FormulaParser::binary(std::uint32_t kind, int left, int right)
{
    if (m_error || left < 0 || right < 0)
        return fail();
    FormulaNode node;
    node.kind = kind;
    node.left = std::uint32_t(left);
    node.right = std::uint32_t(right);
    return addNode(node);
}

int FormulaParser::parseExpression()
{
    int left = parseTerm();
    while (!m_error && !atEnd()) {
        const QChar c = peek();
        std::uint32_t kind;
        if (c == QLatin1Char('+'))
            kind = FormulaNode::Add;
        else if (c == QLatin1Char('-'))
            kind = FormulaNode::Subtract;
        else
            break;
        ++m_pos;
        const int right = parseTerm();
        // Folding into left makes the operators left-associative: 8-3-2 becomes (8-3)-2 = 3.
        left = binary(kind, left, right);
    }
    return m_error ? -1 : left;
}

int FormulaParser::parseTerm()
{
    int left = parseUnary();
    while (!m_error && !atEnd()) {
        const QChar c = peek();
        std::uint32_t kind;
        if (c == QLatin1Char('*'))
            kind = FormulaNode::Multiply;
        else if (c == QLatin1Char('/'))
            kind = FormulaNode::Divide;
        else
            break;
        ++m_pos;
        const int right = parseUnary();
        left = binary(kind, left, right);
    }
    return m_error ? -1 : left;
}

int FormulaParser::parseUnary()
{
    if (m_error || m_nesting > kMaxNesting)
        return fail();
    struct NestingGuard
    {
        int &count;
        explicit NestingGuard(int &c) : count(c) { ++count; }
        ~NestingGuard() { --count; }
    } guard(m_nesting);

    if (atEnd())
        return fail();
    const QChar c = peek();
    if (c == QLatin1Char('-')) {
        ++m_pos;
        // The minus applies to the operand with its power, so -2^2 is -(2^2) = -4.
        const int inner = parseUnary();
        if (inner < 0)
            return fail();
        FormulaNode node;
        node.kind = FormulaNode::Negate;
        node.left = std::uint32_t(inner);
        return addNode(node);
    }
    if (c == QLatin1Char('+')) {
        ++m_pos;
        return parseUnary();
    }
    const int base = parsePrimary();
    if (base < 0)
        return fail();
    if (!atEnd() && peek() == QLatin1Char('^')) {
        ++m_pos;
        // The exponent goes through parseUnary, which allows 2^-1 and groups to the right: 2^3^2
        // is 2^(3^2) = 512.
        const int exponent = parseUnary();
        return binary(FormulaNode::Power, base, exponent);
    }
    return base;
}

int FormulaParser::parsePrimary()
{
    if (atEnd())
        return fail();
    const QChar c = peek();
    if (c == QLatin1Char('(')) {
        ++m_pos;
        const int inner = parseExpression();
        if (inner < 0 || atEnd() || peek() != QLatin1Char(')'))
            return fail();
        ++m_pos;
        return inner;
    }
    if (isAsciiDigit(c) || c == QLatin1Char('.'))
        return parseNumber();
    if (startsName(c))
        return parseName();
    return fail();
}

int FormulaParser::parseNumber()
{
    const int begin = m_pos;
    int pos = m_pos;
    const int n = int(m_text.size());
    while (pos < n && (isAsciiDigit(m_text.at(pos)) || m_text.at(pos) == QLatin1Char('.')))
        ++pos;
    // An exponent counts only when a digit follows; otherwise pos stays before the e, and "2e"
    // gives 2 with an e left over, which fails the text.
    if (pos < n && (m_text.at(pos) == QLatin1Char('e') || m_text.at(pos) == QLatin1Char('E'))) {
        int e = pos + 1;
        if (e < n && (m_text.at(e) == QLatin1Char('+') || m_text.at(e) == QLatin1Char('-')))
            ++e;
        if (e < n && isAsciiDigit(m_text.at(e))) {
            while (e < n && isAsciiDigit(m_text.at(e)))
                ++e;
            pos = e;
        }
    }
    const QByteArray digits = m_text.mid(begin, pos - begin).toLatin1();
    char *end = nullptr;
    const double value = strtod_l(digits.constData(), &end, cLocale());
    // The scan takes any run of digits and points, so 1.2.3 arrives here whole; strtod_l stops at
    // the second point and the text is refused. A lone point fails as well.
    if (end != digits.constData() + digits.size())
        return fail();
    m_pos = pos;
    FormulaNode node;
    node.kind = FormulaNode::Constant;
    node.value = value;
    return addNode(node);
}

int FormulaParser::parseName()
{
    const int begin = m_pos;
    int pos = m_pos + 1;
    const int n = int(m_text.size());
    while (pos < n && continuesName(m_text.at(pos)))
        ++pos;
    const QString name = m_text.mid(begin, pos - begin);
    m_pos = pos;

    // Only a following bracket makes a name a function; without it sin is an ordinary variable.
    if (!atEnd() && peek() == QLatin1Char('(')) {
        int id = -1;
        for (int i = 0; i < int(std::size(kFunctionNames)); ++i) {
            if (equalsLatin1(name, kFunctionNames[i])) {
                id = i;
                break;
            }
        }
        ++m_pos;
        const int argument = parseExpression();
        if (argument < 0 || atEnd() || peek() != QLatin1Char(')') || id < 0)
            return fail();
        ++m_pos;
        FormulaNode node;
        node.kind = FormulaNode::Function;
        node.left = std::uint32_t(argument);
        node.aux = id;
        return addNode(node);
    }

    // Repeated names share one slot: in x+y+x both x nodes carry slot 0.
    int slot = int(m_formula.names.indexOf(name));
    if (slot < 0) {
        m_formula.names.append(name);
        slot = int(m_formula.names.size()) - 1;
    }
    FormulaNode node;
    node.kind = FormulaNode::Variable;
    node.aux = slot;
    return addNode(node);
}

} // namespace tpl
