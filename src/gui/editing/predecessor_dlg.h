#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;

namespace korimo {
class CKorimoDoc;

// "选择紧前工作": every work of the document in a checkable row, ticked when the
// incoming predecessor text names it; "确定" builds the text from the ticks in
// document order (the rules are in core/editing/predecessor_pick.h).
class CPredecessorDlg : public QDialog
{
    Q_OBJECT

public:
    CPredecessorDlg(const CKorimoDoc &doc, const std::string &predecessorText,
                    QWidget *parent = nullptr);

    // The text built from the ticks on "确定"; the incoming text until then.
    const std::string &predecessorText() const { return m_strPredecessors; }

    QTreeWidget *workList() const { return m_pList; }

    void accept() override;

private:
    std::string m_strPredecessors;
    const CKorimoDoc &m_doc;
    QTreeWidget *m_pList = nullptr;
};

} // namespace korimo
