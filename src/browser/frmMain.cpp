#include "browser/frmMain.h"

#include "app/IconTheme.h"
#include "app/controls/TreeView.h"
#include "app/modGeneral.h"
#include "app/ui/Report.h"
#include "app/ui/Ui.h"
#include "app/web/webDisplay.h"
#include "browser/Geometry.h"
#include "browser/Splitter.h"
#include "core/Errors.h"
#include "core/Version.h"
#include "core/modRegistry.h"
#include "data/modDatabase.h"
#include "search/frmFind.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;
using modGeneral::PixelsToTwips;
using modGeneral::TwipsToPixels;

namespace {

QString SettingsKey()
{
    return QString::fromUtf8(modRegistry::kSettingsKey);
}

void StoreLong(const QString &valueName, qint32 value)
{
    modRegistry::SetRegistryLong(SettingsKey(), valueName, value, true);
}

qint32 ReadLong(const QString &valueName, qint32 defaultValue)
{
    return modRegistry::GetRegistryLong(SettingsKey(), valueName, defaultValue, true);
}

struct ToolbarButton
{
    const char *key; // empty for a separator
    const char *command; // what a screen reader speaks; the tooltip adds the shortcut
    const char *shortcut; // the menu entry's, or null
    const char *iconName;
    const char *otherIconName; // the same picture in older themes, or null
    QStyle::StandardPixmap lastResort;
    QAction *frmMain::*member = nullptr; // where the code reaches the button, if it does
};

// The theme's icons where it has them; a bare X server's theme has none, so Adwaita stands in,
// and Qt's own pictures after that. Those are asked for only when needed: the style makes each
// one anew, which costs more than the theme's lookup.
QIcon ToolbarIcon(const ToolbarButton &button, const QStyle &style)
{
    for (const char *name : { button.iconName, button.otherIconName }) {
        if (!name)
            continue;
        // What QIcon::fromTheme takes for a missing icon, before it turns to the fallback.
        const QIcon icon = QIcon::fromTheme(QString::fromUtf8(name));
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    // Reached when neither name gives an icon with a picture in it, so a button is not left blank
    // for want of a theme.
    return style.standardIcon(button.lastResort);
}

} // namespace

// One row of a menu table in BuildMenus. A row without a caption becomes a separator and its
// handler is not looked at, so it may be null there; a row with a caption needs a handler, since
// AddMenu connects it.
struct frmMain::MenuEntry
{
    const char *name;
    const char *caption; // null for a separator
    QKeySequence shortcut;
    void (frmMain::*handler)();
    QAction *frmMain::*member = nullptr; // where the code reaches the entry, if it does
};

frmMain::frmMain(QWidget *parent, Load load)
    : QMainWindow(parent)
    , m_tvRecipes(new TreeView)
    , m_webDisplay(new webDisplay)
    , m_imgSplitter(new Splitter)
    , m_client(new QWidget)
{
    setObjectName(u"frmMain"_s);
    m_tvRecipes->setObjectName(u"tvRecipes"_s);
    m_webDisplay->setObjectName(u"webDisplay"_s);
    m_imgSplitter->setObjectName(u"imgSplitter"_s);
    m_client->setObjectName(u"client"_s);
    m_tvRecipes->setAccessibleName(u"Recepti"_s);
    m_webDisplay->setAccessibleName(u"Stran"_s);
    m_webDisplay->setAccessibleDescription(u"Stran izbrane skupine, podskupine ali recepta"_s);

    // The panes are placed by the splitter's rules, not by a layout.
    m_tvRecipes->setParent(m_client);
    m_imgSplitter->setParent(m_client);
    m_webDisplay->setParent(m_client);
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    UseFallbackIconTheme();
    BuildMenus();
    BuildToolbar();

    connect(m_imgSplitter, &Splitter::mouseDown, this, &frmMain::imgSplitter_MouseDown);
    connect(m_imgSplitter, &Splitter::mouseMove, this, &frmMain::imgSplitter_MouseMove);
    connect(m_imgSplitter, &Splitter::mouseUp, this, &frmMain::imgSplitter_MouseUp);
    connect(m_imgSplitter, &Splitter::keyMove, this, &frmMain::imgSplitter_KeyDown);
    connect(m_tvRecipes, &TreeView::nodeClick, this,
        [this](QTreeWidgetItem *node) { tvRecipes_NodeClick(node); });
    connect(m_tvRecipes, &TreeView::dblClick, this, &frmMain::tvRecipes_DblClick);
    // A subgroup's recipes are read when the user (or code) first opens or selects it.
    m_tvRecipes->setFiller([this](QTreeWidgetItem *type) { FillSubgroup(type); });
    connect(m_tvRecipes, &QTreeWidget::itemExpanded, this, &frmMain::tvRecipes_Expand);
    connect(m_tvRecipes, &QTreeWidget::currentItemChanged, this, &frmMain::tvRecipes_Expand);
    connect(m_tvRecipes, &TreeView::rightMouseDown, this, &frmMain::tvRecipes_MouseDown);
    connect(m_tvRecipes, &TreeView::popupRequest, this, &frmMain::tvRecipes_MouseDown);
    connect(m_webDisplay, &webDisplay::printTemplateTeardown, this,
        &frmMain::webDisplay_PrintTemplateTeardown);

    setTabOrder(m_tvRecipes, m_imgSplitter);
    setTabOrder(m_imgSplitter, m_webDisplay);
    m_tvRecipes->setFocus();
    Form_Load(load);
}

frmMain::~frmMain() = default;

// Builds one menu from its table and returns it. Each entry becomes an action owned by the menu
// and named for lookup; entries with a caption are also connected to their handler on this window
// and, where a member is given, stored in it.
QMenu *frmMain::AddMenu(
    const char *name, const char *caption, std::initializer_list<MenuEntry> entries)
{
    QMenu *menu = menuBar()->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    for (const MenuEntry &entry : entries) {
        QAction *action = entry.caption ? menu->addAction(QString::fromUtf8(entry.caption))
                                        : menu->addSeparator();
        action->setObjectName(QString::fromUtf8(entry.name));
        if (!entry.caption)
            continue;
        action->setShortcut(entry.shortcut);
        connect(action, &QAction::triggered, this, entry.handler);
        if (entry.member)
            this->*entry.member = action;
    }
    // A pop-up's default entry is bold only while it pops up.
    connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->setDefaultAction(nullptr); });
    return menu;
}

void frmMain::BuildMenus()
{
    const QKeySequence none;
    m_mnuDocument = AddMenu("mnuDocument", "&Dokument",
        {
            { "mnuDocumentNew", "&Nov recept...", QKeySequence(u"Ctrl+N"_s),
                &frmMain::mnuDocumentNew_Click },
            { "mnuDocumentEdit", "&Uredi recept...", QKeySequence(u"Ctrl+E"_s),
                &frmMain::mnuDocumentEdit_Click, &frmMain::m_mnuDocumentEdit },
            { "mnuDocumentDelete", "Iz&briši recept", QKeySequence(u"Ctrl+D"_s),
                &frmMain::mnuDocumentDelete_Click, &frmMain::m_mnuDocumentDelete },
            { "mnuDocumentBar0", nullptr, none, nullptr },
            { "mnuDocumentPrint", "Na&tisni recept...", QKeySequence(u"Ctrl+P"_s),
                &frmMain::mnuDocumentPrint_Click },
            { "mnuDocumentBar1", nullptr, none, nullptr },
            { "mnuDocumentImport", "Uvozi &recept...", none, &frmMain::mnuDocumentImport_Click },
            { "mnuDocumentImportMany", "Uvozi recept&e...", none,
                &frmMain::mnuDocumentImportMany_Click },
            { "mnuDocumentExport", "I&zvozi...", none, &frmMain::mnuDocumentExport_Click },
            { "mnuDocumentBar3", nullptr, none, nullptr },
            { "mnuDocumentBackup", "&Varnostna kopija...", none,
                &frmMain::mnuDocumentBackup_Click },
            { "mnuDocumentRestore", "&Obnovi iz varnostne kopije...", none,
                &frmMain::mnuDocumentRestore_Click },
            { "mnuDocumentBar2", nullptr, none, nullptr },
            { "mnuDocumentQuit", "&Izhod", QKeySequence(u"Ctrl+Q"_s),
                &frmMain::mnuDocumentQuit_Click },
        });
    m_mnuEdit = AddMenu("mnuEdit", "&Urejanje",
        {
            { "mnuEditGroupNew", "&Nova skupina...", none, &frmMain::mnuEditGroupNew_Click,
                &frmMain::m_mnuEditGroupNew },
            { "mnuEditGroupEdit", "&Uredi skupino...", none, &frmMain::mnuEditGroupEdit_Click,
                &frmMain::m_mnuEditGroupEdit },
            { "mnuEditGroupDelete", "&Izbriši skupino", none, &frmMain::mnuEditGroupDelete_Click,
                &frmMain::m_mnuEditGroupDelete },
            { "mnuEditBar0", nullptr, none, nullptr },
            { "mnuEditTypeNew", "Nova &podskupina...", none, &frmMain::mnuEditTypeNew_Click,
                &frmMain::m_mnuEditTypeNew },
            { "mnuEditTypeEdit", "Uredi p&odskupino...", none, &frmMain::mnuEditTypeEdit_Click,
                &frmMain::m_mnuEditTypeEdit },
            { "mnuEditTypeDelete", "Izbriši po&dskupino", none, &frmMain::mnuEditTypeDelete_Click,
                &frmMain::m_mnuEditTypeDelete },
            { "mnuEditBar1", nullptr, none, nullptr },
            { "mnuEditSources", "Uredi seznam &virov...", none, &frmMain::mnuEditSources_Click },
            { "mnuEditIngredients", "Uredi seznam &sestavin...", none,
                &frmMain::mnuEditIngredients_Click },
            { "mnuEditUnits", "Uredi seznam &enot...", none, &frmMain::mnuEditUnits_Click },
        });
    AddMenu("mnuTools", "&Orodja",
        {
            { "mnuToolsFind", "&Iskanje...", QKeySequence(u"Ctrl+F"_s),
                &frmMain::mnuToolsFind_Click },
            { "mnuToolsSettings", "&Nastavitve...", none, &frmMain::mnuToolsSettings_Click },
        });
    AddMenu("mnuHelp", "&Pomoč",
        {
            { "mnuHelpDocumentation", "&Navodila", none, &frmMain::mnuHelpDocumentation_Click },
            { "mnuHelpbar0", nullptr, none, nullptr },
            { "mnuHelpAbout", "Vizitka...", none, &frmMain::mnuHelpAbout_Click },
        });
}

void frmMain::BuildToolbar()
{
    static constexpr ToolbarButton kButtons[] = {
        { "newRecipe", "Nov recept", "Ctrl+N", "document-new", nullptr, QStyle::SP_FileIcon },
        { "editRecipe", "Uredi recept", "Ctrl+E", "document-edit", "accessories-text-editor",
            QStyle::SP_FileDialogDetailedView, &frmMain::m_editRecipe },
        { "deleteRecipe", "Izbriši recept", "Ctrl+D", "edit-delete", nullptr, QStyle::SP_TrashIcon,
            &frmMain::m_deleteRecipe },
        { nullptr, nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase },
        { "printRecipe", "Natisni recept", "Ctrl+P", "document-print", nullptr,
            QStyle::SP_DialogSaveButton },
        { nullptr, nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase },
        { "listSources", "Uredi seznam virov", nullptr, "x-office-address-book", "folder",
            QStyle::SP_DirIcon },
        { "listIngredients", "Uredi seznam sestavin", nullptr, "format-justify-fill",
            "text-x-generic", QStyle::SP_FileDialogListView },
        { "listUnits", "Uredi seznam enot", nullptr, "x-office-spreadsheet", "text-x-generic",
            QStyle::SP_FileDialogInfoView },
        { nullptr, nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase },
        { "find", "Iskanje", "Ctrl+F", "system-search", "edit-find",
            QStyle::SP_FileDialogContentsView },
        { nullptr, nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase },
        { "exitProgram", "Izhod", "Ctrl+Q", "application-exit", nullptr,
            QStyle::SP_DialogCloseButton },
    };
    m_tbMain = addToolBar(u"Orodna vrstica"_s);
    m_tbMain->setObjectName(u"tbMain"_s);
    m_tbMain->setMovable(false);
    m_tbMain->setFloatable(false);
    m_tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tbMain->setIconSize(QSize(16, 16));
    // The window's own menu to hide the toolbar is no command of the program.
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const ToolbarButton &button : kButtons) {
        if (!button.key) {
            m_tbMain->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(button.key);
        const QString command = QString::fromUtf8(button.command);
        QAction *action = m_tbMain->addAction(ToolbarIcon(button, *style()), QString());
        action->setObjectName(key);
        action->setToolTip(button.shortcut
                ? command % u" ("_s % QString::fromUtf8(button.shortcut) % u')'
                : command);
        // The buttons show only their pictures.
        m_tbMain->widgetForAction(action)->setAccessibleName(command);
        connect(action, &QAction::triggered, this, [this, key] { tbMain_ButtonClick(key); });
        if (button.member)
            this->*button.member = action;
    }
}

// Last step of the constructor. With Load::Whole the tree is filled here; otherwise the window
// comes up without its nodes and FillTree can bring them in later.
void frmMain::Form_Load(Load load)
{
    report("frmMain:Form_Load", [&] {
        setWindowTitle(QString::fromUtf8(version::kTitle) % u' ' % QString::number(version::kMajor)
            % u'.' % QString::number(version::kMinor) % u'.' % QString::number(version::kRevision)
            % u" - "_s % QString::fromUtf8(version::kLegalNotice));
        // The window takes its place first, so that it has it even when the tree fails.
        RestoreGeometry();
        m_webDisplay->navigate(u"about:blank"_s);
        if (load == Load::Whole)
            LoadTree();
        else
            EnableControls(); // no node yet: the node commands are off
        ui::RestoreScreenPointer();
    });
}

// Fills the tree of a window that was built without it, with the same two closing steps as
// Form_Load and under the same name for report.
void frmMain::FillTree()
{
    report("frmMain:Form_Load", [&] {
        LoadTree();
        ui::RestoreScreenPointer();
    });
}

void frmMain::LoadTree()
{
    // The tree comes first, because EnableControls sets the commands by the node that is selected
    // in it.
    RefreshTreeView();
    EnableControls();
}

// Reads the stored geometry and applies it in a fixed order: normal size, then the client's
// layout, then the splitter, whose limit depends on that layout, and the window state last.
void frmMain::RestoreGeometry()
{
    const qint32 width = ReadLong(u"WindowWidth"_s, geometry::kDefaultWindowWidth);
    const qint32 height = ReadLong(u"WindowHeight"_s, geometry::kDefaultWindowHeight);
    const qint32 splitter = ReadLong(u"SplitterPosition"_s, geometry::kDefaultSplitterPosition);
    const qint32 state = ReadLong(u"WindowState"_s, 0);

    // A stored width of 0 or -5 becomes 8000, and 40000 becomes 32767; PlaceWindow then cuts the
    // size down to the screen.
    m_normalSize = QSize(geometry::StoredSize(width, geometry::kDefaultWindowWidth),
        geometry::StoredSize(height, geometry::kDefaultWindowHeight));
    PlaceWindow();
    // Lay the client area out now: the splitter's limit is its width.
    layout()->activate();
    // From here on Form_Resize and LayoutPanes do their work. Set any earlier, the resizes made
    // while the window is being set up could overwrite the stored size.
    m_geometryRestored = true;
    MoveSplitter(geometry::ToInt16(splitter));
    // The state comes after the normal size, so that a window opened maximised has that size to
    // return to.
    setWindowState(geometry::ToWindowState(geometry::ToInt16(state)));
}

// Gives the window the size in m_normalSize, cut down to the screen and centred. It runs once from
// RestoreGeometry, with whatever frame is known by then, and once more from FitFrameOnce with the
// real one.
void frmMain::PlaceWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen an area of 1024 x 768 is assumed, so that there is still something
    // to centre on.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QMargins frame = FrameMargins();
    // Before :: only namespaces and types are looked up, so this is the namespace and not the
    // widget's own geometry().
    const QRect inner = geometry::PlaceWindow(
        QSize(TwipsToPixels(m_normalSize.width()), TwipsToPixels(m_normalSize.height())), frame,
        available);
    resize(inner.size());
    // A window's position is its frame's.
    move(inner.topLeft() - QPoint(frame.left(), frame.top()));
}

QMargins frmMain::FrameMargins() const
{
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    // QRect::right() and bottom() lie one pixel short of the true edge, but in both rectangles, so
    // the difference is exact: an inner right of 899 and an outer one of 903 give a margin of 4.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
        outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Places the window a second time, when its frame can be measured. Show, move and resize events
// all call it, since any of them may be the first to find the frame in place; a window opened
// maximised waits until it is back to normal.
void frmMain::FitFrameOnce()
{
    // The frame is known only once the window manager has put it around the shown window.
    if (m_frameFitted || !m_geometryRestored || !isVisible() || windowState() != Qt::WindowNoState
        || FrameMargins().isNull())
        return;
    // Set before PlaceWindow, whose resize and move raise events that lead back here. It also
    // keeps the window from being centred again after the user has moved it.
    m_frameFitted = true;
    PlaceWindow();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FitFrameOnce();
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    FitFrameOnce();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Comes before Form_Resize, as it places the window by m_normalSize, which Form_Resize then
    // brings in line with the present size.
    FitFrameOnce();
    Form_Resize();
}

void frmMain::Form_Resize()
{
    report("frmMain:Form_Resize", [&] {
        const Qt::WindowStates notNormal
            = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        // The size of a minimised, maximised or full-screen window is not the one to return to, so
        // it must not replace the stored normal size.
        if (!m_geometryRestored || (windowState() & notNormal))
            return;
        // At 15 twips a pixel, 8000 is shown as 533 pixels and stays 8000 while the width is 533;
        // at 534 it becomes 8010.
        m_normalSize = QSize(geometry::KeepTwips(m_normalSize.width(), width()),
            geometry::KeepTwips(m_normalSize.height(), height()));
        StoreLong(u"WindowWidth"_s, m_normalSize.width());
        StoreLong(u"WindowHeight"_s, m_normalSize.height());
    });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        LayoutPanes();
    // The resize is only watched, not consumed, so the client still handles it itself.
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::LayoutPanes()
{
    report("frmMain:Form_Resize", [&] {
        if (!m_geometryRestored)
            return;
        // A maximised window shows the tree's share of the normal one; nothing is pulled back.
        if (IsMaximised()) {
            PlacePanes();
            return;
        }
        const int clientWidth = PixelsToTwips(m_client->width());
        m_normalClientWidth = clientWidth;
        if (clientWidth - geometry::kSplitterWidth < m_splitterLeft)
            MoveSplitter(geometry::ToInt16(m_splitterLeft));
        else
            PlacePanes();
    });
}

void frmMain::MoveSplitter(qint16 intPosition)
{
    passOn("frmMain:MoveSplitter", [&] {
        m_splitterLeft = geometry::SplitterLeft(intPosition, NormalClientWidth());
        PlacePanes();
        StoreLong(u"SplitterPosition"_s, m_splitterLeft);
    });
}

void frmMain::PlacePanes()
{
    // Pixels of the right pane come from the client's own width, so that it stays flush.
    const int height = m_client->height();
    const int shown = geometry::ShownSplitterLeft(
        m_splitterLeft, NormalClientWidth(), PixelsToTwips(m_client->width()));
    const int treeWidth = TwipsToPixels(shown);
    const int webLeft = TwipsToPixels(shown + geometry::kSplitterWidth);
    m_tvRecipes->setGeometry(0, 0, treeWidth, height);
    m_imgSplitter->setGeometry(treeWidth, 0, webLeft - treeWidth, height);
    m_webDisplay->setGeometry(webLeft, 0, std::max(0, m_client->width() - webLeft), height);
}

void frmMain::imgSplitter_MouseDown()
{
    report("frmMain:imgSplitter_MouseDown", [&] { m_dragging = true; });
}

void frmMain::imgSplitter_MouseMove(int x)
{
    report("frmMain:imgSplitter_MouseMove", [&] {
        if (m_dragging)
            MoveSplitterBy(x);
    });
}

void frmMain::imgSplitter_KeyDown(int step)
{
    report("frmMain:imgSplitter_KeyDown", [&] { MoveSplitterBy(step); });
}

void frmMain::MoveSplitterBy(int pixels)
{
    const int clientWidth = PixelsToTwips(m_client->width());
    const int shown = geometry::ShownSplitterLeft(m_splitterLeft, NormalClientWidth(), clientWidth);
    MoveSplitter(geometry::ToInt16(geometry::StoredSplitterLeft(
        shown + PixelsToTwips(pixels), NormalClientWidth(), clientWidth)));
}

bool frmMain::IsMaximised() const
{
    return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

int frmMain::NormalClientWidth() const
{
    const int clientWidth = PixelsToTwips(m_client->width());
    return IsMaximised() && m_normalClientWidth > 0 ? m_normalClientWidth : clientWidth;
}

void frmMain::imgSplitter_MouseUp()
{
    report("frmMain:imgSplitter_MouseUp", [&] { m_dragging = false; });
}

// Switches the commands by the kind of the selected node, which is the first letter of its key: R
// for the recipe commands, G for those of a group, T for those of a subgroup. Without a selection
// kind is a null character that matches none of them, and all are switched off.
void frmMain::EnableControls()
{
    passOn("frmMain:EnableControls", [&] {
        const QString key = m_tvRecipes->selectedKey();
        const QChar kind = key.isEmpty() ? QChar() : key.at(0);
        // A node of some other kind leaves the commands as they were.
        if (!key.isEmpty() && kind != u'G' && kind != u'T' && kind != u'R')
            return;
        const bool recipe = kind == u'R';
        const bool group = kind == u'G';
        const bool type = kind == u'T';
        for (QAction *action :
            { m_editRecipe, m_deleteRecipe, m_mnuDocumentEdit, m_mnuDocumentDelete })
            action->setEnabled(recipe);
        m_mnuEditGroupEdit->setEnabled(group);
        m_mnuEditGroupDelete->setEnabled(group);
        m_mnuEditTypeEdit->setEnabled(type);
        m_mnuEditTypeDelete->setEnabled(type);
        // A new subgroup can be asked for from any of the three kinds of node; it only needs a
        // selection.
        m_mnuEditTypeNew->setEnabled(!key.isEmpty());
    });
}

// Leads a toolbar button, by its key from BuildToolbar, to the handler of the matching menu entry.
// Printing is the exception: it calls PrintDisplay directly. An unknown key does nothing.
void frmMain::tbMain_ButtonClick(const QString &key)
{
    report("frmMain:tbMain_ButtonClick", [&] {
        if (key == u"newRecipe")
            mnuDocumentNew_Click();
        else if (key == u"editRecipe")
            mnuDocumentEdit_Click();
        else if (key == u"deleteRecipe")
            mnuDocumentDelete_Click();
        else if (key == u"printRecipe")
            PrintDisplay(false);
        else if (key == u"listSources")
            mnuEditSources_Click();
        else if (key == u"listIngredients")
            mnuEditIngredients_Click();
        else if (key == u"listUnits")
            mnuEditUnits_Click();
        else if (key == u"find")
            mnuToolsFind_Click();
        else if (key == u"exitProgram")
            mnuDocumentQuit_Click();
    });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Stays false until the question is answered, so the window closes only after a yes or with
    // m_endProgram set, which skips the question.
    bool closing = false;
    report("frmMain:Form_QueryUnload", [&] {
        closing = m_endProgram || ui::ask(this, u"Ali res želite zapustiti program?"_s);
        // The state is stored here whatever the answer was. The size needs no storing, as
        // Form_Resize has already done it.
        StoreLong(u"WindowState"_s, geometry::FromWindowState(windowState()));
    });
    if (!closing) {
        // A refused close must return here, before the search window and the database connection
        // are closed, because the program goes on using them.
        event->ignore();
        return;
    }
    // The search window goes with the main window.
    if (m_frmFind)
        m_frmFind->close();
    report("frmMain:Form_Unload", [&] { modDatabase::CloseConnection(); });
    event->accept();
}
