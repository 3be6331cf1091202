#pragma once

#include "app/RecordType.h"
#include "browser/PageSetup.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QMenu;
class QToolBar;
class QTreeWidgetItem;
class Splitter;
class frmFind;
class TreeView;
class webDisplay;

// The main window: toolbar, recipe tree, page view and the splitter between them.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    // FrameFirst builds the window with an empty tree, so that it can be on the screen before
    // FillTree reads a big cookbook.
    enum class Load {
        Whole,
        FrameFirst,
    };
    explicit frmMain(QWidget *parent = nullptr, Load load = Load::Whole);
    ~frmMain() override;

    // The rest of a FrameFirst load: fills the tree and shows the first node's page.
    void FillTree();

    // Enables the commands that the selected node allows.
    void EnableControls();
    // Places the splitter's left edge at intPosition twips and lays out tree and page.
    void MoveSplitter(qint16 intPosition);
    int splitterPosition() const { return m_splitterLeft; }

    // Rebuilds the tree from the database, selects the first group and shows its page.
    void RefreshTreeView();
    // After the cookbook was replaced by a copy or another was chosen: the tree and page, and an
    // open search window's values and results, read anew.
    void ShowChangedCookbook();
    // Shows the selected node's page; the argument is ignored, so code passes none.
    void tvRecipes_NodeClick(QTreeWidgetItem *node = nullptr);
    // After a command that changed data: rebuild, select key again (the first group when it is
    // gone) and show its page.
    void RefreshAndReselect(const QString &key);
    // The same after a command that changed only the recipes of the subgroups typeIDs (and any
    // group or subgroup): the tree ends as a rebuild would leave it, but only the nodes that
    // differ are touched and only those subgroups' recipes are read.
    void UpdateAndReselect(const QList<qint64> &typeIDs, const QString &key);

    // Prints the shown page with the program's header, the print dialog first when booPrompt.
    void PrintDisplay(bool booPrompt);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MenuEntry;
    void BuildMenus();
    void BuildToolbar();
    QMenu *AddMenu(const char *name, const char *caption, std::initializer_list<MenuEntry> entries);

    void Form_Load(Load load);
    void LoadTree();
    // The tree read again with its first node selected; no page is shown yet.
    void RebuildTreeView();
    // The groups and subgroups read again, and the recipes of typeIDs; the first node selected.
    void UpdateTreeView(const QList<qint64> &typeIDs);
    // The node of a key, looked for where the database puts it, its subgroup filled on the way;
    // null when it is not there.
    QTreeWidgetItem *NodeOfKey(const QString &key);
    // Adds a subgroup node's recipes when it is first needed.
    void FillSubgroup(QTreeWidgetItem *type);
    // The subgroup a recipe's key ("R305") is stored under now; -1 for another key or none.
    static qint64 SubgroupOfRecipe(const QString &key);
    // The selected node's page, or an empty view when the tree is empty.
    void ShowSelectedNode();
    void Form_Resize();
    void LayoutPanes();
    void PlacePanes();
    void RestoreGeometry();
    // The last normal size on the screen, centred by the frame as far as it is known.
    void PlaceWindow();
    QMargins FrameMargins() const;
    void FitFrameOnce();

    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int x);
    void imgSplitter_MouseUp();
    void imgSplitter_KeyDown(int step);
    // Moves the splitter as shown by pixels, dragged or by the keys.
    void MoveSplitterBy(int pixels);
    bool IsMaximised() const;
    // The client area's width in twips in the normal window, which the stored position is of.
    int NormalClientWidth() const;
    void tbMain_ButtonClick(const QString &key);
    // A node opened or made the current one: a subgroup's recipes are read now.
    void tvRecipes_Expand(QTreeWidgetItem *node);
    void tvRecipes_DblClick();
    void tvRecipes_MouseDown(const QPoint &globalPosition);
    void webDisplay_PrintTemplateTeardown();

    void mnuDocumentNew_Click();
    void mnuDocumentEdit_Click();
    void mnuDocumentDelete_Click();
    void mnuDocumentPrint_Click();
    void mnuDocumentQuit_Click();
    void mnuDocumentBackup_Click();
    void mnuDocumentRestore_Click();
    void mnuDocumentImport_Click();
    void mnuDocumentImportMany_Click();
    void mnuDocumentExport_Click();
    void mnuEditGroupNew_Click();
    void mnuEditGroupEdit_Click();
    void mnuEditGroupDelete_Click();
    void mnuEditTypeNew_Click();
    void mnuEditTypeEdit_Click();
    void mnuEditTypeDelete_Click();
    void mnuEditSources_Click();
    void mnuEditIngredients_Click();
    void mnuEditUnits_Click();
    // Delete group and delete subgroup: the node's kind, question, guard and row.
    struct NodeDeletion
    {
        QChar kind;
        QString question;
        QString childrenQuery; // the key is appended
        QString childrenMessage;
        QString rowQuery; // the key is appended
    };
    void DeleteNode(const NodeDeletion &deletion);
    // Opens the list editor of sources, units or ingredients, then shows the page again.
    void EditList(RecordType rtMode);
    void mnuToolsFind_Click();
    void mnuToolsSettings_Click();
    void mnuHelpDocumentation_Click();
    void mnuHelpAbout_Click();

    // Without a printer: offers to print into a PDF file instead.
    void PrintToPdf();

    TreeView *m_tvRecipes;
    webDisplay *m_webDisplay;
    Splitter *m_imgSplitter;
    QWidget *m_client;
    QToolBar *m_tbMain = nullptr;
    QMenu *m_mnuDocument = nullptr;
    QMenu *m_mnuEdit = nullptr;
    // The commands that follow the selection, and the pop-up menus' default entries.
    QAction *m_mnuDocumentEdit = nullptr;
    QAction *m_mnuDocumentDelete = nullptr;
    QAction *m_mnuEditGroupNew = nullptr;
    QAction *m_mnuEditGroupEdit = nullptr;
    QAction *m_mnuEditGroupDelete = nullptr;
    QAction *m_mnuEditTypeNew = nullptr;
    QAction *m_mnuEditTypeEdit = nullptr;
    QAction *m_mnuEditTypeDelete = nullptr;
    QAction *m_editRecipe = nullptr;
    QAction *m_deleteRecipe = nullptr;

    // The panes follow the client area only once the stored geometry is in place.
    bool m_geometryRestored = false;
    // Placed again once its frame was known.
    bool m_frameFitted = false;
    bool m_dragging = false;
    int m_splitterLeft = 0;
    int m_normalClientWidth = 0; // twips; the client area's width when last laid out normal
    // The last normal size in twips, kept exact while the pixels do not change.
    QSize m_normalSize;
    // Set when the program must end without the closing question.
    bool m_endProgram = false;
    PageSetup m_pageSetup;
    // The source of the last import that gave no recipe, offered again by the next one.
    QString m_strImportSource;
    // The one search window, while it is open.
    QPointer<frmFind> m_frmFind;
};
