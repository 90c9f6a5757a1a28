#pragma once

#include "core/editor/document_editor.h"

#include <QObject>
#include <QUndoStack>

class QWidget;

namespace korimo {

class CKorimoDoc;

// The undo history of the one document: a QUndoStack over the core's edit path.
// Every edit is performed by the editor first and then pushed as one step; undo and
// redo give the editor the step's record. The document counts as modified exactly
// when the stack is away from its clean (saved) state; opening a file starts the
// history again and is never undone.
class CDocumentHistory : public QObject
{
    Q_OBJECT

public:
    explicit CDocumentHistory(CKorimoDoc &doc, QObject *parent = nullptr);
    ~CDocumentHistory() override;

    CDocumentEditor &editor() { return m_editor; }
    CKorimoDoc &document() { return m_editor.document(); }
    QUndoStack &stack() { return m_stack; }

    // Shows a refused edit's message over parent and returns false; otherwise pushes
    // the edit as one step. Steps with the same nonzero mergeKey in a row become one
    // (the moves of one node drag).
    bool perform(CEditResult result, QWidget *parent, int mergeKey = 0);

    // New, Open, a failed open, a wrong password, a recovered copy: the history starts
    // again. A document that is still modified can no longer become unmodified by undo.
    void restart();
    // The project was saved as it stands.
    void markSaved();
    // A change that is not a step (the resource library): the saved state cannot be
    // reached again by undo or redo.
    void changedOffTheStack();

    // A fresh number for the moves of one drag.
    int nextMergeKey() { return ++m_nMergeKeys; }

signals:
    // After every edit, undo, redo, analysis and replacement of the project.
    void documentChanged(const CDocumentChange &change);
    // The modified mark changed.
    void modifiedChanged(bool modified);

private:
    void syncModified();

    CDocumentEditor m_editor;
    QUndoStack m_stack;
    int m_nListener = 0;
    int m_nMergeKeys = 0;
    bool m_bShownModified = false;
};

} // namespace korimo
