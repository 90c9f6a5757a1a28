#pragma once

#include "core/editing/resource_pick.h"

#include <QDialog>

class QTreeWidget;

namespace korimo {

// "选择资源": the resources chosen for a work ("已选资源") beside the project's
// resource library ("系统资源"). "《 " or a double-click in the library adds the
// library's current row, "  》" removes the chosen list's current row, a double-click
// in the chosen list sets its amount. The rules live in CResourcePick.
class CResourcePickDlg : public QDialog
{
    Q_OBJECT

public:
    CResourcePickDlg(const ResourceList &library, const ResourceList &chosen,
                     QWidget *parent = nullptr);

    // The chosen resources as written back on "确定", prices and amounts in two decimals.
    ResourceList chosenResources() const { return m_pick.result(); }

    QTreeWidget *libraryList() const { return m_pLibraryList; }
    QTreeWidget *chosenList() const { return m_pChosenList; }

    void OnAdd();
    void OnRemove();
    void OnSetAmount();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLibraryList();
    void fillChosenList();

    CResourcePick m_pick;
    QTreeWidget *m_pChosenList = nullptr;
    QTreeWidget *m_pLibraryList = nullptr;
};

} // namespace korimo
