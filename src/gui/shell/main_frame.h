#pragma once

#include "gui/common/command_target.h"
#include "gui/shell/command_table.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>

class QLabel;
class QMenu;
class QToolBar;

namespace korimo {

class CControlBarEx;
class CIconMenuStyle;
class CWorkListCtrl;

// The main window: menu bar, toolbar, status bar, the "工作管理" bar with the work
// list, and the view in the middle. Every command, from a menu, the toolbar or a
// key, goes through routeCommand to the owner the command table names.
class CMainFrame : public QMainWindow, public CCommandTarget
{
    Q_OBJECT

public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The widget shown in the middle and the owner of its commands.
    void setView(QWidget *view, CCommandTarget *viewCommands);
    QWidget *view() const { return centralWidget(); }
    // The owners of the document's and the application's commands.
    void setDocumentCommands(CCommandTarget *commands);
    void setApplicationCommands(CCommandTarget *commands);

    CWorkListCtrl &GetWorkList() const { return *m_pWorkList; }
    CControlBarEx &workBar() const { return *m_pWorkBar; }
    QToolBar &toolBar() const { return *m_pToolBar; }

    // The action of a command number, or nullptr.
    QAction *action(int id) const;

    // Offers a command to its owners in routing order; false when none took it.
    bool routeCommand(int id);
    // Enables, disables and checks every action from its owners' answers.
    void updateCommandStates();

    // Shows the recent-file entries in the file menu in place of "最近文件".
    void setRecentFiles(const QStringList &paths);
    QStringList recentFiles() const { return m_recentPaths; }

    // Asked before the window closes (the save question); false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_fnCloseGuard = std::move(guard); }

    bool OnCommand(int id) override;
    bool commandState(int id, CCommandState &state) const override;

    // The status bar's key-state panes "大写" "数字" "滚动".
    void setKeyStates(bool capsLock, bool numLock, bool scrollLock);
    bool keyStateShown(int pane) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createWorkBar();
    std::array<CCommandTarget *, 4> route() const;
    CCommandTarget *ownerOf(CCommandOwner owner) const;

    CIconMenuStyle *m_pMenuStyle = nullptr;
    std::map<int, QAction *> m_actions;
    QMenu *m_pFileMenu = nullptr;
    QAction *m_pRecentAnchor = nullptr;
    std::vector<QAction *> m_recentActions;
    QStringList m_recentPaths;
    QToolBar *m_pToolBar = nullptr;
    CControlBarEx *m_pWorkBar = nullptr;
    CWorkListCtrl *m_pWorkList = nullptr;
    std::array<QLabel *, 3> m_keyPanes{};
    std::array<bool, 3> m_keyStates{};
    CCommandTarget *m_pViewCommands = nullptr;
    CCommandTarget *m_pDocumentCommands = nullptr;
    CCommandTarget *m_pApplicationCommands = nullptr;
    std::function<bool()> m_fnCloseGuard;
};

} // namespace korimo
