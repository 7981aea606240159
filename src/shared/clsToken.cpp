/*
 * Splits a line in one pass, testing every character against three sets the caller fills
 * beforehand. Ordinary characters gather in a pending text, which a delimiter, a closing quote or
 * the end of the line files as the next token. Changing a set afterwards does not split the stored
 * line again.
 */
#include "shared/clsToken.h"

void clsToken::add(CharSet &set, const QString &c)
{
    if (set.count >= kMaxSetMembers)
        return;
    set.members[size_t(set.count)] = c;
    ++set.count;
}

void clsToken::clear(CharSet &set)
{
    // Clears the slots past the count as well, since store can fill them without raising it.
    for (int i = 0; i < kMaxSetMembers; ++i)
        set.members[size_t(i)].clear();
    set.count = 0;
}

QString clsToken::member(const CharSet &set, int index)
{
    return index >= 0 && index < set.count ? set.members[size_t(index)] : QString();
}

void clsToken::store(CharSet &set, int index, const QString &c)
{
    if (index >= 0 && index < kMaxSetMembers)
        set.members[size_t(index)] = c;
}

bool clsToken::holds(const CharSet &set, QChar c)
{
    // A member of more than one character, or an empty slot, never matches.
    for (int i = 0; i < set.count && i <= kMaxSetMembers; ++i) {
        const QString &m = set.members[size_t(i)];
        if (m.size() == 1 && m.at(0) == c)
            return true;
    }
    return false;
}

QString clsToken::Tokens(int index) const
{
    // Leaving the count out of the test lets a caller read a comment's text at index TokenCount().
    return index >= 0 && index <= kTokenSlots - 2 ? m_tokens[size_t(index)] : QString();
}

bool clsToken::setTokens(int index, const QString &text)
{
    if (index < 0 || index >= kTokenSlots)
        return false;
    m_tokens[size_t(index)] = text;
    return true;
}

bool clsToken::pushToken(const QString &text)
{
    // The count can be negative here, as setTokenCount takes its value unchecked.
    if (m_count < 0 || m_count >= kTokenSlots)
        return false;
    m_tokens[size_t(m_count)] = text;
    ++m_count;
    return true;
}

bool clsToken::setSource(const QString &line)
{
    m_source = line;
    m_count = 0;
    QString pending;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Later sets win: comment beats quote beats delimiter.
        int kind = 0;
        if (holds(m_delimiters, c))
            kind = 1;
        if (holds(m_strings, c))
            kind = 2;
        if (holds(m_comments, c))
            kind = 3;
        switch (kind) {
        case 1:
            if (quoted) {
                pending += c;
            } else if (!pending.isEmpty()) {
                // A run of delimiters files nothing, while an empty pair of quotes files an empty
                // token: a,,"",b gives a, an empty text and b.
                if (!pushToken(pending))
                    return false;
                pending.clear();
            }
            break;
        case 2:
            if (quoted) {
                if (!pushToken(pending))
                    return false;
                pending.clear();
                quoted = false;
            } else {
                pending.clear();
                quoted = true;
            }
            break;
        case 3:
            if (quoted) {
                pending += c;
                break;
            }
            // The comment goes into the slot at the count without counting it.
            if (m_count >= kTokenSlots)
                return false;
            // A comment character at the end of the line stores an empty text, which replaces what
            // an earlier line left there.
            m_tokens[size_t(m_count)] = line.mid(i + 1);
            return true;
        default:
            pending += c;
            break;
        }
    }
    // Text after a quote that was never closed is filed here too.
    if (!pending.isEmpty())
        return pushToken(pending);
    return true;
}
