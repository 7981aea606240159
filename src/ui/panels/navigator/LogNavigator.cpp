#include "ui/panels/navigator/LogNavigator.h"

#include "ui/grid/ColumnFit.h"

#include "records/BrowseDatasType.h"
#include "records/DeletionSubject.h"
#include "records/LogDeletion.h"
#include "records/LogNodeKey.h"
#include "records/TrendViewFlags.h"
#include "records/clsAlarm.h"
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/panels/navigator/LogNavigatorHost.h"
#include "ui/panels/navigator/NavigatorIcons.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/LinkHold.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

using LogNodeKey::LetterClass;

const QBrush kDropBrush(QColor(0, 120, 215, 60));
// The line that says the program runs without its log database.
constexpr int kWithoutDatabaseText = 5789;

// The log a single deletion asks about: "~1 of ~2, User ID ~3" (kind, date,
// user) and "~1 of ~2" where the list shows no user.
constexpr int kTextLogOfDateAndUser = 5329;
constexpr int kTextLogOfDate = 5330;
// "~1 to ~2": the dates of an entry of several logs.
constexpr int kTextFirstToLast = 5331;

LetterClass classOf(const QString &key)
{
    return LogNodeKey::Classify(LogNodeKey::Letter(key));
}

// Moves of the current item that the panel makes itself (a list refilled, a
// node chosen for its menu, an entry deleted) are no picks of the operator.
struct QuietMoves {
    explicit QuietMoves(int &depth) : m_depth(depth) { ++m_depth; }
    ~QuietMoves() { --m_depth; }
    QuietMoves(const QuietMoves &) = delete;
    QuietMoves &operator=(const QuietMoves &) = delete;

private:
    int &m_depth;
};

} // namespace

LogNavigator::LogNavigator(const LogNavigatorControls &controls, LogNavigatorHost &host,
                           BrowseDatasType &selectedLog, QObject *parent)
    : QObject(parent), m_c(controls), m_host(host), m_selected(selectedLog)
{
    QTreeWidget *tree = m_c.tvwLog;
    QTreeWidget *list = m_c.lvwLog;
    // Node texts make the queries of the nodes, so they are never edited.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderHidden(true);
    tree->setSortingEnabled(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(false); // the panel sorts itself, by the first column only
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);

    tree->viewport()->installEventFilter(this);
    list->viewport()->installEventFilter(this);

    // The current item moves by mouse or by key; either way the preview and
    // the selection follow it. A click on the item already current picks it
    // again.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { currentMoved(m_c.tvwLog, item); });
    connect(list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { currentMoved(m_c.lvwLog, item); });
    connect(tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { itemClicked(m_c.tvwLog, item); });
    connect(list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { itemClicked(m_c.lvwLog, item); });
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int) { ListColumnClick(); });
    for (QCheckBox *box : m_c.chkLog) {
        if (box)
            connect(box, &QCheckBox::clicked, this, [this](bool) { GroupingChanged(); });
    }
    if (m_c.cmdDetail) {
        m_c.cmdDetail->setEnabled(false);
        connect(m_c.cmdDetail, &QPushButton::clicked, this, [this] { DetailCommand(); });
    }
    if (m_c.chkRawData)
        connect(m_c.chkRawData, &QCheckBox::clicked, this, [this](bool) { RawDataClicked(); });

    m_menu = new QMenu(tree);
    m_menu->setObjectName(QStringLiteral("mnuDeletes"));
    m_delete = m_menu->addAction(QStringLiteral("Delete"));
    m_delete->setObjectName(QStringLiteral("mnuDelete"));
    connect(m_delete, &QAction::triggered, this, [this] { DeleteLogs(); });
}

LogNavigator::~LogNavigator() = default;

QString LogNavigator::databasePath() const
{
    return m_databasePath.isEmpty() ? AppGlobals::DatabasePath : m_databasePath;
}

QString LogNavigator::deleteTag() const
{
    return m_delete->data().toString();
}

QTreeWidgetItem *LogNavigator::treeItem(const QString &key) const
{
    const int index = m_tree.indexOf(key);
    return index >= 0 && index < m_treeItems.size() ? m_treeItems.at(index) : nullptr;
}

QTreeWidgetItem *LogNavigator::listItem(const QString &key) const
{
    QTreeWidget *list = m_c.lvwLog;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, KeyRole).toString() == key)
            return list->topLevelItem(i);
    }
    return nullptr;
}

int LogNavigator::AlarmMomentTopRow(int lastVisibleRow)
{
    // Halves go to the even neighbour, as the default rounding mode does.
    return int(std::nearbyint(361.0 - lastVisibleRow / 2.0 + 1.0));
}

void LogNavigator::setPanelBusy(bool busy)
{
    m_busy = busy;
    if (m_c.panel)
        m_c.panel->setEnabled(!busy);
}

void LogNavigator::setDetailEnabled(bool enabled)
{
    if (m_c.cmdDetail)
        m_c.cmdDetail->setEnabled(enabled);
    if (m_c.cmdLogInst)
        m_c.cmdLogInst->setEnabled(enabled);
}

// ---- tree

void LogNavigator::MakeLogTree()
{
    if (m_busy)
        return;
    if (*m_stale) {
        setPanelBusy(true);
        LogDatabase db;
        QString error;
        LogTree::Grouping grouping;
        grouping.serial = m_c.chkLog[0] && m_c.chkLog[0]->isChecked();
        grouping.station = m_c.chkLog[1] && m_c.chkLog[1]->isChecked();
        grouping.user = m_c.chkLog[2] && m_c.chkLog[2]->isChecked();
        const QString path = databasePath();
        m_withoutDatabase = path.isEmpty() || !QFileInfo::exists(path);
        bool ok = db.open(path);
        if (!ok)
            error = db.lastError();
        // Also without a database the tree gets its one root (the link's model).
        QString buildError;
        if (!m_tree.Build(db, grouping, m_hiddenMode, m_fallbackModel, &buildError) && ok) {
            ok = false;
            error = buildError;
        }
        db.close();
        fillTreeWidget();
        setPanelBusy(false);
        if (ok)
            *m_stale = false;
        else if (path.isEmpty())
            // Without a database the tree says so itself, and the message
            // at the start (or at the letting go) said why: that no file is
            // named adds nothing for the operator.
            CommLog::Write(QStringLiteral("Log tree without a database: ") + error);
        else
            // Stays stale, so the next showing of the panel tries again.
            m_host.ReportFailure(error);
    }
    m_c.tvwLog->viewport()->update();
}

void LogNavigator::fillTreeWidget()
{
    const QuietMoves quiet(m_quietMoves);
    QTreeWidget *tree = m_c.tvwLog;
    tree->setUpdatesEnabled(false);
    tree->clear();
    m_treeItems.clear();
    m_treeDrop.clear();
    // 100 twips of indentation; lines between the roots only with several models.
    tree->setIndentation(qMax(7, int(100 / 15.0 * tree->logicalDpiX() / 96.0)));
    tree->setRootIsDecorated(m_tree.lineStyle() == 1);
    m_treeItems.reserve(m_tree.count());
    for (int i = 0; i < m_tree.count(); ++i) {
        const LogTreeNode &n = m_tree.node(i);
        auto *item = n.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(m_treeItems.at(n.parent));
        item->setText(0, n.text);
        item->setData(0, KeyRole, n.key);
        item->setData(0, IconRole, n.image);
        item->setIcon(0, NavigatorIcons::icon(n.image));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_treeItems.append(item);
    }
    for (int root : m_tree.roots())
        m_treeItems.at(root)->setExpanded(true);
    if (m_withoutDatabase) {
        // Said in the panel itself: a root without logs alone reads as a
        // database that holds none. Not a node: nothing to pick or delete.
        auto *note = new QTreeWidgetItem(tree);
        note->setText(0, modMain::LoadResText(kWithoutDatabaseText));
        note->setToolTip(0, note->text(0));
        note->setForeground(0, QColor(192, 0, 0)); // as the failures in the information box
        note->setFlags(Qt::ItemIsEnabled);
        m_note = tree->model()->index(tree->indexOfTopLevelItem(note), 0);
    }
    tree->setWordWrap(m_withoutDatabase);
    fitWithoutDatabaseNote();
    tree->setUpdatesEnabled(true);
}

void LogNavigator::fitWithoutDatabaseNote()
{
    // A tree view measures each row on one line whatever its wrap: the note
    // gets the height that its text takes wrapped at the width the tree
    // gives it, measured as the view's delegate measures an item (not
    // through the delegate itself, which would answer the height set here).
    if (!m_note.isValid())
        return;
    QTreeWidget *tree = m_c.tvwLog;
    QTreeWidgetItem *note = tree->topLevelItem(m_note.row());
    if (!note)
        return;
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.widget = tree;
    option.font = tree->font();
    option.text = note->text(0);
    option.features = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const int indent = tree->rootIsDecorated() ? tree->indentation() : 0;
    option.rect = QRect(0, 0, std::max(1, tree->viewport()->width() - indent), 1);
    const QSize size = tree->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), tree);
    if (note->sizeHint(0) != size) {
        note->setSizeHint(0, size);
        // The view keeps the heights it measured until it lays its rows out
        // again.
        tree->doItemsLayout();
    }
}

void LogNavigator::RefreshLogPanel()
{
    m_c.tvwLog->viewport()->update();
    m_c.lvwLog->viewport()->update();
}

void LogNavigator::setTreeDrop(const QString &key)
{
    if (QTreeWidgetItem *old = treeItem(m_treeDrop))
        old->setBackground(0, QBrush());
    m_treeDrop = key;
    if (QTreeWidgetItem *item = treeItem(key))
        item->setBackground(0, kDropBrush);
}

// ---- list

void LogNavigator::ShowLogList(const QString &key, const QString &model)
{
    LogDatabase db;
    LogListing listing;
    QString error;
    bool ok = db.open(databasePath());
    if (ok)
        ok = LogList::Build(db, m_tree, key, model, m_debugMode, listing, &error);
    else
        error = db.lastError();
    db.close();
    if (!ok && !error.isEmpty())
        m_host.ReportFailure(error);
    if (listing.kind == LogListing::Kind::Unchanged) {
        m_c.lvwLog->viewport()->update();
        return;
    }
    m_listing = listing;
    fillListWidget();

    if (listing.kind == LogListing::Kind::Group) {
        if (!listing.items.isEmpty()) {
            setCurrent(m_c.lvwLog, m_c.lvwLog->topLevelItem(0));
            setListDrop(firstListKey());
            m_selected.Types = 0;
            m_selected.SeqNo = 0;
        }
        return;
    }
    if (listing.items.isEmpty()) {
        // No logs: the preview shows the folder placeholder.
        m_shownKey.clear();
        m_host.ShowFolderPlaceholder();
        setDetailEnabled(false);
        setListDrop(QString());
    } else {
        setCurrent(m_c.lvwLog, m_c.lvwLog->topLevelItem(0));
        setListDrop(firstListKey());
    }
    m_selected.Types = 0;
    m_selected.SeqNo = 0;
}

void LogNavigator::fillListWidget()
{
    const QuietMoves quiet(m_quietMoves);
    QTreeWidget *list = m_c.lvwLog;
    list->setUpdatesEnabled(false);
    list->clear();
    m_listDrop.clear();
    list->setColumnCount(int(m_listing.columns.size()));
    QStringList headings;
    for (const LogListColumn &c : std::as_const(m_listing.columns))
        headings << c.text;
    list->setHeaderLabels(headings);
    const int width = list->viewport()->width() > 0 ? list->viewport()->width() : list->width();
    for (int i = 0; i < m_listing.columns.size(); ++i)
        list->setColumnWidth(i, int(m_listing.columns.at(i).widthFraction * width));
    QList<QTreeWidgetItem *> items;
    items.reserve(m_listing.items.size());
    for (const LogListItem &li : std::as_const(m_listing.items)) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, li.text);
        for (int i = 0; i < li.subItems.size() && i + 1 < list->columnCount(); ++i)
            item->setText(i + 1, li.subItems.at(i));
        item->setData(0, KeyRole, li.key);
        item->setData(0, TagRole, li.tag);
        QVariantList seqNos;
        for (qint64 s : li.seqNos)
            seqNos << s;
        item->setData(0, SeqNosRole, seqNos);
        item->setData(0, IconRole, li.smallIcon);
        item->setIcon(0, NavigatorIcons::icon(li.smallIcon));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        items << item;
    }
    list->addTopLevelItems(items);
    m_listSorted = m_listing.sorted;
    m_listOrder = Qt::AscendingOrder;
    if (m_listSorted)
        sortList(Qt::AscendingOrder);
    ColumnFit::FitToTexts(list, list->header());
    list->setUpdatesEnabled(true);
}

void LogNavigator::sortList(Qt::SortOrder order)
{
    m_listOrder = order;
    m_c.lvwLog->sortItems(0, order);
}

void LogNavigator::setListDrop(const QString &key)
{
    if (QTreeWidgetItem *old = listItem(m_listDrop)) {
        for (int c = 0; c < m_c.lvwLog->columnCount(); ++c)
            old->setBackground(c, QBrush());
    }
    m_listDrop = key;
    if (QTreeWidgetItem *item = listItem(key)) {
        for (int c = 0; c < m_c.lvwLog->columnCount(); ++c)
            item->setBackground(c, kDropBrush);
    }
}

QString LogNavigator::firstListKey() const
{
    QTreeWidgetItem *item = m_c.lvwLog->topLevelItem(0);
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString LogNavigator::firstListTag() const
{
    QTreeWidgetItem *item = m_c.lvwLog->topLevelItem(0);
    return item ? item->data(0, TagRole).toString() : QString();
}

// ---- selection

void LogNavigator::ShowLogDetail(const QString &key, const QString &model)
{
    setDetailEnabled(true);
    m_selected.setModelName(model);
    const QChar letter = LogNodeKey::Letter(key);
    const LetterClass cls = LogNodeKey::Classify(letter);
    // Every log kind but the sensor change history can be opened.
    if (cls == LetterClass::Item && letter != u'Q') {
        m_selected.Types = LogNodeKey::KindByItemLetter(letter)->types;
        m_selected.SeqNo = LogNodeKey::Payload(key).toLongLong();
        m_selected.Keys = key;
    }
    // Every key goes through the detail dispatch: a log gets its fill, a
    // group or folder its two rows, any other letter the reset grid alone,
    // so no earlier log's rows stay beside another pick.
    m_shownKey = key;
    m_host.ShowDetailPreview(key, model);
    if (cls != LetterClass::Item && cls != LetterClass::None)
        setDetailEnabled(false);
}

void LogNavigator::recordSelection(const QString &key, const QString &tag)
{
    m_selected.setModelName(tag);
    const QChar letter = LogNodeKey::Letter(key);
    if (const LogNodeKey::KindInfo *kind = LogNodeKey::KindByItemLetter(letter)) {
        m_selected.Types = kind->types;
        m_selected.SeqNo = LogNodeKey::Payload(key).toLongLong();
        m_selected.Keys = key;
    }
}

QString LogNavigator::selectedModel() const
{
    return m_selected.ModelName();
}

void LogNavigator::setCurrent(QTreeWidget *view, QTreeWidgetItem *item)
{
    const QuietMoves quiet(m_quietMoves);
    view->setCurrentItem(item);
}

void LogNavigator::currentMoved(QTreeWidget *view, QTreeWidgetItem *item)
{
    if (m_quietMoves > 0 || !item)
        return;
    const QString key = item->data(0, KeyRole).toString();
    // The click that follows a press which moved here picks nothing again.
    m_movedIn = view;
    m_movedTo = key;
    pick(view, key);
}

void LogNavigator::itemClicked(QTreeWidget *view, QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = item->data(0, KeyRole).toString();
    const bool picked = m_movedIn == view && m_movedTo == key;
    m_movedIn = nullptr;
    m_movedTo.clear();
    if (!picked)
        pick(view, key);
}

void LogNavigator::pick(QTreeWidget *view, const QString &key)
{
    if (view == m_c.tvwLog)
        TreeClick(key);
    else
        ListClick(key);
}

void LogNavigator::TreeClick(const QString &key)
{
    if (m_busy || m_tree.indexOf(key) < 0)
        return;
    ShowLogList(key, m_tree.NodeModelName(key));
    if (m_c.lvwLog->topLevelItemCount() == 0)
        return;
    const QString first = firstListKey();
    const QString tag = firstListTag();
    ShowLogDetail(first, tag);
    recordSelection(first, tag);
}

void LogNavigator::ListClick(const QString &key)
{
    if (m_busy)
        return;
    QTreeWidgetItem *item = listItem(key);
    if (!item)
        return;
    const QString tag = item->data(0, TagRole).toString();
    ShowLogDetail(key, tag);
    setListDrop(QString());
    recordSelection(key, tag);
}

void LogNavigator::TreePress(const QString &key, Qt::MouseButton button)
{
    if (m_busy)
        return;
    QTreeWidgetItem *item = treeItem(key);
    if (!item)
        return;
    setTreeDrop(QString());
    if (button != Qt::RightButton) {
        m_pressedKey = key;
        return;
    }
    setCurrent(m_c.tvwLog, item);
    ShowLogList(key, m_tree.NodeModelName(key));
    m_delete->setData(key);
    m_menu->popup(QCursor::pos());
}

void LogNavigator::ListPress(const QString &key, Qt::MouseButton button)
{
    if (m_busy)
        return;
    QTreeWidgetItem *item = listItem(key);
    if (!item)
        return;
    if (button != Qt::RightButton) {
        m_pressedKey = key;
        return;
    }
    setListDrop(QString());
    ShowLogDetail(key, item->data(0, TagRole).toString());
    setCurrent(m_c.lvwLog, item);
    m_delete->setData(key);
    m_menu->popup(QCursor::pos());
}

void LogNavigator::ListDoubleClick()
{
    if (m_busy || m_pressedKey.isEmpty())
        return;
    const LetterClass cls = classOf(m_pressedKey);
    if (cls == LetterClass::Root || cls == LetterClass::Group || cls == LetterClass::KindFolder) {
        QTreeWidgetItem *node = treeItem(m_pressedKey);
        // A key the rebuilt tree no longer holds, or a root without a
        // parent to open, ends the double-click quietly.
        if (!node || !node->parent())
            return;
        node->parent()->setExpanded(true);
        const QString model = m_tree.NodeModelName(m_pressedKey);
        ShowLogList(m_pressedKey, model);
        if (m_c.lvwLog->topLevelItemCount() > 0)
            ShowLogDetail(firstListKey(), model);
        return;
    }
    if (m_selected.SeqNo != 0 && m_selected.Types != 0)
        DetailCommand();
}

void LogNavigator::ListColumnClick()
{
    if (m_listSorted) {
        sortList(m_listOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        m_listSorted = true;
        sortList(Qt::AscendingOrder);
    }
    m_c.lvwLog->viewport()->update();
}

void LogNavigator::DetailCommand()
{
    if (m_selected.Types == 0) {
        m_host.Ask(modMain::LoadResText(5301), modMain::LoadResText(5302), QMessageBox::Ok,
                   QMessageBox::Information);
        return;
    }
    // The detail command opens long interval trends condensed unless the
    // settings ask for the complete view.
    TrendViewFlags::CondensedView = !modSettings::CompletelyView;
    m_host.OpenSelectedLog();
}

void LogNavigator::GroupingChanged()
{
    if (databasePath().isEmpty() || m_busy)
        return;
    for (QCheckBox *box : m_c.chkLog)
        if (box)
            box->setEnabled(false);
    m_host.SetMenuEnabled(false);
    *m_stale = true;
    MakeLogTree();
    QTreeWidgetItem *current = m_c.tvwLog->currentItem();
    if (!current && m_c.tvwLog->topLevelItemCount() > 0) {
        current = m_c.tvwLog->topLevelItem(0);
        setCurrent(m_c.tvwLog, current);
    }
    if (current)
        TreeClick(current->data(0, KeyRole).toString());
    for (QCheckBox *box : m_c.chkLog)
        if (box)
            box->setEnabled(true);
    m_host.SetMenuEnabled(true);
}

void LogNavigator::RawDataClicked()
{
    TrendViewFlags::ExportRawData = m_c.chkRawData && m_c.chkRawData->isChecked();
}

// ---- deletion

namespace {
// "The log database is being checked for damage (~1% done): the deletion
// follows once the check has answered."; "Nothing was deleted: the check
// found a problem in the log database ~1, and the program goes on without it."
constexpr int kDeletionWaitsForCheckText = 20241;
constexpr int kNothingDeletedLetGoText = 20249;
// "Nothing was deleted: another operation is under way. Delete again when it
// has finished."
constexpr int kNothingDeletedBusyText = 20260;
} // namespace

void LogNavigator::DeleteLogs()
{
    const QString key = deleteTag();
    if (key.isEmpty() || m_busy)
        return;
    const QChar letter = LogNodeKey::Letter(key);
    const LetterClass cls = LogNodeKey::Classify(letter);
    const int titleText = cls == LetterClass::Root ? 5318 : cls == LetterClass::Item ? 5328 : 5340;
    // The deletion holds the program from its password to its end, as any
    // operation does: no automatic run, store or other deletion starts
    // inside it (an instrument put on meanwhile waits with its run), and
    // none that holds it now is cut into.
    LinkHold::Scope hold(&m_host.OperationHold(), LinkHold::Use::Deletion);
    if (!hold.Taken()) {
        m_host.Ask(modMain::LoadResText(kNothingDeletedBusyText), modMain::LoadResText(titleText),
                   QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (!m_host.AskPassword())
        return;

    QString model;
    QString itemText;
    QList<qint64> seqNos;
    int listRow = -1;
    if (cls == LetterClass::Root) {
        const int index = m_tree.indexOf(key);
        if (index < 0)
            return;
        model = m_tree.node(index).text;
    } else if (cls == LetterClass::Group || cls == LetterClass::KindFolder) {
        if (m_tree.indexOf(key) < 0)
            return;
        model = m_tree.NodeModelName(key);
    } else if (cls == LetterClass::Item) {
        QTreeWidgetItem *item = listItem(key);
        if (!item)
            return;
        model = item->data(0, TagRole).toString();
        itemText = describeListItem(item, letter);
        for (const QVariant &v : item->data(0, SeqNosRole).toList())
            seqNos << v.toLongLong();
        listRow = m_c.lvwLog->indexOfTopLevelItem(item);
    } else {
        return;
    }

    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    QMessageBox::StandardButton answer;
    if (cls == LetterClass::Root)
        answer =
            m_host.Ask(modMain::LoadResText(5317), modMain::LoadResText(5318), yesNo, QMessageBox::Question);
    else if (cls == LetterClass::Item)
        answer = m_host.Ask(modMain::LoadResText(5327, itemText), modMain::LoadResText(5328), yesNo,
                            QMessageBox::Question);
    else
        answer =
            m_host.Ask(modMain::LoadResText(5339), modMain::LoadResText(5340), yesNo, QMessageBox::Question);
    if (answer != QMessageBox::Yes)
        return;
    // What goes is what the node selects as the operator answers: fixed now,
    // before any wait, so a log stored after the answer is never deleted.
    LogDeletion::Chosen chosen;
    if (cls == LetterClass::Root || cls == LetterClass::Group || cls == LetterClass::KindFolder) {
        LogDatabase db;
        QString error;
        bool ok = db.open(databasePath());
        if (!ok)
            error = db.lastError();
        else if (cls == LetterClass::Root)
            ok = LogDeletion::ChooseModelRoot(db, model, m_tree.ModelList().size(), chosen, &error);
        else
            ok = LogDeletion::ChooseFiltered(db, model, m_tree.KeyToWhere(key), chosen, &error);
        db.close();
        if (!ok) {
            m_host.ReportFailure(error);
            return;
        }
    }
    // Asked while the check of the database after the start has not
    // answered: the deletion waits for it, and what it relies on is asked
    // again afterwards (the program may have let go of the database).
    switch (
        CheckWaitWindow::Wait(m_c.tvwLog, m_host.WaitHost(), databasePath(), kDeletionWaitsForCheckText)) {
    case DatabaseCheckWait::Outcome::Free:
        break;
    case DatabaseCheckWait::Outcome::LetGo:
        m_host.ReportFailure(DatabaseCheckWait::LetGoWords(kNothingDeletedLetGoText, databasePath()));
        return;
    case DatabaseCheckWait::Outcome::Ending:
        return;
    }

    setPanelBusy(true);
    LogDatabase db;
    LogDeletion::Result result;
    QString error;
    bool ok = db.open(databasePath());
    if (!ok) {
        error = db.lastError();
    } else if (cls == LetterClass::Item) {
        ok = LogDeletion::DeleteLogs(db, model, LogNodeKey::KindByItemLetter(letter)->types, seqNos, result,
                                     &error);
    } else {
        ok = LogDeletion::DeleteChosen(db, chosen, result, &error);
    }
    db.close();
    setPanelBusy(false);

    if (!ok)
        m_host.ReportFailure(error);
    for (const QString &file : std::as_const(result.fileErrors))
        m_host.ReportFailure(file);

    if (cls == LetterClass::Item) {
        if (ok) {
            const QuietMoves quiet(m_quietMoves);
            delete m_c.lvwLog->takeTopLevelItem(listRow);
            if (m_listDrop == key)
                m_listDrop.clear();
            m_listing.items.removeIf([&](const LogListItem &i) { return i.key == key; });
            // The log shown or chosen is gone: nothing may go on showing it,
            // nor open another in its place. The preview and the choice are
            // emptied, no entry stands for it and View Data waits for a pick.
            if (m_shownKey == key || (m_selected.Types != 0 && m_selected.Keys == key))
                forgetDeletedLog();
        }
        m_c.lvwLog->viewport()->update();
        return;
    }

    // The tree changed: rebuild it and list what stands where the node stood.
    QString parentKey;
    int parentIndex = -1;
    if (cls != LetterClass::Root) {
        const int index = m_tree.indexOf(key);
        parentIndex = m_tree.node(index).parent;
        parentKey = m_tree.node(parentIndex).key;
    }
    *m_stale = true;
    MakeLogTree();
    // The log shown or chosen may be among those gone, and the list below
    // stands for another node: the preview and the choice are emptied and
    // View Data waits for a pick, whichever logs went.
    forgetDeletedLog();
    QString showKey = LogNodeKey::RootKey(0);
    if (cls != LetterClass::Root) {
        // The parent itself when it is still there (its texts make its key),
        // else the node that now has its place.
        if (m_tree.indexOf(parentKey) >= 0)
            showKey = parentKey;
        else if (parentIndex < m_tree.count())
            showKey = m_tree.node(parentIndex).key;
        if (QTreeWidgetItem *node = treeItem(showKey)) {
            setCurrent(m_c.tvwLog, node);
            setTreeDrop(showKey);
        }
    }
    ShowLogList(showKey, m_tree.NodeModelName(showKey));
}

// What the question before a single log's deletion names: the log's kind
// (a trend log with its own name), the date its preview shows and its users.
// A history or event log is listed by the day of its download, which names
// none of its tests or events. Logs of the other kinds are all named after
// their kind, which the question gives in the user's language.
QString LogNavigator::describeListItem(QTreeWidgetItem *item, QChar letter) const
{
    const LogNodeKey::KindInfo *kind = LogNodeKey::KindByItemLetter(letter);
    const QString name = item->text(0).trimmed();
    QString what = kind ? modMain::LoadResText(kind->folderText) : QString();
    const bool ownName = letter == u'G' || letter == u'a' || letter == u'K';
    if (what.isEmpty())
        what = name;
    else if (ownName && !name.isEmpty())
        what += QLatin1Char(' ') + name;

    QList<qint64> seqNos;
    for (const QVariant &v : item->data(0, SeqNosRole).toList())
        seqNos << v.toLongLong();
    DeletionSubject::Subject subject;
    LogDatabase db;
    QString error;
    bool read = kind && db.open(databasePath());
    if (!read && kind)
        error = db.lastError();
    if (read &&
        !DeletionSubject::Read(db, item->data(0, TagRole).toString(), kind->types, seqNos, subject, &error))
        read = false;
    db.close();
    QString date;
    QString user;
    if (read) {
        const QString general = QStringLiteral("General Date");
        if (subject.dated) {
            date = modMain::FormatDateTimeText(subject.first, general);
            const QString last = modMain::FormatDateTimeText(subject.last, general);
            if (last != date)
                date = modMain::LoadResText(kTextFirstToLast, date, last);
        }
        const bool japanese = modMain::CurrentTextLanguage() == modMain::TextLanguage::Japanese;
        user = subject.users.join(japanese ? QStringLiteral("、") : QStringLiteral(", "));
    } else {
        // The list's own texts, when the database cannot tell more.
        if (!error.isEmpty())
            m_host.ReportFailure(error);
        const bool period = m_c.lvwLog->columnCount() == 4;
        date = item->text(period ? 2 : 4).trimmed();
        user = period ? QString() : item->text(3).trimmed();
    }
    if (date.isEmpty())
        return what;
    if (user.isEmpty())
        return modMain::LoadResText(kTextLogOfDate, what, date);
    return modMain::LoadResText(kTextLogOfDateAndUser, {what, date, user});
}

void LogNavigator::forgetDeletedLog()
{
    m_selected.Types = 0;
    m_selected.SeqNo = 0;
    m_selected.Keys.clear();
    m_shownKey.clear();
    {
        const QuietMoves quiet(m_quietMoves);
        m_c.lvwLog->setCurrentItem(nullptr);
        m_c.lvwLog->clearSelection();
    }
    setListDrop(QString());
    m_host.ClearDetailPreview();
    setDetailEnabled(false);
}

// ---- mouse

bool LogNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is asked first: while a view is being destroyed its
    // viewport still sends events here, and the view is no scroll area any
    // more to ask for its viewport.
    if (event->type() == QEvent::Resize && m_note.isValid() && watched == m_c.tvwLog->viewport())
        fitWithoutDatabaseNote();
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const bool inTree = watched == m_c.tvwLog->viewport();
    const bool inList = watched == m_c.lvwLog->viewport();
    if (inTree || inList) {
        // A new press: what an earlier key or press moved to is no longer
        // the item this press may click.
        m_movedIn = nullptr;
        m_movedTo.clear();
        auto *me = static_cast<QMouseEvent *>(event);
        QTreeWidget *view = inTree ? m_c.tvwLog : m_c.lvwLog;
        QTreeWidgetItem *item = view->itemAt(me->position().toPoint());
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (inList) {
                if (item && me->button() != Qt::RightButton)
                    m_pressedKey = item->data(0, KeyRole).toString();
                ListDoubleClick();
                return true;
            }
            return false;
        }
        if (item) {
            const QString key = item->data(0, KeyRole).toString();
            if (inTree)
                TreePress(key, me->button());
            else
                ListPress(key, me->button());
            if (me->button() == Qt::RightButton)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
