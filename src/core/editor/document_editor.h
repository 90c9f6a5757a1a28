#pragma once

#include "core/editing/work_edit.h"
#include "core/editor/document_change.h"
#include "core/editor/edit_record.h"
#include "core/model/expected.h"
#include "core/model/progress_check.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;
class CRestDayEditor;
struct CProjectProperties;
struct DisplaySettings;
struct ViewSettings;

// What one edit came to: refused (the document untouched, the message to show), or
// applied with the record that undoes it. m_nRow is the row the edit is about: the
// new or inserted work, the first pasted one.
struct CEditResult
{
    Outcome m_outcome = Outcome::done();
    std::optional<CEditRecord> m_record; // empty when refused or nothing changed
    std::optional<std::size_t> m_nRow;

    bool applied() const { return m_outcome.ok(); }
};

// The one path by which a project changes. Each edit applies one rule of
// core/editing or core/settings, marks the document modified, records its undo as
// values and tells every listener once what changed. Opening and the analysis are
// not edits: they only tell the listeners (replaced, analysed).
class CDocumentEditor
{
public:
    using Listener = std::function<void(const CDocumentChange &)>;

    explicit CDocumentEditor(CKorimoDoc &doc);
    CDocumentEditor(const CDocumentEditor &) = delete;
    CDocumentEditor &operator=(const CDocumentEditor &) = delete;

    CKorimoDoc &document() const { return m_doc; }

    // Returns a key for removeListener.
    int addListener(Listener listener);
    void removeListener(int key);

    // The work commands: "新增工作", "插入工作", "删除工作", "修改工作" (with the rename
    // carried into predecessor texts and the resources), "生成流水工作".
    CEditResult newWork();
    CEditResult insertWork(std::optional<std::size_t> currentRow);
    CEditResult deleteWorks(std::span<const std::size_t> selectedRows);
    CEditResult modifyWork(std::size_t row, const WorkEdit &edit);
    CEditResult flowWorks(std::span<const std::size_t> selectedRows);
    CEditResult pasteWorks(std::optional<std::size_t> currentRow, std::vector<CGongZuo> works,
                           std::string name);
    // A dragged end node of the double-code network; nothing is recorded when no
    // work changes.
    CEditResult moveNode(std::int32_t node, std::int32_t row);

    // The dialogs on project-wide values.
    CEditResult setProjectProperties(const CProjectProperties &values);
    CEditResult setRestDays(const CRestDayEditor &days);
    // The date interval goes into the project; margins and switches into view.
    CEditResult setDisplaySettings(const DisplaySettings &settings, ViewSettings &view);
    // A dialog of project-wide values run as the rule: it returns whether it wrote
    // anything (confirmed); nothing is recorded when it did not. Works must not change.
    CEditResult editProjectValues(std::string name, const std::function<bool(CKorimoDoc &)> &rule);
    // "进度检查": the confirmed checks take the place of the document's; nothing is
    // recorded when they are the same.
    CEditResult setProgressChecks(std::vector<CProgressCheck> checks);

    // Puts the document back to before the edit, or forward to after it again.
    void undo(const CEditRecord &record);
    void redo(const CEditRecord &record);

    // The analysis rewrote computed fields; not an edit, nothing is recorded.
    void analysed();
    // New, Open, a recovered copy: the whole project is another one.
    void replaced();

private:
    // rule returns whether the drawings must be redrawn beyond what the values say.
    CEditResult particularsEdit(std::string name, const std::function<bool()> &rule);
    CEditRecord startRecord(std::string name) const;
    CEditResult finish(CEditRecord record, std::optional<std::size_t> row = std::nullopt);
    void notify(const CDocumentChange &change);

    CKorimoDoc &m_doc;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nNextKey = 1;
};

} // namespace korimo
