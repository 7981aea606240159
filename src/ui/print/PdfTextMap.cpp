#include "ui/print/PdfTextMap.h"

#include "shared/AtomicFile.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"
#include "ui/print/ReportTexts.h"

#include <QChar>
#include <QFile>
#include <QSet>

#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using CodePair = std::pair<char32_t, char32_t>;

// Glyphs the page fonts (Noto Sans CJK JP, Droid Sans Fallback, DejaVu Sans)
// share between a code point the program never draws and a higher one it
// does: the blank (with the tab), the left quote (with U+02BB), the
// ideographic space (with the em space), the katakana middle dot, the
// fullwidth tilde of the Japanese texts and of Shift_JIS (with the wave dash),
// the fullwidth solidus and grave accent, the CJK angle brackets (with the
// deprecated ones) and Noto's Japanese 戸 for the radical ⼾ (whose
// compatibility form is the Chinese 戶). The CJK compatibility ideographs are
// left as they are: the instrument's Shift_JIS texts hold some of them.
constexpr std::array<CodePair, 10> kDrawnForms{{{0x0009, 0x0020},
                                                {0x02BB, 0x2018},
                                                {0x2003, 0x3000},
                                                {0x2027, 0x30FB},
                                                {0x2035, 0xFF40},
                                                {0x2215, 0xFF0F},
                                                {0x2329, 0x3008},
                                                {0x232A, 0x3009},
                                                {0x2F3E, 0x6238},
                                                {0x301C, 0xFF5E}}};

// The CJK Radicals Supplement's equivalent unified ideographs (Unicode 14's
// Equivalent_Unified_Ideograph property): unlike the Kangxi radicals, most of
// them have no compatibility decomposition, yet the CJK fonts draw them with
// the ideograph's glyph.
constexpr CodePair kSupplementRadicals[] = {
    {0x2E81, 0x5382},  {0x2E82, 0x4E5B},  {0x2E83, 0x4E5A},  {0x2E84, 0x4E59},  {0x2E85, 0x4EBB},
    {0x2E86, 0x5182},  {0x2E87, 0x20628}, {0x2E88, 0x5200},  {0x2E89, 0x5202},  {0x2E8A, 0x535C},
    {0x2E8B, 0x353E},  {0x2E8C, 0x5C0F},  {0x2E8D, 0x5C0F},  {0x2E8E, 0x5140},  {0x2E8F, 0x5C23},
    {0x2E90, 0x5C22},  {0x2E91, 0x21BC2}, {0x2E92, 0x5DF3},  {0x2E93, 0x5E7A},  {0x2E94, 0x5F51},
    {0x2E95, 0x5F50},  {0x2E96, 0x5FC4},  {0x2E97, 0x5FC3},  {0x2E98, 0x624C},  {0x2E99, 0x6535},
    {0x2E9B, 0x65E1},  {0x2E9C, 0x65E5},  {0x2E9D, 0x6708},  {0x2E9E, 0x6B7A},  {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11},  {0x2EA1, 0x6C35},  {0x2EA2, 0x6C3A},  {0x2EA3, 0x706C},  {0x2EA4, 0x722B},
    {0x2EA5, 0x722B},  {0x2EA6, 0x4E2C},  {0x2EA7, 0x725B},  {0x2EA8, 0x72AD},  {0x2EA9, 0x738B},
    {0x2EAA, 0x24D14}, {0x2EAB, 0x76EE},  {0x2EAC, 0x793A},  {0x2EAD, 0x793B},  {0x2EAE, 0x25AD7},
    {0x2EAF, 0x7CF9},  {0x2EB0, 0x7E9F},  {0x2EB1, 0x7F53},  {0x2EB2, 0x7F52},  {0x2EB3, 0x34C1},
    {0x2EB4, 0x5197},  {0x2EB5, 0x2626B}, {0x2EB6, 0x7F8A},  {0x2EB7, 0x2634C}, {0x2EB8, 0x2634B},
    {0x2EB9, 0x8002},  {0x2EBA, 0x8080},  {0x2EBB, 0x807F},  {0x2EBC, 0x8089},  {0x2EBD, 0x26951},
    {0x2EBE, 0x8279},  {0x2EBF, 0x8279},  {0x2EC0, 0x8279},  {0x2EC1, 0x864E},  {0x2EC2, 0x8864},
    {0x2EC3, 0x8980},  {0x2EC4, 0x897F},  {0x2EC5, 0x89C1},  {0x2EC6, 0x89D2},  {0x2EC7, 0x278B2},
    {0x2EC8, 0x8BA0},  {0x2EC9, 0x8D1D},  {0x2ECA, 0x27FB7}, {0x2ECB, 0x8F66},  {0x2ECC, 0x8FB6},
    {0x2ECD, 0x8FB6},  {0x2ECE, 0x8FB6},  {0x2ECF, 0x9091},  {0x2ED0, 0x9485},  {0x2ED1, 0x9577},
    {0x2ED2, 0x9578},  {0x2ED3, 0x957F},  {0x2ED4, 0x95E8},  {0x2ED5, 0x28E0F}, {0x2ED6, 0x961D},
    {0x2ED7, 0x96E8},  {0x2ED8, 0x9752},  {0x2ED9, 0x97E6},  {0x2EDA, 0x9875},  {0x2EDB, 0x98CE},
    {0x2EDC, 0x98DE},  {0x2EDD, 0x98DF},  {0x2EDE, 0x2967F}, {0x2EDF, 0x98E0},  {0x2EE0, 0x9963},
    {0x2EE1, 0x29810}, {0x2EE2, 0x9A6C},  {0x2EE3, 0x9AA8},  {0x2EE4, 0x9B3C},  {0x2EE5, 0x9C7C},
    {0x2EE6, 0x9E1F},  {0x2EE7, 0x5364},  {0x2EE8, 0x9EA6},  {0x2EE9, 0x9EC4},  {0x2EEA, 0x9EFE},
    {0x2EEB, 0x6589},  {0x2EEC, 0x9F50},  {0x2EED, 0x6B6F},  {0x2EEE, 0x9F7F},  {0x2EEF, 0x7ADC},
    {0x2EF0, 0x9F99},  {0x2EF1, 0x9F9C},  {0x2EF2, 0x4E80},  {0x2EF3, 0x9F9F}};

std::optional<char32_t> lookUp(const CodePair *begin, const CodePair *end, char32_t c)
{
    const CodePair *it =
        std::lower_bound(begin, end, c, [](const CodePair &p, char32_t value) { return p.first < value; });
    if (it != end && it->first == c)
        return it->second;
    return std::nullopt;
}

// The single code point a string holds, or none.
std::optional<char32_t> singleCodePoint(const QString &s)
{
    const QList<uint> points = s.toUcs4();
    if (points.size() != 1)
        return std::nullopt;
    return char32_t(points[0]);
}

// ---- the CMap's text

struct CMapToken {
    enum Kind { Hex, Word, Other } kind;
    std::string text; // the hex digits of a Hex token, the word of a Word
    size_t begin, end;
};

bool isCMapDelimiter(char c)
{
    return std::string_view(" \t\r\n\f<>[]{}()/%").find(c) != std::string_view::npos || c == '\0';
}

std::vector<CMapToken> tokenizeCMap(const std::string &s)
{
    std::vector<CMapToken> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::string_view(" \t\r\n\f").find(c) != std::string_view::npos || c == '\0') {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r')
                ++i;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
            tokens.push_back({CMapToken::Other, "<<", i, i + 2});
            i += 2;
        } else if (c == '>' && i + 1 < s.size() && s[i + 1] == '>') {
            tokens.push_back({CMapToken::Other, ">>", i, i + 2});
            i += 2;
        } else if (c == '<') {
            const size_t close = s.find('>', i);
            const size_t end = close == std::string::npos ? s.size() : close + 1;
            std::string digits;
            for (size_t k = i + 1; k < end - 1; ++k)
                if (std::isxdigit(static_cast<unsigned char>(s[k])))
                    digits += s[k];
            tokens.push_back({CMapToken::Hex, digits, i, end});
            i = end;
        } else if (c == '(') {
            // A string literal (a name in CIDSystemInfo): skipped whole.
            const size_t begin = i;
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (s[i] == '\\') {
                    ++i;
                } else if (s[i] == '(') {
                    ++depth;
                } else if (s[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            tokens.push_back({CMapToken::Other, {}, begin, i});
        } else if (std::string_view("[]{}>)").find(c) != std::string_view::npos) {
            tokens.push_back({CMapToken::Other, std::string(1, c), i, i + 1});
            ++i;
        } else {
            const size_t begin = i;
            ++i; // a name's slash is part of it
            while (i < s.size() && !isCMapDelimiter(s[i]))
                ++i;
            tokens.push_back({CMapToken::Word, s.substr(begin, i - begin), begin, i});
        }
    }
    return tokens;
}

// A source code: its value and its length in bytes (kept as written).
using SourceCode = std::pair<int, quint32>;

quint32 hexValue(std::string_view digits)
{
    quint32 value = 0;
    for (char d : digits)
        value = value * 16 + quint32(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
    return value;
}

SourceCode cmapSourceCode(const std::string &digits)
{
    return {int(digits.size() + 1) / 2, hexValue(digits)};
}

// A destination string: UTF-16BE as the CMap writes it, decoded.
std::u32string cmapDestination(const std::string &digits)
{
    std::u16string units;
    for (size_t i = 0; i + 4 <= digits.size(); i += 4)
        units += char16_t(hexValue(std::string_view(digits).substr(i, 4)));
    return QString::fromStdU16String(units).toStdU32String();
}

std::string cmapHex(quint32 value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[size_t(i)] = kDigits[value & 15];
    return out;
}

std::string destinationHex(const std::u32string &text)
{
    std::string out;
    for (char16_t unit : QString::fromStdU32String(text).toStdU16String())
        out += cmapHex(unit, 4);
    return out;
}

// Rewrites a ToUnicode CMap with every destination given in drawn forms.
// False when nothing needed to change (or the text holds no mapping).
bool rewriteCMap(std::string &cmap)
{
    const std::vector<CMapToken> tokens = tokenizeCMap(cmap);
    std::map<SourceCode, std::u32string> entries;
    std::vector<std::pair<size_t, size_t>> spans; // the mapping sections, count to end
    auto hexAt = [&](size_t k) { return k < tokens.size() && tokens[k].kind == CMapToken::Hex; };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool chars = tokens[i].text == "beginbfchar";
        if (!chars && tokens[i].text != "beginbfrange")
            continue;
        // The section's count stands before it and goes with it.
        const size_t begin = i > 0 && tokens[i - 1].kind == CMapToken::Word &&
                                     tokens[i - 1].text.find_first_not_of("0123456789") == std::string::npos
                                 ? tokens[i - 1].begin
                                 : tokens[i].begin;
        size_t k = i + 1;
        while (k < tokens.size() && tokens[k].kind != CMapToken::Word) {
            if (chars && hexAt(k) && hexAt(k + 1)) {
                entries[cmapSourceCode(tokens[k].text)] = cmapDestination(tokens[k + 1].text);
                k += 2;
            } else if (!chars && hexAt(k) && hexAt(k + 1) && hexAt(k + 2)) {
                // <lo> <hi> <dst>: the destination's last unit counts up.
                const SourceCode lo = cmapSourceCode(tokens[k].text), hi = cmapSourceCode(tokens[k + 1].text);
                const std::u32string dst = cmapDestination(tokens[k + 2].text);
                for (quint32 c = lo.second; c <= hi.second && !dst.empty(); ++c) {
                    std::u32string d = dst;
                    d.back() += c - lo.second;
                    entries[{lo.first, c}] = d;
                }
                k += 3;
            } else if (!chars && hexAt(k) && hexAt(k + 1) && k + 2 < tokens.size() &&
                       tokens[k + 2].text == "[") {
                // <lo> <hi> [<dst> ...]: one destination a code.
                const SourceCode lo = cmapSourceCode(tokens[k].text), hi = cmapSourceCode(tokens[k + 1].text);
                k += 3;
                for (quint32 c = lo.second; hexAt(k); ++c, ++k)
                    if (c <= hi.second)
                        entries[{lo.first, c}] = cmapDestination(tokens[k].text);
                if (k < tokens.size() && tokens[k].text == "]")
                    ++k;
            } else {
                ++k;
            }
        }
        spans.emplace_back(begin, k < tokens.size() ? tokens[k].end : cmap.size());
        i = k;
    }
    if (spans.empty())
        return false;
    bool changed = false;
    for (auto &[code, text] : entries)
        for (char32_t &c : text) {
            const char32_t drawn = PdfTextMap::DrawnCodePoint(c);
            changed = changed || drawn != c;
            c = drawn;
        }
    if (!changed)
        return false;
    // One code a line, at most a hundred to a section as CMaps allow.
    std::string sections;
    auto it = entries.begin();
    while (it != entries.end()) {
        const size_t count = std::min<size_t>(100, size_t(std::distance(it, entries.end())));
        sections += std::to_string(count) + " beginbfchar\n";
        for (size_t n = 0; n < count; ++n, ++it)
            sections += '<' + cmapHex(it->first.second, 2 * it->first.first) + "> <" +
                        destinationHex(it->second) + ">\n";
        sections += "endbfchar";
        if (it != entries.end())
            sections += '\n';
    }
    // What stood between the sections (nothing, as Qt writes them) stays before them.
    std::string between;
    for (size_t n = 1; n < spans.size(); ++n)
        between += cmap.substr(spans[n - 1].second, spans[n].first - spans[n - 1].second);
    cmap = cmap.substr(0, spans.front().first) + between + sections + cmap.substr(spans.back().second);
    return true;
}

// ---- the PDF file, through QPDF's C interface (its C++ headers do not
// compile with clang 14 in C++20)

class QpdfDocument {
public:
    QpdfDocument() : m_qpdf(qpdf_init())
    {
        // Errors are asked for after each step instead of written to stderr.
        qpdf_silence_errors(m_qpdf);
        qpdf_set_suppress_warnings(m_qpdf, QPDF_TRUE);
    }
    ~QpdfDocument() { qpdf_cleanup(&m_qpdf); }
    QpdfDocument(const QpdfDocument &) = delete;
    QpdfDocument &operator=(const QpdfDocument &) = delete;

    qpdf_data data() const { return m_qpdf; }
    // The last error, empty when there was none.
    QString error() const
    {
        if (!qpdf_has_error(m_qpdf))
            return {};
        return QString::fromLocal8Bit(qpdf_get_error_message_detail(m_qpdf, qpdf_get_error(m_qpdf)));
    }

private:
    qpdf_data m_qpdf;
};

std::vector<std::string> dictionaryKeys(qpdf_data q, qpdf_oh dictionary)
{
    std::vector<std::string> keys;
    if (!qpdf_oh_is_dictionary(q, dictionary))
        return keys;
    qpdf_oh_begin_dict_key_iter(q, dictionary);
    while (qpdf_oh_dict_more_keys(q))
        keys.emplace_back(qpdf_oh_dict_next_key(q));
    return keys;
}

// False for an object already visited (an indirect object seen before).
bool firstVisit(qpdf_data q, qpdf_oh object, QSet<int> &seen)
{
    const int id = qpdf_oh_get_object_id(q, object);
    if (id == 0)
        return true;
    if (seen.contains(id))
        return false;
    seen.insert(id);
    return true;
}

// The text maps of the fonts of a resource dictionary and of the forms it draws.
void collectTextMaps(qpdf_data q, qpdf_oh resources, QSet<int> &seen, std::vector<qpdf_oh> &maps)
{
    if (!qpdf_oh_is_dictionary(q, resources))
        return;
    const qpdf_oh fonts = qpdf_oh_get_key(q, resources, "/Font");
    for (const std::string &key : dictionaryKeys(q, fonts)) {
        const qpdf_oh font = qpdf_oh_get_key(q, fonts, key.c_str());
        const qpdf_oh map = qpdf_oh_get_key_if_dict(q, font, "/ToUnicode");
        if (qpdf_oh_is_stream(q, map) && firstVisit(q, map, seen))
            maps.push_back(map);
    }
    const qpdf_oh forms = qpdf_oh_get_key(q, resources, "/XObject");
    for (const std::string &key : dictionaryKeys(q, forms)) {
        const qpdf_oh form = qpdf_oh_get_key(q, forms, key.c_str());
        if (!qpdf_oh_is_stream(q, form) || !firstVisit(q, form, seen))
            continue;
        const qpdf_oh dictionary = qpdf_oh_get_dict(q, form);
        if (qpdf_oh_is_name_and_equals(q, qpdf_oh_get_key(q, dictionary, "/Subtype"), "/Form"))
            collectTextMaps(q, qpdf_oh_get_key(q, dictionary, "/Resources"), seen, maps);
    }
}

// Reads a PDF held in memory, refusing one that is damaged (cut short, its
// cross-reference table lost) instead of recovering what it can of it.
bool readWhole(QpdfDocument &document, const QByteArray &pdf)
{
    qpdf_set_attempt_recovery(document.data(), QPDF_FALSE);
    return !(qpdf_read_memory(document.data(), "PDF", pdf.constData(),
                              static_cast<unsigned long long>(pdf.size()), nullptr) &
             QPDF_ERRORS);
}

// A text map rewritten: its object and its new text.
struct MendedMap {
    qpdf_oh handle;
    int id;
    int generation;
    std::string cmap;
};

// The byte offset the last "startxref" of a file names, or none.
std::optional<qsizetype> lastCrossReference(const QByteArray &pdf)
{
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + 9;
    while (i < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[i])))
        ++i;
    qsizetype begin = i;
    while (i < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[i])))
        ++i;
    bool ok = false;
    const qsizetype offset = pdf.mid(begin, i - begin).toLongLong(&ok);
    if (!ok || offset < 0 || offset >= pdf.size())
        return std::nullopt;
    return offset;
}

// The update a PDF reader applies over the file as drawn: the new text maps
// as objects of their old numbers, a cross-reference section for them and a
// trailer that names the drawn file's section before it. None when the file
// keeps its cross-references otherwise than in a table (a stream).
std::optional<QByteArray> appendedUpdate(qpdf_data q, const QByteArray &pdf,
                                         const std::vector<MendedMap> &maps)
{
    const std::optional<qsizetype> previous = lastCrossReference(pdf);
    if (!previous || !pdf.mid(*previous, 4).startsWith("xref"))
        return std::nullopt;
    const qpdf_oh trailer = qpdf_get_trailer(q);
    if (!qpdf_oh_is_dictionary(q, trailer))
        return std::nullopt;
    QByteArray update;
    if (!pdf.endsWith('\n') && !pdf.endsWith('\r'))
        update += '\n';
    std::vector<std::pair<int, std::pair<int, qsizetype>>> offsets; // id, generation, offset
    long long size = 0;
    for (const MendedMap &map : maps) {
        offsets.push_back({map.id, {map.generation, pdf.size() + update.size()}});
        size = std::max<long long>(size, map.id + 1);
        update += QByteArray::number(map.id) + ' ' + QByteArray::number(map.generation) +
                  " obj\n<< /Length " + QByteArray::number(qsizetype(map.cmap.size())) + " >>\nstream\n";
        update.append(map.cmap.data(), qsizetype(map.cmap.size()));
        update += "\nendstream\nendobj\n";
    }
    std::sort(offsets.begin(), offsets.end());
    const qsizetype table = pdf.size() + update.size();
    update += "xref\n";
    for (const auto &[id, entry] : offsets) {
        // Each entry is 20 bytes: offset, generation, "n" and a two-byte end.
        update += QByteArray::number(id) + " 1\n" + QByteArray::number(entry.second).rightJustified(10, '0') +
                  ' ' + QByteArray::number(entry.first).rightJustified(5, '0') + " n\r\n";
    }
    // The drawn trailer's entries carry over (the document's root, its
    // information, its identifier); the size grows if a number needs it.
    QByteArray entries;
    for (const std::string &key : dictionaryKeys(q, trailer)) {
        const qpdf_oh value = qpdf_oh_get_key(q, trailer, key.c_str());
        if (key == "/Size") {
            size = std::max(size, qpdf_oh_get_int_value(q, value));
            continue;
        }
        if (key == "/Prev" || key == "/XRefStm")
            continue;
        entries += ' ' + QByteArray::fromStdString(key) + ' ' + QByteArray(qpdf_oh_unparse(q, value));
    }
    if (qpdf_has_error(q))
        return std::nullopt;
    update += "trailer\n<< /Size " + QByteArray::number(size) + entries + " /Prev " +
              QByteArray::number(*previous) + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return update;
}

// Empty when the document has every page and each new map reads back as it
// was written; else what differs.
QString pagesOrMapsDiffer(QpdfDocument &document, int pages, const std::vector<MendedMap> &maps)
{
    qpdf_data q = document.data();
    const qpdf_oh count = qpdf_oh_get_key(q, qpdf_oh_get_key(q, qpdf_get_root(q), "/Pages"), "/Count");
    if (!qpdf_oh_is_integer(q, count) || qpdf_oh_get_int_value(q, count) != pages)
        return modMain::LoadResText(ReportTexts::kPagesLost);
    for (const MendedMap &map : maps) {
        unsigned char *bytes = nullptr;
        size_t length = 0;
        const qpdf_oh read = qpdf_get_object_by_id(q, map.id, map.generation);
        if (!qpdf_oh_is_stream(q, read) ||
            (qpdf_oh_get_stream_data(q, read, qpdf_dl_generalized, nullptr, &bytes, &length) & QPDF_ERRORS)) {
            const QString cause = document.error();
            return cause.isEmpty() ? modMain::LoadResText(ReportTexts::kMapsNotReadBack) : cause;
        }
        const bool same = std::string_view(reinterpret_cast<const char *>(bytes), length) == map.cmap;
        std::free(bytes);
        if (!same)
            return modMain::LoadResText(ReportTexts::kMapsNotReadBack);
    }
    return {};
}

} // namespace

namespace PdfTextMap {

char32_t DrawnCodePoint(char32_t mapped)
{
    if (const auto form = lookUp(kDrawnForms.begin(), kDrawnForms.end(), mapped))
        return *form;
    // A Kangxi radical is its ideograph's compatibility form.
    if (mapped >= 0x2F00 && mapped <= 0x2FDF) {
        char32_t c = mapped;
        if (const auto ideograph =
                singleCodePoint(QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC)))
            return *ideograph;
    }
    if (const auto ideograph = lookUp(std::begin(kSupplementRadicals), std::end(kSupplementRadicals), mapped))
        return *ideograph;
    return mapped;
}

Mended MendBytes(QByteArray &pdf, QString *error)
{
    // QPDF reads from these bytes until the document is gone.
    const QByteArray input = pdf;
    QpdfDocument document;
    qpdf_data q = document.data();
    auto failed = [&](Mended outcome) {
        if (error)
            *error = document.error();
        return outcome;
    };
    // A file that needs recovering was not written whole: it is refused, not
    // mended into something else.
    if (!readWhole(document, input))
        return failed(Mended::NotRead);
    // A page's resources may stand in the page tree above it.
    qpdf_push_inherited_attributes_to_page(q);
    const int pages = qpdf_get_num_pages(q);
    if (pages < 0)
        return failed(Mended::NotRead);
    std::vector<qpdf_oh> maps;
    QSet<int> seen;
    for (int n = 0; n < pages; ++n)
        collectTextMaps(q, qpdf_oh_get_key(q, qpdf_get_page_n(q, size_t(n)), "/Resources"), seen, maps);
    std::vector<MendedMap> mended;
    for (qpdf_oh map : maps) {
        unsigned char *bytes = nullptr;
        size_t length = 0;
        if (qpdf_oh_get_stream_data(q, map, qpdf_dl_generalized, nullptr, &bytes, &length) & QPDF_ERRORS)
            return failed(Mended::NotRead);
        std::string cmap(reinterpret_cast<const char *>(bytes), length);
        std::free(bytes);
        if (rewriteCMap(cmap))
            mended.push_back(
                {map, qpdf_oh_get_object_id(q, map), qpdf_oh_get_generation(q, map), std::move(cmap)});
    }
    if (mended.empty())
        return Mended::Unchanged;
    // The new maps are added after the file as drawn (every byte of it
    // kept): a second pass over the whole file would cost as much as
    // drawing it did. A file laid out otherwise than Qt lays it out is
    // written anew whole.
    if (const std::optional<QByteArray> update = appendedUpdate(q, input, mended)) {
        QByteArray whole = input + *update;
        // What a reader finds through the new cross-reference section: the
        // pages and each new map where it was put.
        QpdfDocument check;
        if (!readWhole(check, whole)) {
            if (error)
                *error = check.error();
            return Mended::NotRewritten;
        }
        const QString differs = pagesOrMapsDiffer(check, pages, mended);
        if (!differs.isEmpty()) {
            if (error)
                *error = differs;
            return Mended::NotRewritten;
        }
        pdf = std::move(whole);
        return Mended::Rewritten;
    }
    for (const MendedMap &map : mended) {
        qpdf_oh_replace_stream_data(q, map.handle, reinterpret_cast<const unsigned char *>(map.cmap.data()),
                                    map.cmap.size(), qpdf_oh_new_null(q), qpdf_oh_new_null(q));
        if (qpdf_has_error(q))
            return failed(Mended::NotRewritten);
    }
    if ((qpdf_init_write_memory(q) & QPDF_ERRORS) || (qpdf_write(q) & QPDF_ERRORS))
        return failed(Mended::NotRewritten);
    const QByteArray rewritten(reinterpret_cast<const char *>(qpdf_get_buffer(q)),
                               qsizetype(qpdf_get_buffer_length(q)));
    // The rewritten file must read back whole with every page.
    QpdfDocument check;
    if (!readWhole(check, rewritten) || qpdf_get_num_pages(check.data()) != pages) {
        if (error)
            *error = check.error().isEmpty() ? modMain::LoadResText(ReportTexts::kPagesLost) : check.error();
        return Mended::NotRewritten;
    }
    pdf = rewritten;
    return Mended::Rewritten;
}

Mended Mend(const QString &path, QString *error)
{
    QFile file(path);
    QByteArray pdf;
    if (file.open(QIODevice::ReadOnly))
        pdf = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = SystemWords::OfFile(file);
        return Mended::NotRead;
    }
    file.close();
    const Mended mended = MendBytes(pdf, error);
    if (mended == Mended::Rewritten && !AtomicFile::Write(path, pdf, error))
        return Mended::NotRewritten;
    return mended;
}

} // namespace PdfTextMap
