#pragma once
// Splits one line into tokens by caller-defined single-character sets of
// delimiters, string quotes and comment characters. The settings file reader,
// the reply parser and the CSV imports each own an instance.
//
// Its limits are part of how callers use it: each set holds at most 10
// members; a line holds at most 51 tokens, of which Tokens() reads back only
// indexes 0 to 49; splitting a new line resets the count but leaves the slots
// above it as they were, and a comment's text lands in the slot at the count.

#include <QString>
#include <QtGlobal>

#include <array>

class clsToken {
public:
    static constexpr int kMaxSetMembers = 10;
    static constexpr int kTokenSlots = 51;

    void AddDelimiters(const QString &c) { add(m_delimiters, c); }
    void AddStrings(const QString &c) { add(m_strings, c); }
    void AddComments(const QString &c) { add(m_comments, c); }
    void ClearDelimiters() { clear(m_delimiters); }
    void ClearStrings() { clear(m_strings); }
    void ClearComments() { clear(m_comments); }

    // Member at the index when 0 <= index < count, else an empty text.
    QString Delimiters(int index) const { return member(m_delimiters, index); }
    QString StringRanges(int index) const { return member(m_strings, index); }
    QString Comments(int index) const { return member(m_comments, index); }
    // Stores into slot 0..9 without changing the count; other indexes do nothing.
    void setDelimiters(int index, const QString &c) { store(m_delimiters, index, c); }
    void setStringRanges(int index, const QString &c) { store(m_strings, index, c); }
    void setComments(int index, const QString &c) { store(m_comments, index, c); }

    qint16 TokenCount() const { return m_count; }
    void setTokenCount(qint16 count) { m_count = count; }
    // Slot 0..49, else an empty text (not compared with the count).
    QString Tokens(int index) const;
    // Stores into slot 0..50; false for any other index (nothing stored).
    bool setTokens(int index, const QString &text);

    QString Source() const { return m_source; }
    // Stores the line and splits it. False when the line needs a 52nd slot
    // (a 52nd token, or the comment text of a line of 51 tokens): the tokens
    // stored before stay and the count is 51; callers skip such a line.
    bool setSource(const QString &line);

private:
    struct CharSet {
        std::array<QString, kMaxSetMembers + 1> members;
        qint16 count = 0;
    };
    static void add(CharSet &set, const QString &c);
    static void clear(CharSet &set);
    static QString member(const CharSet &set, int index);
    static void store(CharSet &set, int index, const QString &c);
    static bool holds(const CharSet &set, QChar c);
    bool pushToken(const QString &text);

    CharSet m_delimiters, m_strings, m_comments;
    std::array<QString, kTokenSlots> m_tokens;
    qint16 m_count = 0;
    QString m_source;
};
