#pragma once

#include "core/model/resource_use.h"

#include <QDialog>

#include <cstddef>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace korimo {

class CKorimoDoc;

// "资源管理": edits the document's resource library in place. Every applied change
// takes effect at once; "确定" and "取消" only close.
class CResourceDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CResourceDlg(CKorimoDoc &doc, QWidget *parent = nullptr);

    // The "资源类型管理" command.
    static void editLibrary(CKorimoDoc &doc, QWidget *parent = nullptr);

    // "确定" closes only with a readable price, as every button reads the edit row.
    void accept() override;

private:
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnModify();
    void OnDblclkList();

    void FillList();
    void showListRow(int row, const ResourceUse &entry);
    // The row last selected, if it is still selected.
    std::optional<std::size_t> selectionMark() const;
    // The edit row as typed; nullopt, after telling the user, when the price is unreadable.
    std::optional<ResourceUse> readEditRow();
    void showEditRow(const ResourceUse &editRow);

    CKorimoDoc &m_doc;
    QLineEdit *m_editCode = nullptr;
    QLineEdit *m_editName = nullptr;
    QLineEdit *m_editUnit = nullptr;
    QLineEdit *m_editPrice = nullptr;
    QComboBox *m_comboCategory = nullptr;
    QCheckBox *m_checkShown = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace korimo
