/*
 * Reads the distinct group values of Log_head, sorts them into nested maps and flattens these into
 * one node list whose links are list indexes. Build clears the old tree, fills one Level hierarchy
 * per model, adds each root and lets AddLogTreeNodes add what lies below. KeyToWhere and
 * NodeModelName start at a key's node and follow the parent links up. A parent is added before its
 * children and so has the smaller index, which is why those walks end at a root.
 */
#include "records/LogTree.h"

#include "records/LogNodeKey.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"

#include <map>
#include <memory>
#include <set>

namespace {

const QString kCloseFolder = QStringLiteral("CloseFolder");
const QString kOpenFolder = QStringLiteral("OpenFolder");
const QString kRootImage = QStringLiteral("MORVEX");

} // namespace

// Group values of one model, level by level; the kind codes at the month level.
struct LogTree::Level {
    // The map's ordering by text is what puts sibling nodes in ascending order.
    std::map<QString, std::unique_ptr<Level>> children;
    std::set<int> types;
};

struct LogTree::LevelSpec {
    LogFilter::Column column;
    QChar letter;
};

// What every level of one model's subtree is built with.
struct LogTree::ModelPass {
    QList<LevelSpec> levels; // the chosen ID levels, then the month
    int modelNumber = 0;     // 1 for the first model
    bool hiddenMode = false;
};

bool LogTree::LoadModelList(LogDatabase &db, const QString &fallbackModel, QStringList &models,
                            QString *error)
{
    models.clear();
    QList<DbRow> rows;
    const bool ok = db.select(
        QStringLiteral("SELECT Model FROM Log_head WHERE Model IS NOT NULL GROUP BY Model ORDER BY Model"),
        {}, rows);
    if (ok) {
        for (const DbRow &r : rows)
            models << r.value(0).toString();
    } else if (error) {
        *error = db.lastError();
    }
    if (models.isEmpty())
        models << fallbackModel;
    return ok;
}

// The containers are emptied together because m_roots, m_index and each node's children hold
// positions in m_nodes.
void LogTree::Clear()
{
    m_models.clear();
    m_nodes.clear();
    m_roots.clear();
    m_index.clear();
}

int LogTree::addNode(LogTreeNode node)
{
    const int index = int(m_nodes.size());
    if (node.parent >= 0)
        m_nodes[node.parent].children.append(index);
    else
        m_roots.append(index);
    // The key is read before the move below, which may leave node.key without its text.
    m_index.insert(node.key, index);
    m_nodes.append(std::move(node));
    return index;
}

bool LogTree::Build(LogDatabase &db, const Grouping &grouping, bool hiddenMode, const QString &fallbackModel,
                    QString *error)
{
    Clear();
    QList<DbRow> rows;
    const bool ok =
        db.select(QStringLiteral("SELECT DISTINCT Model, SerialNo, StationID, UserID, FolderID, Types "
                                 "FROM Log_head WHERE Model IS NOT NULL"),
                  {}, rows);
    if (!ok && error)
        *error = db.lastError();

    ModelPass pass;
    pass.hiddenMode = hiddenMode;
    QList<LevelSpec> &levels = pass.levels;
    if (grouping.serial)
        levels.append({LogFilter::Column::SerialNo, LogNodeKey::SerialLetter});
    if (grouping.station)
        levels.append({LogFilter::Column::StationID, LogNodeKey::StationLetter});
    if (grouping.user)
        levels.append({LogFilter::Column::UserID, LogNodeKey::UserLetter});
    // The month is appended whatever the grouping, so levels has at least one entry and
    // AddLogTreeNodes may read depth 0.
    levels.append({LogFilter::Column::FolderID, LogNodeKey::MonthLetter});

    std::map<QString, Level> byModel;
    for (const DbRow &r : std::as_const(rows)) {
        Level *level = &byModel[r.value(0).toString()];
        for (const LevelSpec &spec : std::as_const(levels)) {
            // Model is cell 0 and the ID columns follow, so Column's values must run from 0 in the
            // order of the SELECT: SerialNo has to be 0 to hit cell 1. Rows whose values give the
            // same node text share one Level.
            const QString text = LogFilter::nodeText(spec.column, r.value(1 + int(spec.column)).toString());
            auto &child = level->children[text];
            if (!child)
                child = std::make_unique<Level>();
            level = child.get();
        }
        // A Types value that does not convert to a number adds no kind folder, though the row's
        // group levels already exist.
        bool typesOk = false;
        const int types = r.value(5).toInt(&typesOk);
        if (typesOk)
            level->types.insert(types);
    }

    for (const auto &entry : byModel)
        m_models << entry.first;
    if (m_models.isEmpty())
        m_models << fallbackModel;

    for (int i = 0; i < m_models.size(); ++i) {
        LogTreeNode root;
        root.key = LogNodeKey::RootKey(i);
        root.text = m_models.at(i);
        root.letter = LogNodeKey::RootLetter;
        root.image = root.selectedImage = kRootImage;
        const int rootIndex = addNode(root);
        // The fallback model has no rows, so its root stays without children.
        const auto found = byModel.find(m_models.at(i));
        if (found == byModel.end())
            continue;

        pass.modelNumber = i + 1;
        AddLogTreeNodes(pass, found->second, rootIndex, 0);
    }
    return ok;
}

void LogTree::AddLogTreeNodes(const ModelPass &pass, const Level &level, int nodeIndex, int depth)
{
    // Depth-first, so every node's children follow it in display order.
    const LevelSpec &spec = pass.levels.at(depth);
    for (const auto &[text, child] : level.children) {
        LogTreeNode n;
        // The parent is reached by index because addNode can reallocate m_nodes and leave a held
        // reference dangling. Depth 0 starts from the 1-based model number instead of the root's
        // payload: the first model's root is "0 #", while its serial "A1" is "1.2:A1 S".
        const QString payload =
            depth == 0 ? LogNodeKey::FirstLevelPayload(pass.modelNumber, text)
                       : LogNodeKey::ChildPayload(LogNodeKey::Payload(m_nodes[nodeIndex].key), text);
        n.key = LogNodeKey::Make(payload, spec.letter);
        n.text = text;
        n.letter = spec.letter;
        n.parent = nodeIndex;
        n.column = spec.column;
        n.image = kCloseFolder;
        n.selectedImage = kOpenFolder;
        const int index = addNode(n);
        if (depth + 1 < pass.levels.size()) {
            AddLogTreeNodes(pass, *child, index, depth + 1);
            continue;
        }
        for (const LogNodeKey::KindInfo &kind : LogNodeKey::Kinds()) {
            if ((kind.hiddenOnly && !pass.hiddenMode) || !child->types.count(kind.types))
                continue;
            LogTreeNode f;
            // A month and its kind folders share one payload and differ in the letter alone, so no
            // kind may use the month's letter.
            f.key = LogNodeKey::Make(payload, kind.folderLetter);
            f.text = modMain::LoadResText(kind.folderText);
            f.letter = kind.folderLetter;
            f.parent = index;
            f.types = kind.types;
            f.image = kCloseFolder;
            f.selectedImage = kOpenFolder;
            addNode(f);
        }
    }
}

LogFilter LogTree::KeyToWhere(const QString &key, bool *found) const
{
    LogFilter filter;
    int index = indexOf(key);
    if (found)
        *found = index >= 0;
    // Each step up adds the condition of its level. The root ends the walk without adding one, so
    // the filter does not hold the model; NodeModelName supplies that.
    while (index >= 0) {
        const LogTreeNode &n = m_nodes.at(index);
        if (n.parent < 0)
            break;
        // A nonzero types marks a kind folder; group nodes keep the default 0.
        if (n.types != 0)
            filter.addTypes(n.types);
        else
            filter.addText(n.column, n.text);
        index = n.parent;
    }
    return filter;
}

QString LogTree::NodeModelName(const QString &key) const
{
    int index = indexOf(key);
    if (index < 0)
        return {};
    while (m_nodes.at(index).parent >= 0)
        index = m_nodes.at(index).parent;
    return m_nodes.at(index).text;
}
