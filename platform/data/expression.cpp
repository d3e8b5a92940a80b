/*
 * Turns expression text into a tree of nodes and computes that tree for one record at a time. A
 * recursive-descent parser looks one token ahead, each precedence level calling the next tighter
 * one, and collects the field names into the expression's own list on the way. Evaluation walks
 * the tree and asks the caller's callback for values by position in that list, so a parsed tree
 * holds no record data. Arithmetic passes nulls on, while comparisons and truth tests turn them
 * into false.
 */
#include "platform/data/expression.h"

#include "platform/data/decimal.h"
#include "platform/data/values.h"

using namespace Qt::StringLiterals;

namespace korvo {

// One operation or leaf of the tree. Neg, Not, IsNull, IsNotNull and Round use left alone,
// two-operand kinds use both sides, leaves neither. eval() follows the children without a check,
// so the parser must not hand out a node that lacks an operand.
struct Expression::Node
{
    enum Kind {
        Literal,
        FieldRef,
        Neg,
        Not,
        And,
        Or,
        Add,
        Sub,
        Mul,
        Div,
        Cmp,
        IsNull,
        IsNotNull,
        Round
    };
    // A fresh node is thus a Literal with an empty QVariant, which is the null constant;
    // parsePrimary() returns it unchanged for the word null.
    Kind kind = Literal;
    QVariant literal;
    // Position in the expression's name list, set for FieldRef; eval() passes it to the callback.
    int field = -1;
    int places = 0;   // for Round
    QString op;       // for Cmp
    std::unique_ptr<Node> left, right;
};

namespace {

using Node = Expression::Node;

// The text is already stripped of quotes or brackets, so only the type tells the string 'abc' from
// the field abc.
struct Tok
{
    enum Type { End, Number, String, Ident, Op, LParen, RParen, Star, Comma } type = End;
    QString text;
};

// Each parse method starts with m_tok on its first token and, on success, leaves it on the first
// token after what it read. A null result means failure, and fail() has then already been given
// the reason.
class Parser
{
public:
    Parser(const QString &text, QStringList *names)
        : m_s(text)
        , m_names(names)
    {
        // Loads the first token, since the parse methods and isWord() look at m_tok before they
        // advance.
        advance();
    }

    // Loosest level and the entry point, also for the inside of parentheses and of round(). It
    // stops at the first token it cannot use and leaves judging that token to the caller. The loop
    // folds to the left: a or b or c becomes (a or b) or c.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (left && isWord(u"or"_s)) {
            advance();
            left = binary(Node::Or, std::move(left), parseAnd());
        }
        return left;
    }

    bool atEnd() const { return m_tok.type == Tok::End; }
    const QString &error() const { return m_error; }
    const Tok &token() const { return m_tok; }
    void advance() { m_tok = lex(); }
    // Keywords are ordinary Ident tokens compared without case; the lexer reserves none of them.
    bool isWord(const QString &w) const
    {
        return m_tok.type == Tok::Ident && m_tok.text.compare(w, Qt::CaseInsensitive) == 0;
    }
    // Keeps the first message, as later ones tend to be consequences of it. Recording an error
    // does not stop the parsing by itself; Expression::parse() looks at the message at the end and
    // refuses the text.
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

private:
    // Gives null when either operand failed, so a failure climbs through the levels and ends their
    // loops.
    static std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l,
                                        std::unique_ptr<Node> r)
    {
        if (!l || !r)
            return nullptr;
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (left && isWord(u"and"_s)) {
            advance();
            left = binary(Node::And, std::move(left), parseNot());
        }
        return left;
    }

    // Binds looser than a comparison: not a = 1 means not (a = 1). The recursion admits not not a.
    std::unique_ptr<Node> parseNot()
    {
        if (isWord(u"not"_s)) {
            advance();
            auto inner = parseNot();
            if (!inner)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->left = std::move(inner);
            return n;
        }
        return parseCmp();
    }

    // Takes at most one comparison, with whole sums on both sides: a + 1 is null tests the sum. In
    // a = b = c the second = stays unread, and Expression::parse() refuses it as text left over.
    std::unique_ptr<Node> parseCmp()
    {
        auto left = parseAdd();
        if (!left)
            return nullptr;
        if (isWord(u"is"_s)) {
            advance();
            bool negate = false;
            if (isWord(u"not"_s)) {
                negate = true;
                advance();
            }
            if (!isWord(u"null"_s)) {
                fail(u"null expected after is"_s);
                return nullptr;
            }
            advance();
            auto n = std::make_unique<Node>();
            n->kind = negate ? Node::IsNotNull : Node::IsNull;
            n->left = std::move(left);
            return n;
        }
        if (m_tok.type == Tok::Op
            && (m_tok.text == u"="_s || m_tok.text == u"<>"_s || m_tok.text == u"<"_s
                || m_tok.text == u">"_s || m_tok.text == u"<="_s || m_tok.text == u">="_s
                || m_tok.text == u"!="_s)) {
            // Copied before advance() replaces the token; != is stored as <>, so eval() has one
            // spelling to handle.
            const QString op = m_tok.text == u"!="_s ? u"<>"_s : m_tok.text;
            advance();
            auto n = binary(Node::Cmp, std::move(left), parseAdd());
            if (n)
                n->op = op;
            return n;
        }
        return left;
    }

    std::unique_ptr<Node> parseAdd()
    {
        auto left = parseMul();
        while (left && m_tok.type == Tok::Op && (m_tok.text == u"+"_s || m_tok.text == u"-"_s)) {
            // Must be read before advance(), which replaces the token that tells plus from minus.
            const Node::Kind k = m_tok.text == u"+"_s ? Node::Add : Node::Sub;
            advance();
            // Folding to the left matters for minus: 10 - 3 - 2 becomes (10 - 3) - 2 = 5, where
            // grouping from the right would give 9.
            left = binary(k, std::move(left), parseMul());
        }
        return left;
    }

    std::unique_ptr<Node> parseMul()
    {
        auto left = parseUnary();
        while (left
               && (m_tok.type == Tok::Star || (m_tok.type == Tok::Op && m_tok.text == u"/"_s))) {
            const Node::Kind k = m_tok.type == Tok::Star ? Node::Mul : Node::Div;
            advance();
            left = binary(k, std::move(left), parseUnary());
        }
        return left;
    }

    // Minus binds tighter than * and /, so -a * b negates a first. There is no unary plus: it
    // reaches parsePrimary() and is refused as unexpected.
    std::unique_ptr<Node> parseUnary()
    {
        if (m_tok.type == Tok::Op && m_tok.text == u"-"_s) {
            advance();
            auto inner = parseUnary();
            if (!inner)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Neg;
            n->left = std::move(inner);
            return n;
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        auto n = std::make_unique<Node>();
        switch (m_tok.type) {
        case Tok::Number: {
            bool ok = false;
            // The lexer takes any run of digits and points as one number, so 1.2.3 arrives here
            // whole, and Decimal::fromText() decides whether it is one.
            n->literal = QVariant::fromValue(Decimal::fromText(m_tok.text, &ok));
            if (!ok) {
                fail(u"bad number %1"_s.arg(m_tok.text));
                return nullptr;
            }
            advance();
            return n;
        }
        case Tok::String:
            n->literal = m_tok.text;
            advance();
            return n;
        case Tok::Ident: {
            if (isWord(u"null"_s)) {
                advance();
                return n;
            }
            // The words null, true and false are tested before field names and win over a field
            // called the same.
            if (isWord(u"true"_s) || isWord(u"false"_s)) {
                n->literal = isWord(u"true"_s);
                advance();
                return n;
            }
            if (isWord(u"round"_s)) {
                // m_pos already stands behind the word while m_tok still is the word. advance()
                // changes both, so both are put back when no parenthesis follows.
                const qsizetype at = m_pos;
                const Tok word = m_tok;
                advance();
                if (m_tok.type == Tok::LParen)
                    return parseRound();
                // A field named "round": read it again as one.
                m_pos = at;
                m_tok = word;
            }
            n->kind = Node::FieldRef;
            qsizetype at = -1;
            // Names are matched without case and stored once, in the spelling met first: Price *
            // price gives one entry and position 0 twice. As no two stored names are equal in this
            // sense, running on after a match cannot find another.
            for (qsizetype i = 0; i < m_names->size(); ++i) {
                if (m_names->at(i).compare(m_tok.text, Qt::CaseInsensitive) == 0)
                    at = i;
            }
            if (at < 0) {
                m_names->append(m_tok.text);
                at = m_names->size() - 1;
            }
            n->field = int(at);
            advance();
            return n;
        }
        case Tok::LParen: {
            advance();
            auto inner = parseOr();
            if (!inner)
                return nullptr;
            if (m_tok.type != Tok::RParen) {
                fail(u"')' expected"_s);
                return nullptr;
            }
            advance();
            return inner;
        }
        default:
            fail(m_tok.type == Tok::End ? u"unexpected end"_s
                                        : u"unexpected '%1'"_s.arg(m_tok.text));
            return nullptr;
        }
    }

    // round(e) or round(e, places) after its name: half away from zero.
    std::unique_ptr<Node> parseRound()
    {
        // Steps over the opening parenthesis, which the caller has only looked at.
        advance();
        auto n = std::make_unique<Node>();
        n->kind = Node::Round;
        // A full expression may stand here; no level consumes a comma, so it ends before the
        // places.
        n->left = parseOr();
        if (!n->left)
            return nullptr;
        if (m_tok.type == Tok::Comma) {
            advance();
            bool ok = false;
            // ok stays false unless a whole number stands here, so round(x, y), round(x, 2.5) and
            // round(x, -1) are all refused; the minus is a token of its own. 0 to 20 places pass.
            n->places = m_tok.type == Tok::Number ? m_tok.text.toInt(&ok) : 0;
            if (!ok || n->places > 20) {
                fail(u"round: places expected"_s);
                return nullptr;
            }
            advance();
        }
        if (m_tok.type != Tok::RParen) {
            fail(u"')' expected"_s);
            return nullptr;
        }
        advance();
        return n;
    }

    // Returns the next token and moves m_pos behind it. At the end of the text it gives End
    // however often it is called, so an extra advance() there does no harm.
    Tok lex()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        Tok t;
        if (m_pos >= m_s.size())
            return t;
        const QChar c = m_s[m_pos];
        // A point starts a number only before a digit: .5 is a number, while a lone point falls to
        // the operator branch and is refused.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_s.size() && m_s[m_pos + 1].isDigit())) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
                ++m_pos;
            t.type = Tok::Number;
            t.text = m_s.mid(start, m_pos - start);
        } else if (c == u'\'') {
            t.type = Tok::String;
            ++m_pos;
            // A doubled quote stands for one: 'it''s' gives it's. Without a closing quote the
            // token still comes back as a String, but the recorded error makes the whole parse
            // fail.
            for (;;) {
                if (m_pos >= m_s.size()) {
                    fail(u"unterminated text"_s);
                    break;
                }
                if (m_s[m_pos] == u'\'') {
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == u'\'') {
                        t.text += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                t.text += m_s[m_pos++];
            }
        } else if (c.isLetter() || c == u'_' || c == u'[') {
            // Brackets let a name hold blanks or signs: [unit price] is one Ident with the text
            // unit price. Everything up to the first ] belongs to the name.
            const bool bracket = c == u'[';
            if (bracket)
                ++m_pos;
            const qsizetype start = m_pos;
            while (m_pos < m_s.size()
                   && (bracket ? m_s[m_pos] != u']'
                               : (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == u'_')))
                ++m_pos;
            t.type = Tok::Ident;
            t.text = m_s.mid(start, m_pos - start);
            if (bracket && m_pos < m_s.size())
                ++m_pos;
        } else if (c == u'(') {
            t.type = Tok::LParen;
            ++m_pos;
        } else if (c == u')') {
            t.type = Tok::RParen;
            ++m_pos;
        } else if (c == u',') {
            t.type = Tok::Comma;
            t.text = u","_s;
            ++m_pos;
        } else if (c == u'*') {
            t.type = Tok::Star;
            t.text = u"*"_s;
            ++m_pos;
        } else {
            t.type = Tok::Op;
            // Two characters are tried first, or <= would be read as < followed by =. At the last
            // character mid() returns just one, which matches none of the pairs.
            const QString two = m_s.mid(m_pos, 2);
            if (two == u"<>"_s || two == u"<="_s || two == u">="_s || two == u"!="_s) {
                t.text = two;
                m_pos += 2;
            } else {
                t.text = QString(c);
                ++m_pos;
            }
            // The first character is enough to judge <>, <= and >=, but ! is no operator alone, so
            // != needs its own test. An unknown character is already stepped over here, so lexing
            // can go on.
            if (!QStringLiteral("+-/=<>").contains(t.text.at(0)) && t.text != u"!="_s)
                fail(u"unexpected '%1'"_s.arg(t.text));
        }
        return t;
    }

    QString m_s;
    // Index of the first character not yet lexed, one token ahead of what the parse methods look
    // at.
    qsizetype m_pos = 0;
    Tok m_tok;
    // Not owned: the list inside the Expression being built, which must outlive the parser.
    QStringList *m_names;
    QString m_error;
};

// Numbers held as text do not count, nor do booleans. This decides whether + adds or joins: '1' +
// '2' gives the text 12.
bool isNumeric(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double
           || v.metaType() == QMetaType::fromType<Decimal>();
}

// Integers convert directly; doubles, texts and the rest go through their text form, so the digits
// that valueText() writes are the ones computed with.
Decimal toDecimal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong)
        return Decimal(v.toLongLong());
    return Decimal::fromText(valueText(v));
}

// A number is true unless zero, but text is true unless empty, so the text '0' counts as true
// while the number 0 does not.
bool truth(const QVariant &v)
{
    if (isNullValue(v))
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v))
        return !toDecimal(v).isZero();
    return !valueText(v).isEmpty();
}

// Computes the operands first, then the node itself; an empty QVariant stands for NULL. Nothing is
// cached: a field named twice is asked for at each place that is evaluated.
QVariant eval(const Node &n, const std::function<QVariant(int)> &value)
{
    switch (n.kind) {
    case Node::Literal:
        return n.literal;
    case Node::FieldRef:
        return value(n.field);
    case Node::Neg: {
        const QVariant v = eval(*n.left, value);
        return isNullValue(v) ? QVariant() : QVariant::fromValue(-toDecimal(v));
    }
    case Node::Round: {
        const QVariant v = eval(*n.left, value);
        return isNullValue(v) ? QVariant() : QVariant::fromValue(toDecimal(v).round(n.places));
    }
    case Node::Not:
        // Logic here has two values, not SQL's three: a null operand is false, so its not is true.
        // With a null, not (a = 1) holds.
        return !truth(eval(*n.left, value));
    case Node::And:
        // The right side is not evaluated when the left one is false, and in Or when it is true.
        // The result is a boolean, never null.
        return truth(eval(*n.left, value)) && truth(eval(*n.right, value));
    case Node::Or:
        return truth(eval(*n.left, value)) || truth(eval(*n.right, value));
    case Node::IsNull:
        return isNullValue(eval(*n.left, value));
    case Node::IsNotNull:
        return !isNullValue(eval(*n.left, value));
    case Node::Add:
    case Node::Sub:
    case Node::Mul:
    case Node::Div: {
        const QVariant a = eval(*n.left, value), b = eval(*n.right, value);
        if (isNullValue(a) || isNullValue(b))
            return {};
        // Joins only when neither side is numeric. One number is enough to make it a sum: 5 + '7'
        // gives 12.
        if (n.kind == Node::Add && !isNumeric(a) && !isNumeric(b))
            return valueText(a) + valueText(b);
        const Decimal x = toDecimal(a), y = toDecimal(b);
        Decimal r;
        switch (n.kind) {
        case Node::Add:
            r = x + y;
            break;
        case Node::Sub:
            r = x - y;
            break;
        case Node::Mul:
            r = x * y;
            break;
        default:
            r = x / y;
            break;
        }
        // A null Decimal from the arithmetic goes on as an empty QVariant, the same result as for
        // a null operand.
        return r.isNull() ? QVariant() : QVariant::fromValue(r);
    }
    case Node::Cmp: {
        const QVariant a = eval(*n.left, value), b = eval(*n.right, value);
        // This covers <> as well: a <> 1 is false for a record whose a is null.
        if (isNullValue(a) || isNullValue(b))
            return false;
        const int c = compareValues(a, b);
        if (n.op == u"="_s)
            return c == 0;
        if (n.op == u"<>"_s)
            return c != 0;
        if (n.op == u"<"_s)
            return c < 0;
        if (n.op == u">"_s)
            return c > 0;
        if (n.op == u"<="_s)
            return c <= 0;
        // Only >= is left, as parseCmp() lets no other operator through.
        return c >= 0;
    }
    }
    return {};
}

}   // namespace

// Constructor and destructor are defined here because Node is complete only in this place; the
// unique_ptr member could not delete a type that is merely declared.
Expression::Expression() = default;
Expression::~Expression() = default;

// Reads an optional aggregate function, then the expression. The function words are special only
// at the very start, where a parenthesis must follow, so unlike round such a word cannot begin an
// expression as a field name. Nothing may follow the closing parenthesis: sum(a) + 1 is refused.
Result<std::shared_ptr<Expression>> Expression::parse(const QString &text)
{
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Expression> e(new Expression);
    Parser p(text, &e->m_names);
    // An aggregate function around the whole expression.
    static const std::pair<const char16_t *, Aggregate> functions[] = {{u"sum", Aggregate::Sum},
                                                                       {u"count", Aggregate::Count},
                                                                       {u"min", Aggregate::Min},
                                                                       {u"max", Aggregate::Max},
                                                                       {u"avg", Aggregate::Avg}};
    for (const auto &[name, kind] : functions) {
        if (!p.isWord(QString::fromUtf16(name)))
            continue;
        p.advance();
        if (p.token().type != Tok::LParen)
            return DbError::client(u"'(' expected after %1"_s.arg(QString::fromUtf16(name)));
        p.advance();
        e->m_aggregate = kind;
        if (kind == Aggregate::Count && p.token().type == Tok::Star) {
            p.advance();
            // The star becomes the constant 1, so evaluate() gives a value that is not null for
            // every record, whatever its fields hold.
            e->m_root = std::make_unique<Node>();
            e->m_root->literal = 1;
        } else {
            e->m_root = p.parseOr();
        }
        if (e->m_root && p.token().type != Tok::RParen)
            p.fail(u"')' expected"_s);
        p.advance();
        break;
    }
    if (e->m_aggregate == Aggregate::None)
        e->m_root = p.parseOr();
    // A missing tree has left a message behind; only leftover text, as in a b, comes without one
    // and needs the fallback wording.
    if (!p.error().isEmpty() || !e->m_root || !p.atEnd())
        return DbError::client(u"bad expression \"%1\": %2"_s.arg(
            text, p.error().isEmpty() ? u"unexpected text at the end"_s : p.error()));
    return e;
}

// m_root needs no check, because parse() alone creates objects and returns none without a tree.
// For sum(a * b) this gives a * b of one record; adding up is the caller's part.
QVariant Expression::evaluate(const std::function<QVariant(int)> &value) const
{
    return eval(*m_root, value);
}

// A null result counts as false, so a filter does not let such a record through.
bool Expression::test(const std::function<QVariant(int)> &value) const
{
    return truth(evaluate(value));
}

}   // namespace korvo
