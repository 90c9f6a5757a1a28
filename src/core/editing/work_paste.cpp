#include "core/editing/work_paste.h"

#include "core/analysis/predecessor_text.h"
#include "core/editing/editing_texts.h"
#include "core/editing/work_edit.h"
#include "core/model/korimo_doc.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace korimo {

namespace {

// The names a pasted work may not take: the project's own that could collide with a
// pasted name or one of its "(k)" forms, and the pasted names taken so far, so a copy
// pasted twice becomes "(2)" and then "(3)". One pass over the project, keeping only
// names that matter, so a paste into a large project stays cheap.
class CNameTaker
{
public:
    CNameTaker(const WorkList &works, const std::vector<CGongZuo> &pasted)
    {
        std::set<std::string, std::less<>> bases;
        for (const CGongZuo &work : pasted)
            bases.insert(work.m_strName);
        for (const CGongZuo &work : works) {
            const std::string_view name = work.m_strName;
            std::string_view base = name;
            if (!name.empty() && name.back() == ')') {
                if (const std::size_t open = name.rfind('('); open != std::string_view::npos)
                    base = name.substr(0, open);
            }
            if (bases.find(name) != bases.end() || bases.find(base) != bases.end())
                m_taken.insert(work.m_strName);
        }
    }

    std::string take(const std::string &name)
    {
        std::string chosen = name;
        for (int n = 2; m_taken.count(chosen) != 0; ++n)
            chosen = name + "(" + std::to_string(n) + ")";
        m_taken.insert(chosen);
        return chosen;
    }

private:
    std::unordered_set<std::string> m_taken;
};

} // namespace

PasteOutcome PasteWorks(CKorimoDoc &doc, std::optional<std::size_t> currentRow,
                        std::vector<CGongZuo> works)
{
    PasteOutcome result;
    for (const CGongZuo &work : works) {
        if (NameHasComma(work.m_strName)) {
            result.m_outcome = Problem(editing_texts::kNameWithComma);
            return result;
        }
    }

    CNameTaker names(doc.m_works, works);
    std::map<std::string, std::string, std::less<>> renamed;
    for (CGongZuo &work : works) {
        std::string name = names.take(work.m_strName);
        if (name != work.m_strName)
            renamed.emplace(work.m_strName, name); // the first pasted work of a name wins
        work.m_strName = std::move(name);
    }
    if (!renamed.empty()) {
        for (CGongZuo &work : works) {
            bool namesRenamed = false;
            PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view item) {
                namesRenamed = namesRenamed || renamed.find(item) != renamed.end();
            });
            if (!namesRenamed)
                continue; // texts that name no renamed work stay exactly as copied
            std::string rebuilt;
            PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view item) {
                const auto it = renamed.find(item);
                rebuilt += PredecessorText::kSeparator;
                rebuilt += it == renamed.end() ? std::string(item) : it->second;
            });
            work.m_strPredecessors = rebuilt.substr(1);
        }
    }

    const bool before = currentRow && *currentRow < doc.m_works.size();
    result.m_nFirstRow = before ? *currentRow : doc.m_works.size();
    result.m_nCount = works.size();
    std::size_t at = result.m_nFirstRow;
    for (CGongZuo &work : works)
        doc.m_works.insertBefore(at++, std::make_unique<CGongZuo>(std::move(work)));
    doc.SetModifiedFlag();
    return result;
}

} // namespace korimo
