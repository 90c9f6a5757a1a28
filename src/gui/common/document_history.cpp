/*
 * Couples an undo stack to the document editor and to the document's modified flag. An edit
 * arrives already applied, perform() pushes its record as a step, and undo or redo plays the
 * record back through the editor. syncModified() is hooked to the stack's signals as well as
 * called directly, so undo and redo started on the stack itself also update the flag.
 */
#include "gui/common/document_history.h"

#include "core/model/korimo_doc.h"
#include "gui/common/message_box.h"

#include <QUndoCommand>

namespace korimo {

namespace {

constexpr int kMergeId = 1;

// One step: the editor already applied it when it was pushed, so the first redo,
// which QUndoStack::push calls, does nothing.
class CEditStep : public QUndoCommand
{
public:
    CEditStep(CDocumentEditor &editor, CEditRecord record, int mergeKey)
        : QUndoCommand(QString::fromStdString(record.m_strName)), m_editor(editor),
          m_record(std::move(record)), m_nMergeKey(mergeKey)
    {
    }

    void undo() override { m_editor.undo(m_record); }
    void redo() override
    {
        if (m_bApplied) {
            m_bApplied = false;
            return;
        }
        m_editor.redo(m_record);
    }
    // Key 0 gives id -1, for which QUndoStack never tries a merge.
    int id() const override { return m_nMergeKey != 0 ? kMergeId : -1; }
    // The stack calls this only for equal ids, so the cast relies on no other command type using
    // kMergeId. Two steps with key 3 merge if absorb() agrees; keys 3 and 4 stay two steps.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *later = static_cast<const CEditStep *>(other);
        return later->m_nMergeKey == m_nMergeKey && m_record.absorb(later->m_record);
    }

private:
    CDocumentEditor &m_editor;
    CEditRecord m_record;
    int m_nMergeKey = 0;
    bool m_bApplied = true;
};

} // namespace

CDocumentHistory::CDocumentHistory(CKorimoDoc &doc, QObject *parent)
    : QObject(parent), m_editor(doc), m_bShownModified(doc.IsModified())
{
    m_nListener = m_editor.addListener(
        [this](const CDocumentChange &change) { emit documentChanged(change); });
    connect(&m_stack, &QUndoStack::indexChanged, this, &CDocumentHistory::syncModified);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &CDocumentHistory::syncModified);
    // On the new, empty stack this carries over a document that is already modified.
    restart();
}

CDocumentHistory::~CDocumentHistory()
{
    // The listener captures this, so it goes first. m_stack is declared after m_editor and is
    // destroyed before it, while the steps' editor references still hold.
    m_editor.removeListener(m_nListener);
}

bool CDocumentHistory::perform(CEditResult result, QWidget *parent, int mergeKey)
{
    if (!ReportOutcome(parent, result.m_outcome))
        return false;
    if (result.m_record)
        m_stack.push(new CEditStep(m_editor, std::move(*result.m_record), mergeKey));
    // An applied edit without a record pushes nothing and raises no stack signal, so the flag is
    // matched here.
    syncModified();
    return true;
}

void CDocumentHistory::restart()
{
    m_stack.clear();
    if (document().IsModified())
        m_stack.resetClean();
    syncModified();
}

void CDocumentHistory::markSaved()
{
    m_stack.setClean();
    syncModified();
}

void CDocumentHistory::changedOffTheStack()
{
    // With the clean point gone no undo index counts as clean until setClean() is called.
    if (document().IsModified())
        m_stack.resetClean();
    syncModified();
}

void CDocumentHistory::syncModified()
{
    CKorimoDoc &doc = document();
    const bool modified = !m_stack.isClean();
    if (doc.IsModified() != modified)
        doc.SetModifiedFlag(modified);
    if (m_bShownModified != modified) {
        // Stored before the signal, so a slot that leads back here does not emit it twice.
        m_bShownModified = modified;
        emit modifiedChanged(modified);
    }
}

} // namespace korimo
