#pragma once
// The log tree of the data panel, without widgets: per model a root, below it
// the chosen ID levels (serial number, station, user, in that order), the
// month folders and, under each month, one folder per log kind that has logs
// there, in the fixed kind order. The logs themselves are entries of the log
// list, never tree nodes.
//
// The whole tree is read with one query and built in memory, so a build never
// stops half way to let other events in, and costs the same whatever the
// number of nodes. Sibling group nodes are in ascending order of their texts.

#include "records/LogFilter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class LogDatabase;

struct LogTreeNode {
    QString key;
    QString text;
    QChar letter;
    int parent = -1;                                        // index of the parent node, -1 for a model root
    QList<int> children;                                    // indexes, in display order
    LogFilter::Column column = LogFilter::Column::SerialNo; // group nodes
    int types = 0;                                          // kind folders: the Log_head Types code
    QString image;                                          // image list keys
    QString selectedImage;
};

class LogTree {
public:
    struct Grouping {
        bool serial = false;
        bool station = false;
        bool user = false;
    };

    // The stored model names in ascending order; the fallback (the link's
    // model name) when there are none. False (with the fallback alone in
    // models) when Log_head cannot be read.
    static bool LoadModelList(LogDatabase &db, const QString &fallbackModel, QStringList &models,
                              QString *error = nullptr);

    // Rebuilds the whole tree. Power and setting-change folders appear only
    // in the hidden service mode. On a failure the tree holds the model roots
    // alone and the result is false.
    bool Build(LogDatabase &db, const Grouping &grouping, bool hiddenMode, const QString &fallbackModel,
               QString *error = nullptr);
    void Clear();

    const QStringList &ModelList() const { return m_models; }
    int count() const { return int(m_nodes.size()); }
    const LogTreeNode &node(int index) const { return m_nodes.at(index); }
    // -1 when no node has the key.
    int indexOf(const QString &key) const { return m_index.value(key, -1); }
    QList<int> roots() const { return m_roots; }
    // Line style of the tree control: 0 tree lines for one model, 1 root lines for more.
    int lineStyle() const { return m_models.size() > 1 ? 1 : 0; }

    // The condition of the rows under the node; empty for a model root.
    // found is false (and the condition empty) when no node has the key.
    LogFilter KeyToWhere(const QString &key, bool *found = nullptr) const;
    // The text of the node's model root; empty for an unknown key.
    QString NodeModelName(const QString &key) const;

private:
    struct Level;
    struct LevelSpec;
    struct ModelPass;
    int addNode(LogTreeNode node);
    // Adds the levels below the node at nodeIndex from the group values read
    // for it (level, at the given depth of pass.levels): the next ID or month
    // level, each node followed by its own levels, and below a month its
    // kind folders.
    void AddLogTreeNodes(const ModelPass &pass, const Level &level, int nodeIndex, int depth);

    QStringList m_models;
    QList<LogTreeNode> m_nodes;
    QList<int> m_roots;
    QHash<QString, int> m_index;
};
