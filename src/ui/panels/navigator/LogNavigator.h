#pragma once
// The data panel's log navigator: the log tree, the log list, the grouping
// boxes, the detail command and the delete menu, driven over the core's tree,
// list and deletion code. It works on the controls of the data panel
// (DataPanel) and records the selection in the window's selected-log record.

#include "records/LogList.h"
#include "records/LogTree.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include <array>

class BrowseDatasType;
class LogNavigatorHost;
class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

struct LogNavigatorControls {
    QWidget *panel = nullptr;            // the data panel's frame
    QTreeWidget *tvwLog = nullptr;       // the log tree
    QTreeWidget *lvwLog = nullptr;       // the log list
    std::array<QCheckBox *, 3> chkLog{}; // Serial No., Station ID, User ID
    QPushButton *cmdDetail = nullptr;
    QPushButton *cmdLogInst = nullptr;
    QCheckBox *chkRawData = nullptr;
};

class LogNavigator : public QObject {
    Q_OBJECT
public:
    // Item data roles of the tree and list items.
    enum Role {
        KeyRole = Qt::UserRole + 1, // the item's key
        TagRole,                    // list: the model of a log entry
        SeqNosRole,                 // list: the Log_head rows of a log entry
        IconRole,                   // the image list key of the item's icon
    };

    LogNavigator(const LogNavigatorControls &controls, LogNavigatorHost &host, BrowseDatasType &selectedLog,
                 QObject *parent = nullptr);
    ~LogNavigator() override;

    // ---- settings of the window
    // Where the log database is; empty means AppGlobals::DatabasePath.
    void setDatabasePath(const QString &path) { m_databasePath = path; }
    QString databasePath() const;
    // The flag that asks for a rebuild at the next build request; the window
    // may share its own (the download sets it after storing logs).
    void setStaleFlag(bool *flag) { m_stale = flag ? flag : &m_ownStale; }
    bool isStale() const { return *m_stale; }
    void setStale(bool stale) { *m_stale = stale; }
    void setHiddenMode(bool on) { m_hiddenMode = on; }
    void setDebugMode(bool on) { m_debugMode = on; }
    // The model shown when no log is stored (the link's model name).
    void setFallbackModel(const QString &model) { m_fallbackModel = model; }

    // ---- operations of the panel
    // Rebuilds the tree when it is stale; repaints it in any case.
    void MakeLogTree();
    void RefreshLogPanel();
    void ShowLogList(const QString &key, const QString &model);
    // Records what the preview of an entry selects and shows the preview.
    void ShowLogDetail(const QString &key, const QString &model);
    QString NodeModelName(const QString &key) const { return m_tree.NodeModelName(key); }
    QString KeyToWhereSql(const QString &key) const { return m_tree.KeyToWhere(key).sql(); }

    // Event handling (the controls' signals call these; tests call them too).
    void TreeClick(const QString &key);
    void ListClick(const QString &key);
    void TreePress(const QString &key, Qt::MouseButton button);
    void ListPress(const QString &key, Qt::MouseButton button);
    void ListDoubleClick();
    void ListColumnClick();
    void DetailCommand();
    void GroupingChanged();
    void RawDataClicked();
    // The delete menu's command, on the key last right-clicked.
    void DeleteLogs();

    // ---- state, for the window and for tests
    const LogTree &tree() const { return m_tree; }
    const LogListing &listing() const { return m_listing; }
    QString pressedKey() const { return m_pressedKey; }
    QString deleteTag() const;
    QString listDropHighlight() const { return m_listDrop; }
    QString treeDropHighlight() const { return m_treeDrop; }
    QMenu *deleteMenu() const { return m_menu; }
    QTreeWidgetItem *treeItem(const QString &key) const;
    QTreeWidgetItem *listItem(const QString &key) const;
    bool busy() const { return m_busy; }
    // The model of the selected log (as the selected-log record holds it).
    QString selectedModel() const;

    // The first scrollable row that puts the alarm moment (row 361) in the
    // middle of a table whose last visible row at the top is lastVisibleRow.
    static int AlarmMomentTopRow(int lastVisibleRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTreeWidget();
    // The note that the program runs without its database, wrapped at the
    // tree's width.
    void fitWithoutDatabaseNote();
    void fillListWidget();
    void recordSelection(const QString &key, const QString &tag);
    // The current item set by the panel itself: no pick of the operator.
    void setCurrent(QTreeWidget *view, QTreeWidgetItem *item);
    // The operator moved the current item (by key or by a press): the same
    // as a click on it. A click then picks only an item it did not move to.
    void currentMoved(QTreeWidget *view, QTreeWidgetItem *item);
    void itemClicked(QTreeWidget *view, QTreeWidgetItem *item);
    // The tree's or the list's click handler for the item with the key.
    void pick(QTreeWidget *view, const QString &key);
    void setListDrop(const QString &key);
    void setTreeDrop(const QString &key);
    void setPanelBusy(bool busy);
    void setDetailEnabled(bool enabled);
    QString describeListItem(QTreeWidgetItem *item, QChar letter) const;
    // After the log shown or chosen was deleted: no choice, an empty
    // preview, no entry current and View Data disabled.
    void forgetDeletedLog();
    void sortList(Qt::SortOrder order);
    QString firstListKey() const;
    QString firstListTag() const;

    LogNavigatorControls m_c;
    LogNavigatorHost &m_host;
    BrowseDatasType &m_selected;
    LogTree m_tree;
    LogListing m_listing;
    QList<QTreeWidgetItem *> m_treeItems; // by tree node index
    QString m_databasePath;
    QString m_fallbackModel = QStringLiteral("MORVEX");
    bool m_ownStale = true;
    bool *m_stale = &m_ownStale;
    bool m_hiddenMode = false;
    bool m_debugMode = false;
    bool m_busy = false;
    // The tree was last made with no database to read (none named, or its
    // file gone): the panel says the program runs without one.
    bool m_withoutDatabase = false;
    // Its note in the tree (invalid while there is none).
    QPersistentModelIndex m_note;
    bool m_listSorted = false;
    Qt::SortOrder m_listOrder = Qt::AscendingOrder;
    QString m_pressedKey;
    int m_quietMoves = 0;             // above 0 while the panel sets the current item itself
    QTreeWidget *m_movedIn = nullptr; // where the operator last moved the current item
    QString m_movedTo;                // and to which key, until the next press
    QString m_listDrop;
    QString m_treeDrop;
    QString m_shownKey; // the key the preview shows
    QMenu *m_menu = nullptr;
    QAction *m_delete = nullptr;
};
