#pragma once

#include "core/settings/project_properties.h"

#include <QDialog>

class QDateEdit;
class QGridLayout;
class QLineEdit;

namespace korimo {

class CKorimoDoc;

// "网络图属性": the project's particulars. Edits a copy; the caller writes it back.
class CProjectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CProjectDlg(const CProjectProperties &values, QWidget *parent = nullptr);

    // The values as edited; the start date keeps the time of day it came with.
    CProjectProperties values() const;

    // The "工程属性" command: runs the dialog on the document's particulars and, on
    // "确定" only, writes them back and marks the document modified.
    static bool editDocument(CKorimoDoc &doc, QWidget *parent = nullptr);

    // "确定" closes only when every text can be stored in a project file.
    void accept() override;

private:
    QLineEdit *addTextField(QGridLayout *grid, const char *label, int row, int column);

    double m_dtOriginalStart = 0.0;
    QLineEdit *m_editProject = nullptr;
    QDateEdit *m_editStart = nullptr;
    QLineEdit *m_editDesignUnit = nullptr;
    QLineEdit *m_editSupervisor = nullptr;
    QLineEdit *m_editManager = nullptr;
    QLineEdit *m_editDrafter = nullptr;
    QLineEdit *m_editChecker = nullptr;
    QLineEdit *m_editReviewer = nullptr;
    QLineEdit *m_editPassword = nullptr;
};

} // namespace korimo
