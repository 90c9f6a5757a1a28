#include "gui/shell/main_frame.h"

#include "gui/common/command_icons.h"
#include "gui/common/command_ids.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/command_table.h"
#include "gui/shell/control_bar.h"
#include "gui/shell/icon_menu_style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace korimo {

using namespace cmd;

namespace {

QString recentEntryText(int index, const QString &path)
{
    return QStringLiteral("&%1 %2").arg(index + 1).arg(QDir::toNativeSeparators(path));
}

} // namespace

CMainFrame::CMainFrame(QWidget *parent)
    : QMainWindow(parent), m_pMenuStyle(CIconMenuStyle::shared())
{
    setWindowIcon(ApplicationIcon());
    setDockOptions(QMainWindow::AnimatedDocks);
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createWorkBar();
    qApp->installEventFilter(this);
    updateCommandStates();
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // Closing the window hides the bars; their signals must not reach a frame
    // that is half destroyed.
    disconnect(m_pWorkBar, nullptr, this, nullptr);
    disconnect(m_pToolBar, nullptr, this, nullptr);
}

void CMainFrame::createActions()
{
    for (const CCommandSpec &entry : CommandSpecs()) {
        auto *act = new QAction(this);
        act->setText(entry.menuText);
        act->setData(entry.id);
        if (entry.hasIcon)
            act->setIcon(CommandIcon(entry.id));
        if (!entry.shortcut.isEmpty()) {
            act->setShortcuts(QKeySequence::listFromString(entry.shortcut));
            act->setShortcutContext(Qt::WindowShortcut);
        }
        act->setStatusTip(entry.statusTip);
        act->setToolTip(entry.toolTip.isEmpty() ? PlainMenuText(entry.menuText) : entry.toolTip);
        act->setCheckable(entry.checkable);
        const int id = entry.id;
        connect(act, &QAction::triggered, this, [this, id] { routeCommand(id); });
        m_actions.emplace(id, act);
    }
}

void CMainFrame::createMenus()
{
    for (const CMenuSpec &entry : MenuBarSpec()) {
        QMenu *menu = menuBar()->addMenu(entry.title);
        menu->setStyle(m_pMenuStyle);
        menu->setToolTipsVisible(false);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
        for (int id : entry.items) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(action(id));
        }
        if (entry.items.front() == ID_FILE_NEW)
            m_pFileMenu = menu;
    }
    m_pRecentAnchor = action(ID_FILE_MRU_FILE1);
}

void CMainFrame::createToolBar()
{
    m_pToolBar = addToolBar(QString());
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    for (int id : ToolBarSpec()) {
        if (id == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(action(id));
    }
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::updateCommandStates);
}

void CMainFrame::createStatusBar()
{
    auto *ready = new QLabel(QStringLiteral("就绪"));
    statusBar()->addWidget(ready, 1);
    const QString texts[] = {QStringLiteral("大写"), QStringLiteral("数字"),
                             QStringLiteral("滚动")};
    for (std::size_t i = 0; i < m_keyPanes.size(); ++i) {
        auto *pane = new QLabel;
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(texts[i]) + 8);
        pane->setProperty("keyText", texts[i]);
        statusBar()->addPermanentWidget(pane);
        m_keyPanes[i] = pane;
    }
}

void CMainFrame::createWorkBar()
{
    m_pWorkBar = new CControlBarEx(QStringLiteral("工作管理"), this);
    m_pWorkBar->setObjectName(QStringLiteral("workBar"));
    m_pWorkList = new CWorkListCtrl(m_pWorkBar);
    m_pWorkBar->setChild(m_pWorkList);
    addDockWidget(Qt::LeftDockWidgetArea, m_pWorkBar);
    resizeDocks({m_pWorkBar}, {CControlBarEx::kDefaultWidth}, Qt::Horizontal);
    connect(m_pWorkBar, &QDockWidget::visibilityChanged, this, &CMainFrame::updateCommandStates);
}

void CMainFrame::setView(QWidget *view, CCommandTarget *viewCommands)
{
    setCentralWidget(view);
    m_pViewCommands = viewCommands;
    updateCommandStates();
}

void CMainFrame::setDocumentCommands(CCommandTarget *commands)
{
    m_pDocumentCommands = commands;
    updateCommandStates();
}

void CMainFrame::setApplicationCommands(CCommandTarget *commands)
{
    m_pApplicationCommands = commands;
    updateCommandStates();
}

QAction *CMainFrame::action(int id) const
{
    const int recent = id - ID_FILE_MRU_FILE1;
    if (recent >= 0 && static_cast<std::size_t>(recent) < m_recentActions.size())
        return m_recentActions[static_cast<std::size_t>(recent)];
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

std::array<CCommandTarget *, 4> CMainFrame::route() const
{
    return {m_pViewCommands, m_pDocumentCommands, const_cast<CMainFrame *>(this),
            m_pApplicationCommands};
}

CCommandTarget *CMainFrame::ownerOf(CCommandOwner owner) const
{
    switch (owner) {
    case CCommandOwner::View:
        return m_pViewCommands;
    case CCommandOwner::Document:
        return m_pDocumentCommands;
    case CCommandOwner::Frame:
        return const_cast<CMainFrame *>(this);
    case CCommandOwner::Application:
        return m_pApplicationCommands;
    case CCommandOwner::Works:
        return m_pWorkList;
    case CCommandOwner::Nobody:
        break;
    }
    return nullptr;
}

bool CMainFrame::routeCommand(int id)
{
    bool handled = false;
    // A command of the table goes to the owner the table names; the rest (recent
    // files past the first, direct print) is offered along the route.
    if (const CCommandSpec *entry = FindCommand(id)) {
        CCommandTarget *target = ownerOf(entry->owner);
        handled = target && target->OnCommand(id);
    } else {
        for (CCommandTarget *target : route()) {
            if (target && target->OnCommand(id)) {
                handled = true;
                break;
            }
        }
    }
    // The window may be gone after exit; only touch it while it lives.
    QTimer::singleShot(0, this, &CMainFrame::updateCommandStates);
    return handled;
}

void CMainFrame::updateCommandStates()
{
    for (const auto &[id, act] : m_actions) {
        const CCommandSpec *entry = FindCommand(id);
        const CCommandTarget *owner = entry ? ownerOf(entry->owner) : nullptr;
        CCommandState state;
        // Like a framework without an update handler: a command the owner says nothing
        // about is enabled exactly when the owner is there to handle it.
        if (!owner || !owner->commandState(id, state))
            state = {owner != nullptr, false, {}};
        if (id == ID_FILE_MRU_FILE1)
            state.enabled = false;
        if (entry) {
            const QString keys = entry->menuText.section(QLatin1Char('\t'), 1);
            const QString text = state.text.isEmpty() ? entry->menuText
                                 : keys.isEmpty()     ? state.text
                                                      : state.text + QLatin1Char('\t') + keys;
            if (act->text() != text) {
                act->setText(text);
                act->setToolTip(state.text.isEmpty()
                                    ? (entry->toolTip.isEmpty() ? PlainMenuText(entry->menuText)
                                                                : entry->toolTip)
                                    : state.text);
            }
        }
        act->setEnabled(state.enabled);
        if (act->isCheckable())
            act->setChecked(state.checked);
    }
}

bool CMainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_VIEW_WORKLIST:
        m_pWorkBar->setVisible(!m_pWorkBar->isVisible());
        return true;
    case ID_VIEW_TOOLBAR:
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    default:
        return false;
    }
}

bool CMainFrame::commandState(int id, CCommandState &state) const
{
    switch (id) {
    case ID_VIEW_WORKLIST:
        state = {true, m_pWorkBar->isVisible(), {}};
        return true;
    case ID_VIEW_TOOLBAR:
        state = {true, m_pToolBar->isVisible(), {}};
        return true;
    case ID_VIEW_STATUS_BAR:
        state = {true, statusBar()->isVisible(), {}};
        return true;
    case ID_WORK_MOVE:
        state = {false, false, {}};
        return true;
    default:
        return false;
    }
}

void CMainFrame::setRecentFiles(const QStringList &paths)
{
    m_recentPaths = paths.mid(0, ID_FILE_MRU_COUNT);
    for (QAction *old : m_recentActions)
        delete old;
    m_recentActions.clear();
    // "最近文件" stands in, grayed, while the list is empty.
    m_pRecentAnchor->setVisible(m_recentPaths.isEmpty());
    for (int i = 0; i < m_recentPaths.size(); ++i) {
        const int id = ID_FILE_MRU_FILE1 + i;
        auto *entry = new QAction(recentEntryText(i, m_recentPaths[i]), this);
        entry->setData(id);
        entry->setStatusTip(QStringLiteral("打开该文档"));
        connect(entry, &QAction::triggered, this, [this, id] { routeCommand(id); });
        m_pFileMenu->insertAction(m_pRecentAnchor, entry);
        m_recentActions.push_back(entry);
    }
    updateCommandStates();
}

void CMainFrame::setKeyStates(bool capsLock, bool numLock, bool scrollLock)
{
    m_keyStates = {capsLock, numLock, scrollLock};
    for (std::size_t i = 0; i < m_keyPanes.size(); ++i)
        m_keyPanes[i]->setText(m_keyStates[i] ? m_keyPanes[i]->property("keyText").toString()
                                              : QString());
}

bool CMainFrame::keyStateShown(int pane) const
{
    return pane >= 0 && pane < 3 && !m_keyPanes[static_cast<std::size_t>(pane)]->text().isEmpty();
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The lock keys' state is not readable portably; follow their presses instead.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && watched->isWidgetType()) {
            auto states = m_keyStates;
            if (key->key() == Qt::Key_CapsLock)
                states[0] = !states[0];
            else if (key->key() == Qt::Key_NumLock)
                states[1] = !states[1];
            else if (key->key() == Qt::Key_ScrollLock)
                states[2] = !states[2];
            if (states != m_keyStates && static_cast<QWidget *>(watched)->window() == this)
                setKeyStates(states[0], states[1], states[2]);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (m_fnCloseGuard && !m_fnCloseGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace korimo
