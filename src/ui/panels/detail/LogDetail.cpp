/*
 * Turns a picked key into the contents of the detail grid and a Result describing the pick. The
 * key's letter is used twice: its class decides between folder, log and nothing, and for a log the
 * letter itself then selects the fill. The fills share one signature, so the dispatch needs only a
 * function pointer.
 */
#include "ui/panels/detail/LogDetail.h"

#include "records/LogNodeKey.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/detail/DetailGrid.h"
#include "ui/panels/detail/DetailParts.h"

namespace LogDetail {

using LetterClass = LogNodeKey::LetterClass;

void ShowFolderRows(VsGrid &grid)
{
    DetailGrid::Reset(grid);
    DetailGrid g(grid);
    g.setSize(2, 2);
    g.put(0, false, {modMain::LoadResText(5604), modMain::LoadResText(5605)});
    g.put(1, false, {modMain::LoadResText(5622), modMain::LoadResText(5623)});
    g.alignAllCols(parts::Left);
    // This must follow alignAllCols, which would clear the header cells' own alignment.
    g.alignBlock(0, 0, 0, -1, parts::Centre);
}

void ShowNothing(VsGrid &grid)
{
    DetailGrid::Reset(grid);
    DetailGrid g(grid);
    g.setSize(1, 2);
    g.put(0, false, {modMain::LoadResText(5604), modMain::LoadResText(5605)});
    g.alignAllCols(parts::Left);
    g.alignBlock(0, 0, 0, -1, parts::Centre);
}

namespace {
using Fill = bool (*)(VsGrid &, const QString &, const QString &, LogDatabase &, const Options &);

Fill fillOf(QChar letter)
{
    switch (letter.unicode()) {
    case u'G':
    case u'a':
        return ShowIntervalDetail;
    case u'K':
        return ShowAlarmDetail;
    case u'H':
        return ShowHistDetail;
    case u'b':
        return ShowBumpDetail;
    case u'c':
        return ShowSnapDetail;
    case u'd':
        return ShowLeakDetail;
    case u'e':
        return ShowBenzeneDetail;
    case u'V':
    case u'W':
    case u'P':
    case u'z':
        return ShowEventDetail;
    default:
        return nullptr; // the sensor change history has no detail
    }
}
} // namespace

Result ShowLogDetail(VsGrid &grid, const QString &key, const QString &model, const Options &options)
{
    Result result;
    const QChar letter = LogNodeKey::Letter(key);
    // A key without a letter is never classified; it keeps kind None and the grid shows only the
    // reset headings.
    const LetterClass cls = letter.isNull() ? LetterClass::None : LogNodeKey::Classify(letter);
    if (cls == LetterClass::Item) {
        result.kind = Result::Kind::Log;
        // For u'Q' the kind is still Log, but types and seqNo stay 0.
        if (const LogNodeKey::KindInfo *kind = LogNodeKey::KindByItemLetter(letter); kind && letter != u'Q') {
            result.types = kind->types;
            result.seqNo = modMain::DropKeySuffix(key).toLongLong();
        }
    } else if (cls != LetterClass::None) {
        result.kind = Result::Kind::Folder;
        result.commandsEnabled = false;
    }

    grid.setRedraw(false);
    DetailGrid::Reset(grid);
    LogDatabase db;
    if (!db.open(options.databasePath)) {
        result.ok = parts::fail(options, db.lastError());
    } else if (result.kind == Result::Kind::Folder) {
        ShowFolderRows(grid);
    } else if (result.kind == Result::Kind::Log) {
        // No fill for the letter is not a failure: ok stays true and the grid stays as reset.
        if (Fill fill = fillOf(letter))
            result.ok = fill(grid, key, model, db, options);
    }
    db.close();
    // The fill's DetailGrid is already destroyed here, so its merge spans are in place before
    // drawing resumes.
    grid.setRedraw(true);
    return result;
}

} // namespace LogDetail
